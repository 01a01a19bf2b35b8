// Shared helpers of the display operations: the lock/unlock frame and the
// screen geometry. Internal to src/display.
#pragma once

#include "display/display.h"

#include <cstdint>

// Locks the surface when SDL asks for it. Returns false when the lock was refused.
inline bool display_lock(SDL_Surface* s)
{
    return !SDL_MUSTLOCK(s) || SDL_LockSurface(s) >= 0;
}

inline void display_unlock(SDL_Surface* s)
{
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
}

// Words per screen row: pitch is in bytes and may exceed 4*w.
inline uint32_t display_row_words(const SDL_Surface* s)
{
    return s->pitch / 4u;
}

inline uint32_t* display_row(SDL_Surface* s, int row)
{
    return static_cast<uint32_t*>(s->pixels) + static_cast<uint32_t>(row) * display_row_words(s);
}

// Screen pixels per side of a CHIP-8 pixel in the current mode.
inline int display_cell_size(const Display* d)
{
    return d->hires ? d->scale : 2 * d->scale;
}
