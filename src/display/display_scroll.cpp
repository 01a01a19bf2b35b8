// Scrolling: the picture moves in place in screen pixels, whatever the mode.
// Each copy runs in the direction that reads every source word before it is
// overwritten, so no second buffer is needed. Only the first w words of a row
// take part; padding words beyond w keep their values.
#include "display/display_internal.h"

#include <algorithm>

// Clamped so that a distance past the edge empties the screen instead of
// running off the surface.
static int scroll_distance(long long pixels, int limit)
{
    return static_cast<int>(std::clamp<long long>(pixels, 0, limit));
}

// Screen pixels per scroll unit.
static long long scroll_unit(const Display* d, bool whole_pixels)
{
    return whole_pixels ? display_geometry(d).cell : d->scale;
}

int display_scroll_down(Display* d, uint8_t n, bool whole_pixels)
{
    SDL_Surface* s = d->surface;
    if (!display_lock(s))
        return -1;
    const int w = s->w;
    const int shift = scroll_distance(n * scroll_unit(d, whole_pixels), s->h);
    if (shift > 0) {
        // Bottom row first: row r - shift is still unmoved when row r takes it.
        for (int r = s->h - 1; r >= shift; --r)
            std::copy_n(display_row(s, r - shift), w, display_row(s, r));
        for (int r = 0; r < shift; ++r)
            std::fill_n(display_row(s, r), w, d->bg_pixel);
    }
    display_unlock(s);
    display_push_all(s);
    return 0;
}

// Moves every row 4 units sideways; the band it leaves becomes background.
static int scroll_sideways(Display* d, bool to_left, bool whole_pixels)
{
    SDL_Surface* s = d->surface;
    if (!display_lock(s))
        return -1;
    const int w = s->w;
    const int shift = scroll_distance(4 * scroll_unit(d, whole_pixels), w);
    if (shift > 0) {
        for (int r = 0; r < s->h; ++r) {
            uint32_t* p = display_row(s, r);
            if (to_left) {
                std::copy(p + shift, p + w, p);  // left first
                std::fill(p + w - shift, p + w, d->bg_pixel);
            } else {
                std::copy_backward(p, p + w - shift, p + w);  // right first
                std::fill(p, p + shift, d->bg_pixel);
            }
        }
    }
    display_unlock(s);
    display_push_all(s);
    return 0;
}

int display_scroll_left(Display* d, bool whole_pixels)
{
    return scroll_sideways(d, true, whole_pixels);
}

int display_scroll_right(Display* d, bool whole_pixels)
{
    return scroll_sideways(d, false, whole_pixels);
}
