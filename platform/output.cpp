/*
 * Formats a message into a fixed buffer, then sends the same text to standard output and to the
 * current platform's teletype.
 */
#include "platform/output.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

bool consoleSilent = false;

namespace {

void Print(const char* text)
{
    fputs(text, stdout);
    fflush(stdout);
    pPlatform->Teletype(text);
}

}  // namespace

void ConsolePrintf(const char* fmt, ...)
{
    if (consoleSilent)
        return;
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    // Longer text is cut to 1023 characters and still ends in a null.
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    Print(buf);
}

void FatalExit(int status, const char* fmt, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    consoleSilent = false;  // a fatal message is never swallowed
    // Print itself does not look at consoleSilent.
    Print(buf);
    pPlatform->ShowFatalError(buf);
    std::exit(status);
}
