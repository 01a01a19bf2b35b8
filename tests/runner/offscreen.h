// A display with no window for the runner's tests, released when the test ends.
#pragma once

#include "display/display.h"

#include <gtest/gtest.h>

struct Offscreen {
    Offscreen(int32_t scale, int32_t background = 0x000000, int32_t foreground = 0xFFFFFF)
    {
        EXPECT_EQ(display_init_offscreen(&d, scale, background, foreground), 0) << SDL_GetError();
    }
    ~Offscreen() { display_free_offscreen(&d); }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    Display d{};
};
