// Small text files named on the command line (waypoint and point lists, pack manifests):
// read with limits, so a directory, an endless stream or a runaway line ends in a message.
#pragma once

#include <string>
#include <vector>

// Called by ground, gates and install: the lines of `path` without their line ends
// (a carriage return before the line feed goes too). False with a message in `problem`
// when the file cannot be read, holds a NUL byte, or has more than `maxLines` lines or
// a line longer than `maxLength` characters.
bool ReadTextLines(const std::string& path, size_t maxLines, size_t maxLength, std::vector<std::string>& lines,
                   std::string& problem);
// Called by pack and install: the whole of `path`, a regular file of at most `maxBytes`.
// False with a message in `problem` when it cannot be read, is no regular file (a FIFO, a
// device, a directory) or is longer.
bool ReadFileBytes(const std::string& path, size_t maxBytes, std::string& data, std::string& problem);
// Called for names from outside input in messages: control characters as \xNN.
std::string Shown(const std::string& s);
// Called by ReadTextLines and the pack reader: the same splitting and limits for text
// already in memory; `name` is what messages call it.
bool SplitTextLines(const std::string& name, const std::string& text, size_t maxLines, size_t maxLength,
                    std::vector<std::string>& lines, std::string& problem);
