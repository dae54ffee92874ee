// Opening the game's data files. Only regular files are read: a FIFO, a device or a
// directory in place of a data file counts as missing, and opening one never blocks. A
// name that the game directory (the current directory) lacks is looked for in the
// installed data directory, when one is set.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

using FilePtr = std::unique_ptr<FILE, int (*)(FILE*)>;

// Why the last OpenDataFile or OpenRegularFile returned null.
enum class OpenFailure { None, Missing, NotRegular };
extern OpenFailure lastOpenFailure;

// Set by main for an installed game: where the shipped data lives. Empty: none.
extern std::string dataDirectory;

// Called by every reader of a game data file (levels, shapes, colours, TRN, high scores):
// the file for reading in the game directory, else in dataDirectory; null (as if missing)
// when neither holds a regular file of that name.
FilePtr OpenDataFile(const char* name);

// Called by the tool and by OpenDataFile: exactly this path, for reading, if it is a
// regular file; null otherwise, with lastOpenFailure saying why.
FilePtr OpenRegularFile(const char* path);
