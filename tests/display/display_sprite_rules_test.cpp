// Sprites under another platform's rules: cut at the edges with the start
// still wrapped, 16x16 in 64x32 mode, and a result that counts rows.
#include "grid.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Nothing wraps here, so callers pass only the part left on the screen: block(60, 30, 4, 2) is
// what remains of an 8x4 sprite at the corner of 64x32.
std::set<Cell> block(int x, int y, int w, int h)
{
    std::set<Cell> cells;
    for (int r = y; r < y + h; ++r)
        for (int c = x; c < x + w; ++c)
            cells.insert({c, r});
    return cells;
}

Bytes diagonal16()  // 16x16, two bytes a row: row i lights column i
{
    Bytes b;
    for (int i = 0; i < 16; ++i) {
        // Shifting 0x80 right by i picks column i of the left byte; from row 8 on the right byte
        // takes over, so row 10 is 0x00, 0x20.
        b.push_back(i < 8 ? 0x80 >> i : 0);
        b.push_back(i < 8 ? 0 : 0x80 >> (i - 8));
    }
    return b;
}

struct RulesCase {
    const char* name;
    DisplaySpriteRules rules;
    uint32_t hires;
    uint8_t x, y, n;
    Bytes sprite;
    std::set<Cell> lit;  // after drawing on a clear screen
    int c, r, w, h;      // the box recorded, in pixels of the mode
    // Without count_rows the result is 0 or 1 for a collision. With it, colliding rows and rows
    // cut at the bottom add up: 16 rows at y 60 lose 12, and the second draw adds the 4 visible
    // ones, giving 16.
    int first, second;   // the results of drawing it twice
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// RulesCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const RulesCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr DisplaySpriteRules clip{.clip = true};
constexpr DisplaySpriteRules wide{.wide = true};
constexpr DisplaySpriteRules legacy_high{.clip = true, .count_rows = true};

// A start beyond the edge wraps before the cut: (124, 62) becomes (60, 30) in 64x32 mode. An n of
// 0 means 16 rows, 8 pixels wide in that mode unless wide is set, which leaves half of the 32
// bytes unused. The box covers the visible part of the sprite, dark pixels included.
const std::vector<RulesCase> rules_cases = {
    {"LowCutAtTheCorner", clip, 0, 60, 30, 4, Bytes(4, 0xFF), block(60, 30, 4, 2), 60, 30, 4, 2, 0, 1},
    {"LowStartStillWraps", clip, 0, 124, 62, 4, Bytes(4, 0xFF), block(60, 30, 4, 2), 60, 30, 4, 2, 0, 1},
    {"LowCutAtTheRight", clip, 0, 62, 3, 1, {0xFF}, block(62, 3, 2, 1), 62, 3, 2, 1, 0, 1},
    {"LowWide", wide, 0, 3, 2, 0, Bytes(32, 0xFF), block(3, 2, 16, 16), 3, 2, 16, 16, 0, 1},
    {"LowWideCut",
     {.clip = true, .wide = true},
     0,
     56,
     20,
     0,
     Bytes(32, 0xFF),
     block(56, 20, 8, 12),
     56,
     20,
     8,
     12,
     0,
     1},
    {"LowWideNotInHighRulesOnly", clip, 0, 3, 2, 0, Bytes(32, 0xFF), block(3, 2, 8, 16), 3, 2, 8, 16, 0, 1},
    {"HighCutRowsCount",
     legacy_high,
     1,
     10,
     60,
     0,
     diagonal16(),
     {{10, 60}, {11, 61}, {12, 62}, {13, 63}},
     10,
     60,
     16,
     4,
     12,
     16},
    {"HighCollidingRowsCount",
     {.count_rows = true},
     1,
     0,
     0,
     3,
     {0xFF, 0x00, 0x81},
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {0, 2}, {7, 2}},
     0,
     0,
     8,
     3,
     0,
     2},
    {"HighCutAtTheRight", clip, 1, 126, 0, 0, diagonal16(), {{126, 0}, {127, 1}}, 126, 0, 2, 16, 0, 1},
};

class RulesTable : public ::testing::TestWithParam<RulesCase> {};

TEST_P(RulesTable, DrawsOnlyWhatIsOnTheScreen)
{
    const RulesCase& c = GetParam();
    Display d = grid(static_cast<uint8_t>(c.hires));
    const Display before = d;
    const int k = mode_cell(d);
    // The table gives the box in pixels of the mode, but the display records grid cells, so each
    // side is scaled by k.
    const DisplayBox box = {static_cast<uint8_t>(c.c * k), static_cast<uint8_t>(c.r * k), static_cast<uint8_t>(c.w * k),
                            static_cast<uint8_t>(c.h * k)};

    EXPECT_EQ(display_draw_sprite_with(&d, c.x, c.y, c.sprite.data(), c.n, c.rules), c.first);
    EXPECT_TRUE(grid_is(d, c.lit));
    EXPECT_EQ(changed(d), std::vector{box});

    // Drawing flips pixels, so the same sprite drawn again collides in each lit row and erases
    // itself.
    EXPECT_EQ(display_draw_sprite_with(&d, c.x, c.y, c.sprite.data(), c.n, c.rules), c.second);
    EXPECT_TRUE(d.cells == before.cells) << "the second draw did not restore the grid";
}

INSTANTIATE_TEST_SUITE_P(Sprites, RulesTable, ::testing::ValuesIn(rules_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Zeroed rules are display_draw_sprite's own.
TEST(SpriteRules, ZeroedAreTheWrappingRules)
{
    Display a = grid(0);
    Display b = grid(0);
    const Bytes sprite = {0xFF, 0x81, 0xFF};
    EXPECT_EQ(display_draw_sprite(&a, 61, 30, sprite.data(), 3), 0);
    EXPECT_EQ(display_draw_sprite_with(&b, 61, 30, sprite.data(), 3, DisplaySpriteRules{}), 0);
    EXPECT_TRUE(a.cells == b.cells);
    // Equal grids could both be wrong, so the cells are spelled out too: columns 61 to 63 go on at
    // 0 to 4, rows 30 and 31 go on at 0, and 0x81 lights only the two ends of its row.
    EXPECT_TRUE(grid_is(b, {{61, 30},
                            {62, 30},
                            {63, 30},
                            {0, 30},
                            {1, 30},
                            {2, 30},
                            {3, 30},
                            {4, 30},
                            {61, 31},
                            {4, 31},
                            {61, 0},
                            {62, 0},
                            {63, 0},
                            {0, 0},
                            {1, 0},
                            {2, 0},
                            {3, 0},
                            {4, 0}}));
}

}  // namespace
