// The course list: read once at start from the text file "levels", three lines a course
// (file name, title, seed), into three parallel tables the menu lists from.
#pragma once

#include <array>
#include <cstdint>

constexpr int MAXLEVELS = 20;
constexpr int LEVELTITLEWIDTH = 35;  // the menu's course field; every levnames entry is this wide

extern int levels;                                  // courses read; 0 without a list
extern char levfnames[MAXLEVELS][20];               // base name of each course's files
extern char levnames[MAXLEVELS][50];                // title centred in 35 characters
extern std::array<uint32_t, MAXLEVELS> levrandom;   // terrain seed of each course

// Called on every line read from a data file: removes all trailing line feeds and
// carriage returns in place. Returns 0.
int shorten(char* s);

// Called by ReadLevels, and by the tool for the names of course packs: a course's file
// name that stays a plain file of the game directory ("%s.OBJ", "%s.TRN" ...): not
// empty, not "." or "..", no '/' or '\\', no control character.
bool IsPlainFileName(const char* s);

// Called by InitializeGame with "levels": levels = 0, then the records of the file, if
// it opens, of its first MAXLEVELS records. A record whose file name would reach outside
// the game directory is skipped with a line on standard output.
void ReadLevels(const char* fname);

// The shipped course list, and the list of the courses a player added (kalven-tool install
// writes it into a game directory over the shipped data), read after it.
inline constexpr const char* COURSE_LIST = "levels";
inline constexpr const char* ADDED_COURSE_LIST = "levels.installed";

// Called by ReadCourseLists after "levels": the records of fname, only as the game
// directory holds it: one whose file name is listed takes that record's place (the
// player's course of that name), others follow the list, up to MAXLEVELS.
void ReadAddedLevels(const char* fname);

// Called by InitializeGame and the tool: the course list the game plays, "levels" (the game
// directory's, else the shipped one) and then "levels.installed". Without an added list
// this is exactly ReadLevels("levels").
void ReadCourseLists();
