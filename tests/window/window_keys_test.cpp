// Programs that wait for and test keys, with the keys coming through the
// window's real input code from SDL's event queue.
#include "interpreter_fixture.h"

#include "window/window_input.h"
#include "sdl_events.h"

#include <SDL.h>

namespace {

class WindowKeys : public InterpreterTest {
protected:
    void SetUp() override
    {
        InterpreterTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(128, 64, 32, SDL_SWSURFACE), nullptr) << SDL_GetError();
    }
    void TearDown() override
    {
        SDL_Quit();
        InterpreterTest::TearDown();
    }

    WindowInput input;
};

TEST_F(WindowKeys, WaitForKeyRepeatsUntilAKeyGoesDown)
{
    load("LD V3, K\nLD V4, K\ndone: JP done");
    for (int i = 0; i < 3; ++i) {
        window_poll_input(&input, &m);
        ASSERT_EQ(machine_step(&m), 0);
        EXPECT_EQ(hex(m.PC), "0x200");
        EXPECT_EQ(hex(m.V[3]), "0xFF");
    }
    push_key(SDL_KEYDOWN, SDLK_d);  // key 9
    push_key(SDL_KEYDOWN, SDLK_w);  // key 5
    window_poll_input(&input, &m);
    ASSERT_EQ(machine_step(&m), 0);
    EXPECT_EQ(m.V[3], 5);
    EXPECT_EQ(hex(m.PC), "0x202");
    // A key still held satisfies the next wait at once: no fresh press is needed.
    window_poll_input(&input, &m);
    ASSERT_EQ(machine_step(&m), 0);
    EXPECT_EQ(m.V[4], 5);
    EXPECT_EQ(hex(m.PC), "0x204");
}

TEST_F(WindowKeys, KeySkipsFollowTheKeyboard)
{
    load(R"(
            LD V1, 0xC
            SKP V1          ; skips while key C (the 4 key) is held
            LD V2, 1
            SKNP V1         ; skips while it is not held
            LD V3, 1
    done:   JP done
    )");
    push_key(SDL_KEYDOWN, SDLK_4);
    window_poll_input(&input, &m);
    run_to(0x20A);
    EXPECT_EQ(m.V[2], 0);
    EXPECT_EQ(m.V[3], 1);

    push_key(SDL_KEYUP, SDLK_4);
    window_poll_input(&input, &m);
    m.PC = 0x200;
    m.V[3] = 0;
    run_to(0x20A);
    EXPECT_EQ(m.V[2], 1);
    EXPECT_EQ(m.V[3], 0);
}

}  // namespace
