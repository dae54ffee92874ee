/*
 * Reads option numbers strictly, so 80x or an empty value is refused, and answers bad command
 * lines with status 2.
 */
#include "server/command_line.h"

#include <cstdio>
#include <cstdlib>

bool Number(const std::string& s, long low, long high, long& out)
{
    char* end = nullptr;
    out = strtol(s.c_str(), &end, 10);
    return !s.empty() && *end == '\0' && out >= low && out <= high;
}

int Usage(const char* usage, const std::string& problem)
{
    fprintf(stderr, "kalven-server: %s\n%s", problem.c_str(), usage);
    return 2;
}
