// Argument checks shared by the course subcommands (shot, preview, fly, check).
#pragma once

#include <initializer_list>
#include <string>

#include "tools/tool.h"

// "a,b,c" into exactly `count` finite floats.
bool ParseFloatList(const std::string& s, size_t count, float* out);
// After the options were taken: exactly one argument left, the course name, and no
// option among them (one of `valueOptions` left over had no value). Otherwise a usage
// message in `problem`.
bool TakeCourseName(const ToolArgs& rest, std::initializer_list<const char*> valueOptions,
                    std::string& course, std::string& problem);
// "--players 1|2" (default 1); false with a message in `problem` for anything else.
bool ParsePlayers(ToolArgs& args, int& players, std::string& problem);
// "--detail 1|2|4|8" and "--view-distance CELLS" (150 to 400); an option not given leaves
// its value as it was. False with a message in `problem` for anything else.
bool ParseDetail(ToolArgs& args, int& detail, int& viewDistance, std::string& problem);
