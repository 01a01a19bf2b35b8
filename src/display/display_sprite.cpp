// Sprite drawing: XOR straight into the surface, which is the only picture
// store, wrapping at the edges of the current mode's logical screen, or cut
// there for the platforms that clipped their sprites.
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
    return display_draw_sprite_with(d, x, y, sprite, n, DisplaySpriteRules{});
}

int display_draw_sprite_with(Display* d, uint8_t x, uint8_t y, const uint8_t* sprite, uint8_t n,
                             const DisplaySpriteRules& rules)
{
    SDL_Surface* s = d->surface;
    if (!display_lock(s))
        return -1;

    const DisplayGeometry g = display_geometry(d);
    // 16x16 in 128x64 mode; in 64x32 mode 8x16 unless the rules widen it.
    const bool wide = n == 0 && (d->hires || rules.wide);
    const int width = wide ? 16 : 8;
    const int rows = n == 0 ? 16 : n;
    // Both screen sizes are powers of two, so the modulo is a mask.
    const int wrap_x = g.width - 1;
    const int wrap_y = g.height - 1;
    const int x0 = x & wrap_x;
    const int y0 = y & wrap_y;
    // A clipped sprite keeps only the part of its box that lies on the screen.
    const int box_width = rules.clip ? std::min(width, g.width - x0) : width;
    const int box_rows = rules.clip ? std::min(rows, g.height - y0) : rows;
    // The columns cut off at the right edge, as bits to drop from every row.
    const unsigned visible = ~0u << (16 - box_width) & 0xFFFF;
    const int cell = g.cell;
    const std::size_t stride = display_row_words(s);
    const uint32_t fg = d->fg_pixel;
    const uint32_t bg = d->bg_pixel;

    // Screen column of each sprite column, wrapped once here instead of per bit.
    int column[16];
    for (int j = 0; j < width; ++j)
        column[j] = ((x0 + j) & wrap_x) * cell;

    int collision = 0;
    int colliding_rows = 0;
    for (int i = 0; i < box_rows; ++i) {
        // Left byte in the high half: the leading-zero count is then the sprite column.
        unsigned bits = wide ? (sprite[2 * i] << 8 | sprite[2 * i + 1]) : sprite[i] << 8;
        bits &= visible;
        if (bits == 0)
            continue;
        uint32_t* top = display_row(s, ((y0 + i) & wrap_y) * cell);
        int row_collision = 0;
        do {
            const int j = std::countl_zero(static_cast<uint16_t>(bits));
            bits &= ~(0x8000u >> j);
            uint32_t* p = top + column[j];
            // The top-left pixel alone decides: a cell left mixed by a mode
            // change or a half-cell scroll is painted whole either way.
            uint32_t fill = fg;
            if (*p == fg) {
                fill = bg;
                row_collision = 1;
            }
            for (int k = 0; k < cell; ++k, p += stride)
                for (int m = 0; m < cell; ++m)
                    p[m] = fill;
        } while (bits != 0);
        collision |= row_collision;
        colliding_rows += row_collision;
    }

    display_unlock(s);
    push_box(s, x0, y0, box_width, box_rows, g);
    if (rules.count_rows)
        return colliding_rows + (rows - box_rows);
    return collision;
}
