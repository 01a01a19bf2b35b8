// Scrolling: the selected planes of the picture move in place by whole cells,
// whatever the mode. Each copy runs in the direction that reads every source
// cell before it is overwritten, so no second buffer is needed.
#include "display/display_change.h"

#include <algorithm>

namespace {

// Cells per scroll unit.
int scroll_unit(const Display* d, bool whole_pixels)
{
    return whole_pixels && !d->hires ? 2 : 1;
}

uint8_t* row_of(Display* d, int row)
{
    return &d->cells[static_cast<unsigned>(row * display_width)];
}

// Cell `to` takes the selected planes of `from`; the other planes stay.
inline void move_planes(uint8_t* to, uint8_t from, uint8_t planes)
{
    *to = static_cast<uint8_t>((*to & ~planes) | (from & planes));
}

void scroll_sideways(Display* d, bool to_left, bool whole_pixels)
{
    const int shift = std::min(4 * scroll_unit(d, whole_pixels), display_width);
    const uint8_t planes = d->planes;
    for (int r = 0; r < display_height; ++r) {
        uint8_t* p = row_of(d, r);
        if (to_left) {
            for (int c = 0; c < display_width; ++c)  // left first
                move_planes(&p[c], c + shift < display_width ? p[c + shift] : 0, planes);
        } else {
            for (int c = display_width - 1; c >= 0; --c)  // right first
                move_planes(&p[c], c >= shift ? p[c - shift] : 0, planes);
        }
    }
    display_record_whole_screen(d);
}

}  // namespace

void display_scroll_down(Display* d, uint8_t n, bool whole_pixels)
{
    const int shift = std::min(n * scroll_unit(d, whole_pixels), display_height);
    const uint8_t planes = d->planes;
    // Bottom row first: row r - shift is still unmoved when row r takes it.
    for (int r = display_height - 1; r >= 0; --r) {
        uint8_t* to = row_of(d, r);
        const uint8_t* from = r >= shift ? row_of(d, r - shift) : nullptr;
        for (int c = 0; c < display_width; ++c)
            move_planes(&to[c], from ? from[c] : 0, planes);
    }
    display_record_whole_screen(d);
}

void display_scroll_left(Display* d, bool whole_pixels)
{
    scroll_sideways(d, true, whole_pixels);
}

void display_scroll_right(Display* d, bool whole_pixels)
{
    scroll_sideways(d, false, whole_pixels);
}
