// The window as a user sees it: its size, its caption and its picture.
#include "e2e_fixture.h"

namespace e2e {
namespace {

struct SizeCase {
    std::vector<std::string> options;
    int width;
    int height;
};

// Both sides grow with the scale: the default of 4 gives 512 by 256, and a scale of 3 gives 384 by
// 192.
TEST_F(E2E, WindowIs128By64TimesTheScaleAndCaptionedVantrel)
{
    const SizeCase cases[] = {
        {{}, 512, 256},
        {{"--scale=1"}, 128, 64},
        {{"--scale=3"}, 384, 192},
    };
    for (const SizeCase& c : cases) {
        // The default case has no options, so options[0] would read past the end of its vector.
        SCOPED_TRACE(c.options.empty() ? "default scale" : c.options[0]);
        Process p = run("idle", c.options);
        unsigned long w = window_of(p);
        ASSERT_NE(w, 0u);
        std::optional<WindowSize> size = x.window_size(w);
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(size->width, c.width);
        EXPECT_EQ(size->height, c.height);
        // The caption is set just after the window opens.
        EXPECT_TRUE(poll_until([&] { return x.window_name(w) == "Vantrel"; }, start_timeout))
            << "caption: '" << x.window_name(w) << "'";
        EXPECT_TRUE(p.running());
    }
}

TEST_F(E2E, IdleProgramShowsAnEmptyBlackScreen)
{
    Process p = run("idle");
    unsigned long w = window_of(p);
    ASSERT_NE(w, 0u);
    // An empty list of patches means that the whole screen has to be in the background colour.
    EXPECT_EQ(wait_for_screen(w, {}), "");
}

TEST_F(E2E, SpritesDigitAndCollisionShowIn64By32Mode)
{
    Process p = run("sprites");
    unsigned long w = window_of(p);
    ASSERT_NE(w, 0u);
    // A patch is a column, a row and its lines of pixels, and anything lit outside the three fails
    // too. In 64 by 32 mode at scale 4, a pixel is 8 by 8 in the window.
    EXPECT_EQ(wait_for_screen(w,
                              {
                                  {10, 5, {"#......#", ".######.", "#.#..#.#"}},
                                  {30, 10, glyph_a},
                                  {50, 25, {"########"}},
                              }),
              "");
}

TEST_F(E2E, SpritesWrapAroundBothEdges)
{
    Process p = run("wrap");
    unsigned long w = window_of(p);
    ASSERT_NE(w, 0u);
    // Eight wide from column 60, the box covers 60 to 63 and goes on at 0 to 3; four high from row
    // 30, it covers rows 30, 31, 0 and 1.
    EXPECT_EQ(wait_for_screen(w,
                              {
                                  {60, 30, {"########", "#......#", "#......#", "########"}},
                                  {8, 8, {"####"}},
                              }),
              "");
}

TEST_F(E2E, SixteenBySixteenSpriteIn128By64Mode)
{
    Process p = run("hires", {"--scale=2"});
    unsigned long w = window_of(p);
    ASSERT_NE(w, 0u);
    // The diagonal makes the box differ from its mirror image, so flipped rows or columns show.
    std::vector<std::string> box = {
        "################", "##.............#", "#.#............#", "#..#...........#",
        "#...#..........#", "#....#.........#", "#.....#........#", "#......#.......#",
        "#.......#......#", "#........#.....#", "#.........#....#", "#..........#...#",
        "#...........#..#", "#............#.#", "#.............##", "################",
    };
    // The bar at column 124 crosses the right edge: it covers 124 to 127 and then 0 to 3.
    EXPECT_EQ(wait_for_screen(w, {{100, 40, box}, {124, 2, {"########"}}}, true, 2), "");
}

TEST_F(E2E, ScrollsMoveThePictureAndDropWhatLeavesIt)
{
    Process p = run("scroll");
    unsigned long w = window_of(p);
    ASSERT_NE(w, 0u);
    // The last argument selects the 128 by 64 grid; column 120 and row 53 do not exist in the 64
    // by 32 one.
    EXPECT_EQ(wait_for_screen(w,
                              {
                                  {8, 9, {"####", "####"}},
                                  {120, 53, {"####"}},
                                  {20, 13, {"########"}},
                                  {56, 30, {"########"}},
                              },
                              true),
              "");
}

TEST_F(E2E, CustomColoursAreTakenAs0xRRGGBB)
{
    // Every channel differs, so a mixed-up split of the value shows.
    constexpr uint32_t background = 0x123456;
    // Red is FE, green DC and blue BA.
    constexpr uint32_t foreground = 0xFEDCBA;
    Process p = run("sprites", {"--scale=2", "--background=0x123456", "--foreground=0xFEDCBA"});
    unsigned long w = window_of(p);
    ASSERT_NE(w, 0u);
    // The patches are those of the default-colour test, so what differs here is the colours and
    // the scale.
    EXPECT_EQ(wait_for_screen(w,
                              {
                                  {10, 5, {"#......#", ".######.", "#.#..#.#"}},
                                  {30, 10, glyph_a},
                                  {50, 25, {"########"}},
                              },
                              false, 2, foreground, background),
              "");
}

}  // namespace
}  // namespace e2e
