// Sprite drawing on software surfaces: wrap-around, position reduction, the
// two sprite shapes of n = 0, collision, the top-left rule and the pushed box.
#include "screen.h"

#include <gmock/gmock.h>

#include <functional>
#include <tuple>

namespace {

using Bytes = std::vector<uint8_t>;

struct Box {  // in cells of the mode, from the sprite's top-left cell; may cross the edges
    int c, r, w, h;
};

// The screen cells of the box, each wrapped onto the screen.
std::set<Cell> box_cells(const TestScreen& t, Box b)
{
    const int W = t.w() / t.cell();
    const int H = t.h() / t.cell();
    std::set<Cell> cells;
    for (int r = b.r; r < b.r + b.h; ++r)
        for (int c = b.c; c < b.c + b.w; ++c)
            cells.insert({c % W, r % H});
    return cells;
}

// The pushes of one draw cover exactly the box's cells, each cell once, in
// whole cells and in one call: the box itself when it fits on the screen,
// otherwise its two or four pieces, none of them the whole surface.
::testing::AssertionResult pushes_box(const TestScreen& t, Box b, std::size_t first_update = 0)
{
    const int cell = t.cell();
    const int W = t.w() / cell;
    const int H = t.h() / cell;
    const bool wraps = b.c + b.w > W || b.r + b.h > H;
    const std::vector<seam::Update> pushed(seam::updates.begin() + static_cast<std::ptrdiff_t>(first_update),
                                           seam::updates.end());
    const std::size_t pieces = wraps ? (b.c + b.w > W && b.r + b.h > H ? 4 : 2) : 1;
    if (pushed.size() != pieces)
        return ::testing::AssertionFailure() << pushed.size() << " rectangles pushed, expected " << pieces;
    std::multiset<Cell> covered;
    for (const seam::Update& u : pushed) {
        if (u.surface != t.surface || u.x % cell || u.y % cell || u.w % cell || u.h % cell || u.w == 0 ||
            u.h == 0)
            return ::testing::AssertionFailure() << "rectangle " << u << " is not made of whole cells";
        if (u.w == static_cast<Uint32>(t.w()) && u.h == static_cast<Uint32>(t.h()))
            return ::testing::AssertionFailure() << "the whole surface was pushed";
        for (int y = u.y / cell; y < (u.y + static_cast<int>(u.h)) / cell; ++y)
            for (int x = u.x / cell; x < (u.x + static_cast<int>(u.w)) / cell; ++x)
                covered.insert({x, y});
    }
    const std::set<Cell> want = box_cells(t, b);
    if (covered.size() != want.size() || std::set<Cell>(covered.begin(), covered.end()) != want)
        return ::testing::AssertionFailure() << "the rectangles cover " << covered.size()
                                             << " cells, not the box's " << want.size() << " cells once each";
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
    {"LowWrapRight", 0, 62, 3, 1, {0xFF}, {{62, 3}, {63, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}},
     {62, 3, 8, 1}},
    {"LowWrapBottom", 0, 5, 30, 4, {0x80, 0x40, 0x20, 0x10}, {{5, 30}, {6, 31}, {7, 0}, {8, 1}}, {5, 30, 8, 4}},
    {"LowWrapCorner", 0, 60, 31, 2, {0x18, 0xC3}, {{63, 31}, {0, 31}, {60, 0}, {61, 0}, {2, 0}, {3, 0}},
     {60, 31, 8, 2}},
    {"LowAtRightEdge", 0, 56, 0, 1, {0xFF}, block(56, 0, 8, 1), {56, 0, 8, 1}},
    {"LowReduced", 0, 70, 40, 2, {0xC0, 0x81}, {{6, 8}, {7, 8}, {6, 9}, {13, 9}}, {6, 8, 8, 2}},
    {"LowReducedMax", 0, 255, 255, 1, {0x80}, {{63, 31}}, {63, 31, 8, 1}},
    {"LowTall", 0, 3, 2, 0, low_tall(), low_tall_cells(3, 2), {3, 2, 8, 16}},
    {"LowTallWrap", 0, 0, 20, 0, Bytes(16, 0x80), {{0, 20}, {0, 21}, {0, 22}, {0, 23}, {0, 24}, {0, 25}, {0, 26},
                                                   {0, 27}, {0, 28}, {0, 29}, {0, 30}, {0, 31}, {0, 0}, {0, 1},
                                                   {0, 2}, {0, 3}}, {0, 20, 8, 16}},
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

class DrawTable : public ::testing::TestWithParam<std::tuple<int, int, DrawCase>> {};

// Drawn once on a clear screen the sprite lights exactly its cells without a
// collision; drawn again it reports the collision and restores every word.
TEST_P(DrawTable, DrawsOnceAndUndoesItselfTheSecondTime)
{
    const auto& [scale, pad, c] = GetParam();
    TestScreen t(scale, c.hires, pad);
    const auto before = t.snapshot();

    EXPECT_EQ(display_draw_sprite(&t.d, c.x, c.y, c.sprite.data(), c.n), 0);
    EXPECT_TRUE(picture_is(t, c.lit));
    EXPECT_TRUE(pushes_box(t, c.box));
    const std::size_t first_draw = seam::updates.size();

    EXPECT_EQ(display_draw_sprite(&t.d, c.x, c.y, c.sprite.data(), c.n), c.lit.empty() ? 0 : 1);
    EXPECT_TRUE(t.snapshot() == before) << "the second draw did not restore the surface";
    EXPECT_TRUE(pushes_box(t, c.box, first_draw));
    EXPECT_EQ(seam::calls, "PP") << "one push a draw; a software surface needs no lock";
}

INSTANTIATE_TEST_SUITE_P(Sprites, DrawTable,
                         ::testing::Combine(::testing::Values(1, 2, 4), ::testing::Values(0, 3),
                                            ::testing::ValuesIn(kDrawCases)),
                         [](const auto& info) {
                             return std::string(std::get<2>(info.param).name) + "_Scale" +
                                    std::to_string(std::get<0>(info.param)) + "_Pad" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The rectangles in screen pixels, written out rather than computed.
TEST(SpritePush, BoxInScreenPixels)
{
    struct Row {
        int scale;
        uint32_t hires;
        uint8_t n;
        seam::Update want;  // surface filled in below
    };
    const Bytes sprite(32, 0xFF);
    for (const Row& row : {Row{1, 0, 3, {nullptr, 20, 10, 16, 6}}, Row{2, 0, 3, {nullptr, 40, 20, 32, 12}},
                           Row{2, 1, 0, {nullptr, 20, 10, 32, 32}}, Row{4, 1, 5, {nullptr, 40, 20, 32, 20}},
                           Row{4, 0, 0, {nullptr, 80, 40, 64, 128}}}) {
        TestScreen t(row.scale, row.hires);
        display_draw_sprite(&t.d, 10, 5, sprite.data(), row.n);
        seam::Update want = row.want;
        want.surface = t.surface;
        EXPECT_EQ(seam::updates, std::vector{want}) << "scale " << row.scale << " hires " << row.hires;
    }
}

// A box across an edge goes out as its pieces, in screen pixels, in one call.
TEST(SpritePush, WrappedBoxPiecesInScreenPixels)
{
    struct Row {
        int scale;
        uint32_t hires;
        uint8_t x, y, n;
        std::vector<seam::Update> want;  // surface filled in below
    };
    const Bytes sprite(32, 0xFF);
    const Row rows[] = {
        {1, 0, 62, 3, 1, {{nullptr, 124, 6, 4, 2}, {nullptr, 0, 6, 12, 2}}},
        {4, 0, 5, 30, 4, {{nullptr, 40, 240, 64, 16}, {nullptr, 40, 0, 64, 16}}},
        {2, 1, 120, 60, 0,
         {{nullptr, 240, 120, 16, 8}, {nullptr, 0, 120, 16, 8}, {nullptr, 240, 0, 16, 24}, {nullptr, 0, 0, 16, 24}}},
    };
    for (const Row& row : rows) {
        TestScreen t(row.scale, row.hires);
        display_draw_sprite(&t.d, row.x, row.y, sprite.data(), row.n);
        std::vector<seam::Update> want = row.want;
        for (seam::Update& u : want)
            u.surface = t.surface;
        EXPECT_THAT(seam::updates, ::testing::UnorderedElementsAreArray(want))
            << "scale " << row.scale << " hires " << row.hires;
        EXPECT_EQ(seam::calls, "P");
    }
}

// The state of a cell is its top-left screen pixel alone.
struct CellCase {
    const char* name;
    std::function<void(TestScreen&)> setup;
    uint8_t x, y;
    uint8_t bits;  // one-row sprite
    int result;
    std::set<Cell> lit;
};

constexpr uint32_t kNeither = 0x00ABCDEF;

void mixed(TestScreen& t, Cell c, uint32_t top_left, uint32_t rest)
{
    t.paint(c, rest);
    t.at(c.first * t.cell(), c.second * t.cell()) = top_left;
}

const std::vector<CellCase> kCellCases = {
    {"TopLeftLitRestUnlit", [](TestScreen& t) { mixed(t, {5, 3}, t.d.fg_pixel, t.d.bg_pixel); }, 5, 3, 0x80, 1, {}},
    {"TopLeftUnlitRestLit", [](TestScreen& t) { mixed(t, {5, 3}, t.d.bg_pixel, t.d.fg_pixel); }, 5, 3, 0x80, 0,
     {{5, 3}}},
    {"TopLeftNeitherColour", [](TestScreen& t) { mixed(t, {5, 3}, kNeither, t.d.bg_pixel); }, 5, 3, 0x80, 0,
     {{5, 3}}},
    {"TopLeftNeitherRestLit", [](TestScreen& t) { mixed(t, {5, 3}, kNeither, t.d.fg_pixel); }, 5, 3, 0x80, 0,
     {{5, 3}}},
    {"WholeCellNeither", [](TestScreen& t) { t.paint({5, 3}, kNeither); }, 5, 3, 0x80, 0, {{5, 3}}},
    // Only set bits look at their cells: a lit cell under a clear bit is no collision.
    {"LitCellUnderClearBit", [](TestScreen& t) { t.paint({5, 3}, t.d.fg_pixel); }, 4, 3, 0xBF, 0,
     {{4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}, {10, 3}, {11, 3}}},
    {"OneOfManyCollides",
     [](TestScreen& t) { t.paint({5, 3}, t.d.fg_pixel); }, 4, 3, 0xE0, 1, {{4, 3}, {6, 3}}},
};

class CellTable : public ::testing::TestWithParam<std::tuple<int, uint32_t, CellCase>> {};

TEST_P(CellTable, TopLeftPixelDecides)
{
    const auto& [scale, hires, c] = GetParam();
    TestScreen t(scale, hires);
    c.setup(t);
    EXPECT_EQ(display_draw_sprite(&t.d, c.x, c.y, &c.bits, 1), c.result);
    EXPECT_TRUE(picture_is(t, c.lit));
}

INSTANTIATE_TEST_SUITE_P(Sprite, CellTable,
                         ::testing::Combine(::testing::Values(1, 2, 4), ::testing::Values(0u, 1u),
                                            ::testing::ValuesIn(kCellCases)),
                         [](const auto& info) {
                             return std::string(std::get<2>(info.param).name) + "_Scale" +
                                    std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_High" : "_Low");
                         });

class EachMode : public ::testing::TestWithParam<std::tuple<int, uint32_t>> {};

// With both colours the same every cell reads as lit and nothing can change.
TEST_P(EachMode, SameColoursCollideAndChangeNothing)
{
    const auto& [scale, hires] = GetParam();
    TestScreen t(scale, hires, 2);
    t.d.fg_pixel = t.d.bg_pixel;
    const auto before = t.snapshot();
    const Bytes sprite = diagonal16();
    EXPECT_EQ(display_draw_sprite(&t.d, 3, 4, sprite.data(), 0), 1);
    EXPECT_EQ(display_draw_sprite(&t.d, 60, 30, sprite.data(), 5), 1);
    const Bytes zero(32, 0);
    EXPECT_EQ(display_draw_sprite(&t.d, 3, 4, zero.data(), 0), 0);
    EXPECT_TRUE(t.snapshot() == before);
    EXPECT_EQ(seam::calls, "PPP") << "one push a draw";
}

// A scroll by half a 64x32-mode cell leaves cells split between the colours;
// the next draw paints each of them whole according to its top-left pixel.
class EachScale : public ::testing::TestWithParam<int> {};

TEST_P(EachScale, HalfCellScrollThenDraw)
{
    const int scale = GetParam();
    TestScreen t(scale, 0);
    const uint8_t dot = 0x80;
    display_draw_sprite(&t.d, 2, 2, &dot, 1);
    display_scroll_down(&t.d, 1);  // scale rows: half a cell
    // Cell (2, 2) now has background on top, cell (2, 3) foreground on top.
    const uint8_t column[] = {0x80, 0x80};
    EXPECT_EQ(display_draw_sprite(&t.d, 2, 2, column, 2), 1);
    EXPECT_TRUE(picture_is(t, {{2, 2}}));
}

// A picture drawn in one mode and drawn over in the other: the surface is the
// only store, so each mode sees it through its own cells' top-left pixels.
TEST_P(EachScale, LowPictureDrawnOverInHighMode)
{
    const int scale = GetParam();
    TestScreen t(scale, 0);
    const uint8_t dot = 0x80;
    ASSERT_EQ(display_draw_sprite(&t.d, 2, 1, &dot, 1), 0);  // 128x64 cells (4..5, 2..3)

    t.d.hires = 1;
    EXPECT_TRUE(picture_is(t, {{4, 2}, {5, 2}, {4, 3}, {5, 3}}));
    EXPECT_EQ(display_draw_sprite(&t.d, 5, 3, &dot, 1), 1);
    EXPECT_EQ(display_draw_sprite(&t.d, 6, 2, &dot, 1), 0);
    EXPECT_TRUE(picture_is(t, {{4, 2}, {5, 2}, {4, 3}, {6, 2}}));

    // Back in 64x32 mode: (2, 1) is lit by its top-left small cell and
    // (3, 1) by (6, 2); both are turned off whole.
    t.d.hires = 0;
    const uint8_t pair = 0xC0;
    EXPECT_EQ(display_draw_sprite(&t.d, 2, 1, &pair, 1), 1);
    EXPECT_TRUE(picture_is(t, {}));
}

TEST_P(EachScale, HighPictureDrawnOverInLowMode)
{
    const int scale = GetParam();
    TestScreen t(scale, 1);
    const uint8_t dot = 0x80;
    display_draw_sprite(&t.d, 5, 3, &dot, 1);  // bottom-right quarter of 64x32 cell (2, 1)
    display_draw_sprite(&t.d, 6, 2, &dot, 1);  // top-left quarter of 64x32 cell (3, 1)

    t.d.hires = 0;
    const uint8_t pair = 0xC0;
    EXPECT_EQ(display_draw_sprite(&t.d, 2, 1, &pair, 1), 1);  // (3, 1) was lit
    EXPECT_TRUE(picture_is(t, {{2, 1}}));
}

INSTANTIATE_TEST_SUITE_P(Sprite, EachMode,
                         ::testing::Combine(::testing::Values(1, 2, 4), ::testing::Values(0u, 1u)),
                         [](const auto& info) {
                             return "Scale" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_High" : "_Low");
                         });

INSTANTIATE_TEST_SUITE_P(Sprite, EachScale, ::testing::Values(1, 2, 4),
                         [](const auto& info) { return "Scale" + std::to_string(info.param); });

}  // namespace
