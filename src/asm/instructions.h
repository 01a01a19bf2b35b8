// The instruction table that the assembler and the disassembler share: one
// row per instruction form, the mnemonic with the operands it is written
// with and the word it stands for. The assembler reads it from mnemonic to
// word, the disassembler from word to mnemonic, so a line of source cannot
// mean one word to one of them and another word to the other.
//
// The words that only XO-CHIP defines have a table of their own, which the
// assembler and the disassembler read only for XO-CHIP programs: on every
// other machine those words stay undefined.
//
//   word   group (15..12)   x (11..8)   y (7..4)   n (3..0)
//                           nnn = bits 11..0        kk = bits 7..0
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// What an operand slot of a form holds, and (value) what an operand written
// as a number, label or constant expression is before a slot takes it.
enum class AsmKind : uint8_t {
    none,
    reg,        // Vx: the first register of a form goes to x, the second to y
    v0,         // exactly V0, not encoded (JP V0, addr)
    value,      // a number, label or constant expression, as written
    addr,       // a value in nnn
    byte,       // a value in kk
    nibble,     // a value in n
    plane,      // a value of 0 to 3 in x (bits 9..8; with bits 11..10 set the word is undefined)
    long_addr,  // LONG and a value: the 16-bit word after the instruction's own
    i,
    i_indirect,
    dt,
    st,
    k,
    f,
    hf,
    b,
    r,
};

struct AsmForm {
    std::string_view mnemonic;
    std::array<AsmKind, 3> slots;
    uint16_t word;  // the word with every field zero
};

struct AsmKeyword {
    std::string_view text;
    AsmKind kind;
};

namespace asm_table {
using enum AsmKind;

// Every instruction form. Where two forms give the same word (SHR V1 and
// SHR V1, V0), the disassembler shows the one with fewer fields.
inline constexpr AsmForm forms[] = {
    {"CLS", {}, 0x00E0},                // clear the screen
    {"RET", {}, 0x00EE},                // return from a call
    {"SCD", {nibble}, 0x00C0},          // scroll down n rows
    {"SCR", {}, 0x00FB},                // scroll right 4
    {"SCL", {}, 0x00FC},                // scroll left 4
    {"EXIT", {}, 0x00FD},               // end the program
    {"LOW", {}, 0x00FE},                // 64x32 mode
    {"HIGH", {}, 0x00FF},               // 128x64 mode
    {"JP", {addr}, 0x1000},             // PC := nnn
    {"JP", {v0, addr}, 0xB000},         // PC := nnn + V0
    {"CALL", {addr}, 0x2000},           // call nnn
    {"SE", {reg, byte}, 0x3000},        // skip if Vx == kk
    {"SE", {reg, reg}, 0x5000},         // skip if Vx == Vy
    {"SNE", {reg, byte}, 0x4000},       // skip if Vx != kk
    {"SNE", {reg, reg}, 0x9000},        // skip if Vx != Vy
    {"LD", {reg, byte}, 0x6000},        // Vx := kk
    {"LD", {reg, reg}, 0x8000},         // Vx := Vy
    {"LD", {i, addr}, 0xA000},          // I := nnn
    {"LD", {reg, dt}, 0xF007},          // Vx := DT
    {"LD", {reg, k}, 0xF00A},           // Vx := key, waiting for one
    {"LD", {dt, reg}, 0xF015},          // DT := Vx
    {"LD", {st, reg}, 0xF018},          // ST := Vx
    {"LD", {f, reg}, 0xF029},           // I := small digit Vx
    {"LD", {hf, reg}, 0xF030},          // I := large digit Vx
    {"LD", {b, reg}, 0xF033},           // [I..I+2] := BCD of Vx
    {"LD", {i_indirect, reg}, 0xF055},  // [I..I+x] := V0..Vx
    {"LD", {reg, i_indirect}, 0xF065},  // V0..Vx := [I..I+x]
    {"LD", {r, reg}, 0xF075},           // flags := V0..Vx
    {"LD", {reg, r}, 0xF085},           // V0..Vx := flags
    {"ADD", {reg, byte}, 0x7000},       // Vx += kk
    {"ADD", {reg, reg}, 0x8004},        // Vx += Vy, VF := carry
    {"ADD", {i, reg}, 0xF01E},          // I += Vx
    {"OR", {reg, reg}, 0x8001},
    {"AND", {reg, reg}, 0x8002},
    {"XOR", {reg, reg}, 0x8003},
    {"SUB", {reg, reg}, 0x8005},          // Vx -= Vy, VF := no borrow
    {"SHR", {reg}, 0x8006},               // Vx >>= 1, VF := bit out
    {"SHR", {reg, reg}, 0x8006},          // the same; y is not used
    {"SUBN", {reg, reg}, 0x8007},         // Vx := Vy - Vx, VF := no borrow
    {"SHL", {reg}, 0x800E},               // Vx <<= 1, VF := bit out
    {"SHL", {reg, reg}, 0x800E},          // the same; y is not used
    {"RND", {reg, byte}, 0xC000},         // Vx := random & kk
    {"DRW", {reg, reg, nibble}, 0xD000},  // draw n rows at Vx, Vy
    {"SKP", {reg}, 0xE09E},               // skip if key Vx held
    {"SKNP", {reg}, 0xE0A1},              // skip if key Vx not held
};

// XO-CHIP's words.
inline constexpr AsmForm xo_forms[] = {
    {"SCU", {nibble}, 0x00D0},       // scroll up n rows
    {"SAVE", {reg, reg}, 0x5002},    // [I..] := Vx..Vy
    {"LOAD", {reg, reg}, 0x5003},    // Vx..Vy := [I..]
    {"LD", {i, long_addr}, 0xF000},  // I := the next word
    {"PLANE", {plane}, 0xF001},      // draw on planes n
    {"AUDIO", {}, 0xF002},           // pattern := [I..I+15]
    {"PITCH", {reg}, 0xF03A},        // pitch := Vx
};

inline constexpr AsmKeyword keywords[] = {
    {"I", i}, {"[I]", i_indirect}, {"DT", dt}, {"ST", st}, {"K", k}, {"F", f}, {"HF", hf}, {"B", b}, {"R", r},
};
}  // namespace asm_table

// The number of operands the form is written with.
constexpr size_t asm_slot_count(const AsmForm& form)
{
    size_t count = 0;
    while (count < form.slots.size() && form.slots[count] != AsmKind::none)
        ++count;
    return count;
}

// The bits of the word that the form's operands fill.
constexpr uint16_t asm_field_mask(const AsmForm& form)
{
    uint16_t mask = 0;
    int registers = 0;
    for (size_t n = 0; n < asm_slot_count(form); ++n) {
        switch (form.slots[n]) {
        case AsmKind::reg: mask |= registers++ == 0 ? 0x0F00 : 0x00F0; break;
        case AsmKind::addr: mask |= 0x0FFF; break;
        case AsmKind::byte: mask |= 0x00FF; break;
        case AsmKind::nibble: mask |= 0x000F; break;
        case AsmKind::plane: mask |= 0x0300; break;
        default: break;
        }
    }
    return mask;
}

// The bytes an instruction of the form takes: 4 for LD I, LONG nnnn, else 2.
constexpr uint32_t asm_form_size(const AsmForm& form)
{
    for (AsmKind slot : form.slots) {
        if (slot == AsmKind::long_addr)
            return 4;
    }
    return 2;
}

// The form the disassembler writes `word` with, or nullptr when no form
// gives it (such a word can only be written as data). With `xo` XO-CHIP's
// words count too.
const AsmForm* asm_form_of(uint16_t word, bool xo = false);

// The text of a keyword slot ("DT", "[I]"), empty for any other kind.
std::string_view asm_keyword_text(AsmKind kind);
