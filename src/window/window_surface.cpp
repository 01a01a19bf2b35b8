// Making the surface, in a window or in memory, and clearing it.
#include "window/window_driver.h"
#include "display/display_internal.h"

#include <algorithm>
#include <cstdlib>

// Colours arrive as 0xRRGGBB.
static uint32_t map_colour(SDL_Surface* s, int32_t rgb)
{
    return SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// 64x32 mode, both colours mapped, the whole surface in the background colour.
static void start_on_surface(Display* d, int32_t background, int32_t foreground)
{
    d->hires = 0;
    d->bg_pixel = map_colour(d->surface, background);
    d->fg_pixel = map_colour(d->surface, foreground);
    display_clear(d);
}

int display_init(Display* d, int32_t scale, int32_t background, int32_t foreground)
{
    // Every sprite and scroll pushes its change at once, and over SDL 2 the
    // window is presented whole up to about once a frame. Through OpenGL a
    // present costs a core-eating few milliseconds, through SDL's software
    // renderer a few tenths of a millisecond. A user's own settings of these
    // two still win.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
        return 1;
    atexit(SDL_Quit);
    if (!display_driver_shows_window())
        return 1;
    d->scale = scale;
    d->surface = SDL_SetVideoMode(128 * scale, 64 * scale, 32, SDL_SWSURFACE);
    if (!d->surface)
        return 2;
    start_on_surface(d, background, foreground);
    return 0;
}

int display_init_offscreen(Display* d, int32_t scale, int32_t background, int32_t foreground)
{
    d->surface = nullptr;
    if (scale < 1 || scale > display_max_scale)
        return 1;
    d->scale = scale;
    // The layout of the window's 32-bit surface, so pixel values match it.
    d->surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 128 * scale, 64 * scale, 32, 0x00FF0000, 0x0000FF00,
                                      0x000000FF, 0);
    if (!d->surface)
        return 1;
    start_on_surface(d, background, foreground);
    return 0;
}

void display_free_offscreen(Display* d)
{
    SDL_FreeSurface(d->surface);
    d->surface = nullptr;
}

int display_clear(Display* d)
{
    SDL_Surface* s = d->surface;
    if (!display_lock(s))
        return -1;
    // Padding words beyond w are filled too, so no stale value survives a clear.
    const std::size_t words = display_row_words(s);
    for (int row = 0; row < s->h; ++row)
        std::fill_n(display_row(s, row), words, d->bg_pixel);
    display_unlock(s);
    display_push_all(s);
    return 0;
}
