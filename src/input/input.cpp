/*
 * Reads held keys from the machine's flags, answering 0 past key 15.
 */
#include "input/input.h"

#include "machine/machine.h"

void input_poll(Machine*) {}
uint8_t input_key_held(const Machine* m, uint8_t key) { return key < 16 ? m->keys[key] : 0; }
uint8_t input_first_held_key(const Machine*) { return 255; }
