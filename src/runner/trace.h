// The trace: one line per instruction, in fixed-width columns so that two
// traces can be compared with diff. The registers are those before the
// instruction runs:
//
//   step       ms         PC   word disassembly              V0 .. VF                                        I      SP    DT    ST
//            1          0 0200 6005 LD V0, 0x05              00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 I=0000 SP=00 DT=00 ST=00
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Machine;

// The disassembly column's text for a word.
std::string trace_disassembly(uint16_t word);

// Formats the line of step `step` (counted from 1) at emulated time `ms` for
// the word at PC, with its line end, into `out`; returns its length. Under
// XO-CHIP the disassembly knows XO-CHIP's words, and F000 shows the word
// after it that it loads: "LD I, LONG 0x1234".
size_t trace_line(char* out, size_t size, uint64_t step, uint64_t ms, const Machine* m, uint16_t word);

// Room for any line: the disassembly is cut to fit.
inline constexpr size_t trace_line_size = 256;
