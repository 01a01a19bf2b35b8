// Sprite drawing on the grid: wrap-around, position reduction, the two sprite
// shapes of n = 0, collision, the top-left rule and the box recorded as changed.
#include "grid.h"

#include <gmock/gmock.h>

#include <functional>
#include <tuple>

namespace {

using Bytes = std::vector<uint8_t>;

struct Box {  // in cells of the mode, from the sprite's top-left cell; may cross the edges
    int c, r, w, h;
};

// The pixels of the box, each wrapped onto the screen of the mode.
std::set<Cell> box_cells(const Display& d, Box b)
{
    const int W = display_width / mode_cell(d);
    const int H = display_height / mode_cell(d);
    std::set<Cell> cells;
    for (int r = b.r; r < b.r + b.h; ++r)
        for (int c = b.c; c < b.c + b.w; ++c)
            cells.insert({c % W, r % H});
    return cells;
}

// The change of one draw covers exactly the box's pixels, each once, in whole
// pixels of the mode: the box itself when it fits on the screen, otherwise its
// two or four pieces, none of them the whole screen.
::testing::AssertionResult records_box(const Display& d, Box b)
{
    const int k = mode_cell(d);
    const int W = display_width / k;
    const int H = display_height / k;
    const bool wraps = b.c + b.w > W || b.r + b.h > H;
    const std::vector<DisplayBox> boxes = changed(d);
    const std::size_t pieces = wraps ? (b.c + b.w > W && b.r + b.h > H ? 4 : 2) : 1;
    if (boxes.size() != pieces)
        return ::testing::AssertionFailure() << boxes.size() << " boxes recorded, expected " << pieces;
    std::multiset<Cell> covered;
    for (const DisplayBox& u : boxes) {
        if (u.x % k || u.y % k || u.w % k || u.h % k || u.w == 0 || u.h == 0)
            return ::testing::AssertionFailure() << "box " << u << " is not made of whole pixels";
        if (u == display_whole_screen)
            return ::testing::AssertionFailure() << "the whole screen was recorded";
        for (int y = u.y / k; y < (u.y + u.h) / k; ++y)
            for (int x = u.x / k; x < (u.x + u.w) / k; ++x)
                covered.insert({x, y});
    }
    const std::set<Cell> want = box_cells(d, b);
    if (covered.size() != want.size() || std::set<Cell>(covered.begin(), covered.end()) != want)
        return ::testing::AssertionFailure() << "the boxes cover " << covered.size() << " pixels, not the box's "
                                             << want.size() << " pixels once each";
    return ::testing::AssertionSuccess();
}

struct DrawCase {
    const char* name;
    uint32_t hires;
    uint8_t x, y, n;
    Bytes sprite;
    std::set<Cell> lit;  // after drawing on a clear screen
    Box box;
};

// Row i of a 16-row sprite lights column x + i (mod W) of row y + i (mod H).
std::set<Cell> diagonal(int x, int y, int rows, int W, int H)
{
    std::set<Cell> cells;
    for (int i = 0; i < rows; ++i)
        cells.insert({(x + i) % W, (y + i) % H});
    return cells;
}

Bytes diagonal16()  // 16x16, two bytes a row, left byte first
{
    Bytes b;
    for (int i = 0; i < 16; ++i) {
        b.push_back(i < 8 ? 0x80 >> i : 0);
        b.push_back(i < 8 ? 0 : 0x80 >> (i - 8));
    }
    return b;
}

Bytes low_tall()  // 16 one-byte rows, then bytes that a 64x32-mode draw must not read
{
    Bytes b;
    for (int i = 0; i < 16; ++i)
        b.push_back(0x80 >> (i % 8));
    b.insert(b.end(), 16, 0xFF);
    return b;
}

std::set<Cell> low_tall_cells(int x, int y)
{
    std::set<Cell> cells;
    for (int i = 0; i < 16; ++i)
        cells.insert({x + i % 8, y + i});
    return cells;
}

Bytes wide_halves()  // even rows: left byte 0xF0; odd rows: right byte 0x01
{
    Bytes b;
    for (int i = 0; i < 16; ++i) {
        b.push_back(i % 2 == 0 ? 0xF0 : 0x00);
        b.push_back(i % 2 == 0 ? 0x00 : 0x01);
    }
    return b;
}

std::set<Cell> wide_halves_cells(int x, int y)
{
    std::set<Cell> cells;
    for (int i = 0; i < 16; ++i) {
        if (i % 2 == 0)
            for (int j = 0; j < 4; ++j)
                cells.insert({x + j, y + i});
        else
            cells.insert({x + 15, y + i});
    }
    return cells;
}

std::set<Cell> block(int x, int y, int w, int h)
{
    std::set<Cell> cells;
    for (int r = y; r < y + h; ++r)
        for (int c = x; c < x + w; ++c)
            cells.insert({c, r});
    return cells;
}

const std::vector<DrawCase> kDrawCases = {
    {"LowPlain", 0, 10, 5, 3, {0x81, 0x40, 0x02}, {{10, 5}, {17, 5}, {11, 6}, {16, 7}}, {10, 5, 8, 3}},
    {"LowWrapRight",
     0,
     62,
     3,
     1,
     {0xFF},
     {{62, 3}, {63, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}},
     {62, 3, 8, 1}},
    {"LowWrapBottom", 0, 5, 30, 4, {0x80, 0x40, 0x20, 0x10}, {{5, 30}, {6, 31}, {7, 0}, {8, 1}}, {5, 30, 8, 4}},
    {"LowWrapCorner",
     0,
     60,
     31,
     2,
     {0x18, 0xC3},
     {{63, 31}, {0, 31}, {60, 0}, {61, 0}, {2, 0}, {3, 0}},
     {60, 31, 8, 2}},
    {"LowAtRightEdge", 0, 56, 0, 1, {0xFF}, block(56, 0, 8, 1), {56, 0, 8, 1}},
    {"LowReduced", 0, 70, 40, 2, {0xC0, 0x81}, {{6, 8}, {7, 8}, {6, 9}, {13, 9}}, {6, 8, 8, 2}},
    {"LowReducedMax", 0, 255, 255, 1, {0x80}, {{63, 31}}, {63, 31, 8, 1}},
    {"LowTall", 0, 3, 2, 0, low_tall(), low_tall_cells(3, 2), {3, 2, 8, 16}},
    {"LowTallWrap",
     0,
     0,
     20,
     0,
     Bytes(16, 0x80),
     {{0, 20},
      {0, 21},
      {0, 22},
      {0, 23},
      {0, 24},
      {0, 25},
      {0, 26},
      {0, 27},
      {0, 28},
      {0, 29},
      {0, 30},
      {0, 31},
      {0, 0},
      {0, 1},
      {0, 2},
      {0, 3}},
     {0, 20, 8, 16}},
    {"HighReduced", 1, 200, 70, 1, {0xA5}, {{72, 6}, {74, 6}, {77, 6}, {79, 6}}, {72, 6, 8, 1}},
    {"HighAnyNonzeroMode", 2, 100, 50, 1, {0x80}, {{100, 50}}, {100, 50, 8, 1}},
    {"HighWide", 1, 10, 5, 0, wide_halves(), wide_halves_cells(10, 5), {10, 5, 16, 16}},
    {"HighTallWrapBottom", 1, 10, 60, 0, diagonal16(), diagonal(10, 60, 16, 128, 64), {10, 60, 16, 16}},
    {"HighWideWrapRight", 1, 120, 0, 0, diagonal16(), diagonal(120, 0, 16, 128, 64), {120, 0, 16, 16}},
    {"HighWideWrapCorner", 1, 120, 60, 0, diagonal16(), diagonal(120, 60, 16, 128, 64), {120, 60, 16, 16}},
    {"HighEightWrapRight", 1, 127, 9, 1, {0xC0}, {{127, 9}, {0, 9}}, {127, 9, 8, 1}},
    {"HighAtBottomEdge", 1, 0, 49, 15, Bytes(15, 0xFF), block(0, 49, 8, 15), {0, 49, 8, 15}},
    {"ZeroSprite", 0, 10, 5, 3, {0, 0, 0}, {}, {10, 5, 8, 3}},
    {"ZeroSpriteWrapping", 1, 126, 0, 5, Bytes(5, 0), {}, {126, 0, 8, 5}},
};

class DrawTable : public ::testing::TestWithParam<DrawCase> {};

// Drawn once on a clear screen the sprite lights exactly its pixels without a
// collision; drawn again it reports the collision and restores every cell.
TEST_P(DrawTable, DrawsOnceAndUndoesItselfTheSecondTime)
{
    const DrawCase& c = GetParam();
    Display d = grid(c.hires);
    const Display before = d;

    EXPECT_EQ(display_draw_sprite(&d, c.x, c.y, c.sprite.data(), c.n), 0);
    EXPECT_TRUE(grid_is(d, c.lit));
    EXPECT_TRUE(records_box(d, c.box));

    d.change.count = 0;
    EXPECT_EQ(display_draw_sprite(&d, c.x, c.y, c.sprite.data(), c.n), c.lit.empty() ? 0 : 1);
    EXPECT_TRUE(d.cells == before.cells) << "the second draw did not restore the grid";
    EXPECT_TRUE(records_box(d, c.box));
}

INSTANTIATE_TEST_SUITE_P(Sprites, DrawTable, ::testing::ValuesIn(kDrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The boxes in grid cells, written out rather than computed: a pixel of
// 64x32 mode is two cells wide.
TEST(SpriteBox, BoxInGridCells)
{
    struct Row {
        uint8_t hires;
        uint8_t n;
        DisplayBox want;
    };
    const Bytes sprite(32, 0xFF);
    for (const Row& row : {Row{0, 3, {20, 10, 16, 6}}, Row{1, 0, {10, 5, 16, 16}}, Row{1, 5, {10, 5, 8, 5}},
                           Row{0, 0, {20, 10, 16, 32}}}) {
        Display d = grid(row.hires);
        display_draw_sprite(&d, 10, 5, sprite.data(), row.n);
        EXPECT_EQ(changed(d), std::vector{row.want}) << "hires " << +row.hires << " n " << +row.n;
    }
}

// A box across an edge is recorded as its pieces.
TEST(SpriteBox, WrappedBoxPiecesInGridCells)
{
    struct Row {
        uint8_t hires;
        uint8_t x, y, n;
        std::vector<DisplayBox> want;
    };
    const Bytes sprite(32, 0xFF);
    const Row rows[] = {
        {0, 62, 3, 1, {{124, 6, 4, 2}, {0, 6, 12, 2}}},
        {0, 5, 30, 4, {{10, 60, 16, 4}, {10, 0, 16, 4}}},
        {1, 120, 60, 0, {{120, 60, 8, 4}, {0, 60, 8, 4}, {120, 0, 8, 12}, {0, 0, 8, 12}}},
    };
    for (const Row& row : rows) {
        Display d = grid(row.hires);
        display_draw_sprite(&d, row.x, row.y, sprite.data(), row.n);
        EXPECT_THAT(changed(d), ::testing::UnorderedElementsAreArray(row.want)) << "hires " << +row.hires;
    }
}

// In 64x32 mode the state of a pixel is its top-left grid cell alone; the
// other three follow it when the pixel is drawn.
struct CellCase {
    const char* name;
    std::function<void(Display&)> setup;
    uint8_t x, y;
    uint8_t bits;  // one-row sprite
    int result;
    std::set<Cell> lit;
    bool low_only;  // a pixel of 128x64 mode is one cell and cannot be mixed
};

// Pixel c of 64x32 mode with its top-left cell at `top_left`, the rest at `rest`.
void mixed(Display& d, Cell c, uint8_t top_left, uint8_t rest)
{
    paint(&d, c, rest);
    d.cells[static_cast<unsigned>(2 * c.second * display_width + 2 * c.first)] = top_left;
}

const std::vector<CellCase> kCellCases = {
    {"TopLeftLitRestUnlit",
     [](Display& d) {
         mixed(d, {5, 3}, 1, 0);
     },
     5,
     3,
     0x80,
     1,
     {},
     true},
    {"TopLeftUnlitRestLit",
     [](Display& d) {
         mixed(d, {5, 3}, 0, 1);
     },
     5,
     3,
     0x80,
     0,
     {{5, 3}},
     true},
    // Only set bits look at their pixels: a lit pixel under a clear bit is no collision.
    {"LitCellUnderClearBit",
     [](Display& d) {
         paint(&d, {5, 3}, 1);
     },
     4,
     3,
     0xBF,
     0,
     {{4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}, {10, 3}, {11, 3}},
     false},
    {"OneOfManyCollides",
     [](Display& d) {
         paint(&d, {5, 3}, 1);
     },
     4,
     3,
     0xE0,
     1,
     {{4, 3}, {6, 3}},
     false},
};

class CellTable : public ::testing::TestWithParam<std::tuple<uint8_t, CellCase>> {};

TEST_P(CellTable, TopLeftCellDecides)
{
    const auto& [hires, c] = GetParam();
    Display d = grid(hires);
    c.setup(d);
    EXPECT_EQ(display_draw_sprite(&d, c.x, c.y, &c.bits, 1), c.result);
    EXPECT_TRUE(grid_is(d, c.lit));
}

// Each case in both modes, but for those of mixed pixels.
std::vector<std::tuple<uint8_t, CellCase>> cell_cases_by_mode()
{
    std::vector<std::tuple<uint8_t, CellCase>> cases;
    for (uint8_t hires : {uint8_t{0}, uint8_t{1}})
        for (const CellCase& c : kCellCases)
            if (!(hires && c.low_only))
                cases.emplace_back(hires, c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sprite, CellTable, ::testing::ValuesIn(cell_cases_by_mode()), [](const auto& info) {
    return std::string(std::get<1>(info.param).name) + (std::get<0>(info.param) ? "_High" : "_Low");
});

// A sprite draws on plane 1 only and leaves the other plane bits of its cells.
TEST(Sprite, OtherPlanesAreLeftAlone)
{
    Display d = grid(1);
    d.cells[3 * display_width + 10] = 0x02;
    d.cells[3 * display_width + 11] = 0x03;
    const uint8_t bits = 0xC0;
    EXPECT_EQ(display_draw_sprite(&d, 10, 3, &bits, 1), 1);  // (11, 3) had plane 1 lit
    EXPECT_EQ(display_cell(d, 10, 3), 0x03);
    EXPECT_EQ(display_cell(d, 11, 3), 0x02);
}

// A scroll by half a 64x32-mode pixel leaves pixels split between lit and
// dark cells; the next draw sets each of them whole by its top-left cell.
TEST(Sprite, HalfPixelScrollThenDraw)
{
    Display d = grid(0);
    const uint8_t dot = 0x80;
    display_draw_sprite(&d, 2, 2, &dot, 1);
    display_scroll_down(&d, 1);  // one grid row: half a pixel
    // Pixel (2, 2) now has a dark top-left cell, pixel (2, 3) a lit one.
    const uint8_t column[] = {0x80, 0x80};
    EXPECT_EQ(display_draw_sprite(&d, 2, 2, column, 2), 1);
    EXPECT_TRUE(grid_is(d, {{2, 2}}));
}

// A picture drawn in one mode and drawn over in the other: the grid is the
// only store, so each mode sees it through its own pixels' top-left cells.
TEST(Sprite, LowPictureDrawnOverInHighMode)
{
    Display d = grid(0);
    const uint8_t dot = 0x80;
    ASSERT_EQ(display_draw_sprite(&d, 2, 1, &dot, 1), 0);  // grid cells (4..5, 2..3)

    d.hires = 1;
    EXPECT_TRUE(grid_is(d, {{4, 2}, {5, 2}, {4, 3}, {5, 3}}));
    EXPECT_EQ(display_draw_sprite(&d, 5, 3, &dot, 1), 1);
    EXPECT_EQ(display_draw_sprite(&d, 6, 2, &dot, 1), 0);
    EXPECT_TRUE(grid_is(d, {{4, 2}, {5, 2}, {4, 3}, {6, 2}}));

    // Back in 64x32 mode: (2, 1) is lit by its top-left cell and (3, 1) by
    // (6, 2); both are turned off whole.
    d.hires = 0;
    const uint8_t pair = 0xC0;
    EXPECT_EQ(display_draw_sprite(&d, 2, 1, &pair, 1), 1);
    EXPECT_TRUE(grid_is(d, {}));
}

TEST(Sprite, HighPictureDrawnOverInLowMode)
{
    Display d = grid(1);
    const uint8_t dot = 0x80;
    display_draw_sprite(&d, 5, 3, &dot, 1);  // bottom-right quarter of 64x32 pixel (2, 1)
    display_draw_sprite(&d, 6, 2, &dot, 1);  // top-left quarter of 64x32 pixel (3, 1)

    d.hires = 0;
    const uint8_t pair = 0xC0;
    EXPECT_EQ(display_draw_sprite(&d, 2, 1, &pair, 1), 1);  // (3, 1) was lit
    EXPECT_TRUE(grid_is(d, {{2, 1}}));
}

}  // namespace
