// Sprite drawing: XOR into the selected planes of the grid, wrapping at the
// edges of the current mode's screen, or cut there for the platforms that
// clipped their sprites. The change recorded is the sprite's box, in pieces
// when it wraps.
#include "display/display.h"

#include <algorithm>
#include <bit>

namespace {

// The screen of the current mode. Read afresh at every draw, because the
// interpreter flips hires between draws without telling the display.
struct Geometry {
    int width;   // CHIP-8 pixels across: 64 or 128
    int height;  // CHIP-8 pixels down: 32 or 64
    int cell;    // grid cells per side of a CHIP-8 pixel: 2 or 1
};

Geometry geometry_of(const Display* d)
{
    if (d->hires)
        return {display_width, display_height, 1};
    return {display_width / 2, display_height / 2, 2};
}

// The box in pixels of the mode from (x0, y0), in grid cells: itself when it
// fits, else its two or four pieces on each side of the edges it crosses.
void record_box(Display* d, int x0, int y0, int width, int rows, const Geometry& g)
{
    const int cell = g.cell;
    const int right_part = std::min(width, g.width - x0);
    const int bottom_part = std::min(rows, g.height - y0);
    auto box = [cell](int x, int y, int w, int h) {
        return DisplayBox{static_cast<uint8_t>(x * cell), static_cast<uint8_t>(y * cell),
                          static_cast<uint8_t>(w * cell), static_cast<uint8_t>(h * cell)};
    };
    DisplayChange& change = d->change;
    if (right_part == width && bottom_part == rows) {
        change.count = 1;
        change.boxes[0] = box(x0, y0, width, rows);
        return;
    }
    struct Span {
        int start, length;  // in pixels of the mode
    };
    const Span across[2] = {{x0, right_part}, {0, width - right_part}};
    const Span down[2] = {{y0, bottom_part}, {0, rows - bottom_part}};
    uint8_t count = 0;
    for (const Span& r : down)
        for (const Span& c : across)
            if (r.length != 0 && c.length != 0)
                change.boxes[count++] = box(c.start, r.start, c.length, r.length);
    change.count = count;
}

// One pixel of the mode at `p`, its top-left cell: toggled on `plane`, and
// the cells it covers all take the new state. Returns whether it was lit.
template <int Cell>
inline bool toggle(uint8_t* p, uint8_t plane)
{
    const bool lit = (*p & plane) != 0;
    const uint8_t now = lit ? 0 : plane;
    const uint8_t keep = static_cast<uint8_t>(~plane);
    for (int k = 0; k < Cell; ++k)
        for (int m = 0; m < Cell; ++m) {
            uint8_t& c = p[k * display_width + m];
            c = static_cast<uint8_t>((c & keep) | now);
        }
    return lit;
}

template <int Cell>
int draw(Display* d, int x0, int y0, const uint8_t* sprite, uint8_t plane, bool wide, int box_width, int box_rows,
         const Geometry& g, int* colliding_rows)
{
    const int width = wide ? 16 : 8;
    const int wrap_x = g.width - 1;
    const int wrap_y = g.height - 1;
    // The columns cut off at the right edge, as bits to drop from every row.
    const unsigned visible = ~0u << (16 - box_width) & 0xFFFF;

    // Grid column of each sprite column, wrapped once here instead of per bit.
    int column[16];
    for (int j = 0; j < width; ++j)
        column[j] = ((x0 + j) & wrap_x) * Cell;

    int collision = 0;
    int rows_hit = 0;
    for (int i = 0; i < box_rows; ++i) {
        // Left byte in the high half: the leading-zero count is then the sprite column.
        unsigned bits = wide ? (sprite[2 * i] << 8 | sprite[2 * i + 1]) : sprite[i] << 8;
        bits &= visible;
        if (bits == 0)
            continue;
        uint8_t* top = &d->cells[static_cast<unsigned>(((y0 + i) & wrap_y) * Cell * display_width)];
        int row_collision = 0;
        do {
            const int j = std::countl_zero(static_cast<uint16_t>(bits));
            bits &= ~(0x8000u >> j);
            row_collision |= toggle<Cell>(top + column[j], plane);
        } while (bits != 0);
        collision |= row_collision;
        rows_hit += row_collision;
    }
    *colliding_rows += rows_hit;
    return collision;
}

}  // namespace

int display_sprite_bytes(const Display* d, uint8_t n, bool wide_rule)
{
    if (n != 0)
        return n;
    return d->hires || wide_rule ? 32 : 16;
}

int display_draw_sprite(Display* d, uint8_t x, uint8_t y, const uint8_t* sprite, uint8_t n)
{
    return display_draw_sprite_with(d, x, y, sprite, n, DisplaySpriteRules{});
}

int display_draw_sprite_with(Display* d, uint8_t x, uint8_t y, const uint8_t* sprite, uint8_t n,
                             const DisplaySpriteRules& rules)
{
    const Geometry g = geometry_of(d);
    // 16x16 in 128x64 mode; in 64x32 mode 8x16 unless the rules widen it.
    const bool wide = n == 0 && (d->hires || rules.wide);
    const int width = wide ? 16 : 8;
    const int rows = n == 0 ? 16 : n;
    // Both screen sizes are powers of two, so the modulo is a mask.
    const int x0 = x & (g.width - 1);
    const int y0 = y & (g.height - 1);
    // A clipped sprite keeps only the part of its box that lies on the screen.
    const int box_width = rules.clip ? std::min(width, g.width - x0) : width;
    const int box_rows = rules.clip ? std::min(rows, g.height - y0) : rows;

    if ((d->planes & display_all_planes) == 0)
        return 0;  // nothing to draw on, and nothing changes
    // Plane 1 first, each plane from the bytes after the previous one's.
    const int plane_bytes = display_sprite_bytes(d, n, rules.wide);
    int colliding_rows = 0;
    int collision = 0;
    for (uint8_t plane = display_plane_1; plane <= display_plane_2; plane = static_cast<uint8_t>(plane << 1)) {
        if ((d->planes & plane) == 0)
            continue;
        collision |= g.cell == 1 ? draw<1>(d, x0, y0, sprite, plane, wide, box_width, box_rows, g, &colliding_rows)
                                 : draw<2>(d, x0, y0, sprite, plane, wide, box_width, box_rows, g, &colliding_rows);
        sprite += plane_bytes;
    }
    record_box(d, x0, y0, box_width, box_rows, g);
    if (rules.count_rows)
        return colliding_rows + (rows - box_rows);
    return collision;
}
