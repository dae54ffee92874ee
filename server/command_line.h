// What the server's commands share while reading their command lines.
#pragma once

#include <string>

// Called for each numeric option: s as a whole decimal number within low..high, in out.
bool Number(const std::string& s, long low, long high, long& out);
// Called on a bad command line: the problem, then the command's usage, on stderr; returns
// the exit code 2.
int Usage(const char* usage, const std::string& problem);
