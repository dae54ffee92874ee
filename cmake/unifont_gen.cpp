// Build-time generator of the text screen's glyph table: reads a unifont .hex file
// ("XXXX:" code point, then 32 hex digits for an 8 x 16 glyph) and writes a C++ source
// defining fontCp437, code page 437 order. Usage: unifont_gen UNIFONT.hex OUT.cpp
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "platform/cp437.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: unifont_gen UNIFONT.hex OUT.cpp\n");
        return 2;
    }
    std::map<uint32_t, std::string> wanted;
    for (const uint16_t u : cp437ToUnicode)
        wanted[u];
    std::ifstream in(argv[1]);
    if (!in) {
        fprintf(stderr, "unifont_gen: cannot read %s (install the unifont package)\n", argv[1]);
        return 1;
    }
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const uint32_t cp = static_cast<uint32_t>(strtoul(line.c_str(), nullptr, 16));
        auto it = wanted.find(cp);
        if (it != wanted.end())
            it->second = line.substr(colon + 1);
    }

    std::ofstream out(argv[2]);
    out << "// Generated from " << argv[1] << " by cmake/unifont_gen.cpp. Do not edit.\n"
        << "#include \"platform/font.h\"\n\nconst GlyphTable fontCp437 = {{\n";
    for (int c = 0; c < 256; ++c) {
        const uint16_t u = cp437ToUnicode[c];
        std::string hex = u == 0 ? std::string(32, '0') : wanted[u];  // code 0 shows blank
        if (hex.size() != 32) {
            fprintf(stderr, "unifont_gen: no 8 x 16 glyph for U+%04X (code %d) in %s\n", u, c, argv[1]);
            return 1;
        }
        out << "    {{";
        for (int row = 0; row < 16; ++row)
            out << "0x" << hex.substr(row * 2, 2) << (row < 15 ? ", " : "");
        out << "}},  // " << c << " U+" << std::hex << u << std::dec << "\n";
    }
    out << "}};\n";
    if (!out) {
        fprintf(stderr, "unifont_gen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
