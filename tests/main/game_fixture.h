// Whole runs of the game against the scripted platform, in a private copy of the small
// course directory tests/data/game (FLAT: two gates straight ahead of the start, the
// second the finish; EMPTY: no objects; SECOND: another landscape).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "main/game.h"
#include "main/globals.h"
#include "object/world.h"
#include "platform/null_platform.h"
#include "platform/scripted/scripted_platform.h"
#include "replay/recordings.h"
#include "tests/support/game_runs.h"

namespace game_test {

namespace fs = std::filesystem;

// Scan codes of the menus and of the flight.
constexpr uint8_t ESC = 1, ENTER = 28, KEY_E = 18, UP = 72, DOWN = 80, LEFT = 75, RIGHT = 77;
constexpr uint8_t SPACE = 57, THRUST_UP = 0x35, KEY_N = 49, KEY_K = 37, KEY_M = 50, KEY_P = 25,
                  KEY_L = 38, KEY_H = 35, KEY_O = 24;
// One sixtieth of a second in timer units: the scripted clock's step per reading.
constexpr uint32_t TICK = 19886;

class GameRun : public ::testing::Test {
protected:
    ScriptedPlatform platform;
    const CRecordingsInstalled recordings;  // every flight recorded and kept, as in the game
    fs::path dir;
    fs::path oldDir;

    void SetUp() override
    {
        oldDir = fs::current_path();
        char tmpl[] = "/tmp/kalven-game-XXXXXX";
        dir = mkdtemp(tmpl);
        for (const auto& entry : fs::directory_iterator(KALVEN_TEST_DATA "/game"))
            fs::copy(entry.path(), dir / entry.path().filename());
        fs::current_path(dir);
        platform.clockStep = TICK;
        pPlatform = &platform;
        game_runs::ResetGameRun();
    }

    void TearDown() override
    {
        pPlatform = &nullPlatform;
        fs::current_path(oldDir);
        fs::remove_all(dir);
    }

    // Holds a key for `frames` frames from frame `from` (ShowPage calls, counted from 1).
    void Hold(uint8_t code, uint32_t from, uint32_t frames)
    {
        platform.QueueKeyBytes({code}, from);
        platform.QueueKeyBytes({static_cast<uint8_t>(code | 0x80)}, from + frames);
    }
    void Tap(uint8_t code, uint32_t frame) { Hold(code, frame, 1); }

    // Runs the whole game, returning its standard output.
    std::string Run()
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunGame(), 0);
        return testing::internal::GetCapturedStdout();
    }

    static std::string Slurp(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    static int Count(const std::string& haystack, const std::string& needle)
    {
        int n = 0;
        for (size_t pos = haystack.find(needle); pos != std::string::npos; pos = haystack.find(needle, pos + 1))
            ++n;
        return n;
    }
};

}  // namespace game_test
