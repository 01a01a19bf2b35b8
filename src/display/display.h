// The display: one SDL video surface that is both the CHIP-8 frame buffer and
// the picture in the window. There is no other picture store; a CHIP-8 pixel is
// a square cell of screen pixels (2*scale wide in 64x32 mode, scale in 128x64
// mode) and it is lit when its top-left screen pixel equals fg_pixel.
//
// Every pixel operation locks the surface when SDL asks for it, writes only
// bg_pixel or fg_pixel, unlocks, and pushes what changed with one call: the
// whole surface after a clear or a scroll, a sprite's box after a draw (a box
// across an edge as its two or four pieces, with SDL_UpdateRects). A refused
// lock makes it return -1 with nothing changed.
#pragma once

#include <SDL.h>

#include <cstdint>

struct Display {
    uint32_t hires;        // 0 = 64x32, anything else = 128x64
    uint32_t bg_pixel;     // background colour in the surface's pixel format
    uint32_t fg_pixel;     // foreground colour in the surface's pixel format
    SDL_Surface* surface;  // a window's: released by SDL_Quit at exit
    int32_t scale;         // screen pixels per 128x64-mode pixel
};

// The largest scale a display is made with: a 4096 x 2048 surface.
inline constexpr int32_t display_max_scale = 32;

// Starts SDL video, opens a 128*scale x 64*scale window and clears it to the
// background colour. Colours are 0xRRGGBB. Returns 0, 1 when SDL_Init fails
// or SDL found no display to show the window on (unless SDL_VIDEODRIVER chose
// such a driver), 2 when the video mode cannot be set. SDL's error says why.
int display_init(Display* d, int32_t scale, int32_t background, int32_t foreground);

// The same display with no window: a 128*scale x 64*scale 32-bit surface in
// memory, in the window's pixel layout, cleared to the background colour. Needs
// no video driver and no SDL_Init. Returns 0, or 1 when the scale lies outside
// 1..display_max_scale or the surface cannot be made (then d->surface is null).
int display_init_offscreen(Display* d, int32_t scale, int32_t background, int32_t foreground);

// Releases the surface of display_init_offscreen.
void display_free_offscreen(Display* d);

// Fills the whole surface (padding words included) with bg_pixel and shows it.
// Returns 0, or -1 when the lock was refused.
int display_clear(Display* d);

// XORs a sprite of n rows, 8 wide (n = 0: 8x16 in 64x32 mode, 16x16 in 128x64
// mode) at (x, y), wrapping at the edges. Returns 1 when a lit cell was turned
// off, 0 when none was, -1 when the lock was refused.
int display_draw_sprite(Display* d, uint8_t x, uint8_t y, const uint8_t* sprite, uint8_t n);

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

// The scrolls move by units of scale screen pixels, a 128x64-mode pixel,
// whatever the mode: half a pixel in 64x32 mode. With `whole_pixels` a unit
// is a pixel of the current mode instead (twice as far in 64x32 mode).
//
// Moves the picture n units down; the top rows become background.
int display_scroll_down(Display* d, uint8_t n, bool whole_pixels = false);
// Moves the picture 4 units right; the left band becomes background.
int display_scroll_right(Display* d, bool whole_pixels = false);
// Moves the picture 4 units left; the right band becomes background.
int display_scroll_left(Display* d, bool whole_pixels = false);
