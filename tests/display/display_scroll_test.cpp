// Scrolling on software surfaces: every screen word checked against where it
// must have come from, in both modes, with and without padding words.
#include "screen.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

// A distinct value for every visible pixel, never equal to either colour, so
// any word copied from the wrong place shows.
uint32_t original(int x, int y)
{
    return 0x01000000u | static_cast<uint32_t>(y) << 12 | static_cast<uint32_t>(x);
}

void paint_originals(const TestScreen& t)
{
    for (int y = 0; y < t.h(); ++y)
        for (int x = 0; x < t.w(); ++x)
            t.at(x, y) = original(x, y);
}

enum class Op { down, left, right, left_then_right, right_then_left };

struct ScrollCase {
    const char* name;
    Op op;
    uint8_t n;
};

const std::vector<ScrollCase> kScrollCases = {
    {"Down0", Op::down, 0},       {"Down1", Op::down, 1},        {"Down2", Op::down, 2},
    {"Down3", Op::down, 3},       {"Down15", Op::down, 15},      {"Down255PastTheBottom", Op::down, 255},
    {"Left", Op::left, 0},        {"Right", Op::right, 0},       {"LeftThenRight", Op::left_then_right, 0},
    {"RightThenLeft", Op::right_then_left, 0},
};

// Where pixel (x, y) comes from after the scroll; background when from nowhere.
uint32_t expected(const TestScreen& t, const ScrollCase& c, int x, int y)
{
    const int side = 4 * t.d.scale;
    const uint32_t bg = t.d.bg_pixel;
    switch (c.op) {
    case Op::down: {
        const int s = std::min(c.n * t.d.scale, t.h());
        return y >= s ? original(x, y - s) : bg;
    }
    case Op::left: return x < t.w() - side ? original(x + side, y) : bg;
    case Op::right: return x >= side ? original(x - side, y) : bg;
    case Op::left_then_right: return x >= side ? original(x, y) : bg;
    case Op::right_then_left: return x < t.w() - side ? original(x, y) : bg;
    }
    return 0;
}

int run(Display* d, const ScrollCase& c)
{
    switch (c.op) {
    case Op::down: return display_scroll_down(d, c.n);
    case Op::left: return display_scroll_left(d);
    case Op::right: return display_scroll_right(d);
    case Op::left_then_right: return display_scroll_left(d) | display_scroll_right(d);
    case Op::right_then_left: return display_scroll_right(d) | display_scroll_left(d);
    }
    return 99;
}

class ScrollTable : public ::testing::TestWithParam<std::tuple<int, uint32_t, int, ScrollCase>> {};

TEST_P(ScrollTable, MovesEveryVisibleWordAndNoPaddingWord)
{
    const auto& [scale, hires, pad, c] = GetParam();
    TestScreen t(scale, hires, pad);
    paint_originals(t);

    EXPECT_EQ(run(&t.d, c), 0);

    int wrong = 0;
    for (int y = 0; y < t.h(); ++y) {
        for (int x = 0; x < t.w(); ++x) {
            if (t.at(x, y) != expected(t, c, x, y) && wrong++ < 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << t.at(x, y) << ", expected "
                              << expected(t, c, x, y);
        }
        for (std::size_t x = t.w(); x < t.stride(); ++x)
            if (t.row(y)[x] != kPadding && wrong++ < 3)
                ADD_FAILURE() << "padding word " << x << " of row " << y << " changed";
    }
    EXPECT_EQ(wrong, 0);

    // Every scroll pushes the whole surface once, distance 0 included.
    const seam::Update whole{t.surface, 0, 0, static_cast<Uint32>(t.w()), static_cast<Uint32>(t.h())};
    const std::size_t scrolls = c.op == Op::left_then_right || c.op == Op::right_then_left ? 2 : 1;
    EXPECT_EQ(seam::updates, std::vector(scrolls, whole));
    EXPECT_EQ(seam::calls, std::string(scrolls, 'P'));
}

INSTANTIATE_TEST_SUITE_P(Scrolls, ScrollTable,
                         ::testing::Combine(::testing::Values(1, 2, 4), ::testing::Values(0u, 1u),
                                            ::testing::Values(0, 3), ::testing::ValuesIn(kScrollCases)),
                         [](const auto& info) {
                             return std::string(std::get<3>(info.param).name) + "_Scale" +
                                    std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_High" : "_Low") + "_Pad" +
                                    std::to_string(std::get<2>(info.param));
                         });

// The same moves seen as CHIP-8 pixels: 00FB and 00FC move 2 cells in 64x32
// mode and 4 in 128x64 mode; 00Cn moves n/2 cells or n cells.
struct CellMove {
    const char* name;
    uint32_t hires;
    Op op;
    uint8_t n;
    Cell to;
};

const std::vector<CellMove> kCellMoves = {
    {"LowRight", 0, Op::right, 0, {12, 5}}, {"LowLeft", 0, Op::left, 0, {8, 5}},
    {"LowDown2", 0, Op::down, 2, {10, 6}},  {"LowDown4", 0, Op::down, 4, {10, 7}},
    {"HighRight", 1, Op::right, 0, {14, 5}}, {"HighLeft", 1, Op::left, 0, {6, 5}},
    {"HighDown2", 1, Op::down, 2, {10, 7}}, {"HighDown3", 1, Op::down, 3, {10, 8}},
};

class CellMoveTable : public ::testing::TestWithParam<std::tuple<int, CellMove>> {};

TEST_P(CellMoveTable, DotLandsOnItsCell)
{
    const auto& [scale, m] = GetParam();
    TestScreen t(scale, m.hires);
    const uint8_t dot = 0x80;
    display_draw_sprite(&t.d, 10, 5, &dot, 1);
    EXPECT_EQ(run(&t.d, {m.name, m.op, m.n}), 0);
    EXPECT_TRUE(picture_is(t, {m.to}));
}

INSTANTIATE_TEST_SUITE_P(Scrolls, CellMoveTable,
                         ::testing::Combine(::testing::Values(1, 2, 4), ::testing::ValuesIn(kCellMoves)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name) + "_Scale" +
                                    std::to_string(std::get<0>(info.param));
                         });

}  // namespace
