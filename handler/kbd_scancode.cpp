/*
 * Passes the platform's blocking wait on, its code narrowed to char.
 */
#include "handler/kbdhandler.h"
#include "platform/platform.h"

char CKbdHandler::GetScanCode()
{
    return static_cast<char>(pPlatform->WaitScanCode());
}
