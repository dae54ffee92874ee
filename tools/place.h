// Where the tool finds the courses: as the game does. A directory holding a course list
// "levels" is used as it is; anywhere else (or given --game-dir / --data-dir) the tool reads
// the player's game directory over the shipped data, so that a recording sent by a friend
// verifies from any directory.
#pragma once

#include <initializer_list>
#include <string>

#include "tools/tool.h"

struct CoursePlace {
    std::string gameDir;  // --game-dir DIR; empty: the player's, as the game chooses it
    std::string dataDir;  // --data-dir DIR; empty: the installed data, if any
};

// Called by the course commands before their other options: takes --game-dir DIR and
// --data-dir DIR out of args. False, with a message in problem, when one lacks its value.
bool TakePlaceOptions(ToolArgs& args, CoursePlace& place, std::string& problem);

// Called once the command's own arguments are read: the tool moves to where the courses
// are (the game directory when it exists, never made by the tool, else the data directory
// behind it), the files named in `paths` made absolute first so that they still count from
// where it started. A current directory holding "levels" with no option given stays as it
// is, and so do the paths. False, with a message in problem, for a data directory that is
// none, a game directory that does not exist with no data behind it, a place without a
// course list or a move that fails.
bool EnterCoursePlace(const CoursePlace& place, std::initializer_list<std::string*> paths, std::string& problem);

// Called after EnterCoursePlace: the path to read the course file `name` by, where the game
// finds it (the game directory's own, else the data directory's). Where the tool started,
// the name as it is; moved, a full path, so that every message says which file it means.
std::string CourseFilePath(const std::string& name);
// Called after EnterCoursePlace: the course list that holds `course`'s record as the game
// reads it: the list of the courses the player added when it names the course, else the
// course list "levels" (the game directory's own, else the data directory's).
std::string CourseListPath(const std::string& course);
// For messages: where the course lists were read, `the course list "levels" of this
// directory` or `the course lists read in GAME and DATA`.
std::string CourseListsText();

// The usage text of the two options, for the commands' help.
inline constexpr const char* PLACE_HELP =
    "Run where a course list \"levels\" is, the tool reads that directory, as the game\n"
    "does. Anywhere else it reads the player's game directory over the installed courses;\n"
    "--game-dir DIR and --data-dir DIR name them, as for the game. Files named on the\n"
    "command line count from where the tool was started.";
