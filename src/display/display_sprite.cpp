// Sprite drawing: XOR straight into the surface, which is the only picture
// store, wrapping at the edges of the current mode's logical screen.
#include "display/display_internal.h"

#include <bit>

int display_draw_sprite(Display* d, uint8_t x, uint8_t y, const uint8_t* sprite, uint8_t n)
{
    SDL_Surface* s = d->surface;
    if (!display_lock(s))
        return -1;

    const DisplayGeometry g = display_geometry(d);
    const bool wide = n == 0 && d->hires;  // 16x16 only in 128x64 mode; 8x16 in 64x32 mode
    const int width = wide ? 16 : 8;
    const int rows = n == 0 ? 16 : n;
    // Both screen sizes are powers of two, so the modulo is a mask.
    const int wrap_x = g.width - 1;
    const int wrap_y = g.height - 1;
    const int x0 = x & wrap_x;
    const int y0 = y & wrap_y;
    const bool wraps = x0 + width > g.width || y0 + rows > g.height;
    const int cell = g.cell;
    const std::size_t stride = display_row_words(s);
    const uint32_t fg = d->fg_pixel;
    const uint32_t bg = d->bg_pixel;

    // Screen column of each sprite column, wrapped once here instead of per bit.
    int column[16];
    for (int j = 0; j < width; ++j)
        column[j] = ((x0 + j) & wrap_x) * cell;

    int collision = 0;
    for (int i = 0; i < rows; ++i) {
        // Left byte in the high half: the leading-zero count is then the sprite column.
        unsigned bits = wide ? (sprite[2 * i] << 8 | sprite[2 * i + 1]) : sprite[i] << 8;
        if (bits == 0)
            continue;
        uint32_t* top = display_row(s, ((y0 + i) & wrap_y) * cell);
        do {
            const int j = std::countl_zero(static_cast<uint16_t>(bits));
            bits &= ~(0x8000u >> j);
            uint32_t* p = top + column[j];
            // The top-left pixel alone decides: a cell left mixed by a mode
            // change or a half-cell scroll is painted whole either way.
            uint32_t fill = fg;
            if (*p == fg) {
                fill = bg;
                collision = 1;
            }
            for (int k = 0; k < cell; ++k, p += stride)
                for (int m = 0; m < cell; ++m)
                    p[m] = fill;
        } while (bits != 0);
    }

    display_unlock(s);
    if (wraps)
        display_push_all(s);
    else
        SDL_UpdateRect(s, x0 * cell, y0 * cell, static_cast<Uint32>(width * cell),
                       static_cast<Uint32>(rows * cell));
    return collision;
}
