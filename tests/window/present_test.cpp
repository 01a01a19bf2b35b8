// The presenter over a table of operations in both modes at scales 1 and 4,
// on a picture of all four cell values and on the planes each selects:
// afterwards the surface is the grid, scaled and coloured by each cell's
// value, pixel for pixel, and the push was one call of exactly the rectangles
// written here (at scale 1; a larger scale multiplies them).
#include "screen.h"

#include <functional>
#include <tuple>

namespace {

struct Rect {
    int x, y, w, h;
};

struct PresentCase {
    const char* name;
    uint8_t hires;
    std::function<void(Display*)> run;
    std::vector<Rect> pushed;
};

const std::vector<uint8_t> kFull(32, 0xFF);

std::function<void(Display*)> draw(uint8_t x, uint8_t y, uint8_t n, DisplaySpriteRules rules = {})
{
    return [=](Display* d) { display_draw_sprite_with(d, x, y, kFull.data(), n, rules); };
}

const Rect kWhole = {0, 0, 128, 64};

// `run` on the planes `planes`.
std::function<void(Display*)> on_planes(uint8_t planes, std::function<void(Display*)> run)
{
    return [=](Display* d) {
        d->planes = planes;
        run(d);
    };
}

const std::vector<PresentCase> kCases = {
    {"LowClear", 0, [](Display* d) { display_clear(d); }, {kWhole}},
    {"LowInside", 0, draw(10, 5, 3), {{20, 10, 16, 6}}},
    {"LowTall", 0, draw(3, 2, 0), {{6, 4, 16, 32}}},
    {"LowAcrossTheRight", 0, draw(62, 3, 1), {{124, 6, 4, 2}, {0, 6, 12, 2}}},
    {"LowAcrossTheBottom", 0, draw(5, 30, 4), {{10, 60, 16, 4}, {10, 0, 16, 4}}},
    {"LowAcrossTheCorner", 0, draw(60, 31, 2), {{120, 62, 8, 2}, {0, 62, 8, 2}, {120, 0, 8, 2}, {0, 0, 8, 2}}},
    {"LowCutAtTheCorner", 0, draw(60, 30, 4, {.clip = true}), {{120, 60, 8, 4}}},
    {"LowScrollDown3", 0, [](Display* d) { display_scroll_down(d, 3); }, {kWhole}},
    {"LowScrollDownWhole", 0, [](Display* d) { display_scroll_down(d, 3, true); }, {kWhole}},
    {"LowScrollLeft", 0, [](Display* d) { display_scroll_left(d); }, {kWhole}},
    {"LowScrollRight", 0, [](Display* d) { display_scroll_right(d); }, {kWhole}},
    {"HighClear", 1, [](Display* d) { display_clear(d); }, {kWhole}},
    {"HighInside", 1, draw(10, 5, 5), {{10, 5, 8, 5}}},
    {"HighWide", 1, draw(10, 5, 0), {{10, 5, 16, 16}}},
    {"HighAcrossTheRight", 1, draw(127, 9, 1), {{127, 9, 1, 1}, {0, 9, 7, 1}}},
    {"HighAcrossTheBottom", 1, draw(10, 60, 0), {{10, 60, 16, 4}, {10, 0, 16, 12}}},
    {"HighAcrossTheCorner", 1, draw(120, 60, 0), {{120, 60, 8, 4}, {0, 60, 8, 4}, {120, 0, 8, 12}, {0, 0, 8, 12}}},
    {"HighScrollDown15", 1, [](Display* d) { display_scroll_down(d, 15); }, {kWhole}},
    {"HighScrollLeft", 1, [](Display* d) { display_scroll_left(d); }, {kWhole}},
    {"HighScrollRight", 1, [](Display* d) { display_scroll_right(d); }, {kWhole}},
    {"HighPlane2Inside", 1, on_planes(display_plane_2, draw(10, 5, 5)), {{10, 5, 8, 5}}},
    {"LowBothPlanesAcrossTheRight", 0, on_planes(display_all_planes, draw(62, 3, 1)), {{124, 6, 4, 2}, {0, 6, 12, 2}}},
    {"LowBothPlanesClear", 0, on_planes(display_all_planes, [](Display* d) { display_clear(d); }), {kWhole}},
    {"LowPlane2Clear", 0, on_planes(display_plane_2, [](Display* d) { display_clear(d); }), {kWhole}},
    {"HighPlane2ScrollUp3", 1, on_planes(display_plane_2, [](Display* d) { display_scroll_up(d, 3); }), {kWhole}},
    {"LowScrollUpWhole", 0, [](Display* d) { display_scroll_up(d, 2, true); }, {kWhole}},
    {"HighAllClear", 1, [](Display* d) { display_clear_all(d); }, {kWhole}},
};

// A picture of all four cell values on the grid that every operation
// changes, shown.
void pattern(TestScreen& t)
{
    for (int y = 0; y < display_height; ++y)
        for (int x = 0; x < display_width; ++x)
            t.d.cells[static_cast<unsigned>(y * display_width + x)] = static_cast<uint8_t>((x * 7 + y * 3) % 5 % 4);
    window_present(&t.p, t.d, {1, {display_whole_screen}});
    seam::reset();
}

class PresentTable : public ::testing::TestWithParam<std::tuple<int, int, PresentCase>> {};

TEST_P(PresentTable, SurfaceIsTheGridAndThePushIsTheChange)
{
    const auto& [scale, pad, c] = GetParam();
    TestScreen t(scale, c.hires, pad);
    pattern(t);
    c.run(&t.d);
    EXPECT_EQ(t.present(), 0);
    EXPECT_TRUE(surface_shows_grid(t));
    std::vector<seam::Update> want;
    for (const Rect& r : c.pushed)
        want.push_back(
            {t.surface, r.x * scale, r.y * scale, static_cast<Uint32>(r.w * scale), static_cast<Uint32>(r.h * scale)});
    EXPECT_EQ(seam::updates, want);
    EXPECT_EQ(seam::calls, "P") << "one push an operation; a software surface needs no lock";
    EXPECT_EQ(t.d.change.count, 0);
}

INSTANTIATE_TEST_SUITE_P(Present, PresentTable,
                         ::testing::Combine(::testing::Values(1, 4), ::testing::Values(0, 3),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return std::string(std::get<2>(info.param).name) + "_Scale" +
                                    std::to_string(std::get<0>(info.param)) + "_Pad" +
                                    std::to_string(std::get<1>(info.param));
                         });

// Nothing changed, nothing drawn or pushed.
TEST(Present, NoChangeNoCall)
{
    TestScreen t(2, 0);
    const auto before = t.snapshot();
    window_present_change(&t.p, &t.d);
    EXPECT_EQ(window_present(&t.p, t.d, DisplayChange{}), 0);
    EXPECT_EQ(seam::calls, "");
    EXPECT_TRUE(t.snapshot() == before);
}

// The colours are the user's and nothing else: with both the same the window
// shows one colour, while the grid still knows what is lit.
TEST(Present, SameColoursShowOneColourWhileTheGridKeepsItsPicture)
{
    TestScreen t(2, 1);
    window_present_attach(&t.p, t.surface, 2, display_palette(0x336699, 0x336699));
    const uint8_t sprite[] = {0xFF, 0x81};
    EXPECT_EQ(display_draw_sprite(&t.d, 0, 0, sprite, 2), 0);
    t.present();
    EXPECT_EQ(display_cell(t.d, 0, 1), 1);
    EXPECT_EQ(display_cell(t.d, 1, 1), 0);
    for (int y = 0; y < t.h(); ++y)
        for (int x = 0; x < t.w(); ++x)
            ASSERT_EQ(t.at(x, y), t.bg()) << x << ", " << y;
    EXPECT_EQ(display_draw_sprite(&t.d, 0, 0, sprite, 2), 1);
}

}  // namespace
