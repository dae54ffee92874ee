// Entry of kalven-tool: dispatches to the registered subcommands.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "tools/tool.h"

namespace {
std::map<std::string, const ToolCommand*>& Registry()
{
    static std::map<std::string, const ToolCommand*> commands;
    return commands;
}

void PrintUsage(FILE* out)
{
    fprintf(out, "usage: kalven-tool COMMAND [ARGS...]   (kalven-tool COMMAND --help)\n\ncommands:\n");
    for (const auto& [name, cmd] : Registry())
        fprintf(out, "  %s\n", cmd->usage);
}
}  // namespace

ToolCommand::ToolCommand(const char* n, const char* u, const char* h, int (*r)(const ToolArgs&))
    : name(n), usage(u), help(h), run(r)
{
    Registry()[n] = this;
}

int UsageError(const char* command, const std::string& message)
{
    fprintf(stderr, "kalven-tool %s: %s\n", command, message.c_str());
    return 2;
}

bool TakeOption(ToolArgs& args, const std::string& name, std::string& value)
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name && i + 1 < args.size()) {
            value = args[i + 1];
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            return true;
        }
    }
    return false;
}

bool TakeFlag(ToolArgs& args, const std::string& name)
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            args.erase(args.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

std::vector<std::string> SplitList(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t pos = s.find(sep, start);
        parts.push_back(s.substr(start, pos - start));
        if (pos == std::string::npos)
            return parts;
        start = pos + 1;
    }
}

bool ParseLong(const std::string& s, long& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(s.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

bool ParseFloat(const std::string& s, float& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    return errno == 0 && *end == '\0';
}

bool LooksLikeSeed(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const size_t digits = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    if (i == digits)
        return false;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return i == s.size();
}

int main(int argc, char** argv)
{
    if (argc < 2 || !strcmp(argv[1], "--help") || !strcmp(argv[1], "-h")) {
        PrintUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    const auto it = Registry().find(argv[1]);
    if (it == Registry().end()) {
        fprintf(stderr, "kalven-tool: unknown command '%s'\n", argv[1]);
        PrintUsage(stderr);
        return 2;
    }
    ToolArgs args(argv + 2, argv + argc);
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            printf("usage: kalven-tool %s\n\n%s\n", it->second->usage, it->second->help);
            return 0;
        }
    }
    return it->second->run(args);
}
