// The course list "levels" as text, for pack to read a record from and install to add
// one to, every other byte kept. Only a list the game reads in step is taken: whole
// records of three lines, none longer than the game's reader takes.
#pragma once

#include <string>
#include <vector>

struct CourseList {
    std::vector<std::string> lines;  // without their ends
    std::vector<std::string> ends;   // "\n", "\r\n", or "" for a last line without one
};

// Called by pack and install: the list at `path`. False with a message naming the line
// in `problem` when it cannot be read, ends inside a record (empty last lines aside) or
// has a line longer than the game takes (18 characters of a name or seed, 48 of a title),
// after which the game would read its records out of step.
bool ReadCourseList(const std::string& path, CourseList& list, std::string& problem);
// The number of the record (from 0) whose file name is `name`, or -1.
int FindRecord(const CourseList& list, const std::string& name);
// Records in the list, empty last lines not counted.
int RecordCount(const CourseList& list);
// Called by install: the record's title and seed replaced, or the record appended after
// the last whole one; then the list as text.
void SetRecord(CourseList& list, const std::string& name, const std::string& title, const std::string& seed);
std::string CourseListText(const CourseList& list);
