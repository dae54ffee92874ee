// kalven-tool terrain: one course landscape, generated exactly as a flight start does.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/replace_file.h"
#include "gen/generate.h"
#include "main/colors.h"
#include "main/seed.h"
#include "platform/output.h"
#include "image/png.h"
#include "tools/tool.h"
#include "voxel/map.h"

namespace {

// The packed cells, unsigned 16-bit little-endian, row after row.
bool WriteMap(const std::string& path)
{
    CReplaceFile fp(path, true);
    if (!fp.Ok()) {
        fprintf(stderr, "cannot write %s: %s\n", path.c_str(), fp.Error().c_str());
        return false;
    }
    // Two bytes a cell: the 512 x 512 map makes 524288 bytes.
    std::vector<uint8_t> bytes(2 * MAP_CELLS);
    for (int i = 0; i < MAP_CELLS; ++i) {
        // Split by hand so that the file is the same on any host: cell 0x1234 is stored as 0x34,
        // then 0x12.
        bytes[2 * i] = static_cast<uint8_t>(map[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(map[i] >> 8);
    }
    // Commit is reached only after a complete write.
    if (fwrite(bytes.data(), 1, 2 * MAP_CELLS, fp.File()) != 2 * MAP_CELLS || !fp.Commit()) {
        // A short fwrite may leave Error() empty, so a general text stands in for it.
        fprintf(stderr, "cannot write %s: %s\n", path.c_str(), fp.Error().empty() ? "a write failed" : fp.Error().c_str());
        return false;
    }
    return true;
}

// Map row 0 at the top: each cell in its landscape colour, entry 64 + shade code.
bool WriteTopView(const std::string& path)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(MAP_CELLS) * 3);
    for (int i = 0; i < MAP_CELLS; ++i) {
        // The low six bits are the shade code, 0 to 63, so only entries 64 to 127 are used: cell
        // 0x1234 has code 52 and takes entry 116.
        const auto& c = colors[64 + (map[i] & 63)];
        // Red, green and blue sit at 1 to 3 of an entry; element 0 is not used here.
        rgb[3 * i] = c[1];
        rgb[3 * i + 1] = c[2];
        rgb[3 * i + 2] = c[3];
    }
    return WritePng(path, MAP_SIZE, MAP_SIZE, rgb);
}

int RunTerrain(const ToolArgs& argsIn)
{
    const char* cmd = "terrain";
    ToolArgs args = argsIn;
    std::string out, png, colorList;
    const bool haveOut = TakeOption(args, "-o", out);
    const bool havePng = TakeOption(args, "--png", png);
    const bool haveColors = TakeOption(args, "--colors", colorList);
    // An option still found after TakeOption, such as a -o at the very end, came without its
    // value.
    for (const char* opt : {"-o", "--png", "--colors"})
        if (TakeFlag(args, opt))
            return UsageError(cmd, std::string("option ") + opt + " needs a value");
    for (const auto& a : args)
        if (a.size() > 1 && a[0] == '-' && !std::isdigit(static_cast<unsigned char>(a[1])))
            return UsageError(cmd, "unknown option '" + a + "'");
    if (args.size() != 2)
        return UsageError(cmd, "expected TRN and SEED, got " + std::to_string(args.size()) + " arguments");
    if (!haveOut)
        return UsageError(cmd, "missing -o MAP.bin");
    // Two bools that differ mean one option was given without the other.
    if (havePng != haveColors)
        return UsageError(cmd, "--png and --colors go together");
    if (!LooksLikeSeed(args[1]))
        return UsageError(cmd, "SEED '" + args[1] + "' is not a decimal number");

    std::vector<std::string> colorFiles;
    if (haveColors) {
        colorFiles = SplitList(colorList);
        // Colour files are checked before the landscape is generated, so a bad name is refused
        // before any work is done. An empty InputProblem means nothing is wrong.
        for (const auto& f : colorFiles)
            if (f.empty() || !InputProblem(f).empty())
                return UsageError(cmd, "colour file: " + (f.empty() ? "empty name" : InputProblem(f)));
    }

    // As the flight start: the banner, then the generator's own lines (and its fatal exit).
    ConsolePrintf("----------------------- CREATING LANDSCAPE ---------------------------\n");
    generate(args[0].c_str(), SeedFromText(args[1].c_str()));

    // Writes the global map, so it must come after generate. The file stays even if the picture
    // below fails.
    if (!WriteMap(out))
        return 1;
    if (havePng) {
        // Clears what the table held before, so that the picture depends on the listed files
        // alone.
        for (auto& c : colors)
            c = {0, 0, 0, 0};
        for (const auto& f : colorFiles)
            readcolors(f.c_str());
        if (!WriteTopView(png))
            return 1;
    }
    return 0;
}

const ToolCommand terrainCommand(
    "terrain", "terrain TRN SEED -o MAP.bin [--png FILE --colors FILE[,FILE...]]",
    "Generates the landscape of height-transformation file TRN with seed SEED (as a course\n"
    "list seed line: -1 is 4294967295) exactly as a flight start does, and writes the\n"
    "512 x 512 packed cells to MAP.bin as unsigned 16-bit little-endian, row after row.\n"
    "--png FILE also writes a top view (row 0 at the top), each cell in colour table entry\n"
    "64 + its shade code, the table read from the --colors files in order over all zeros.\n"
    "A missing TRN file ends with \"ERROR: Can not open height-transformation table\", status 10.",
    RunTerrain);

}  // namespace
