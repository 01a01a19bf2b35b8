// The screen: a grid of 128x64 cells that belongs to the machine, one byte a
// cell holding its plane bits (bit 0 is plane 1, bit 1 plane 2, which only
// XO-CHIP programs select), and the resolution flag. A cell's value, 0 to 3,
// is its colour. In 64x32 mode a CHIP-8 pixel is two by two cells, and its
// top-left cell decides whether it is lit.
//
// The grid is plain data inside the Machine record, so copying a machine
// copies its picture. Every operation records in `change` the boxes it
// touched, so that a front end that shows the picture redraws only those:
// the whole screen after a clear or a scroll, a sprite's box after a draw (a
// box across an edge as its two or four pieces).
#pragma once

#include <array>
#include <cstdint>

inline constexpr int display_width = 128;
inline constexpr int display_height = 64;
inline constexpr uint8_t display_plane_1 = 0x01;
inline constexpr uint8_t display_plane_2 = 0x02;
inline constexpr uint8_t display_all_planes = display_plane_1 | display_plane_2;

// A rectangle of cells of the 128x64 grid.
struct DisplayBox {
    uint8_t x, y;  // top-left cell
    uint8_t w, h;  // 1..128 and 1..64
    bool operator==(const DisplayBox&) const = default;
};

// What the latest operation changed. A front end that presents the picture
// takes it after each instruction and sets count to 0.
struct DisplayChange {
    uint8_t count;  // 0 = nothing since it was last taken; else 1, 2 or 4 boxes
    std::array<DisplayBox, 4> boxes;
};

inline constexpr DisplayBox display_whole_screen = {0, 0, display_width, display_height};

struct Display {
    std::array<uint8_t, display_width * display_height> cells;  // row by row, plane bits
    uint8_t hires;                                              // 0 = 64x32, anything else = 128x64
    uint8_t planes;  // the planes that clear, scroll and draw work on: display_plane_1 unless
                     // an XO-CHIP program selects others (0 to display_all_planes)
    DisplayChange change;
};

// All cells dark, 64x32 mode, plane 1 selected, no change recorded.
void display_reset(Display* d);

// The plane bits of cell (column, row) of the 128x64 grid.
inline uint8_t display_cell(const Display& d, int column, int row)
{
    return d.cells[static_cast<unsigned>(row * display_width + column)];
}

// Clears the selected planes of every cell.
void display_clear(Display* d);

// Clears every plane of every cell, whichever are selected.
void display_clear_all(Display* d);

// XORs a sprite of n rows, 8 wide (n = 0: 8x16 in 64x32 mode, 16x16 in 128x64
// mode) at (x, y) onto each selected plane in turn, plane 1 first, wrapping at
// the edges. Each plane takes the next sprite's worth of bytes (n, or 16 or
// 32 for n = 0), so `sprite` holds that many for every selected plane: twice
// as many with both planes selected, none with no plane. Returns 1 when a lit
// pixel of any plane was turned off, else 0.
int display_draw_sprite(Display* d, uint8_t x, uint8_t y, const uint8_t* sprite, uint8_t n);

// The bytes one plane's sprite takes: n, or for n = 0 the 16 of an 8x16 or the
// 32 of a 16x16 sprite.
int display_sprite_bytes(const Display* d, uint8_t n, bool wide_rule);

// How many planes are selected: 0, 1 or 2.
inline int display_selected_planes(const Display& d)
{
    return (d.planes & display_plane_1 ? 1 : 0) + (d.planes & display_plane_2 ? 1 : 0);
}

// What sets one platform's sprites apart from vantrel's; zeroed, the rules of
// display_draw_sprite.
struct DisplaySpriteRules {
    bool clip = false;        // cut at the screen's edges; the start (x, y) still wraps
    bool wide = false;        // n = 0 draws 16x16 from 32 bytes in 64x32 mode too
    bool count_rows = false;  // the result counts the rows that collided, plus the rows
                              // cut off at the bottom, instead of 0 or 1
};

// display_draw_sprite under `rules`.
int display_draw_sprite_with(Display* d, uint8_t x, uint8_t y, const uint8_t* sprite, uint8_t n,
                             const DisplaySpriteRules& rules);

// The scrolls move by units of one cell of the 128x64 grid whatever the mode:
// half a pixel in 64x32 mode. With `whole_pixels` a unit is a pixel of the
// current mode instead (twice as far in 64x32 mode). What leaves the screen
// is gone; what comes in is dark.
//
// Moves the picture n units down.
void display_scroll_down(Display* d, uint8_t n, bool whole_pixels = false);
// Moves the picture n units up.
void display_scroll_up(Display* d, uint8_t n, bool whole_pixels = false);
// Moves the picture 4 units right.
void display_scroll_right(Display* d, bool whole_pixels = false);
// Moves the picture 4 units left.
void display_scroll_left(Display* d, bool whole_pixels = false);
