// The command parser: lines into records, every fault as one line, the
// canonical text that reads back the same, and gdb's repeat on an empty line.
#include "debug/debug_command.h"

#include "debug_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

using K = DebugCommandKind;

// googletest finds this through argument-dependent lookup, which would not see into the unnamed
// namespace below, so it has to stay outside it. With it, a failed comparison of two commands
// shows their canonical text instead of a dump of bytes.
void PrintTo(const DebugCommand& command, std::ostream* os)
{
    *os << "'" << debug_command_text(command) << "'";
}

namespace {

// A line and the complete record it must become. The comparison covers the whole record, so a row
// also states that the members it does not name keep their defaults.
struct ParseCase {
    const char* line;
    DebugCommand expected;
};

// Spells out the nested record of a condition so that the rows below stay short. The index is the
// register's number for a V register and 0 for I, which has no number: V3 is {v, 3}.
constexpr DebugCondition condition(DebugPlace place, uint16_t index, DebugCompare compare, uint16_t value)
{
    return {{place, index}, compare, value};
}

// Labels come from the fixture's symbols: draw is 0x214 and score is 0x300, so "draw + 6 - 2" is
// 0x218, and a plain 532 is draw again in decimal. Only break, tbreak and dis set has_address,
// because their address may be left out; until and x need one and fill in address alone. A watch
// range includes both ends, and a single address is a range with equal ends. In "x score + 2 4"
// the last number is the length, while "x score +2" is all address and takes the default length 8.
// The round trip test further down reads these rows too.
const ParseCase parse_cases[] = {
    {"break 0x214", {.kind = K::break_, .has_address = true, .address = 0x214}},
    {"b draw", {.kind = K::break_, .has_address = true, .address = 0x214}},
    {"br draw+6", {.kind = K::break_, .has_address = true, .address = 0x21A}},
    {"break draw + 6 - 2", {.kind = K::break_, .has_address = true, .address = 0x218}},
    {"break draw if V3 == 5",
     {.kind = K::break_,
      .has_address = true,
      .address = 0x214,
      .has_condition = true,
      .condition = condition(DebugPlace::v, 3, DebugCompare::equal, 5)}},
    {"b 532 if v3!=0x10",
     {.kind = K::break_,
      .has_address = true,
      .address = 0x214,
      .has_condition = true,
      .condition = condition(DebugPlace::v, 3, DebugCompare::not_equal, 16)}},
    {"b if I >= score",
     {.kind = K::break_,
      .has_condition = true,
      .condition = condition(DebugPlace::i, 0, DebugCompare::greater_equal, 0x300)}},
    {"break", {.kind = K::break_}},
    {"tbreak game.asm:4", {.kind = K::tbreak, .has_address = true, .address = 0x202}},
    {"tb game.asm:5", {.kind = K::tbreak, .has_address = true, .address = 0x214}},  // the next line with code
    {"delete", {.kind = K::delete_}},
    {"d 3", {.kind = K::delete_, .count = 3}},
    {"info breakpoints", {.kind = K::info_breakpoints}},
    {"i b", {.kind = K::info_breakpoints}},
    {"info br", {.kind = K::info_breakpoints}},
    {"info registers", {.kind = K::regs}},
    {"i r", {.kind = K::regs}},
    {"watch 0x300", {.kind = K::watch, .watch = {DebugWatchKind::memory, 0x300, 0x300}}},
    {"watch score..score+3", {.kind = K::watch, .watch = {DebugWatchKind::memory, 0x300, 0x303}}},
    {"watch [score]", {.kind = K::watch, .watch = {DebugWatchKind::memory, 0x300, 0x300}}},
    {"w v3", {.kind = K::watch, .watch = {DebugWatchKind::v, 3, 0}}},
    {"watch VF", {.kind = K::watch, .watch = {DebugWatchKind::v, 15, 0}}},
    {"watch I", {.kind = K::watch, .watch = {DebugWatchKind::i, 0, 0}}},
    {"step", {.kind = K::step, .count = 1}},
    {"s 5", {.kind = K::step, .count = 5}},
    {"  STEP   0x10  ", {.kind = K::step, .count = 16}},
    {"next", {.kind = K::next, .count = 1}},
    {"n 4294967295", {.kind = K::next, .count = 4294967295u}},
    {"finish", {.kind = K::finish}},
    {"fin", {.kind = K::finish}},
    {"until draw", {.kind = K::until, .address = 0x214}},
    {"u 0x216", {.kind = K::until, .address = 0x216}},
    {"continue", {.kind = K::continue_}},
    {"c", {.kind = K::continue_}},
    {"cont", {.kind = K::continue_}},
    {"reverse-step", {.kind = K::reverse_step, .count = 1}},
    {"rs 3", {.kind = K::reverse_step, .count = 3}},
    {"reverse-continue", {.kind = K::reverse_continue}},
    {"rc", {.kind = K::reverse_continue}},
    {"reverse-c", {.kind = K::reverse_continue}},
    {"regs", {.kind = K::regs}},
    {"print V3", {.kind = K::print, .operand = {DebugPlace::v, 3}}},
    {"p [score+1]", {.kind = K::print, .operand = {DebugPlace::memory, 0x301}}},
    {"p pc", {.kind = K::print, .operand = {DebugPlace::pc, 0}}},
    {"print DT", {.kind = K::print, .operand = {DebugPlace::dt, 0}}},
    {"p SP", {.kind = K::print, .operand = {DebugPlace::sp, 0}}},
    {"x score", {.kind = K::examine, .address = 0x300, .count = 8}},
    {"x score 4", {.kind = K::examine, .address = 0x300, .count = 4}},
    {"x score + 2 4", {.kind = K::examine, .address = 0x302, .count = 4}},
    {"x score + 2", {.kind = K::examine, .address = 0x302, .count = 8}},
    {"x score +2", {.kind = K::examine, .address = 0x302, .count = 8}},
    {"x 0 4096", {.kind = K::examine, .address = 0, .count = 4096}},
    {"bt", {.kind = K::backtrace}},
    {"backtrace", {.kind = K::backtrace}},
    {"where", {.kind = K::backtrace}},
    {"dis", {.kind = K::disassemble, .count = 10}},
    {"dis draw", {.kind = K::disassemble, .has_address = true, .address = 0x214, .count = 10}},
    {"dis draw 4", {.kind = K::disassemble, .has_address = true, .address = 0x214, .count = 4}},
    {"disas 0x200 2", {.kind = K::disassemble, .has_address = true, .address = 0x200, .count = 2}},
    {"screen", {.kind = K::screen}},
    {"set V3 = 5", {.kind = K::set, .operand = {DebugPlace::v, 3}, .value = 5}},
    {"se vf=0xFF", {.kind = K::set, .operand = {DebugPlace::v, 15}, .value = 255}},
    {"set [score] = 7", {.kind = K::set, .operand = {DebugPlace::memory, 0x300}, .value = 7}},
    {"set I = score + 1", {.kind = K::set, .operand = {DebugPlace::i, 0}, .value = 0x301}},
    {"set PC = draw", {.kind = K::set, .operand = {DebugPlace::pc, 0}, .value = 0x214}},
    {"set ST = 60", {.kind = K::set, .operand = {DebugPlace::st, 0}, .value = 60}},
    {"press A", {.kind = K::press, .key = 0xA}},
    {"press 0xf", {.kind = K::press, .key = 0xF}},
    {"release 0", {.kind = K::release, .key = 0}},
    {"profile", {.kind = K::profile}},
    {"help", {.kind = K::help}},
    {"h s", {.kind = K::help, .topic = K::step}},
    {"help info", {.kind = K::help, .topic = K::info_breakpoints}},
    {"quit", {.kind = K::quit}},
    {"q", {.kind = K::quit}},
    {"QUIT", {.kind = K::quit}},
    {"", {.kind = K::nothing}},
    {"   \t", {.kind = K::nothing}},
    {"# a note in a script", {.kind = K::nothing}},
};

// A line that must be refused and the whole message for it, compared exactly, so a change of
// wording in the parser has to be made here as well.
struct ErrorCase {
    const char* line;
    const char* error;
};

// Many rows sit just past a limit. Memory ends at 0xFFF, so 0x1000 is refused, and so is draw -
// 0x300, which falls below zero. A count of 4294967296 is one more than 32 bits hold, a length of
// 4097 is one more than the memory has bytes, and 2049 instructions of two bytes would not fit in
// it either. "release 10" is refused, so key A cannot be given in decimal. An ambiguous prefix
// lists its candidates in a fixed order, which the messages for "re" and "pr" pin down.
const ErrorCase error_cases[] = {
    {"foo", "unknown command 'foo'"},
    {"re", "ambiguous command 're': reverse-step, reverse-continue, regs, release"},
    {"pr 1", "ambiguous command 'pr': print, press, profile"},
    {"break bar", "no label 'bar'"},
    {"break 0x10000", "bad address '0x10000'"},
    {"break 0x1000", "bad address '0x1000'"},
    {"break draw - 0x300", "bad address 'draw - 0x300'"},
    {"b 99999999999999999999", "bad address '99999999999999999999'"},
    {"b 0xZZ", "bad address '0xZZ'"},
    {"b draw +", "bad address 'draw +'"},
    {"b draw 6", "bad address 'draw 6'"},
    {"b [score]", "bad address '[score]'"},
    {"b game.asm:99", "no code at 'game.asm:99'"},
    {"b other.asm:3", "no code at 'other.asm:3'"},
    {"b game.asm:x", "bad address 'game.asm:x'"},
    {"b draw if", "missing condition, as in 'V3 == 5'"},
    {"b draw if V3 = 5", "bad condition 'V3 = 5' (compare with ==, !=, <, <=, >, >=)"},
    {"b draw if V3 5", "bad condition 'V3 5' (compare with ==, !=, <, <=, >, >=)"},
    {"b draw if V3 === 5", "bad condition 'V3 === 5' (compare with ==, !=, <, <=, >, >=)"},
    {"b if VG == 1", "bad operand 'VG' (V0..VF, I, PC, SP, DT, ST or [ADDR])"},
    {"b if V3 == 256", "bad value '256' for V3 (0 to 255)"},
    {"b if I == 0x10000", "bad value '0x10000'"},
    {"b if V3 == V4", "want a number, not 'V4'"},
    {"b if [nowhere] == 1", "no label 'nowhere'"},
    {"watch", "watch needs an address, Vx or I"},
    {"watch PC", "cannot watch PC (an address, Vx or I)"},
    {"watch DT", "cannot watch DT (an address, Vx or I)"},
    {"watch score+3..score", "bad range 'score+3..score' (the end is before the start)"},
    {"watch score..0x1000", "bad address '0x1000'"},
    {"watch nowhere", "no label 'nowhere'"},
    {"watch [score", "bad address '[score' (no ']')"},
    {"step 0", "bad count '0'"},
    {"step x", "bad count 'x'"},
    {"step -1", "bad count '-1'"},
    {"step 4294967296", "bad count '4294967296'"},
    {"delete one", "bad breakpoint number 'one'"},
    {"delete 1 2", "bad breakpoint number '1 2'"},
    {"until", "until needs an address"},
    {"finish now", "unexpected 'now' after finish"},
    {"c 5", "unexpected '5' after continue"},
    {"quit now", "unexpected 'now' after quit"},
    {"print", "missing operand (V0..VF, I, PC, SP, DT, ST or [ADDR])"},
    {"print 0x300", "bad operand '0x300' (V0..VF, I, PC, SP, DT, ST or [ADDR])"},
    {"print [score", "bad operand '[score' (no ']')"},
    {"print []", "missing address"},
    {"x", "x needs an address"},
    {"x score 0", "bad length '0'"},
    {"x score 4097", "bad length '4097'"},
    {"dis draw 0", "bad count '0'"},
    {"dis draw 2049", "bad count '2049'"},
    {"set V3", "set needs OPERAND = VALUE, as in 'set V3 = 5'"},
    {"set SP = 1", "cannot set SP"},
    {"set V3 = 256", "bad value '256' for V3 (0 to 255)"},
    {"set V3 = ", "missing value"},
    {"set [0x1000] = 1", "bad address '0x1000'"},
    {"set I = V3", "want a number, not 'V3'"},
    {"press", "press needs a key (0 to F)"},
    {"press G", "bad key 'G' (0 to F)"},
    {"release 10", "bad key '10' (0 to F)"},
    {"info", "info needs 'breakpoints' or 'registers'"},
    {"info frame", "unknown info command 'frame' (breakpoints, registers)"},
    {"i b 2", "unexpected '2' after info breakpoints"},
    {"help foo", "unknown command 'foo'"},
    {"step\n", "a command is one line of text"},
};

// googletest builds a new fixture for each test, so no test sees symbols or a context that another
// one has used.
class DebugCommandTest : public ::testing::Test {
protected:
    DebugSymbols symbols = debug_test_symbols();
    // Holds the address of the member above, not a copy, so the context is good only as long as
    // the fixture. The size is the first address that is out of range.
    DebugContext context{&symbols, machine_memory_size};
};

// Reads each row into a fresh record. A line that does not parse ends the test at once, as there
// is no record to compare; a wrong record is reported and the loop goes on.
TEST_F(DebugCommandTest, LinesBecomeTheirCommands)
{
    for (const ParseCase& c : parse_cases) {
        DebugCommand command;
        // No row expects key 9, so a 9 left over from here makes the comparison fail.
        command.key = 9;  // a parse must give a whole record, not fill in what it read
        std::string error;
        ASSERT_TRUE(debug_parse_command(c.line, context, &command, &error)) << c.line << ": " << error;
        EXPECT_EQ(command, c.expected) << c.line;
    }
}

// Checks three things for each bad line: the refusal, the exact message and an untouched record.
TEST_F(DebugCommandTest, BadLinesGiveOneLineAndLeaveTheCommand)
{
    for (const ErrorCase& c : error_cases) {
        // The copy is needed because the parser is handed the record itself and may have read a
        // good part before it meets the fault: in "b draw if V3 = 5" the address is fine and only
        // the condition is bad.
        const DebugCommand before{.kind = K::regs};
        DebugCommand command = before;
        std::string error;
        EXPECT_FALSE(debug_parse_command(c.line, context, &command, &error)) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
        EXPECT_EQ(command, before) << c.line;
    }
}

// A null symbol table is allowed. Labels and file positions then fail with the same messages as
// unknown ones, and plain numbers still work.
TEST_F(DebugCommandTest, WithoutSymbolsEveryLabelIsUnknown)
{
    const DebugContext bare{nullptr, machine_memory_size};
    DebugCommand command;
    std::string error;
    EXPECT_FALSE(debug_parse_command("break draw", bare, &command, &error));
    EXPECT_EQ(error, "no label 'draw'");
    EXPECT_FALSE(debug_parse_command("b game.asm:3", bare, &command, &error));
    EXPECT_EQ(error, "no code at 'game.asm:3'");
    ASSERT_TRUE(debug_parse_command("break 0x214", bare, &command, &error)) << error;
    EXPECT_EQ(command.address, 0x214);
}

// The limit comes from the context and not from a constant in the parser: with 0x10000 bytes the
// last address is 0xFFFF, far above the 0x0FFF of the fixture's own context, and one more is
// refused.
TEST_F(DebugCommandTest, AddressesStayInsideTheMemoryOfTheContext)
{
    const DebugContext large{&symbols, 0x10000};
    DebugCommand command;
    std::string error;
    ASSERT_TRUE(debug_parse_command("x 0xFFFF 1", large, &command, &error)) << error;
    EXPECT_EQ(command.address, 0xFFFF);
    EXPECT_FALSE(debug_parse_command("x 0x10000", large, &command, &error));
    EXPECT_EQ(error, "bad address '0x10000'");
}

// Works in two passes: the first pins the exact text for a few lines, the second sends every row
// of parse_cases through its text and back.
TEST_F(DebugCommandTest, CanonicalTextReadsBackAsTheSameCommand)
{
    const std::pair<const char*, const char*> texts[] = {
        {"b draw+6 if v3==5", "break 0x021A if V3 == 5"},
        {"tb if I >= score", "tbreak if I >= 0x0300"},
        {"watch score..score+3", "watch 0x0300..0x0303"},
        {"w vc", "watch VC"},
        {"s", "step 1"},
        {"x score", "x 0x0300 8"},
        {"dis", "dis"},
        {"set I = score", "set I = 0x0300"},
        {"set [score] = 0x20", "set [0x0300] = 32"},
        {"press f", "press F"},
        {"h i", "help info"},
        {"i r", "regs"},
    };
    for (const auto& [line, text] : texts) {
        DebugCommand command;
        std::string error;
        ASSERT_TRUE(debug_parse_command(line, context, &command, &error)) << line << ": " << error;
        EXPECT_EQ(debug_command_text(command), text) << line;
    }
    for (const ParseCase& c : parse_cases) {
        DebugCommand command;
        DebugCommand again;
        std::string error;
        // A row that does not parse is skipped here, since LinesBecomeTheirCommands already
        // reports it.
        if (!debug_parse_command(c.line, context, &command, &error))
            continue;
        const std::string text = debug_command_text(command);
        // The text is read in the same context as the line. Blank lines and notes take part too:
        // their text is empty, and an empty line reads as the same command that does nothing.
        ASSERT_TRUE(debug_parse_command(text, context, &again, &error)) << c.line << " -> " << text << ": " << error;
        EXPECT_EQ(again, command) << c.line << " -> " << text;
    }
}

// Each step: a line typed and what the reader gives, or the error it reports.
struct ReaderStep {
    // Typed exactly as given; an empty or blank string is the user pressing return.
    const char* line;
    const char* text = nullptr;   // debug_command_text of the command; null when an error is expected
    const char* error = nullptr;  // the error, when text is null
};

// Plays one session through a single reader, checking each answer before the next line is typed. A
// failed ASSERT leaves only this function, which must therefore return void, and drops the
// remaining steps, as they depend on what came before.
void run_session(const std::vector<ReaderStep>& steps, const DebugContext& context)
{
    // The one thing kept from step to step: it remembers what an empty line should repeat.
    DebugReader reader;
    for (size_t n = 0; n < steps.size(); ++n) {
        const ReaderStep& step = steps[n];
        // Fresh for each step, so a repeated command can come only from the reader and not from a
        // record left over here.
        DebugCommand command;
        std::string error;
        const bool ok = debug_reader_next(&reader, step.line, context, &command, &error);
        if (step.text) {
            ASSERT_TRUE(ok) << "step " << n << " '" << step.line << "': " << error;
            EXPECT_EQ(debug_command_text(command), step.text) << "step " << n << " '" << step.line << "'";
        } else {
            ASSERT_FALSE(ok) << "step " << n << " '" << step.line << "'";
            // Reached only for steps without text, which must therefore name an error.
            EXPECT_EQ(error, step.error) << "step " << n;
        }
    }
}

// Spaces alone count as an empty line. A comment gives a command that does nothing but is not
// remembered, so the empty line after it still repeats "step 3".
TEST_F(DebugCommandTest, AnEmptyLineRepeatsWhatRunsOrShows)
{
    run_session({{"step 3", "step 3"},
                 {"", "step 3"},
                 {"  ", "step 3"},
                 {"# comment", ""},
                 {"", "step 3"},
                 {"next", "next 1"},
                 {"", "next 1"},
                 {"c", "continue"},
                 {"", "continue"},
                 {"print V3", "print V3"},
                 {"", "print V3"},
                 {"dis", "dis"},
                 {"", "dis"}},
                context);
}

// A repeat starts where the last one ended: 0x0300 plus 4 bytes is 0x0304, and 0x0214 plus 2
// instructions of 2 bytes is 0x0218. After 0x0FFC with 4 bytes the next start would be 0x1000,
// past the memory, so the repeat is an error, and that error also ends the repeating: the next
// empty line does nothing.
TEST_F(DebugCommandTest, RepeatedExamineAndListingGoOn)
{
    run_session({{"x score 4", "x 0x0300 4"},
                 {"", "x 0x0304 4"},
                 {"", "x 0x0308 4"},
                 {"dis draw 2", "dis 0x0214 2"},
                 {"", "dis 0x0218 2"},
                 {"x 0xFFC 4", "x 0x0FFC 4"},
                 {"", nullptr, "no memory past 0x0FFF"},
                 {"", ""}},
                context);
}

// The step before each case gives the reader something to repeat. The empty answer afterwards then
// shows that the command or error in between made it forget, and that it did not fall back to the
// older step. The second empty line at the end shows that it stays that way.
TEST_F(DebugCommandTest, AnEmptyLineAfterAChangeOrAnErrorDoesNothing)
{
    run_session({{"step", "step 1"},
                 {"break draw", "break 0x0214"},
                 {"", ""},
                 {"step", "step 1"},
                 {"watch V3", "watch V3"},
                 {"", ""},
                 {"step", "step 1"},
                 {"set V3 = 1", "set V3 = 1"},
                 {"", ""},
                 {"step", "step 1"},
                 {"press 1", "press 1"},
                 {"", ""},
                 {"step", "step 1"},
                 {"delete", "delete"},
                 {"", ""},
                 {"step", "step 1"},
                 {"help", "help"},
                 {"", ""},
                 {"step", "step 1"},
                 {"foo", nullptr, "unknown command 'foo'"},
                 {"", ""},
                 {"", ""}},
                context);
}

}  // namespace
