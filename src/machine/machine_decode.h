// Fetching and decoding an instruction word, for everything that reads
// programs: the interpreter, the runner's trace, the fuzz harness.
//
//   word   group (15..12)   x (11..8)   y (7..4)   n (3..0)
//                           nnn = bits 11..0        kk = bits 7..0
#pragma once

#include "machine/machine_memory.h"

#include <array>
#include <cstdint>

using MachineMemory = std::array<uint8_t, machine_memory_size>;

// The last address at which a whole word fits on the 4 KiB platforms: a word
// at 0xFFF would take its low byte from past their memory.
inline constexpr uint32_t machine_last_fetch_address = machine_classic_memory_size - 2;

// The word at `address`, big-endian. On the 4 KiB platforms false, with
// *word untouched, when no whole word fits there. With `wide` (XO-CHIP's 64
// KiB) every address holds a word: the address wraps at 64 KiB, and a word
// at 0xFFFF takes its low byte from 0x0000.
inline bool machine_fetch(const MachineMemory& memory, uint32_t address, uint16_t* word, bool wide = false)
{
    if (address > machine_last_fetch_address) [[unlikely]] {
        if (!wide)
            return false;
        *word = static_cast<uint16_t>(memory[address & machine_xo_address_mask] << 8 |
                                      memory[(address + 1) & machine_xo_address_mask]);
        return true;
    }
    *word = static_cast<uint16_t>(memory[address] << 8 | memory[address + 1]);
    return true;
}

// XO-CHIP's four-byte instruction: F000 and then the 16-bit address it loads.
inline constexpr uint16_t machine_long_load_word = 0xF000;

constexpr uint8_t machine_word_group(uint16_t word)
{
    return static_cast<uint8_t>(word >> 12);
}
constexpr uint8_t machine_word_x(uint16_t word)
{
    return word >> 8 & 0xF;
}
constexpr uint8_t machine_word_y(uint16_t word)
{
    return word >> 4 & 0xF;
}
constexpr uint8_t machine_word_n(uint16_t word)
{
    return word & 0xF;
}
constexpr uint8_t machine_word_kk(uint16_t word)
{
    return word & 0xFF;
}
constexpr uint16_t machine_word_nnn(uint16_t word)
{
    return word & 0xFFF;
}
