// Trace lines.
#include "runner/trace.h"

#include "machine/machine.h"
#include "machine/machine_decode.h"

#include "asm/disassembler.h"

#include <cstdio>

// Turns the machine's state and the word at PC into one line of text, changing nothing in the
// machine.
std::string trace_disassembly(uint16_t word)
{
    return asm_disassemble_word(word);
}

size_t trace_line(char* out, size_t size, uint64_t step, uint64_t ms, const Machine* m, uint16_t word)
{
    // Under XO-CHIP, F000 and the word it loads are one instruction and one line.
    std::string text;
    if (m->profile.xo_chip) {
        uint16_t next = 0;
        // PC still points at the word being traced, so its operand is two bytes on; the cast wraps
        // 0xFFFE to 0. next starts at 0 so that it has a defined value whatever the fetch does.
        machine_fetch(m->memory, static_cast<uint16_t>(m->PC + 2), &next, true);
        text = asm_disassemble_xo_word(word, next);
    } else {
        text = trace_disassembly(word);
    }
    const auto& v = m->V;
    const int n = std::snprintf(out, size,
                                "%10llu %10llu %04X %04X %-24.64s "
                                "%02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X "
                                "I=%04X SP=%02X DT=%02X ST=%02X\n",
                                static_cast<unsigned long long>(step), static_cast<unsigned long long>(ms), m->PC, word,
                                text.c_str(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
                                v[12], v[13], v[14], v[15], m->I, m->SP, m->DT, m->ST);
    if (n < 0)
        return 0;
    // snprintf returns the length the whole line would have had. With size 256 and n 300, 255
    // characters were stored before the terminator, and that is returned.
    return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size - 1;
}
