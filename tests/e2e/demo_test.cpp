// The bundled demo, run as a user would: it moves, it switches to 128x64
// mode on key 1 and quits on key V.
#include "e2e_fixture.h"

#include <algorithm>
#include <thread>

namespace e2e {
namespace {

Screen low_screen(const Picture& picture)
{
    return screen_from(picture, default_scale, false, white, black);
}

// Cells of 2x2 pixels of 128x64 mode split between colours only show once
// something was drawn in that mode.
bool has_high_resolution_detail(const Picture& picture)
{
    for (const std::string& line : low_screen(picture).lines)
        if (line.find('?') != std::string::npos)
            return true;
    return false;
}

TEST_F(E2E, DemoMovesSwitchesModesAndQuitsOnV)
{
    Process p = run(VANTREL_DEMO);
    unsigned long w = window_of(p);
    ASSERT_NE(w, 0u);

    // Its hint line sits at the bottom in 64x32 mode.
    std::optional<Picture> first = x.capture_until(w, [](const Picture& pic) {
        const auto& lines = low_screen(pic).lines;
        return std::count(lines[27].begin(), lines[27].end(), '#') > 10;
    });
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(has_high_resolution_detail(*first));
    std::optional<Picture> later = x.capture_until(w, [&](const Picture& pic) { return pic.rgb != first->rgb; });
    ASSERT_TRUE(later.has_value());
    EXPECT_NE(later->rgb, first->rgb) << "the picture does not move";

    // The demo looks at its keys once a frame: hold the key as a person would.
    ASSERT_TRUE(x.key_down(w, "1"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(x.key_up(w, "1"));
    std::optional<Picture> high = x.capture_until(w, has_high_resolution_detail);
    ASSERT_TRUE(high.has_value());
    EXPECT_TRUE(has_high_resolution_detail(*high)) << "no 128x64 picture after key 1";
    EXPECT_TRUE(p.running());

    ASSERT_TRUE(x.key_down(w, "v"));
    EXPECT_EQ(p.wait(exit_timeout), 0);
}

}  // namespace
}  // namespace e2e
