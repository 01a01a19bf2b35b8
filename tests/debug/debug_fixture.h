// A small machine and symbol table of our own for the debugger's tests: the
// program is assembled into memory at 0x200, the symbols read from text as
// vantrel-asm writes them.
#pragma once

#include "debug/debug_expression.h"
#include "debug/debug_symbols.h"
#include "machine/machine.h"

#include "asm/assembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

// start 0x200, draw 0x214, score 0x300, and two labels of one address
// (table, tiles at 0x320); lines 3 and 4 of game.asm at 0x200 and 0x202,
// line 10 at 0x214; the program ends at 0x340.
inline constexpr std::string_view debug_test_symbols_text = "vantrel-symbols 1\n"
                                                            "end 0x0340\n"
                                                            "label 0x0200 start\n"
                                                            "label 0x0214 draw\n"
                                                            "label 0x0300 score\n"
                                                            "label 0x0320 table\n"
                                                            "label 0x0320 tiles\n"
                                                            "file game.asm\n"
                                                            "line 0x0200 3\n"
                                                            "line 0x0202 4\n"
                                                            "line 0x0214 10\n";

inline DebugSymbols debug_test_symbols()
{
    DebugSymbols symbols;
    std::string error;
    EXPECT_TRUE(debug_symbols_read(debug_test_symbols_text, &symbols, &error)) << error;
    return symbols;
}

// A machine after machine_reset, seeded, with `source` at 0x200.
inline Machine debug_test_machine(std::string_view source = "")
{
    Machine m{};
    machine_reset(&m, 800);
    machine_seed_random(&m, 1);
    std::vector<uint8_t> image;
    std::string error;
    if (!source.empty()) {
        EXPECT_TRUE(asm_assemble(source, &image, &error)) << error;
        std::copy(image.begin(), image.end(), m.memory.begin() + machine_program_start);
    }
    return m;
}
