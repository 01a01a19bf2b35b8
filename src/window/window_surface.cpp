// Opening the window that shows the picture.
#include "window/window_surface.h"

#include "window/window_driver.h"

#include <cstdlib>

int window_open(WindowPresenter* p, int32_t scale, int32_t background, int32_t foreground)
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
    if (!window_driver_shows_window())
        return 1;
    SDL_Surface* surface = SDL_SetVideoMode(128 * scale, 64 * scale, 32, SDL_SWSURFACE);
    if (!surface)
        return 2;
    // A refused lock leaves the picture to the next present.
    window_present_attach(p, surface, scale, background, foreground);
    return 0;
}
