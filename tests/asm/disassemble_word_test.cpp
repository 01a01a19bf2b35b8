// The disassembler's text of single words, checked against the assembler
// over the whole word space and against the instruction set as the machine
// runs it.
#include "asm/assembler.h"
#include "asm/disassembler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The words the interpreter carries out, written out here from the
// instruction set on its own (not from the shared table), so that a row
// missing from the table, or one too many, shows up.
bool machine_defines(uint16_t word)
{
    const unsigned kk = word & 0xFF;
    const unsigned n = word & 0xF;
    switch (word >> 12) {
    case 0x0: return (kk >= 0xC0 && kk <= 0xCF) || kk == 0xE0 || kk == 0xEE || kk >= 0xFB;
    case 0x5:
    case 0x9: return n == 0;
    case 0x8: return n <= 7 || n == 0xE;
    case 0xE: return kk == 0x9E || kk == 0xA1;
    case 0xF:
        switch (kk) {
        case 0x07:
        case 0x0A:
        case 0x15:
        case 0x18:
        case 0x1E:
        case 0x29:
        case 0x30:
        case 0x33:
        case 0x55:
        case 0x65:
        case 0x75:
        case 0x85: return true;
        default: return false;
        }
    default: return true;
    }
}

std::string data_text(uint16_t word)
{
    char text[16];
    std::snprintf(text, sizeof text, "DW 0x%04X", word);
    return text;
}

TEST(DisassembleWord, EveryWordAssemblesBackToItself)
{
    int instructions = 0;
    for (uint32_t w = 0; w <= 0xFFFF; ++w) {
        const auto word = static_cast<uint16_t>(w);
        const std::string text = asm_disassemble_word(word);
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(asm_assemble(text, &image, &error)) << text << ": " << error;
        ASSERT_EQ(image, (std::vector<uint8_t>{static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)})) << text;

        // Group 0 ignores x when it runs (0AE0 clears the screen as 00E0
        // does), but a mnemonic stands only for x = 0; the rest are data.
        const bool has_mnemonic = machine_defines(word) && !(word >> 12 == 0 && (word & 0x0F00) != 0);
        if (has_mnemonic) {
            ++instructions;
            EXPECT_NE(text.rfind("DW ", 0), 0u) << text;
        } else {
            EXPECT_EQ(text, data_text(word));
        }
    }
    // 23 words in group 0, 4096 in each of the ten groups without a selector,
    // 16 * 16 for each of 5xy0 and 9xy0, 256 * 9 in group 8, 16 * 2 in group E
    // and 16 * 12 in group F.
    EXPECT_EQ(instructions, 23 + 10 * 4096 + 2 * 256 + 9 * 256 + 32 + 192);
}

struct TextCase {
    uint16_t word;
    const char* text;
};

// How operands are spelled: registers in hex, addresses in three digits,
// bytes in two, nibbles in decimal, keywords as the assembler writes them.
const TextCase text_cases[] = {
    {0x00E0, "CLS"},           {0x00C7, "SCD 7"},         {0x00C0, "SCD 0"},        {0x00FD, "EXIT"},
    {0x12A4, "JP 0x2A4"},      {0x1008, "JP 0x008"},      {0xB123, "JP V0, 0x123"}, {0x2FFF, "CALL 0xFFF"},
    {0x3A05, "SE VA, 0x05"},   {0x5BC0, "SE VB, VC"},     {0x9120, "SNE V1, V2"},   {0x6120, "LD V1, 0x20"},
    {0x8EF0, "LD VE, VF"},     {0xA2F0, "LD I, 0x2F0"},   {0xF30A, "LD V3, K"},     {0xF955, "LD [I], V9"},
    {0xF965, "LD V9, [I]"},    {0xF430, "LD HF, V4"},     {0xF775, "LD R, V7"},     {0xFC1E, "ADD I, VC"},
    {0x8106, "SHR V1"},        {0x8126, "SHR V1, V2"},    {0x8F0E, "SHL VF"},       {0xCDFF, "RND VD, 0xFF"},
    {0xD125, "DRW V1, V2, 5"}, {0xDEF0, "DRW VE, VF, 0"}, {0xE1A1, "SKNP V1"},      {0x0000, "DW 0x0000"},
    {0x0AE0, "DW 0x0AE0"},     {0x5121, "DW 0x5121"},     {0x8128, "DW 0x8128"},    {0xE1A0, "DW 0xE1A0"},
    {0xF1FF, "DW 0xF1FF"},
};

TEST(DisassembleWord, OperandsAreSpelledAsAListingShowsThem)
{
    for (const TextCase& c : text_cases)
        EXPECT_EQ(asm_disassemble_word(c.word), c.text) << std::hex << c.word;
}

}  // namespace
