/*
 * Formats one message for both standard error and the text screen, then blocks for a key.
 */
#include "main/save_failure.h"

#include <cstdio>

#include "main/console.h"

void ReportSaveFailure(const char* fname, const std::string& reason)
{
    // 80 characters and the terminator; snprintf cuts a longer message.
    char text[81];
    snprintf(text, sizeof text, "Could not save %s: %s", fname, reason.c_str());
    fprintf(stderr, "%s\n", text);
    CLRSCR();
    GOTOXY(1, 12);
    PRINT(text);
    GOTOXY(35, 23);
    PRINT("Press any key");
    GOTOXY(1, 1);
    WaitKey();
    CLRSCR();
}
