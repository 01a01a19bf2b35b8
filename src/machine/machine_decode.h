// Fetching and decoding an instruction word, for everything that reads
// programs: the interpreter, the runner's trace, the fuzz harness.
//
//   word   group (15..12)   x (11..8)   y (7..4)   n (3..0)
//                           nnn = bits 11..0        kk = bits 7..0
#pragma once

#include "machine/machine_memory.h"

#include <array>
#include <cstdint>

// The last address at which a whole word fits: a word at 0xFFF would take
// its low byte from past memory.
inline constexpr uint32_t machine_last_fetch_address = machine_memory_size - 2;

// The word at `address`, big-endian. False, with *word untouched, when no
// whole word fits there.
inline bool machine_fetch(const std::array<uint8_t, machine_memory_size>& memory, uint32_t address,
                          uint16_t* word)
{
    if (address > machine_last_fetch_address)
        return false;
    *word = static_cast<uint16_t>(memory[address] << 8 | memory[address + 1]);
    return true;
}

constexpr uint8_t machine_word_group(uint16_t word) { return static_cast<uint8_t>(word >> 12); }
constexpr uint8_t machine_word_x(uint16_t word) { return word >> 8 & 0xF; }
constexpr uint8_t machine_word_y(uint16_t word) { return word >> 4 & 0xF; }
constexpr uint8_t machine_word_n(uint16_t word) { return word & 0xF; }
constexpr uint8_t machine_word_kk(uint16_t word) { return word & 0xFF; }
constexpr uint16_t machine_word_nnn(uint16_t word) { return word & 0xFFF; }
