// The window's input: the SDL event queue turned into the sixteen CHIP-8 key
// flags of the machine.
//
//   keyboard   1 2 3 4     CHIP-8   1 2 3 C
//              Q W E R              4 5 6 D
//              A S D F              7 8 9 E
//              Z X C V              A 0 B F
//
// Releasing Escape or closing the window is a quit.
#pragma once

#include <array>
#include <cstdint>

struct Machine;

// When the window system was last asked for new events.
struct WindowInput {
    bool pumped = false;     // it has been asked at least once
    uint32_t pumped_at = 0;  // SDL's ticks then
};

// Handles every event waiting in SDL's queue, in queue order; fetches new
// events from the window system first, at most once per millisecond of SDL's
// tick counter. Returns false at a quit, leaving the events after it queued.
bool window_poll_input(WindowInput* in, Machine* m);

// The same into a set of key flags of its own (the debugger's window holds
// them apart from the machine); *exposed, when given, is set when the window
// system asked for the picture to be drawn again.
bool window_poll_keys(WindowInput* in, std::array<uint8_t, 16>* keys, bool* exposed = nullptr);
