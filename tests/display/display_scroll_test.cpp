// Scrolling on the grid: every cell checked against where it must have come
// from, in both modes, and the planes that a scroll leaves alone.
#include "grid.h"

#include <algorithm>
#include <tuple>

namespace {

// A value for every cell that differs from its neighbours' in every
// direction, so a cell copied from the wrong place shows.
uint8_t original(int x, int y)
{
    return static_cast<uint8_t>(1 + (x * 3 + y * 97) % 251);
}

void paint_originals(Display* d)
{
    for (int y = 0; y < display_height; ++y)
        for (int x = 0; x < display_width; ++x)
            d->cells[static_cast<unsigned>(y * display_width + x)] = original(x, y);
}

enum class Op { down, left, right, left_then_right, right_then_left };

struct ScrollCase {
    const char* name;
    Op op;
    uint8_t n;
};

const std::vector<ScrollCase> kScrollCases = {
    {"Down0", Op::down, 0},
    {"Down1", Op::down, 1},
    {"Down2", Op::down, 2},
    {"Down3", Op::down, 3},
    {"Down15", Op::down, 15},
    {"Down255PastTheBottom", Op::down, 255},
    {"Left", Op::left, 0},
    {"Right", Op::right, 0},
    {"LeftThenRight", Op::left_then_right, 0},
    {"RightThenLeft", Op::right_then_left, 0},
};

// Where cell (x, y) comes from after the scroll; dark when from nowhere.
uint8_t expected(const ScrollCase& c, int x, int y)
{
    const int side = 4;
    switch (c.op) {
    case Op::down: {
        const int s = std::min<int>(c.n, display_height);
        return y >= s ? original(x, y - s) : 0;
    }
    case Op::left: return x < display_width - side ? original(x + side, y) : 0;
    case Op::right: return x >= side ? original(x - side, y) : 0;
    case Op::left_then_right: return x >= side ? original(x, y) : 0;
    case Op::right_then_left: return x < display_width - side ? original(x, y) : 0;
    }
    return 0;
}

void run(Display* d, const ScrollCase& c)
{
    switch (c.op) {
    case Op::down: display_scroll_down(d, c.n); break;
    case Op::left: display_scroll_left(d); break;
    case Op::right: display_scroll_right(d); break;
    case Op::left_then_right:
        display_scroll_left(d);
        display_scroll_right(d);
        break;
    case Op::right_then_left:
        display_scroll_right(d);
        display_scroll_left(d);
        break;
    }
}

class ScrollTable : public ::testing::TestWithParam<std::tuple<uint8_t, ScrollCase>> {};

// With every plane selected the whole cell moves: by one grid cell a unit in
// either mode.
TEST_P(ScrollTable, MovesEveryCellOneUnitACell)
{
    const auto& [hires, c] = GetParam();
    Display d = grid(hires);
    d.planes = 0xFF;
    paint_originals(&d);

    run(&d, c);

    int wrong = 0;
    for (int y = 0; y < display_height; ++y)
        for (int x = 0; x < display_width; ++x)
            if (display_cell(d, x, y) != expected(c, x, y) && wrong++ < 3)
                ADD_FAILURE() << "cell (" << x << ", " << y << ") is " << +display_cell(d, x, y) << ", expected "
                              << +expected(c, x, y);
    EXPECT_EQ(wrong, 0);
    // Every scroll changes the whole screen, distance 0 included.
    EXPECT_EQ(changed(d), std::vector{display_whole_screen});
}

// Only the selected planes move; the others keep their bits where they are.
TEST_P(ScrollTable, MovesOnlyTheSelectedPlanes)
{
    const auto& [hires, c] = GetParam();
    Display d = grid(hires);
    paint_originals(&d);  // plane 1 selected, the bits above it untouched

    run(&d, c);

    int wrong = 0;
    for (int y = 0; y < display_height; ++y)
        for (int x = 0; x < display_width; ++x) {
            const uint8_t want = static_cast<uint8_t>((original(x, y) & ~1) | (expected(c, x, y) & 1));
            if (display_cell(d, x, y) != want && wrong++ < 3)
                ADD_FAILURE() << "cell (" << x << ", " << y << ") is " << +display_cell(d, x, y) << ", expected "
                              << +want;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Scrolls, ScrollTable,
                         ::testing::Combine(::testing::Values(uint8_t{0}, uint8_t{1}),
                                            ::testing::ValuesIn(kScrollCases)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name) +
                                    (std::get<0>(info.param) ? "_High" : "_Low");
                         });

// The same moves seen as CHIP-8 pixels: 00FB and 00FC move 2 pixels in 64x32
// mode and 4 in 128x64 mode; 00Cn moves n/2 pixels or n pixels. Moving by
// whole pixels, 64x32 mode moves as far as 128x64 mode in its own pixels.
struct CellMove {
    const char* name;
    uint8_t hires;
    Op op;
    uint8_t n;
    bool whole;
    Cell to;
};

const std::vector<CellMove> kCellMoves = {
    {"LowRight", 0, Op::right, 0, false, {12, 5}},     {"LowLeft", 0, Op::left, 0, false, {8, 5}},
    {"LowDown2", 0, Op::down, 2, false, {10, 6}},      {"LowDown4", 0, Op::down, 4, false, {10, 7}},
    {"HighRight", 1, Op::right, 0, false, {14, 5}},    {"HighLeft", 1, Op::left, 0, false, {6, 5}},
    {"HighDown2", 1, Op::down, 2, false, {10, 7}},     {"HighDown3", 1, Op::down, 3, false, {10, 8}},
    {"LowRightWhole", 0, Op::right, 0, true, {14, 5}}, {"LowLeftWhole", 0, Op::left, 0, true, {6, 5}},
    {"LowDown3Whole", 0, Op::down, 3, true, {10, 8}},  {"HighRightWhole", 1, Op::right, 0, true, {14, 5}},
    {"HighDown3Whole", 1, Op::down, 3, true, {10, 8}},
};

class CellMoveTable : public ::testing::TestWithParam<CellMove> {};

TEST_P(CellMoveTable, DotLandsOnItsPixel)
{
    const CellMove& m = GetParam();
    Display d = grid(m.hires);
    const uint8_t dot = 0x80;
    display_draw_sprite(&d, 10, 5, &dot, 1);
    switch (m.op) {
    case Op::down: display_scroll_down(&d, m.n, m.whole); break;
    case Op::left: display_scroll_left(&d, m.whole); break;
    case Op::right: display_scroll_right(&d, m.whole); break;
    default: FAIL();
    }
    EXPECT_TRUE(grid_is(d, {m.to}));
}

INSTANTIATE_TEST_SUITE_P(Scrolls, CellMoveTable, ::testing::ValuesIn(kCellMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// Clearing darkens the selected planes of every cell and keeps the mode.
TEST(Clear, DarkensTheSelectedPlanesAndKeepsTheMode)
{
    for (uint8_t hires : {uint8_t{0}, uint8_t{1}}) {
        Display d = grid(hires);
        paint_originals(&d);
        display_clear(&d);
        EXPECT_EQ(d.hires, hires);
        int wrong = 0;
        for (int y = 0; y < display_height; ++y)
            for (int x = 0; x < display_width; ++x)
                wrong += display_cell(d, x, y) != (original(x, y) & ~1);
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(changed(d), std::vector{display_whole_screen});
    }
}

}  // namespace
