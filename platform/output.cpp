#include "platform/output.h"

#include <cstdarg>
#include <cstdio>

#include "platform/platform.h"

bool consoleSilent = false;

void ConsolePrintf(const char* fmt, ...)
{
    if (consoleSilent)
        return;
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    fputs(buf, stdout);
    fflush(stdout);
    if (pPlatform)
        pPlatform->Teletype(buf);
}
