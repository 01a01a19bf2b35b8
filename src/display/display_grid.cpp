// The grid as a whole: reset and clear.
#include "display/display_change.h"

void display_reset(Display* d)
{
    d->cells.fill(0);
    d->hires = 0;
    d->planes = display_plane_1;
    d->change = DisplayChange{};
}

void display_clear(Display* d)
{
    const uint8_t keep = static_cast<uint8_t>(~d->planes);
    for (uint8_t& c : d->cells)
        c &= keep;
    display_record_whole_screen(d);
}
