// The machine: the whole CHIP-8 / SUPER-CHIP state in one flat record, its
// start-up image (fonts and program file) and the instruction interpreter.
//
// Memory map: small font at 0x000 (5 bytes a digit), large font at 0x100
// (10 bytes a digit), the program file from 0x200 to at most 0xFFF.
#pragma once

#include "display/display.h"
#include "machine/machine_memory.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct Machine {
    std::array<uint8_t, 16> V;        // V0..VF; VF is also the flag register
    uint16_t I;
    uint16_t PC;
    uint8_t SP;                       // index of the newest stack entry, 0 = empty
    uint8_t DT;
    uint8_t ST;
    std::array<uint16_t, 16> stack;   // entry 0 is never written: 15 nested calls
    std::array<uint8_t, machine_memory_size> memory;
    Display display;
    std::array<uint8_t, 16> keys;     // 1 while CHIP-8 key 0x0..0xF is held
    std::array<uint8_t, 8> user_flags;
    int32_t instructions_per_second;
};

// Resets every register, opens the display, writes both fonts and seeds rand().
// Returns what display_init returned: 0 when the window is open, else 1 or 2.
int machine_init(Machine* m, int32_t scale, int32_t instructions_per_second,
                 int32_t background, int32_t foreground);

// Reads the program file to 0x200. Returns 0 when the whole file was loaded,
// 1 when it cannot be opened, is not a regular file, holds more than 3584
// bytes or cannot be read; then *reason (when given) says why, and nothing was
// written to memory. The bytes read count, not the size the file system reports.
int machine_load_rom(Machine* m, const char* path, const char** reason = nullptr);

// Executes one instruction. Returns 0 when it was carried out (an Fx0A still
// waiting for a key included), 1 for an undefined word, with only PC advanced.
// 00FD ends the process with exit(0).
int machine_step(Machine* m);
