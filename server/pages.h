// The hall of fame's HTML pages, rendered here with everything players typed escaped.
#pragma once

#include <string>
#include <vector>

#include "server/store.h"

// Text made safe for HTML text and quoted attributes.
std::string Html(const std::string& text);

struct CCourseLine {
    CCourseRow course;
    std::vector<CEntryRow> best;  // the record, or empty
};

std::string CoursesPage(const std::vector<CCourseLine>& courses);
std::string CoursePage(const CCourseRow& course, const std::vector<CEntryRow>& table);
std::string PlayerPage(const CPlayerRow& player, const std::vector<CEntryRow>& entries);
std::string MessagePage(const std::string& title, const std::string& message);
