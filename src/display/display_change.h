// Recording what an operation changed. Internal to src/display.
#pragma once

#include "display/display.h"

inline void display_record_whole_screen(Display* d)
{
    d->change.count = 1;
    d->change.boxes[0] = display_whole_screen;
}
