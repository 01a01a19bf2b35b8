// The sixteen key flags of the CHIP-8 keypad and the queries of Ex9E, ExA1
// and Fx0A. A front end writes the flags (m->keys, 1 = held) from its own
// source of input; the machine only reads them.
#pragma once

#include <cstdint>

struct Machine;

// What machine_first_held_key answers when no key is held.
inline constexpr uint8_t machine_no_key = 255;

// The flag of CHIP-8 key `key`: 1 when held. A number of 16 or more names no
// key and counts as not held.
uint8_t machine_key_held(const Machine* m, uint8_t key);

// The lowest held key number, or machine_no_key when no key is held.
uint8_t machine_first_held_key(const Machine* m);
