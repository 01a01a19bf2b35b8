// The window: SDL's video surface, opened once for the whole run.
#pragma once

#include "window/window_present.h"

#include <cstdint>

// Starts SDL video, opens a 128*scale x 64*scale window and puts the presenter
// on it, in the background colour (colours are 0xRRGGBB). Registers SDL_Quit
// to run at exit, which closes the window however the process ends. Returns 0,
// 1 when SDL_Init fails or SDL found no display to show the window on (unless
// SDL_VIDEODRIVER chose such a driver), 2 when the video mode cannot be set.
// SDL's error says why.
int window_open(WindowPresenter* p, int32_t scale, int32_t background, int32_t foreground);
