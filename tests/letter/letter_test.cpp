/*
 * Checks text drawing on the video pages: glyph widths and patterns, the advance along a string,
 * transparent pixels and clipping. InitVga gives blank pages and InitLetters prepares the glyphs,
 * and both run before each test. Several tests draw the same thing in two ways on two pages and
 * compare the pages pixel by pixel; others compare with a picture written out as text. Rows count
 * upward, so the position of a glyph is its lower left corner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "letter/letter.h"
#include "vga/vga.h"

namespace {

class Letter : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitVga();
        InitLetters();
    }

    static uint8_t Pixel(int page, int x, int row) { return *PagePixel(page, x, row); }

    static std::vector<uint8_t> Linear(int page)
    {
        std::vector<uint8_t> out(SCREEN_WIDTH * SCREEN_HEIGHT);
        ReadPageLinear(page, out.data());
        return out;
    }

    // A background other than 0 makes transparent pixels visible: on a blank page, a skipped pixel
    // and a written 0 look the same.
    static void Fill(int page, uint8_t value)
    {
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            for (int row = 0; row < SCREEN_HEIGHT; ++row)
                *PagePixel(page, x, row) = value;
    }

    // Checks the 10 x 10 block at (x, y) against a picture, top row first: ' ' must still
    // hold `under`, '#' 196, '.' 36, '-' 170.
    static void ExpectPicture(int page, int x, int y, uint8_t under,
                              const std::vector<std::string>& picture)
    {
        // Checked first, because the loops index ten rows of ten characters without looking at the
        // sizes again.
        ASSERT_EQ(picture.size(), 10u);
        for (int r = 0; r < 10; ++r) {
            ASSERT_EQ(picture[r].size(), 10u) << "picture row " << r;
            for (int j = 0; j < 10; ++j) {
                const char ch = picture[r][j];
                const uint8_t want = ch == '#' ? 196 : ch == '.' ? 36 : ch == '-' ? 170 : under;
                // Turns the picture the right way up: its first line, r = 0, belongs at y + 9 and
                // its last at y.
                EXPECT_EQ(Pixel(page, x + j, y + 9 - r), want) << "row " << r << " column " << j;
            }
        }
    }
};

TEST_F(Letter, WidthsOfTheGlyphSet)
{
    struct Glyph {
        int code, width;
    };
    const Glyph glyphs[] = {
        {'T', 8}, {'i', 3}, {'m', 9}, {'e', 7}, {':', 3}, {'0', 8}, {'1', 6}, {'2', 7},
        {'3', 7}, {'4', 7}, {'5', 7}, {'6', 8}, {'7', 8}, {'8', 8}, {'9', 8}, {'C', 8},
        {'r', 7}, {'a', 8}, {'s', 7}, {'c', 7}, {'h', 7}, {'d', 8}, {'F', 8}, {'n', 7},
        {'D', 8}, {'o', 8}, {'t', 5}, {'G', 8}, {200, 10}, {201, 10}, {202, 10}, {203, 10},
        {204, 10}, {205, 10}, {206, 10}, {207, 10}, {' ', 5},
        // The extras' glyphs, in no original text.
        {'+', 7}, {'-', 7}, {'S', 8}, {'p', 8}, {'H', 8}, {'g', 8},
    };
    // Codes that are not listed keep width 0, so the loop also catches a glyph that should not
    // exist.
    std::vector<int> expected(256, 0);
    for (const Glyph& g : glyphs)
        expected[g.code] = g.width;
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(allpatterns[c].width, expected[c]) << "code " << c;
    EXPECT_EQ(alltypefaces.back().code, ' ');
}

TEST_F(Letter, NothingIsDrawnBeyondAGlyphsWidth)
{
    std::vector<typeface> faces(alltypefaces.begin(), alltypefaces.end());
    faces.insert(faces.end(), extratypefaces.begin(), extratypefaces.end());
    // A string moves on by the width alone, so a nonzero byte in a column from width to 9 would
    // spill into the cell of the next glyph.
    for (const typeface& face : faces)
        for (int j = face.width; j < 10; ++j)
            for (int k = 0; k < 10; ++k)
                EXPECT_EQ(allpatterns[face.code].data[j][k], 0)
                    << "code " << int(face.code) << " column " << j;
}

TEST_F(Letter, TimeStringAdvancesGlyphByGlyph)
{
    const char* text = "Time 1:23";
    DrawString(1, 10, 10, text);
    // Each position adds the width of the glyph before it: T is 8 wide, so i starts at 18; i is 3
    // wide, so m starts at 21. The final 3 starts at 58 and is 7 wide, which ends the string at
    // 65.
    const int at[] = {10, 18, 21, 30, 37, 42, 48, 51, 58};
    for (int i = 0; text[i]; ++i)
        DrawLetter(2, at[i], 10, static_cast<uint8_t>(text[i]));
    EXPECT_EQ(Linear(1), Linear(2));
    EXPECT_EQ(10 + StringWidth(text), 65);
    // The last glyph, '3', ends in column 64: nothing at or right of 65, nor left of 10.
    for (int row = 0; row < SCREEN_HEIGHT; ++row) {
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(Pixel(1, x, row), 0);
        for (int x = 65; x < SCREEN_WIDTH; ++x)
            EXPECT_EQ(Pixel(1, x, row), 0);
    }
}

TEST_F(Letter, MissingCharactersNeitherDrawNorAdvance)
{
    // Neither letter has a glyph, so page 1 must stay equal to the untouched page 0.
    DrawString(1, 40, 20, "lf");
    EXPECT_EQ(Linear(1), Linear(0));
    EXPECT_EQ(StringWidth("lf\x01\xff"), 0);
    DrawString(1, 40, 20, "1l2f3");
    DrawString(2, 40, 20, "123");
    EXPECT_EQ(Linear(1), Linear(2));
    EXPECT_EQ(StringWidth("1l2f3"), StringWidth("123"));
}

TEST_F(Letter, BlanksKeepWhatIsBelowAndRedrawingChangesNothing)
{
    Fill(1, 99);
    // The last two characters are the arrow codes 200 and 205. The second drawing goes over the
    // first, so any pixel that depended on what was there before would change.
    DrawString(1, 100, 50, "Crashed 12:34 \xc8\xcd");
    const auto once = Linear(1);
    DrawString(1, 100, 50, "Crashed 12:34 \xc8\xcd");
    EXPECT_EQ(Linear(1), once);
    // The blank glyph is all transparent.
    Fill(2, 99);
    DrawLetter(2, 0, 0, ' ');
    for (uint8_t v : Linear(2))
        ASSERT_EQ(v, 99);
}

TEST_F(Letter, TopBarAndStemOfT)
{
    // 5 is none of the colours in the picture, so a blank there proves that the pixel was left
    // alone.
    Fill(0, 5);
    DrawLetter(0, 20, 30, 'T');
    ExpectPicture(0, 20, 30, 5, {
        "          ",
        "          ",
        "#######   ",
        "  .#      ",
        "  .#      ",
        "  .#      ",
        "  .#      ",
        "  .#      ",
        "  .#      ",
        "          ",
    });
}

TEST_F(Letter, ArrowsWithTheirBackgrounds)
{
    Fill(3, 7);
    DrawLetter(3, 0, 0, 200);
    ExpectPicture(3, 0, 0, 7, {
        " ---##--- ",
        "---####---",
        "--##.###--",
        "-##.#####-",
        "##########",
        "---#.##---",
        "---#.##---",
        "---#.##---",
        "---#.##---",
        " --####-- ",
    });
    DrawLetter(3, 150, 189, 205);  // the top row of the page
    ExpectPicture(3, 150, 189, 7, {
        " ------#- ",
        "------###-",
        "-#---###.#",
        "-##-###.#-",
        "-#####.#--",
        "-####.#---",
        " #####----",
        "-##..##---",
        "-#######--",
        " -------- ",
    });
}

TEST_F(Letter, GlyphsAreClippedAtThePageEdges)
{
    const char* text = "\xc9\xc9";  // two full-width arrows
    struct Place {
        int x, y;
    };
    // Each place crosses an edge or corner. At x = -5 the columns with dx 5 to 19 remain; at -15,
    // -15 nothing does, since dy starts at 15 and the glyphs are 10 high.
    const Place places[] = {{-5, 0}, {315, 0}, {0, -4}, {0, 195}, {-15, -15}, {312, 193}};
    for (const Place& p : places) {
        // Blanks both pages for the next place, as pixels left from the last one would fail the
        // check for 0 outside the text.
        InitVga();
        DrawString(0, p.x, p.y, text);  // clipped
        DrawString(1, 100, 100, text);  // whole, mid-page
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            for (int row = 0; row < SCREEN_HEIGHT; ++row) {
                const int dx = x - p.x, dy = row - p.y;
                const bool inside = dx >= 0 && dx < 20 && dy >= 0 && dy < 10;
                // Page 1 holds the same text unclipped at 100, 100, so every visible pixel must
                // match its counterpart there.
                const uint8_t want = inside ? Pixel(1, 100 + dx, 100 + dy) : 0;
                ASSERT_EQ(Pixel(0, x, row), want) << "at " << p.x << "," << p.y;
            }
    }
    // Far outside: nothing at all, and no stray write.
    InitVga();
    // These coordinates are far off the page but still fit an int, and page 1, blank since
    // InitVga, serves as the comparison.
    DrawString(0, -100000, 5, "Time");
    DrawString(0, 5, 2000000000, "Time");
    DrawString(0, 5, -2000000000, "Time");
    EXPECT_EQ(Linear(0), Linear(1));
}

TEST_F(Letter, PatternColumnsRunUpwardAndSkipZeroBytes)
{
    Fill(2, 9);
    const uint8_t column[] = {7, 0, 11, 13, 200};
    // Takes four of the five bytes, starting at row 3: 7 goes to row 3, the 0 leaves row 4 at 9,
    // and 11 and 13 go to rows 5 and 6. The 200 must not appear in row 7.
    DrawPattern(2, 33, 3, 4, column);
    EXPECT_EQ(Pixel(2, 33, 2), 9);
    EXPECT_EQ(Pixel(2, 33, 3), 7);
    EXPECT_EQ(Pixel(2, 33, 4), 9);  // zero byte: unchanged
    EXPECT_EQ(Pixel(2, 33, 5), 11);
    EXPECT_EQ(Pixel(2, 33, 6), 13);
    EXPECT_EQ(Pixel(2, 33, 7), 9);  // beyond the count
    EXPECT_EQ(Pixel(2, 32, 3), 9);
    EXPECT_EQ(Pixel(2, 34, 3), 9);
}

}  // namespace
