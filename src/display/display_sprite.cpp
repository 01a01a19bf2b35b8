// Sprite drawing: XOR straight into the surface, which is the only picture
// store, wrapping at the edges of the current mode's logical screen.
#include "display/display_internal.h"

#include <algorithm>
#include <bit>

namespace {

// Pushes the sprite's box. A box that wraps lies in two or four pieces, one
// on each side of the edges it crosses; they go to the window in one call, so
// the window shows them together and only they are copied.
void push_box(SDL_Surface* s, int x0, int y0, int width, int rows, const DisplayGeometry& g)
{
    const int cell = g.cell;
    // Columns and rows of the box on each side of the right and bottom edges.
    const int right_part = std::min(width, g.width - x0);
    const int bottom_part = std::min(rows, g.height - y0);
    if (right_part == width && bottom_part == rows) {
        SDL_UpdateRect(s, x0 * cell, y0 * cell, static_cast<Uint32>(width * cell), static_cast<Uint32>(rows * cell));
        return;
    }
    struct Span {
        int start, length;  // in cells
    };
    const Span across[2] = {{x0, right_part}, {0, width - right_part}};
    const Span down[2] = {{y0, bottom_part}, {0, rows - bottom_part}};
    SDL_Rect pieces[4];
    int count = 0;
    for (const Span& r : down) {
        for (const Span& c : across) {
            if (r.length == 0 || c.length == 0)
                continue;
            pieces[count++] = {static_cast<Sint16>(c.start * cell), static_cast<Sint16>(r.start * cell),
                               static_cast<Uint16>(c.length * cell), static_cast<Uint16>(r.length * cell)};
        }
    }
    SDL_UpdateRects(s, count, pieces);
}

}  // namespace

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
    push_box(s, x0, y0, width, rows, g);
    return collision;
}
