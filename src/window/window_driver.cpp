// Telling a video driver that shows a window from one that draws into memory.
#include "window/window_driver.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <string_view>

namespace {

// SDL 2's drivers that keep the picture in memory. SDL takes them only when
// nothing else starts, or when SDL_VIDEODRIVER names them.
constexpr std::array<std::string_view, 3> drivers_without_window = {"offscreen", "dummy", "evdev"};

bool is_set(const char* name)
{
    const char* value = getenv(name);
    return value && *value;
}

}  // namespace

bool window_driver_shows_window()
{
    if (is_set("SDL_VIDEODRIVER"))
        return true;
    char name[32];
    if (!SDL_VideoDriverName(name, sizeof name))
        return true;
    for (std::string_view headless : drivers_without_window) {
        if (headless == name) {
            if (is_set("DISPLAY"))
                SDL_SetError("no display answers at DISPLAY=%s; set DISPLAY to a running X server, "
                             "or SDL_VIDEODRIVER=dummy to run without a window",
                             getenv("DISPLAY"));
            else
                SDL_SetError("no display found (DISPLAY is not set); set DISPLAY to the X display to "
                             "show the window on, or SDL_VIDEODRIVER=dummy to run without a window");
            return false;
        }
    }
    return true;
}
