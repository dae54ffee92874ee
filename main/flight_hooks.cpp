/*
 * Makes hooks that do nothing the default, so callers need no null test.
 */
#include "main/flight_hooks.h"

namespace {

CFlightHooks noHooks;

}  // namespace

CFlightHooks* pFlightHooks = &noHooks;
