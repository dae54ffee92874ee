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
enum class OpenFailure { None, Missing, NotRegular, TooLarge };
extern OpenFailure lastOpenFailure;

// The largest data file any reader takes: far above every course the editor can make,
// far below what would keep a reader busy for long.
constexpr long long MAX_DATA_FILE_BYTES = 64LL << 20;

// Set by main for an installed game: where the shipped data lives. Empty: none.
extern std::string dataDirectory;

// Called by every reader of a game data file (levels, shapes, colours, TRN, high scores):
// the file for reading in the game directory, else in dataDirectory; null (as if missing)
// when neither holds a regular file of that name. A file above MAX_DATA_FILE_BYTES is
// not read either, and a line says so.
FilePtr OpenDataFile(const char* name);

// Called after OpenDataFile(name) returned null, for a message: where the file was looked
// for and why it was not taken ("FLAT.TRN was looked for in /home/a/.kalven and in
// /usr/share/games/kalven").
std::string WhereLookedFor(const char* name);

// Called by the tool and by OpenDataFile: exactly this path, for reading, if it is a
// regular file of at most MAX_DATA_FILE_BYTES; null otherwise, with lastOpenFailure
// saying why.
FilePtr OpenRegularFile(const char* path);
