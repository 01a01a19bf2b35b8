// vantrel's sleep between batches on a fake clock: it sleeps exactly as long as
// asked, and shows the window's pending picture at least once per frame of
// sleeping, never more often than that.
#include "window/window_sleep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Fake {
    uint32_t now = 0;
    uint32_t slept = 0;
    std::vector<uint32_t> shows;  // when show was called
};

Fake fake;

WindowSleep make_sleeper()
{
    return {[] { return fake.now; },
            [](uint32_t ms) {
                fake.now += ms;
                fake.slept += ms;
            },
            [] { fake.shows.push_back(fake.now); }};
}

class WindowSleepTest : public ::testing::Test {
protected:
    void SetUp() override { fake = {}; }
};

TEST_F(WindowSleepTest, SleepsExactlyAsLongAsAskedAndShowsAtOnceTheFirstTime)
{
    WindowSleep w = make_sleeper();
    fake.now = 1000;
    window_sleep(&w, 5);
    EXPECT_EQ(fake.slept, 5u);
    EXPECT_EQ(fake.now, 1005u);
    EXPECT_EQ(fake.shows, std::vector<uint32_t>{1000});
}

// Batches of 5 ms with 1 ms of work each (the run loop's pattern): a show
// every frame, at the end of the frame, cut into the sleep when it falls there.
TEST_F(WindowSleepTest, ShowsOncePerFrameAcrossBatches)
{
    WindowSleep w = make_sleeper();
    fake.now = 0;
    uint32_t asked = 0;
    for (int batch = 0; batch < 40; ++batch) {
        fake.now += 1;  // the batch's instructions
        const uint32_t deadline = 5 * (batch + 1);
        asked += deadline - fake.now;
        window_sleep(&w, deadline - fake.now);
        EXPECT_EQ(fake.now, deadline);
    }
    EXPECT_EQ(fake.slept, asked) << "sleeps add up to what was asked";
    ASSERT_GE(fake.shows.size(), 2u);
    for (size_t i = 1; i < fake.shows.size(); ++i)
        EXPECT_EQ(fake.shows[i] - fake.shows[i - 1], window_sleep_frame_ms) << "show " << i;
    EXPECT_GE(fake.shows.back() + window_sleep_frame_ms, 200u) << "the shows stopped";
}

// A frame that ends while the program runs (no sleep) is shown as soon as the
// loop sleeps again, and the next frame counts from there.
TEST_F(WindowSleepTest, AFrameThatEndedWhileRunningIsShownAtTheNextSleep)
{
    WindowSleep w = make_sleeper();
    fake.now = 100;
    window_sleep(&w, 2);  // shows at 100
    fake.now = 140;       // 38 ms without a sleep
    window_sleep(&w, 3);
    fake.now = 150;
    window_sleep(&w, 5);  // 150..155: the next show is due at 155
    fake.now = 156;
    window_sleep(&w, 4);
    EXPECT_EQ(fake.shows, (std::vector<uint32_t>{100, 140, 155}));
}

// A long sleep is cut once per frame.
TEST_F(WindowSleepTest, ALongSleepShowsEveryFrame)
{
    WindowSleep w = make_sleeper();
    fake.now = 7;
    window_sleep(&w, 50);
    EXPECT_EQ(fake.now, 57u);
    EXPECT_EQ(fake.shows, (std::vector<uint32_t>{7, 22, 37, 52}));
}

// The counter wraps after about 49.7 days; the frames go on across it.
TEST_F(WindowSleepTest, FramesGoOnAcrossTheCounterWrap)
{
    WindowSleep w = make_sleeper();
    fake.now = 0xFFFFFFF0u;
    window_sleep(&w, 5);
    window_sleep(&w, 5);
    window_sleep(&w, 5);
    window_sleep(&w, 5);
    EXPECT_EQ(fake.now, 4u);
    EXPECT_EQ(fake.shows, (std::vector<uint32_t>{0xFFFFFFF0u, 0xFFFFFFFFu}));
}

}  // namespace
