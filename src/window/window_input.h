// Input: the SDL event queue turned into the sixteen CHIP-8 key flags.
//
//   keyboard   1 2 3 4     CHIP-8   1 2 3 C
//              Q W E R              4 5 6 D
//              A S D F              7 8 9 E
//              Z X C V              A 0 B F
//
// Releasing Escape or closing the window ends the process with exit(0).
#pragma once

#include <cstdint>

struct Machine;

// What input_first_held_key answers when no key is held.
inline constexpr uint8_t input_no_key = 255;

// Handles every event waiting in SDL's queue, in queue order; fetches new
// events from the window system first, at most once per millisecond of SDL's
// tick counter. Does not return on quit.
void input_poll(Machine* m);

// The flag of CHIP-8 key `key`: 1 when held. A number of 16 or more names no
// key and counts as not held.
uint8_t input_key_held(const Machine* m, uint8_t key);

// The lowest held key number, or input_no_key when no key is held.
uint8_t input_first_held_key(const Machine* m);
