// The bounds of the machine's memory and where a program file goes in it:
// the figures that the assembler and disassembler share with the machine.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint16_t machine_program_start = 0x200;
inline constexpr size_t machine_memory_size = 4096;
inline constexpr size_t machine_max_program_size = machine_memory_size - machine_program_start;  // 3584
