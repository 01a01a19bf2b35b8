// How many times a second the window's input poll alone can run against a real window: the
// ceiling for the instruction rate, since the run loop polls before every
// instruction. Opens the window as vantrel does, on $DISPLAY, and prints one
// line, "<polls per second>".
#include "machine/machine.h"
#include "window/window_input.h"
#include "window/window_surface.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

int main()
{
    static Machine machine;
    static WindowPresenter picture;
    static WindowInput input;
    machine_reset(&machine, 800);
    if (window_open(&picture, 4, 0x000000, 0xFFFFFF) != 0) {
        printf("vantrel: cannot open the window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_WM_SetCaption("Vantrel", nullptr);

    using Clock = std::chrono::steady_clock;
    constexpr int chunk = 10000;
    for (int i = 0; i < chunk; ++i)  // let the window settle
        window_poll_input(&input, &machine);

    long polls = 0;
    auto start = Clock::now();
    std::chrono::duration<double> elapsed{};
    while (elapsed.count() < 3.0) {
        for (int i = 0; i < chunk; ++i)
            window_poll_input(&input, &machine);
        polls += chunk;
        elapsed = Clock::now() - start;
    }
    printf("%.0f\n", polls / elapsed.count());
    return 0;
}
