// kalven-tool: the course designer's command-line tool. Each subcommand lives in a file
// of its own and registers itself with a static ToolCommand.
#pragma once

#include <string>
#include <vector>

using ToolArgs = std::vector<std::string>;

struct ToolCommand {
    const char* name;
    const char* usage;  // one line: "terrain TRN SEED -o MAP.bin [--png FILE --colors FILE[,FILE...]]"
    const char* help;   // a few lines shown by "kalven-tool NAME --help"
    int (*run)(const ToolArgs& args);  // args after the subcommand name; returns the exit status

    ToolCommand(const char* name, const char* usage, const char* help, int (*run)(const ToolArgs&));
};

// Exit status 2 with a one-line message naming the problem.
int UsageError(const char* command, const std::string& message);

// Small argument helpers shared by the subcommands.
// The value after option 'name' (e.g. "-o"); false if the option is absent.
bool TakeOption(ToolArgs& args, const std::string& name, std::string& value);
// Removes a flag without value; true if it was present.
bool TakeFlag(ToolArgs& args, const std::string& name);
// Splits "a,b,c" at commas.
std::vector<std::string> SplitList(const std::string& s, char sep = ',');
// Whole-string integer / float parses; false on anything else.
bool ParseLong(const std::string& s, long& out);
bool ParseFloat(const std::string& s, float& out);
bool ParseDouble(const std::string& s, double& out);
// Why OpenRegularFile just failed, in words: "cannot be opened", "is not a regular file
// (the game reads it as missing)", "is larger than 64 MB (the game does not read it)".
std::string OpenFailureText();
// Empty when path opens as the game opens a data file, else "cannot read 'PATH'" or
// "'PATH' is not a regular file" and the like, for an input given on the command line.
std::string InputProblem(const std::string& path);
