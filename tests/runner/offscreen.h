// A display with no window for the runner's tests, released when the test ends.
#pragma once

#include "display/display.h"

#include <gtest/gtest.h>

struct Offscreen {
    Offscreen(int32_t scale, int32_t background = 0x000000, int32_t foreground = 0xFFFFFF)
    {
        const int w = 128 * scale;
        const int h = 64 * scale;
        d.surface = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        d.scale = scale;
        d.bg_pixel = SDL_MapRGB(d.surface->format, background >> 16 & 0xFF, background >> 8 & 0xFF, background & 0xFF);
        d.fg_pixel = SDL_MapRGB(d.surface->format, foreground >> 16 & 0xFF, foreground >> 8 & 0xFF, foreground & 0xFF);
        SDL_FillRect(d.surface, nullptr, d.bg_pixel);
    }
    ~Offscreen() { SDL_FreeSurface(d.surface); }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    Display d{};
};
