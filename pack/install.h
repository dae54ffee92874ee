// A checked course pack installed into a game directory: its files and its record in the
// course list there, all or nothing. The core of "kalven-tool install" and of the page's
// import of a pack, so both take the same packs into the same lists with the same words.
#pragma once

#include <string>
#include <vector>

#include "pack/course_pack.h"

struct InstallPlace {
    std::string dir;         // the game directory
    std::string dataDir;     // the shipped data behind it, or empty
    bool foundData = false;  // dataDir was found beside the program, not named: told of
    bool makeDir = false;    // dir is missing: made once every check has passed
};

struct InstallOutcome {
    std::vector<std::string> said;     // lines for the player, in order
    std::string problem;               // why nothing was changed
    std::string replaceHint;           // after `problem`, when replacing would install it
    std::string listFile;              // the course list written or read (a name in dir)
    std::vector<std::string> written;  // the course files written (names in dir)
    bool listWritten = false;          // listFile written (a course installed as it was needs none)
};

// Called by install and the page: the course list of dir (its own "levels", else over
// shipped data the courses added, "levels.installed", read after the shipped list; else a
// new list) gets the pack's record, in place when it lists the course, else after the
// others; the pack's files are written beside it. A pack that would change a listed
// course's files or seed (its terrain, under its hall of fame and recordings), or write
// over files of a course not in the list, is refused unless `replace`; so is a course the
// game would not list. False with `problem` (and `replaceHint`) when refused or when a
// write failed, every old file then as it was.
bool InstallPack(const CoursePack& pack, const InstallPlace& place, bool replace, InstallOutcome& outcome);
