/*
 * Holds the one listener pointer, null until a listener is set.
 */
#include "platform/input_tap.h"

CInputTap* pInputTap = nullptr;
