// The disassembler's text for single words.
#include "disassembler.h"

#include "instructions.h"

#include <cstdio>

namespace {

// The pattern must use exactly one unsigned conversion; text past 15 characters is cut off, and
// the longest here, "DW 0x" with four digits, takes 9.
std::string format(const char* pattern, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

std::string asm_disassemble_word(uint16_t word) {
    const AsmForm* form = asm_form_of(word);
    // A word that matches no form still yields text, as a data word.
    if (form == nullptr) return format("DW 0x%04X", word);
    std::string text(form->mnemonic);
    int registers = 0;
    for (size_t n = 0; n < asm_slot_count(*form); ++n) {
        text += n == 0 ? " " : ", ";
        switch (form->slots[n]) {
        // Register slots take their digit by order, not position: the first reads bits 8-11, later
        // ones bits 4-7, so in 0xD125 they give V1, then V2. A v0 slot does not advance the count.
        case AsmKind::reg: text += format("V%X", registers++ == 0 ? word >> 8 & 0xF : word >> 4 & 0xF); break;
        case AsmKind::v0: text += "V0"; break;
        case AsmKind::addr: text += format("0x%03X", word & 0xFFF); break;
        case AsmKind::byte: text += format("0x%02X", word & 0xFF); break;
        case AsmKind::nibble: text += format("%u", word & 0xF); break;
        default: text += asm_keyword_text(form->slots[n]); break;
        }
    }
    return text;
}
