#include "platform/output.h"

#include <cstdarg>
#include <cstdio>

#include "platform/platform.h"

void ConsolePrintf(const char* fmt, ...)
{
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
