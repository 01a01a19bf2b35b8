// Shared helpers of the display operations: the lock/unlock/push frame and the
// screen geometry. Internal to src/display.
#pragma once

#include "display/display.h"

#include <cstddef>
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

// Shows the whole surface: what a clear and every scroll push.
inline void display_push_all(SDL_Surface* s)
{
    SDL_UpdateRect(s, 0, 0, static_cast<Uint32>(s->w), static_cast<Uint32>(s->h));
}

// Words per screen row: pitch is in bytes and may exceed 4*w.
inline std::size_t display_row_words(const SDL_Surface* s)
{
    return s->pitch / 4u;
}

inline uint32_t* display_row(SDL_Surface* s, int row)
{
    return static_cast<uint32_t*>(s->pixels) + static_cast<std::size_t>(row) * display_row_words(s);
}

// The logical screen of the current mode. Read afresh at every call, because
// the interpreter flips hires between draws without telling the display.
struct DisplayGeometry {
    int width;   // CHIP-8 pixels across: 64 or 128
    int height;  // CHIP-8 pixels down: 32 or 64
    int cell;    // screen pixels per side of a CHIP-8 pixel
};

inline DisplayGeometry display_geometry(const Display* d)
{
    if (d->hires)
        return {128, 64, d->scale};
    return {64, 32, 2 * d->scale};
}
