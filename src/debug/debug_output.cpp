// The debugger's text outputs.
#include "debug/debug_output.h"

#include "asm/disassembler.h"
#include "debug/debug_symbols.h"
#include "debug/debug_text.h"
#include "machine/machine.h"
#include "machine/machine_decode.h"

#include <algorithm>
#include <cstdio>

namespace {

// Builds the text the debugger shows for stops, registers, memory, calls, disassembly, points and
// help. The functions return strings and change neither the machine nor the point lists.
// Fixed-width columns go through a bounded formatter, while labels and source places of unknown
// length are appended afterwards so that they are not cut. Instruction text comes from a
// bounds-checked read of the word followed by the disassembler, which is given one more word under
// XO-CHIP.
constexpr size_t shown_bytes = 8;
// Counted in instructions; each takes two bytes, hence the factor 2 where it is used.
constexpr uint32_t lines_before_pc = 3;

// For short pieces: the result is cut at 255 characters. Arguments go to a C variadic function, so
// pass numbers and C strings that match the pattern, not std::string.
std::string format(const char* pattern, auto... values)
{
    char text[256];
    const int n = std::snprintf(text, sizeof text, pattern, values...);
    // snprintf returns the length the full text would have had, which can exceed the buffer; the
    // min keeps the copy to what was really written.
    return n < 0 ? std::string() : std::string(text, std::min(static_cast<size_t>(n), sizeof text - 1));
}

// Gives an empty name without symbols, so callers need just the one test for empty.
std::string name_of(const DebugSymbols* symbols, uint32_t address)
{
    return symbols ? debug_symbols_name(*symbols, address) : std::string();
}

// "  <draw+6>  game.asm:12" for what is known of `address`.
std::string where_suffix(const DebugSymbols* symbols, uint32_t address)
{
    std::string text;
    const std::string name = name_of(symbols, address);
    if (!name.empty())
        text += "  <" + name + ">";
    const std::string source = symbols ? debug_symbols_source(*symbols, address) : std::string();
    if (!source.empty())
        text += "  " + source;
    return text;
}

void trim_end(std::string* text)
{
    while (!text->empty() && text->back() == ' ')
        text->pop_back();
}

std::string hex_bytes(const std::vector<uint8_t>& bytes)
{
    std::string text;
    // The first byte has no blank before it, so {1, 2} gives "01 02". Past eight bytes the rest
    // becomes " ...".
    for (size_t n = 0; n < bytes.size() && n < shown_bytes; ++n)
        text += format(n == 0 ? "%02X" : " %02X", bytes[n]);
    if (bytes.size() > shown_bytes)
        text += " ...";
    return text;
}

std::string change_text(const DebugWatchChange& change)
{
    std::string text = "watchpoint " + std::to_string(change.number) + ": ";
    switch (change.target.kind) {
    case DebugWatchKind::memory:
        // A single changed byte is written in the short form without a range; old_bytes and
        // new_bytes are expected to be equally long and not empty.
        if (change.old_bytes.size() == 1)
            return text + format("[0x%04X] 0x%02X -> 0x%02X", change.address, change.old_bytes[0], change.new_bytes[0]);
        // The end is inclusive: four bytes from 0x0300 give 0x0300..0x0303. The cast is needed
        // because size() makes the sum a size_t, which %X does not take.
        return text +
               format("[0x%04X..0x%04X] ", change.address,
                      static_cast<unsigned>(change.address + change.old_bytes.size() - 1)) +
               hex_bytes(change.old_bytes) + " -> " + hex_bytes(change.new_bytes);
    case DebugWatchKind::v:
        return text + format("V%X 0x%02X -> 0x%02X", change.target.first & 0xF, change.old_value, change.new_value);
    case DebugWatchKind::i: return text + format("I 0x%04X -> 0x%04X", change.old_value, change.new_value);
    }
    return text;
}

std::string watch_target_text(const DebugWatchTarget& target)
{
    switch (target.kind) {
    case DebugWatchKind::memory:
        // `last` is inclusive, so equal ends mean one byte.
        if (target.first == target.last)
            return format("[0x%04X]", target.first);
        return format("[0x%04X..0x%04X]", target.first, target.last);
    case DebugWatchKind::v: return format("V%X", target.first & 0xF);
    case DebugWatchKind::i: return "I";
    }
    return "?";
}

// The text of `word` at `address`: under XO-CHIP with its words, and
// F000 with the word after it that it loads.
std::string word_text(const Machine& m, uint32_t address, uint16_t word)
{
    if (!m.profile.xo_chip)
        return asm_disassemble_word(word);
    // The following word is handed over for every XO-CHIP instruction, not just F000. It starts at
    // 0 so that it has a defined value whatever the fetch does at the end of memory.
    uint16_t next = 0;
    machine_fetch(m.memory, address + 2, &next, true);
    return asm_disassemble_xo_word(word, next);
}

// Used for the stop line, where PC may point outside memory; a note then takes the place of the
// instruction.
std::string instruction_text(const Machine& m, uint32_t address)
{
    uint16_t word = 0;
    if (!debug_word_at(m, address, &word))
        return "(outside memory)";
    return word_text(m, address, word);
}

// One row of the help: `kind` is matched against the topic, `usage` fills the left column and
// `does` the right.
struct HelpLine {
    DebugCommandKind kind;
    const char* usage;
    const char* does;
};

// Printed in this order. A usage longer than 26 characters would push its description out of the
// column, and a kind without a row gives an empty text when asked for as a topic.
constexpr HelpLine help_lines[] = {
    {DebugCommandKind::break_, "break|b [ADDR] [if COND]", "stop before the instruction at ADDR (PC), when COND holds"},
    {DebugCommandKind::tbreak, "tbreak [ADDR] [if COND]", "the same, deleted when it is hit"},
    {DebugCommandKind::delete_, "delete|d [N]", "delete breakpoint or watchpoint N, or all of them"},
    {DebugCommandKind::info_breakpoints, "info breakpoints|i b", "list breakpoints and watchpoints"},
    {DebugCommandKind::watch, "watch ADDR[..END]|Vx|I", "stop after an instruction that changed them"},
    {DebugCommandKind::step, "step|s [N]", "run N instructions (1)"},
    {DebugCommandKind::next, "next|n [N]", "the same, running a called subroutine through"},
    {DebugCommandKind::finish, "finish", "run to the return of the current subroutine"},
    {DebugCommandKind::until, "until|u ADDR", "run until PC is ADDR"},
    {DebugCommandKind::continue_, "continue|c", "run on"},
    {DebugCommandKind::reverse_step, "reverse-step|rs [N]", "go back N instructions (1)"},
    {DebugCommandKind::reverse_continue, "reverse-continue|rc", "go back to the previous breakpoint or watchpoint hit"},
    {DebugCommandKind::regs, "regs|info registers", "the registers, as in vantrel-run's trace"},
    {DebugCommandKind::print, "print|p OPERAND", "one value: V0..VF, I, PC, SP, DT, ST or [ADDR]"},
    {DebugCommandKind::examine, "x ADDR [LEN]", "LEN bytes (8) from ADDR as hex and bits"},
    {DebugCommandKind::backtrace, "bt", "the call stack"},
    {DebugCommandKind::disassemble, "dis [ADDR] [N]", "N instructions (10) from ADDR, or around PC"},
    {DebugCommandKind::screen, "screen", "the screen as text"},
    {DebugCommandKind::set, "set OPERAND = VALUE", "change Vx, I, PC, DT, ST or [ADDR]"},
    {DebugCommandKind::press, "press K", "hold key K (0 to F)"},
    {DebugCommandKind::release, "release K", "let go of key K"},
    {DebugCommandKind::profile, "profile", "the subroutines with the most instructions run, top 20"},
    {DebugCommandKind::help, "help|h [COMMAND]", "this list, or one command's line"},
    {DebugCommandKind::quit, "quit|q", "end the session"},
};

}  // namespace

std::string debug_address_text(const DebugSymbols* symbols, uint32_t address)
{
    const std::string name = name_of(symbols, address);
    // The label is appended outside the formatter, so a long name stays whole.
    return debug_hex4(address) + (name.empty() ? "" : " <" + name + ">");
}

bool debug_word_at(const Machine& m, uint32_t address, uint16_t* word)
{
    // Both bytes must lie below the end: with 0x1000 bytes, 0x0FFE is the last address that works
    // and 0x0FFF fails. On failure *word is left untouched.
    if (address + 1 >= machine_reachable_memory(m))
        return false;
    *word = static_cast<uint16_t>(m.memory[address] << 8 | m.memory[address + 1]);
    return true;
}

// Describes the instruction at PC, the one that would run next, while `reason` tells what caused
// the stop.
std::string debug_stop_line(const Machine& m, const DebugSymbols* symbols, std::string_view reason)
{
    return "stopped at " + debug_address_text(symbols, m.PC) + ": " + instruction_text(m, m.PC) + "  (" +
           std::string(reason) + ")\n";
}

std::string debug_break_reason(const DebugBreakHit& hit)
{
    return (hit.temporary ? "temporary breakpoint " : "breakpoint ") + std::to_string(hit.number);
}

// The instruction is taken from `word` and not read from memory, so the text stays right even if
// the bytes at `pc` have been overwritten since.
std::string debug_watch_reason(std::span<const DebugWatchChange> changes, uint16_t pc, uint16_t word,
                               const DebugSymbols* symbols)
{
    std::string text;
    // The comma goes before each change but the first; the instruction is named once, after all of
    // them.
    for (const DebugWatchChange& change : changes)
        text += (text.empty() ? "" : ", ") + change_text(change);
    return text + " by " + debug_address_text(symbols, pc) + ": " + asm_disassemble_word(word);
}

std::string debug_regs_text(const Machine& m)
{
    uint16_t word = 0;
    // With PC outside memory the line keeps its columns and shows the word as 0000.
    if (!debug_word_at(m, m.PC, &word))
        word = 0;
    const std::string text = word_text(m, m.PC, word);
    const auto& v = m.V;
    // The instruction is padded to 24 characters and cut at 64. With the other fields at their
    // given widths the line is at most 148 characters, well inside the formatter's 255.
    return format("%04X %04X %-24.64s "
                  "%02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X "
                  "I=%04X SP=%02X DT=%02X ST=%02X\n",
                  m.PC, word, text.c_str(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
                  v[12], v[13], v[14], v[15], m.I, m.SP, m.DT, m.ST);
}

std::string debug_print_text(const DebugOperand& operand, const Machine& m)
{
    // Widened to unsigned to match %X and %u; the same value is passed twice, for the hex and the
    // decimal form.
    const unsigned value = debug_operand_value(operand, m);
    const bool wide = debug_operand_limit(operand) == 0xFFFF;
    return debug_operand_text(operand) + format(wide ? " = 0x%04X (%u)\n" : " = 0x%02X (%u)\n", value, value);
}

std::string debug_examine_text(const Machine& m, const DebugSymbols* symbols, uint16_t address, uint32_t length)
{
    std::string text;
    // The sum is made in 32 bits, so 0xFFF0 + 0x20 does not wrap to a low address. A start at or
    // past the end of memory gives an empty text.
    const uint32_t end = std::min<uint32_t>(address + length, machine_reachable_memory(m));
    // A 32-bit counter, because a 16-bit one could never reach an end of 0x10000.
    for (uint32_t a = address; a < end; ++a) {
        const uint8_t byte = m.memory[a];
        // Eight places and the closing zero. The highest bit comes first, as in a sprite row: 0xF0
        // gives "####....".
        char bits[9] = {};
        for (int bit = 0; bit < 8; ++bit)
            bits[bit] = (byte >> (7 - bit)) & 1 ? '#' : '.';
        std::string line = format("0x%04X  %02X  %s", a, byte, bits) + where_suffix(symbols, a);
        text += line + "\n";
    }
    return text;
}

std::string debug_backtrace_text(const Machine& m, const DebugSymbols* symbols)
{
    std::string text = format("#0  0x%04X", m.PC) + where_suffix(symbols, m.PC) + "\n";
    // SP is the index of the newest entry and is held to the last one in the array, so a bad SP
    // cannot lead outside the stack.
    const unsigned depth = std::min<unsigned>(m.SP, static_cast<unsigned>(m.stack.size() - 1));
    for (unsigned frame = 1; frame <= depth; ++frame) {
        // The stack holds where each call returns to; the CALL is the word before.
        const uint32_t call = static_cast<uint16_t>(m.stack[depth + 1 - frame] - 2);
        text += format("#%u  0x%04X", frame, call) + where_suffix(symbols, call) + "\n";
    }
    return text;
}

std::string debug_disassemble_text(const Machine& m, const DebugSymbols* symbols, bool has_address, uint16_t address,
                                   uint32_t count)
{
    uint32_t at = address;
    // PC 0x0214 starts at 0x020E, three instructions earlier. Below 6 the start is 0 or 1,
    // whichever has the parity of PC, so that stepping by two still lands on PC.
    if (!has_address)
        at = m.PC >= 2 * lines_before_pc ? m.PC - 2 * lines_before_pc : m.PC % 2;
    std::string text;
    // Each row advances one word, so the data word after an F000 gets a row of its own.
    for (uint32_t n = 0; n < count; ++n, at += 2) {
        uint16_t word = 0;
        if (!debug_word_at(m, at, &word))
            break;
        // The temporary string behind c_str() lives until the whole expression ends, which is long
        // enough for the formatter.
        std::string line =
            format("%s 0x%04X  %04X  %-24.64s", at == m.PC ? "=>" : "  ", at, word, word_text(m, at, word).c_str()) +
            where_suffix(symbols, at);
        // The padded instruction column would leave blanks at the end of a row that has no label
        // or source place.
        trim_end(&line);
        text += line + "\n";
    }
    return text;
}

std::string debug_points_text(const DebugPoints& points, const DebugSymbols* symbols)
{
    if (points.breakpoints.empty() && points.watchpoints.empty())
        return "No breakpoints or watchpoints.\n";
    // Keeps the number beside the finished line, so rows can be ordered without reading it back
    // from the text.
    struct Row {
        int number;
        std::string line;
    };
    std::vector<Row> rows;
    for (const DebugBreakpoint& b : points.breakpoints) {
        std::string what = debug_address_text(symbols, b.address);
        if (b.has_condition)
            what += " if " + debug_condition_text(b.condition);
        // The widths match the heading below: Type starts at column 5, Disp at 17, Hits at 23 and
        // What at 29. Change both together.
        rows.push_back({b.number, format("%-4d breakpoint  %-4s  %-5u ", b.number, b.temporary ? "del" : "keep",
                                         static_cast<unsigned>(b.hits)) +
                                      what});
    }
    for (const DebugWatchpoint& w : points.watchpoints) {
        std::string what = watch_target_text(w.target);
        if (w.target.kind == DebugWatchKind::memory) {
            const std::string name = name_of(symbols, w.target.first);
            if (!name.empty())
                what += " <" + name + ">";
        }
        // Watchpoints have no temporary form, so Disp is fixed to "keep".
        rows.push_back(
            {w.number, format("%-4d watchpoint  keep  %-5u ", w.number, static_cast<unsigned>(w.hits)) + what});
    }
    // The two kinds lie in separate lists; sorting by number merges them into one sequence.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.number < b.number; });
    std::string text = "Num  Type        Disp  Hits  What\n";
    for (const Row& row : rows)
        text += row.line + "\n";
    return text;
}

// Looks through the breakpoints first, then the watchpoints, and returns at the first match.
std::string debug_point_text(const DebugPoints& points, int number, const DebugSymbols* symbols)
{
    for (const DebugBreakpoint& b : points.breakpoints) {
        if (b.number != number)
            continue;
        std::string text = (b.temporary ? "temporary breakpoint " : "breakpoint ") + std::to_string(number) + " at " +
                           debug_address_text(symbols, b.address);
        if (b.has_condition)
            text += " if " + debug_condition_text(b.condition);
        return text + "\n";
    }
    for (const DebugWatchpoint& w : points.watchpoints) {
        if (w.number == number)
            return "watchpoint " + std::to_string(number) + " on " + watch_target_text(w.target) + "\n";
    }
    return {};
}

std::string debug_help_text(DebugCommandKind topic)
{
    std::string text;
    for (const HelpLine& line : help_lines) {
        // `nothing` stands for no topic and lets every row through; with a topic, each row of that
        // kind is printed.
        if (topic == DebugCommandKind::nothing || topic == line.kind)
            text += format("  %-26s %s\n", line.usage, line.does);
    }
    // The notes on ADDR and COND belong to the full list and are left out for a single command.
    if (topic == DebugCommandKind::nothing)
        text += "ADDR is a number (0x for hex), a label, label+N or FILE:LINE; COND compares an OPERAND with a\n"
                "number (==, !=, <, <=, >, >=). An empty line repeats a command that runs or shows.\n";
    return text;
}
