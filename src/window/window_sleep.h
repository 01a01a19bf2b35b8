// vantrel's sleep between batches, which keeps the window up to date.
//
// Over sdl12-compat, SDL_UpdateRect only marks the window's picture as changed;
// the picture reaches the screen later, from SDL's event pump once a frame
// (about 16 ms) has passed since the last time, or at once from inside
// SDL_Delay. A plain sleep shows nothing; SDL_Delay for every batch shows far
// more pictures than a screen can, each one a copy and a present of the whole
// window. So vantrel sleeps with the system's own sleep and shows what is
// pending (SDL_Delay(0)) once per frame while it sleeps: every change reaches
// the screen within a frame, and the window is presented at most about once
// per frame.
#pragma once

#include <cstdint>

inline constexpr uint32_t window_sleep_frame_ms = 15;

struct WindowSleep {
    uint32_t (*ticks)();         // milliseconds on a counter that wraps at 2^32
    void (*sleep)(uint32_t ms);  // the system's sleep: shows nothing
    void (*show)();              // shows what is pending, if anything
    bool shown = false;          // show has been called at least once
    uint32_t shown_at = 0;       // ticks of the last show
};

// Sleeps for ms milliseconds in all, calling show whenever a frame has passed
// since the last show: before the sleep, or within it at the frame's end.
void window_sleep(WindowSleep* w, uint32_t ms);

// The system's sleep of ms milliseconds, resumed after a signal.
void window_sleep_system(uint32_t ms);
