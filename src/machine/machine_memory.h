// The bounds of the machine's memory and where a program file goes in it:
// the figures that the assembler and disassembler share with the machine.
//
// The record always holds 64 KiB. XO-CHIP programs reach all of it; on every
// other platform an address is reduced to 12 bits, so they see the 4 KiB of
// the machines they were written for and the rest stays zero.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint16_t machine_program_start = 0x200;
inline constexpr size_t machine_memory_size = 65536;
inline constexpr size_t machine_classic_memory_size = 4096;
inline constexpr size_t machine_max_program_size = machine_classic_memory_size - machine_program_start;  // 3584
inline constexpr size_t machine_max_xo_program_size = machine_memory_size - machine_program_start;       // 65024

// The mask that reduces an address to the memory a platform sees.
inline constexpr uint16_t machine_classic_address_mask = machine_classic_memory_size - 1;  // 0xFFF
inline constexpr uint16_t machine_xo_address_mask = machine_memory_size - 1;               // 0xFFFF
