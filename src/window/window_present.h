// vantrel's picture: the machine's screen grid drawn onto an SDL surface in
// the user's colours, each 128x64 cell a square of scale x scale pixels, and
// pushed to the window as the machine changes it.
//
// Every present draws the boxes that an operation changed and pushes them
// with one call: one rectangle with SDL_UpdateRect (the whole surface after a
// clear or a scroll, a sprite's box), a wrapped sprite's two or four pieces
// with SDL_UpdateRects. The surface is locked around the drawing when SDL asks
// for it; when SDL refuses the lock, nothing is drawn or pushed and the boxes
// are drawn at the next present, together with that present's own.
#pragma once

#include "display/display.h"

#include <SDL.h>

#include <array>
#include <cstdint>

struct WindowPresenter {
    SDL_Surface* surface;             // the window's, released by SDL_Quit at exit
    int32_t scale;                    // surface pixels per side of a 128x64 cell
    std::array<uint32_t, 4> colours;  // surface pixel by the cell's plane bits 0..3
    bool stale;                       // `stale_box` still waits to be drawn
    DisplayBox stale_box;             // what refused locks left undrawn, as one box
};

// Puts the presenter on `surface` (128*scale x 64*scale, 32 bits a pixel)
// with colours given as 0xRRGGBB, then fills every word of the surface,
// padding words after each row included, with the background and pushes it
// whole. Returns 0, or -1 when the lock was refused: then the whole picture
// is drawn at the next present.
int window_present_attach(WindowPresenter* p, SDL_Surface* surface, int32_t scale, int32_t background,
                          int32_t foreground);

// Draws and pushes the boxes of `change` from `d`'s grid (and any box a
// refused lock left). Returns 0, or -1 when the lock was refused.
int window_present(WindowPresenter* p, const Display& d, const DisplayChange& change);

// Presents what the machine changed in its latest operation, if anything,
// and marks the change taken.
inline void window_present_change(WindowPresenter* p, Display* d)
{
    if (d->change.count != 0) {
        window_present(p, *d, d->change);
        d->change.count = 0;
    }
}
