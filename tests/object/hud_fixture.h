// Shared set-up of the window and instrument tests: font, view tables, a flat landscape,
// a hand-driven clock, and a reader that recognises the flight font's texts on a page.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "letter/letter.h"
#include "object/player.h"
#include "object/world.h"
#include "platform/output.h"
#include "tests/object/player_fake_clock.h"
#include "vga/vga.h"
#include "voxel/map.h"
#include "voxel/tables.h"

class HudTest : public ::testing::Test {
protected:
    // Ground height 100 steps (6.25 units) with shade code 4: palette entry 68.
    static constexpr uint16_t GROUND = PackCell(100, 4, 0);
    static constexpr float GROUND_Z = GROUND / 1024.0f;

    ScopedFakeClock clock;
    FixedHandler handler;

    static void SetUpTestSuite()
    {
        consoleSilent = true;
        InitLandscapeGlobals(160);
        consoleSilent = false;
        InitLetters();
    }
    void SetUp() override
    {
        map.fill(GROUND);
        for (auto& page : pages)
            for (auto& column : page)
                column.fill(0);
        clock.now = 5000;
    }
    void TearDown() override { RemoveAllObject(); }

    // A glider in the world, as the flight loop makes one, at height z above the origin.
    CPlayer* AddPlayer(int scrWidth = 160, int scrPos = 0, float z = GROUND_Z + 3.0f, float x = 0.0f)
    {
        CPlayer* p = new CPlayer(&handler, nullptr, CVector(x, 0, z), scrWidth, scrPos);
        AddObject(p);
        return p;
    }
    static void AddGate(int number, int finish, const CVector& topLeft, const CVector& bottomRight)
    {
        CGoal* g = new CGoal(number, finish);
        g->m_vTopLeft = topLeft;
        g->m_vBottomRight = bottomRight;
        g->m_pLink = pAllGoals;
        pAllGoals = g;
    }

    static uint8_t Pixel(int page, int x, int row) { return *PagePixel(page, x, row); }
    static void FillPage(int page, uint8_t colour)
    {
        for (auto& column : pages[page])
            column.fill(static_cast<uint16_t>(colour | colour << 8));
    }
    static bool IsFontColour(uint8_t c) { return c == 196 || c == 36 || c == 170 || c == 1; }

    // The glyph pattern p drawn with its bottom-left corner at (x, y): its stroke pixels
    // have their colours, its blank pixels show no font colour.
    static bool GlyphAt(int page, int x, int y, const onepattern& p)
    {
        if (x + p.width > SCREEN_WIDTH)
            return false;
        for (int i = 0; i < p.width; ++i)
            for (int k = 0; k < GLYPH_SIZE; ++k) {
                const uint8_t c = Pixel(page, x + i, y + k);
                if (p.data[i][k] ? c != p.data[i][k] : IsFontColour(c))
                    return false;
            }
        return true;
    }
    // The text written with DrawString at (x, y), read back glyph by glyph (the widest
    // matching glyph first) up to two blanks in a row; "" when none is there.
    static std::string TextAt(int page, int x, int y)
    {
        std::string s;
        for (int n = 0; n < 40; ++n) {
            int best = -1;
            for (int c = 0; c < 256; ++c) {
                const onepattern& p = allpatterns[c];
                if (p.width > 0 && (best < 0 || p.width > allpatterns[best].width) && GlyphAt(page, x, y, p))
                    best = c;
            }
            if (best < 0 || (best == ' ' && !s.empty() && s.back() == ' '))
                break;  // nothing, or two blanks: the text has ended
            s += static_cast<char>(best);
            x += allpatterns[best].width;
        }
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }
    // Pixel columns from..to (inclusive) of rows 0..199 hold no font colour.
    static bool NoFontColour(int page, int from, int to, int rowFrom = 0, int rowTo = 199)
    {
        for (int x = from; x <= to; ++x)
            for (int row = rowFrom; row <= rowTo; ++row)
                if (IsFontColour(Pixel(page, x, row)))
                    return false;
        return true;
    }
};
