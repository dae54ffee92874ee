// Progress and error lines: printed on standard output and, when a platform runs,
// shown on its text screen as a teletype would.
#pragma once

// Called by the generator, the view tables, the world reader and the shell.
void ConsolePrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Called by every condition that ends the program with a message (a missing
// height-transformation file, a world file cut short, the view tables' bound): prints the
// message like ConsolePrintf, even while it is silenced, lets the platform show it until
// the player has seen it (CPlatform::ShowFatalError), then exits with status. The one way
// out of the game with a message: nothing else calls exit().
[[noreturn]] void FatalExit(int status, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Set by the tool's quiet paths and the benchmarks: nothing is printed while it is true.
extern bool consoleSilent;
