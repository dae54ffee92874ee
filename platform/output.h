// Progress and error lines: printed on standard output and, when a platform runs,
// shown on its text screen as a teletype would.
#pragma once

// Called by the generator, the view tables, the world reader and the shell.
void ConsolePrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Set by the tool's quiet paths and the benchmarks: nothing is printed while it is true.
extern bool consoleSilent;
