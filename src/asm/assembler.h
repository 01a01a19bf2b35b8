// A small two-pass CHIP-8 / SUPER-CHIP assembler, for the test programs, the
// bundled demo and the fuzz seeds. It turns source text into the raw memory
// image that the interpreter loads at 0x200.
//
// Syntax, one statement a line:
//   ; comment                       everything after ';' is ignored
//   loop:  DRW V1, V2, 5            a label is the address of what follows it
//   speed  EQU 3                    a named constant
//   JP loop + 2                     operands are numbers, labels or constants,
//                                   added and subtracted (a + b - c)
// Numbers are decimal, 0x hex or 0b binary. Mnemonics and registers (V0..VF)
// are case-insensitive, labels and constants are not. A label may be used
// before it is defined. Data: DB bytes, DW big-endian words, ALIGN n pads with
// zero bytes up to the next multiple of n (a power of two).
//
// XO-CHIP programs start with the line PROFILE xo-chip: it admits XO-CHIP's
// words (LD I, LONG nnnn; SAVE; LOAD; PLANE; AUDIO; PITCH; SCU) and lets the
// program fill memory up to 0xFFFF instead of 0xFFF.
//
// Usage:
//   std::vector<uint8_t> image; std::string error;
//   if (!asm_assemble(text, &image, &error)) puts(error.c_str());  // "line 7: unknown mnemonic 'LDX'"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Assembles `source`. On success fills *out with the image (its first byte
// belongs at 0x200) and returns true. On failure returns false, leaves *out
// empty and sets *error to "line N: <what is wrong>" for the first fault found.
bool asm_assemble(std::string_view source, std::vector<uint8_t>* out, std::string* error);

// What the assembler knows of a program besides its bytes, for a debugger:
// every label with its address, in the order of the source (EQU constants are
// not labels), the source line of every instruction, and the first address
// past the program.
struct AsmLabel {
    std::string name;
    uint16_t address;
    bool operator==(const AsmLabel&) const = default;
};

struct AsmSourceLine {
    uint16_t address;
    uint32_t line;  // from 1
    bool operator==(const AsmSourceLine&) const = default;
};

struct AsmSymbols {
    std::vector<AsmLabel> labels;
    std::vector<AsmSourceLine> lines;  // by address
    uint32_t end = 0;
};

// asm_assemble, which also fills *symbols when it succeeds (and empties it
// when it fails).
bool asm_assemble(std::string_view source, std::vector<uint8_t>* out, std::string* error, AsmSymbols* symbols);
