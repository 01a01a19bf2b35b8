// Pace as a user meets it, measured on the wall clock with wide margins.
#include "e2e_fixture.h"

namespace e2e {
namespace {

TEST_F(E2E, DelayTimerCounts60ASecond)
{
    Process p = run("delay");
    unsigned long w = window_of(p);
    ASSERT_NE(w, 0u);
    // The program waits for a key, then for 240 counts of the delay timer.
    auto pressed = Clock::now();
    ASSERT_TRUE(x.key_down(w, "x"));
    ASSERT_EQ(p.wait(exit_timeout), 0);
    double seconds = std::chrono::duration<double>(Clock::now() - pressed).count();
    EXPECT_GT(seconds, 3.6);
    EXPECT_LT(seconds, 5.0);
}

struct RateCase {
    const char* freq;
    int low;  // bounds of the count of four-instruction rounds in one second
    int high;
};

TEST_F(E2E, RateIsRoundedDownToAMultipleOf200)
{
    // 399 runs at 200 a second (about 50 rounds, not 100); 999 at 800 (about
    // 200 rounds, not 250). The second is the delay timer's. The margins
    // below allow for a stall on a busy machine: the missed timer steps are
    // caught up faster than the missed instructions.
    const RateCase cases[] = {{"--freq=399", 40, 56}, {"--freq=999", 170, 215}};
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.freq);
        Process p = run("rate", {c.freq});
        unsigned long w = window_of(p);
        ASSERT_NE(w, 0u);
        std::optional<Picture> picture = x.capture_until(w, [](const Picture& pic) {
            return screen_from(pic, default_scale, false, white, black).lines[2] == "########" + std::string(56, '.');
        });
        ASSERT_TRUE(picture.has_value());
        Screen screen = screen_from(*picture, default_scale, false, white, black);
        ASSERT_EQ(screen.lines[2].substr(0, 8), "########") << "the count was not shown";
        int count = 0;
        for (int bit = 0; bit < 8; ++bit)
            count = count * 2 + (screen.at(2 * bit, 0) == '#');
        EXPECT_GE(count, c.low);
        EXPECT_LE(count, c.high);
    }
}

}  // namespace
}  // namespace e2e
