// The disassembler: a program file back into source that the assembler turns
// into the same bytes, and the text of single words for traces.
//
// Usage:
//   std::string line = asm_disassemble_word(0x6120);  // "LD V1, 0x20"
//   std::string listing;
//   if (asm_disassemble(bytes, "game.ch8", &listing)) fputs(listing.c_str(), stdout);
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The text of one word as a listing shows it, with addresses as numbers and
// no comment: "JP 0x2A4", "LD V1, 0x20", "DRW V1, V2, 5". A word that no
// mnemonic stands for comes back as data, "DW 0x5121". Assembling the text
// gives the word back.
std::string asm_disassemble_word(uint16_t word);

// The same under XO-CHIP, whose words (PLANE 1, SAVE V1, V2, ...) it also
// knows; `next` is the word after `word`, which F000 loads into I:
// "LD I, LONG 0x1234".
std::string asm_disassemble_xo_word(uint16_t word, uint16_t next);

// Writes `program`, a program file as loaded at 0x200, as source text for the
// assembler, which turns it back into exactly these bytes. The code reached by
// following the program from 0x200 is shown as instructions, the rest as data;
// addresses inside the file that code jumps to, calls or loads into I get
// names (sub_2A4, label_2B0, data_3C0). `title` heads the listing, usually the
// file's name. Returns false, with *listing empty, for more than 3584 bytes.
//
// With `xo` the program is an XO-CHIP program of up to 65024 bytes: the
// listing starts with PROFILE xo-chip, knows XO-CHIP's words, follows
// F000 nnnn past its four bytes and names what it loads, and follows a skip
// over F000 nnnn past both of its words.
bool asm_disassemble(std::span<const uint8_t> program, std::string_view title, std::string* listing, bool xo = false);
