// kalven-tool landscape: one DrawLandscape call on a map file, the page and optionally the
// depth buffer written out in screen order.
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "platform/replace_file.h"
#include "platform/output.h"
#include "tools/tool.h"
#include "vga/vga.h"
#include "voxel/map.h"
#include "voxel/render.h"
#include "voxel/tables.h"

namespace {
// Runs the landscape renderer once, outside the game, and saves what it drew. The inputs reach
// DrawLandscape in two ways: the view as arguments, the map and the column flags through the
// globals map and bZActive, which ReadMap and ParseZActive fill first. The results come back
// through globals too, the video page and lightAndDepthStorage, and are turned into plain
// top-row-first files. The options are checked before the map is read, and nothing is written
// until the drawing is done.
constexpr const char* NAME = "landscape";
using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// Parses "a,b[,c]" into exactly `count` integers.
bool ParseLongs(const std::string& s, size_t count, long* out)
{
    const auto parts = SplitList(s);
    // Checked before the loop, so out, which has room for count values, is not written past its
    // end.
    if (parts.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!ParseLong(parts[i], out[i]))
            return false;
    return true;
}

// "none", "all" or inclusive ranges "A-B,..." of window columns 0 to width - 1.
bool ParseZActive(const std::string& s, long width, std::string& problem)
{
    // The flags are global and the cases below only set ones, so they are cleared first. "none"
    // then needs nothing more.
    bZActive.fill(0);
    if (s == "none")
        return true;
    if (s == "all") {
        for (long i = 0; i < width; ++i)
            bZActive[i] = 1;
        return true;
    }
    for (const auto& range : SplitList(s)) {
        // Splits at the first dash. A single column must be written as "3-3"; a bare "3" has no
        // dash and is refused.
        const size_t dash = range.find('-');
        long a = 0, b = 0;
        if (dash == std::string::npos || !ParseLong(range.substr(0, dash), a) ||
            !ParseLong(range.substr(dash + 1), b)) {
            problem = "bad --zactive range '" + range + "' (none, all or A-B,...)";
            return false;
        }
        // Both ends are inclusive, so b must stay below width. A reversed range such as "5-2" is
        // refused here instead of quietly setting nothing.
        if (a < 0 || b < a || b >= width) {
            problem = "--zactive range '" + range + "' outside window columns 0 to " +
                      std::to_string(width - 1);
            return false;
        }
        // Ranges may overlap or repeat, since setting a flag twice changes nothing: "2-4,4-6" sets
        // columns 2 to 6. Ranges before a bad one stay set, but the caller gives up then.
        for (long i = a; i <= b; ++i)
            bZActive[i] = 1;
    }
    return true;
}

bool ReadMap(const std::string& path, std::string& problem)
{
    // The pointer closes the file on every way out of the function.
    File fp(fopen(path.c_str(), "rb"), fclose);
    if (!fp) {
        problem = "cannot read '" + path + "'";
        return false;
    }
    // One byte more than a map holds, so that a file that is too long shows up as a count that
    // differs, just as a short one does.
    std::vector<uint8_t> bytes(2 * MAP_CELLS + 1);
    const size_t got = fread(bytes.data(), 1, bytes.size(), fp.get());
    if (got != 2 * MAP_CELLS) {
        problem = "'" + path + "' is not a map of 524288 bytes";
        return false;
    }
    for (int i = 0; i < MAP_CELLS; ++i)
        map[i] = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return true;
}

bool WriteBytes(const std::string& path, const void* data, size_t size)
{
    CReplaceFile fp(path, true);
    // The tests stop at the first failure, so Commit is not reached after a short write and a
    // partial file does not take the place of the old one.
    if (!fp.Ok() || fwrite(data, 1, size, fp.File()) != size || !fp.Commit()) {
        fprintf(stderr, "kalven-tool %s: cannot write '%s': %s\n", NAME, path.c_str(),
                fp.Error().empty() ? "a write failed" : fp.Error().c_str());
        return false;
    }
    return true;
}

int RunLandscape(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    std::string eyeArg, rayArg, horizonArg, windowArg, pageOut, zArg = "none", depthOut;
    if (!TakeOption(args, "--eye", eyeArg))
        return UsageError(NAME, "missing --eye X,Y,HEIGHT");
    if (!TakeOption(args, "--ray", rayArg))
        return UsageError(NAME, "missing --ray R");
    if (!TakeOption(args, "--horizon", horizonArg))
        return UsageError(NAME, "missing --horizon H1,H2");
    if (!TakeOption(args, "--window", windowArg))
        return UsageError(NAME, "missing --window POS,WIDTH");
    if (!TakeOption(args, "--page-out", pageOut))
        return UsageError(NAME, "missing --page-out PAGE.bin");
    TakeOption(args, "--zactive", zArg);
    TakeOption(args, "--depth-out", depthOut);
    if (args.size() != 1)
        return UsageError(NAME, args.empty() ? "missing MAP.bin" : "unexpected argument '" + args[1] + "'");

    long eye[3], ray = 0, horizon[2], window[2];
    if (!ParseLongs(eyeArg, 3, eye))
        return UsageError(NAME, "bad --eye '" + eyeArg + "' (X,Y,HEIGHT integers)");
    // long can be wider than 32 bits, and a larger height would be cut without notice on its way
    // into a 32-bit value.
    if (eye[2] < std::numeric_limits<int32_t>::min() || eye[2] > std::numeric_limits<int32_t>::max())
        return UsageError(NAME, "HEIGHT " + std::to_string(eye[2]) + " does not fit 32 bits");
    if (!ParseLong(rayArg, ray) || ray < 0 || ray > 2560)
        return UsageError(NAME, "--ray '" + rayArg + "' outside 0 to 2560");
    if (!ParseLongs(horizonArg, 2, horizon))
        return UsageError(NAME, "bad --horizon '" + horizonArg + "' (H1,H2 integers)");
    for (long h : horizon)
        if (h < 0 || h > 200)
            return UsageError(NAME, "horizon row " + std::to_string(h) + " outside 0 to 200");
    if (!ParseLongs(windowArg, 2, window))
        return UsageError(NAME, "bad --window '" + windowArg + "' (POS,WIDTH integers)");
    if (window[1] < 2)
        return UsageError(NAME, "window WIDTH " + std::to_string(window[1]) + " below 2");
    if (window[0] < 0 || window[0] + window[1] > 160)
        return UsageError(NAME, "window " + windowArg + " outside columns 0 to 159");
    std::string problem;
    // Needs the window's width, so it comes after the window has been parsed.
    if (!ParseZActive(zArg, window[1], problem))
        return UsageError(NAME, problem);
    if (!ReadMap(args[0], problem))
        return UsageError(NAME, problem);

    consoleSilent = true;
    // The set-up call comes before the drawing, and its 160 matches the landscape columns that
    // --window counts in.
    InitLandscapeGlobals(160);
    DrawLandscape(eye[0], eye[1], eye[2], ray, horizon[0], horizon[1], window[0], window[1], 0);

    std::vector<uint8_t> picture(SCREEN_WIDTH * SCREEN_HEIGHT);
    ReadPageLinear(0, picture.data());
    // The page is written first; if the depth file then fails, the page file stays.
    if (!WriteBytes(pageOut, picture.data(), picture.size()))
        return 1;
    if (!depthOut.empty()) {
        // The buffer holds pixel columns top row first; the file holds screen rows.
        std::vector<uint8_t> depth(2 * SCREEN_WIDTH * SCREEN_HEIGHT);
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            for (int row = 0; row < SCREEN_HEIGHT; ++row) {
                // The cast to unsigned keeps the low 16 bits of a negative depth, so that it can
                // be split into bytes: -2 becomes 0xFFFE and is stored as FE FF.
                const auto z = static_cast<uint16_t>(lightAndDepthStorage[SCREEN_HEIGHT * x + row]);
                // Turns the column-wise order into rows, two bytes a pixel. Column 2, row 1 is
                // read from index 200 * 2 + 1 = 401 and goes to byte 2 * (1 * 320 + 2) = 644.
                const size_t at = 2 * (static_cast<size_t>(row) * SCREEN_WIDTH + x);
                depth[at] = static_cast<uint8_t>(z);
                depth[at + 1] = static_cast<uint8_t>(z >> 8);
            }
        }
        if (!WriteBytes(depthOut, depth.data(), depth.size()))
            return 1;
    }
    return 0;
}

const ToolCommand landscapeCommand(
    "landscape",
    "landscape MAP.bin --eye X,Y,HEIGHT --ray R --horizon H1,H2 --window POS,WIDTH --page-out PAGE.bin "
    "[--zactive none|all|A-B,...] [--depth-out DEPTH.bin]",
    "Draws the landscape of MAP.bin (512 x 512 little-endian 16-bit cells, row-major) once, as a\n"
    "player's window does, into an all-zero page and depth buffer. X, Y: eye in map coordinates\n"
    "(64 per cell), HEIGHT in cell units (1024 per world unit); R: view direction, 0 to 2560;\n"
    "H1, H2: horizon rows (0 to 200, from the bottom) at the window's first and last column;\n"
    "POS, WIDTH: the window in landscape columns (WIDTH at least 2, POS + WIDTH at most 160).\n"
    "--zactive flags window columns whose depth is recorded (inclusive ranges, A-A for one).\n"
    "PAGE.bin: 320 x 200 palette indices, top row first; DEPTH.bin: 320 x 200 signed 16-bit\n"
    "little-endian depths in the same order.",
    RunLandscape);
}  // namespace
