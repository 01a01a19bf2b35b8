// Whether SDL's video driver puts a window on a screen. Without a display
// server SDL falls back to drivers that draw into memory only; vantrel would
// then run a game nobody can see or stop. Internal to src/window.
#pragma once

// True when the window can be seen, or when the user chose the driver through
// SDL_VIDEODRIVER (the dummy driver runs vantrel headless on purpose). False
// for a fallback that shows nothing; SDL's error text then says why, in words
// a user can act on. Call after SDL_Init(SDL_INIT_VIDEO) succeeded.
bool window_driver_shows_window();
