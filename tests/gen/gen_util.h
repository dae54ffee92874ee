// Helpers of the terrain generator tests: scratch files, a fresh generator, map checks.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gen/random.h"
#include "gen/tunables.h"
#include "platform/output.h"
#include "voxel/map.h"

struct Cell {
    int row, col;
};

// A private directory for the files of one test, removed afterwards.
class CScratchDir {
public:
    CScratchDir()
    {
        std::string templ = (std::filesystem::temp_directory_path() / "kalven-gen-XXXXXX").string();
        if (mkdtemp(templ.data()))
            path = templ;
    }
    ~CScratchDir()
    {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    CScratchDir(const CScratchDir&) = delete;
    CScratchDir& operator=(const CScratchDir&) = delete;

    // Writes a file of exactly these bytes and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string file = path + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    std::string File(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

// The generator's globals as at program start.
inline void ResetGenerator()
{
    randomstate = 1;
    LIGHTREFLECTION = 10;
    SHADOWDARKNESS = 1;
    maxsteep = {0, 100, 100, 80, 70, 50, 70, 100};
    steepveg = {0, 6, 4, 5, 6, 6, 5, 6};
    htab.fill(0);
    map.fill(0);
    veg.fill(0);
    for (int i = 0; i < MAP_CELLS; ++i)
        light[i] = 0;
}

inline void FillHeights(int16_t h)
{
    map.fill(static_cast<uint16_t>(h));
}

inline void FillLight(uint8_t level)
{
    for (int i = 0; i < MAP_CELLS; ++i)
        light[i] = level;
}

inline uint8_t& LightAt(int row, int col)
{
    return light[(row & 511) * MAP_SIZE + (col & 511)];
}

inline uint8_t& VegAt(int row, int col)
{
    return veg[(row & 511) * MAP_SIZE + (col & 511)];
}

// FNV-1a over the packed cells as the tool writes them (16-bit little-endian).
inline uint64_t MapHash()
{
    uint64_t h = 14695981039346656037ull;
    for (uint16_t cell : map) {
        for (uint8_t byte : {static_cast<uint8_t>(cell & 0xFF), static_cast<uint8_t>(cell >> 8)}) {
            h ^= byte;
            h *= 1099511628211ull;
        }
    }
    return h;
}

inline std::string GenData(const std::string& name)
{
    return std::string(KALVEN_TEST_DATA) + "/gen/" + name;
}

// A generator as at program start, printing nothing while a test runs.
class CQuietGenerator : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGenerator();
        consoleSilent = true;
    }
    void TearDown() override { consoleSilent = false; }
};

// The generator's state after n draws from seed, drawn one by one.
inline uint32_t StateAfter(uint32_t seed, int n)
{
    seedrandom(seed);
    for (int i = 0; i < n; ++i)
        drawrandom();
    return randomstate;
}
