// Entry of kalven-tool: dispatches to the registered subcommands.
#include <cstdio>
#include <cstring>
#include <map>

#include "tools/place.h"
#include "tools/tool.h"

namespace {
// Built on first use, so a ToolCommand constructed during static initialisation finds the map
// ready whatever the order of the source files. Being a map, it lists the commands sorted by name.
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
    // Only the pointer is stored, so the command must outlive its use in main. A second command of
    // the same name replaces the first.
    Registry()[n] = this;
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
    // A help flag anywhere after the command wins, even where an option's value would stand, and
    // the command does not run.
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            printf("usage: kalven-tool %s\n\n%s\n", it->second->usage, it->second->help);
            if (strstr(it->second->usage, "[--game-dir DIR]"))
                printf("%s\n", PLACE_HELP);
            return 0;
        }
    }
    return it->second->run(args);
}
