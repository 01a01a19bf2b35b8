// How often window_poll_input asks the window system for events: SDL's tick counter
// and its event pump are stood in for, so the test sets the millisecond and
// counts the fetches, and the fake window system delivers events only when it
// is asked.
#include "exit_guard.h"
#include "window/window_input.h"
#include "window/window_surface.h"
#include "machine/machine.h"
#include "sdl_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

uint32_t fake_ticks = 0;
int pumps = 0;
// Key events the window system holds until it is next asked.
std::vector<std::pair<Uint8, SDLKey>> arriving;

}  // namespace

extern "C" {
void __real_SDL_PumpEvents();

Uint32 __wrap_SDL_GetTicks()
{
    return fake_ticks;
}

void __wrap_SDL_PumpEvents()
{
    ++pumps;
    __real_SDL_PumpEvents();
    for (auto [type, sym] : arriving)
        push_key(type, sym);
    arriving.clear();
}
}

namespace {

class InputPumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        exit_guard_arm();
        machine_reset(&m, 800);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(window_open(&picture, 1, display_palette(0x000000, 0xFFFFFF)), 0) << SDL_GetError();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        // Each test starts in a millisecond that no poll has seen yet.
        fake_ticks += 1000;
        pumps = 0;
        arriving.clear();
    }

    void TearDown() override { exit_guard_disarm(); }

    uint8_t held(uint8_t key) const { return machine_key_held(&m, key); }

    Machine m;
    WindowPresenter picture{};
    WindowInput input;
};

TEST_F(InputPumpTest, AsksTheWindowSystemAtMostOncePerMillisecond)
{
    for (int i = 0; i < 500; ++i)
        window_poll_input(&input, &m);
    EXPECT_EQ(pumps, 1) << "500 polls within one millisecond";

    fake_ticks += 1;
    for (int i = 0; i < 500; ++i)
        window_poll_input(&input, &m);
    EXPECT_EQ(pumps, 2) << "the next millisecond asks once more";

    fake_ticks += 5;
    window_poll_input(&input, &m);
    window_poll_input(&input, &m);
    EXPECT_EQ(pumps, 3) << "after a pause, the first poll asks";
}

TEST_F(InputPumpTest, DrainsTheQueueOnEveryPollInOrder)
{
    window_poll_input(&input, &m);
    ASSERT_EQ(pumps, 1);

    // Events already in SDL's queue are handled at the next poll, within the
    // same millisecond, without asking the window system again.
    push_key(SDL_KEYDOWN, SDLK_q);
    window_poll_input(&input, &m);
    EXPECT_EQ(held(0x4), 1);

    push_key(SDL_KEYUP, SDLK_q);
    push_key(SDL_KEYDOWN, SDLK_w);
    push_key(SDL_KEYDOWN, SDLK_q);
    push_key(SDL_KEYUP, SDLK_q);
    window_poll_input(&input, &m);
    EXPECT_EQ(held(0x4), 0) << "the later release of Q wins";
    EXPECT_EQ(held(0x5), 1);
    SDL_Event left;
    EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_ALLEVENTS), 0) << "events left in the queue";
    EXPECT_EQ(pumps, 1);
}

TEST_F(InputPumpTest, AKeyFromTheWindowSystemIsSeenInTheNextMillisecond)
{
    window_poll_input(&input, &m);
    arriving = {{SDL_KEYDOWN, SDLK_e}, {SDL_KEYDOWN, SDLK_1}, {SDL_KEYUP, SDLK_e}};
    for (int i = 0; i < 10; ++i)
        window_poll_input(&input, &m);
    EXPECT_EQ(held(0x1), 0) << "not asked again within the millisecond";

    fake_ticks += 1;
    window_poll_input(&input, &m);
    EXPECT_EQ(pumps, 2);
    EXPECT_EQ(held(0x1), 1) << "fetched and handled in the same poll";
    EXPECT_EQ(held(0x6), 0) << "E went down and up, in that order";
}

// The counter wraps after about 49.7 days; the millisecond after the wrap is
// a new one like any other.
TEST_F(InputPumpTest, KeepsAskingAcrossTheCounterWrap)
{
    fake_ticks = 0xFFFFFFFF;
    window_poll_input(&input, &m);
    window_poll_input(&input, &m);
    fake_ticks = 0;
    window_poll_input(&input, &m);
    fake_ticks = 1;
    window_poll_input(&input, &m);
    EXPECT_EQ(pumps, 3);
}

}  // namespace
