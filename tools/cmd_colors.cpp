// kalven-tool colors: the colour table that a list of colour files gives, as text.
#include <cstdio>
#include <memory>

#include "platform/replace_file.h"
#include "main/colors.h"
#include "tools/tool.h"

namespace {

int RunColors(const ToolArgs& argv)
{
    ToolArgs args = argv;
    std::string outPath;
    if (!TakeOption(args, "-o", outPath))
        return UsageError("colors", "missing -o FILE");
    if (args.empty())
        return UsageError("colors", "no colour file given");
    for (const std::string& a : args) {
        if (a.size() > 1 && a[0] == '-')
            return UsageError("colors", "unknown option '" + a + "'");
        // The game skips a missing colour file; here a name that cannot be read is a mistake.
        const std::string problem = InputProblem(a);
        if (!problem.empty())
            return UsageError("colors", problem);
    }

    colors = {};
    for (const std::string& a : args)
        readcolors(a.c_str());

    CReplaceFile out(outPath, true);
    if (out.Ok()) {
        for (int i = 0; i < 256; ++i)
            fprintf(out.File(), "%d %d %d %d\n", i, colors[i][1], colors[i][2], colors[i][3]);
        if (out.Commit())
            return 0;
    }
    return UsageError("colors", "cannot write " + outPath + ": " + out.Error());
}

const ToolCommand command("colors", "colors FILE... -o FILE",
                          "Reads the colour files in order over an all-zero table, as the game\n"
                          "reads COLORS and then a course's colour file, and writes the 256 entries\n"
                          "as lines \"I R G B\" (8-bit components).",
                          RunColors);

}  // namespace
