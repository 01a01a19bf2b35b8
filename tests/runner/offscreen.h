// A screen with no window for the runner's tests: the grid and how its
// pictures are drawn.
#pragma once

#include "display/display.h"
#include "runner/screen_png.h"

struct Offscreen {
    Offscreen(int32_t scale, int32_t background = 0x000000, int32_t foreground = 0xFFFFFF)
        : look{scale, background, foreground}
    {
        display_reset(&d);
    }

    Display d{};
    ScreenLook look;
};
