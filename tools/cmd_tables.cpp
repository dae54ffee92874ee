// kalven-tool tables: the view tables for the full 160-column screen as text.
#include <cstdio>
#include <memory>

#include "platform/replace_file.h"
#include "tools/tool.h"
#include "voxel/tables.h"

namespace {
// Computes the landscape view tables for 160 columns and dumps them as text. InitLandscapeGlobals
// has to run first, since the loops read the global tables it prepares; the value d comes first,
// then each table entry on a line with its table's name, index and value. The output goes through
// a CReplaceFile, and status 0 is returned only after its Commit has succeeded.
int RunTables(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    std::string out;
    if (!TakeOption(args, "-o", out))
        return UsageError("tables", "missing -o FILE");
    // With -o and its value taken out, anything left over is a mistake.
    if (!args.empty())
        return UsageError("tables", "unexpected argument '" + args[0] + "'");

    InitLandscapeGlobals(160);
    CReplaceFile file(out, true);
    if (!file.Ok()) {
        fprintf(stderr, "kalven-tool tables: cannot write '%s': %s\n", out.c_str(), file.Error().c_str());
        return 1;
    }
    FILE* f = file.File();
    fprintf(f, "d %.13f\n", d);
    for (int i = 0; i < VIEW_COLUMNS; ++i)
        fprintf(f, "scr_cortab %d %d\n", i, scr_cortab[i]);
    for (int i = 0; i < VIEW_COLUMNS; ++i)
        fprintf(f, "cf %d %d\n", i, cf[i]);
    for (int a = 0; a < ANGLE_UNITS; ++a)
        fprintf(f, "dist_tab %d %d\n", a, dist_tab[a]);
    for (int a = 0; a < ANGLE_UNITS; ++a)
        fprintf(f, "depth_tab %d %d\n", a, depth_tab[a]);
    if (!file.Commit()) {
        fprintf(stderr, "kalven-tool tables: cannot write '%s': %s\n", out.c_str(), file.Error().c_str());
        return 1;
    }
    return 0;
}

// The 160 and 2560 in this text stand for VIEW_COLUMNS and ANGLE_UNITS in the loops and must
// follow them.
const ToolCommand tablesCommand("tables", "tables -o FILE",
                                "Computes the view tables for 160 landscape columns (printing the\n"
                                "progress lines of a first flight start) and writes them as text:\n"
                                "'d' with 13 decimals, then 'scr_cortab I V' and 'cf I V' for the 160\n"
                                "columns, 'dist_tab A V' and 'depth_tab A V' for the 2560 angles.",
                                RunTables);
}  // namespace
