// vantrel's run on SDL's clock in the window of the dummy driver: a program
// under any profile runs until its end, and a quit ends the run through its
// result.
#include "machine/machine.h"
#include "machine/machine_schedule.h"
#include "window/window_run.h"
#include "window/window_surface.h"

#include "sdl_events.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Waits for DT to run out, then meets an undefined word.
const uint8_t kDelayProgram[] = {
    0x60, 0x06,  // LD V0, 6
    0xF0, 0x15,  // LD DT, V0
    0xF1, 0x07,  // wait: LD V1, DT
    0x31, 0x00,  // SE V1, 0
    0x12, 0x04,  // JP wait
    0x00, 0x00,  // undefined: ends the run
};

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Real time: a run that missed its end would otherwise go on for ever.
        alarm(30);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        machine_reset(&m, 800);
        ASSERT_EQ(window_open(&picture, 1, display_palette(0x000000, 0xFFFFFF)), 0) << SDL_GetError();
    }
    void TearDown() override
    {
        SDL_Quit();
        alarm(0);
    }

    void load(const uint8_t* bytes, size_t size) { std::copy(bytes, bytes + size, m.memory.begin() + 0x200); }

    Machine m{};
    WindowPresenter picture{};
};

TEST_F(WindowRun, RunsAProgramOnSdlsClockUntilItsDelayTimerRunsOut)
{
    for (const char* profile : {"vantrel", "chip8", "schip-modern"}) {
        SCOPED_TRACE(profile);
        machine_reset(&m, 800);
        m.profile = *machine_profile_named(profile);
        load(kDelayProgram, sizeof kDelayProgram);
        const uint32_t start = SDL_GetTicks();
        EXPECT_EQ(window_run(&m, &picture), machine_step_undefined);
        EXPECT_EQ(m.DT, 0);
        EXPECT_EQ(m.V[1], 0);
        EXPECT_EQ(m.PC, 0x20C);
        // Six frames of a sixtieth, or two steps of 3 every 50 ms: about 0.1 s.
        EXPECT_GE(SDL_GetTicks() - start, 80u);
    }
}

TEST_F(WindowRun, DrawsOnTheWindowAsTheProgramRuns)
{
    const uint8_t program[] = {
        0xF0, 0x29,  // LD F, V0: digit 0
        0xD0, 0x05,  // DRW V0, V0, 5
        0x00, 0x00,  // undefined
    };
    load(program, sizeof program);
    EXPECT_EQ(window_run(&m, &picture), machine_step_undefined);
    EXPECT_EQ(m.display.change.count, 0) << "the change was presented";
    const auto* pixels = static_cast<const uint32_t*>(picture.surface->pixels);
    const size_t stride = picture.surface->pitch / 4u;
    EXPECT_EQ(pixels[0], picture.colours[1]);               // (0, 0) of digit 0's top row
    EXPECT_EQ(pixels[2 * stride + 2], picture.colours[0]);  // its hollow middle
}

TEST_F(WindowRun, EscapeReleasedOrTheWindowClosedEndsTheRun)
{
    const uint8_t spin[] = {0x12, 0x00};  // JP 0x200
    for (int way = 0; way < 2; ++way) {
        machine_reset(&m, 800);
        load(spin, sizeof spin);
        if (way == 0) {
            push_key(SDL_KEYDOWN, SDLK_ESCAPE);
            push_key(SDL_KEYUP, SDLK_ESCAPE);
        } else {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            ASSERT_EQ(SDL_PushEvent(&quit), 0);
        }
        EXPECT_EQ(window_run(&m, &picture), schedule_quit) << (way == 0 ? "Escape" : "close");
        EXPECT_EQ(m.PC, 0x200) << "no instruction ran after the quit";
    }
}

}  // namespace
