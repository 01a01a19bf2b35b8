// The debugger's texts as goldens, on a machine stopped two calls deep in a
// program of our own: the stop line, regs (checked against vantrel-run's
// trace), x, bt, dis, info breakpoints and help.
#include "debug/debug_output.h"

#include "debug/debug_command.h"
#include "debug/debug_points.h"
#include "runner/trace.h"

#include "debug_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// draw at 0x214 as in the fixture's symbols; inner at 0x21C has no label.
const char* const calls_program = R"(
start:  LD V0, 5            ; 0x200
        CALL draw           ; 0x202
        JP start            ; 0x204
        DB 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
draw:   LD V1, 1            ; 0x214
        LD V2, 2            ; 0x216
        CALL inner          ; 0x218
        RET                 ; 0x21A
inner:  LD I, 0x300         ; 0x21C
        ADD V3, 1           ; 0x21E
        RET                 ; 0x220
)";

// Each test starts from the same stop, so the goldens share one set of numbers: PC 0x21E, two
// calls open, V0 to V2 holding 5, 1 and 2. A change to calls_program or to the step count shifts
// nearly all the expected texts.
class DebugOutputTest : public ::testing::Test {
protected:
    DebugSymbols symbols = debug_test_symbols();
    Machine m = debug_test_machine(calls_program);

    // Runs real instructions rather than setting PC and the stack by hand, so the backtrace reads
    // what CALL itself left behind.
    void SetUp() override
    {
        // The six are LD V0, CALL draw, LD V1, LD V2, CALL inner and LD I, which leaves ADD V3 as
        // the next instruction.
        for (int n = 0; n < 6; ++n)
            ASSERT_EQ(machine_step(&m), machine_step_done);
        // inner has no label, so this address is named from the nearest label before it: 0x21E -
        // 0x214 gives draw+10.
        ASSERT_EQ(m.PC, 0x21E);
        // Two bytes with different bit patterns for the examine test: 0xF0 draws as ####.... and
        // 0x90 as #..#....
        m.memory[0x300] = 0xF0;
        m.memory[0x301] = 0x90;
        // A value that differs from ST, so that swapped timer columns in regs would show.
        m.DT = 0x3C;
    }
};

TEST_F(DebugOutputTest, TheStopLine)
{
    // The reason text is made apart from the line: debug_break_reason turns a hit's number and
    // temporary flag into words, and the stop line puts them in parentheses.
    EXPECT_EQ(debug_stop_line(m, &symbols, debug_break_reason({1, false})),
              "stopped at 0x021E <draw+10>: ADD V3, 0x01  (breakpoint 1)\n");
    EXPECT_EQ(debug_stop_line(m, &symbols, debug_break_reason({4, true})),
              "stopped at 0x021E <draw+10>: ADD V3, 0x01  (temporary breakpoint 4)\n");
    // Without symbols the label goes together with its angle brackets, and the colon follows the
    // address directly.
    EXPECT_EQ(debug_stop_line(m, nullptr, "step"), "stopped at 0x021E: ADD V3, 0x01  (step)\n");
    // One byte is left at 0xFFF, too few for a two-byte instruction, so the line has a placeholder
    // where the disassembly would stand.
    m.PC = 0xFFF;
    EXPECT_EQ(debug_stop_line(m, &symbols, "step"), "stopped at 0x0FFF: (outside memory)  (step)\n");
}

TEST_F(DebugOutputTest, RegsAreTheTraceColumns)
{
    EXPECT_EQ(debug_regs_text(m), "021E 7301 ADD V3, 0x01             05 01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                  "I=0300 SP=02 DT=3C ST=00\n");
    // Whatever the machine holds, regs is the trace line without its step and time.
    for (uint16_t pc : {0x21E, 0x200, 0xFFE, 0xFFF, 0x1000}) {
        // 0xFFE still holds a whole word; 0xFFF and 0x1000 do not, so these values cover both
        // sides of the end of memory.
        m.PC = pc;
        // The low byte of the address makes V15 differ between most rounds: 0x21E gives 1E, 0x1000
        // gives 00.
        m.V[15] = static_cast<uint8_t>(pc);
        m.ST = 9;
        uint16_t word = 0;
        // regs has to print some word even where none can be read. The comparison pins that to 0,
        // the same word handed to trace_line here.
        if (!debug_word_at(m, pc, &word))
            word = 0;
        char line[trace_line_size];
        const size_t n = trace_line(line, sizeof line, 1, 0, &m, word);
        // The first 22 characters are the step and time columns. A shorter line would make n - 22
        // wrap around, as size_t is unsigned.
        ASSERT_GT(n, 22u);
        EXPECT_EQ(debug_regs_text(m), std::string(line + 22, n - 22)) << pc;
    }
}

// On the xo-chip machine the texts know XO-CHIP's words, F000 shows the
// word it loads, and memory reaches to 0xFFFF; regs stays the trace's line.
TEST_F(DebugOutputTest, XoChipWordsAndMemoryOnTheXoChipMachine)
{
    // The profile alone is replaced; registers and memory stay as SetUp left them.
    m.profile = *machine_profile_named("xo-chip");
    // Well above 0xFFF, so this address can be read under the larger memory of this profile.
    m.PC = 0x1FFC;
    m.memory[0x1FFC] = 0xF0;
    m.memory[0x1FFD] = 0x00;
    m.memory[0x1FFE] = 0xBE;
    m.memory[0x1FFF] = 0xEF;
    EXPECT_EQ(debug_stop_line(m, nullptr, "step"), "stopped at 0x1FFC: LD I, LONG 0xBEEF  (step)\n");
    char line[trace_line_size];
    const size_t n = trace_line(line, sizeof line, 1, 0, &m, 0xF000);
    EXPECT_EQ(debug_regs_text(m), std::string(line + 22, n - 22));
    // The same address now holds F201, a plain two-byte word, so the BEEF behind it must no longer
    // appear.
    m.memory[0x1FFC] = 0xF2;
    m.memory[0x1FFD] = 0x01;
    EXPECT_EQ(debug_stop_line(m, nullptr, "step"), "stopped at 0x1FFC: PLANE 2  (step)\n");
    // Memory contents and PC are unchanged here, so it is the profile that decides what counts as
    // outside memory.
    m.profile = *machine_profile_named("schip-modern");
    EXPECT_EQ(debug_stop_line(m, nullptr, "step"), "stopped at 0x1FFC: (outside memory)  (step)\n");
}

TEST_F(DebugOutputTest, ExamineShowsHexBitsAndLabels)
{
    // A byte past a label is shown as label plus offset, so one label at 0x300 names three lines.
    EXPECT_EQ(debug_examine_text(m, &symbols, 0x300, 3), "0x0300  F0  ####....  <score>\n"
                                                         "0x0301  90  #..#....  <score+1>\n"
                                                         "0x0302  00  ........  <score+2>\n");
    // 0x1FF lies before the first label and gets no name. 0x60 is the high byte of LD V0, 5, and
    // the source position stands on the byte where that line begins.
    EXPECT_EQ(debug_examine_text(m, &symbols, 0x1FF, 2), "0x01FF  00  ........\n"
                                                         "0x0200  60  .##.....  <start>  game.asm:3\n");
    m.memory[0xFFF] = 0x81;
    // Eight bytes are asked for from 0xFFE, but the listing ends with memory after two.
    EXPECT_EQ(debug_examine_text(m, nullptr, 0xFFE, 8), "0x0FFE  00  ........\n"
                                                        "0x0FFF  81  #......#\n");
}

TEST_F(DebugOutputTest, BacktraceNamesEachCall)
{
    // Frame 0 is PC; the outer frames give the address of the CALL itself, not of the instruction
    // it returns to: 0x218, not 0x21A.
    EXPECT_EQ(debug_backtrace_text(m, &symbols), "#0  0x021E  <draw+10>\n"
                                                 "#1  0x0218  <draw+4>\n"
                                                 "#2  0x0202  <start+2>  game.asm:4\n");
    ASSERT_EQ(machine_step(&m), machine_step_done);  // ADD
    ASSERT_EQ(machine_step(&m), machine_step_done);  // RET from inner
    // The return dropped one frame, and PC is now the instruction after the inner CALL.
    EXPECT_EQ(debug_backtrace_text(m, nullptr), "#0  0x021A\n"
                                                "#1  0x0202\n");
}

TEST_F(DebugOutputTest, DisassemblyAroundPCMarksTheNextInstruction)
{
    // With false the address argument is not used: the window is placed around PC, and four lines
    // here end on it.
    const std::string around = debug_disassemble_text(m, &symbols, false, 0, 4);
    EXPECT_EQ(around, "   0x0218  221C  CALL 0x21C                <draw+4>\n"
                      "   0x021A  00EE  RET                       <draw+6>\n"
                      "   0x021C  A300  LD I, 0x300               <draw+8>\n"
                      "=> 0x021E  7301  ADD V3, 0x01              <draw+10>\n");
    // The window ends before PC, so no line carries the arrow. A source position appears at 0x214
    // and not at 0x216.
    EXPECT_EQ(debug_disassemble_text(m, &symbols, true, 0x214, 2),
              "   0x0214  6101  LD V1, 0x01               <draw>  game.asm:10\n"
              "   0x0216  6202  LD V2, 0x02               <draw+2>\n");
    // Without labels the padding after the instruction is left out too, so lines have no trailing
    // spaces.
    EXPECT_EQ(debug_disassemble_text(m, nullptr, true, 0x21C, 3), "   0x021C  A300  LD I, 0x300\n"
                                                                  "=> 0x021E  7301  ADD V3, 0x01\n"
                                                                  "   0x0220  00EE  RET\n");
    // It stops where no whole word is left, and near 0 it starts at 0.
    const std::string tail = debug_disassemble_text(m, nullptr, true, 0xFFC, 10);
    EXPECT_EQ(std::count(tail.begin(), tail.end(), '\n'), 2) << tail;  // 0xFFC and 0xFFE
    EXPECT_EQ(debug_disassemble_text(m, nullptr, true, 0xFFF, 10), "");
    m.PC = 2;
    // Ten lines around address 2 would begin below 0. The nine characters compared are the
    // three-space margin and the first address.
    EXPECT_EQ(debug_disassemble_text(m, nullptr, false, 0, 10).substr(0, 9), "   0x0000");
}

TEST_F(DebugOutputTest, InfoBreakpointsListsBothKindsByNumber)
{
    DebugPoints points;
    EXPECT_EQ(debug_points_text(points, &symbols), "No breakpoints or watchpoints.\n");
    // Reads as V3 == 5.
    const DebugCondition five{{DebugPlace::v, 3}, DebugCompare::equal, 5};
    std::string error;
    debug_points_break(&points, 0x214, false, &five);                                // 1
    debug_points_watch(&points, {DebugWatchKind::memory, 0x300, 0x303}, m, &error);  // 2
    debug_points_break(&points, 0x400, true, nullptr);                               // 3
    debug_points_watch(&points, {DebugWatchKind::v, 3, 0}, m, &error);               // 4
    debug_points_watch(&points, {DebugWatchKind::i, 0, 0}, m, &error);               // 5
    // The hits are made on a copy, so m keeps the V3 that watchpoint 4 took as its starting value.
    Machine at = m;
    at.PC = 0x214;
    at.V[3] = 5;
    // Two hits at 0x214 give breakpoint 1 its count of 2. The temporary one at 0x400 is not
    // reached and so stays in the list.
    debug_break_hit(&points, at);
    debug_break_hit(&points, at);
    std::vector<DebugWatchChange> changes;
    m.V[3] = 0x40;
    debug_watch_take(&points, m, &changes);
    EXPECT_EQ(debug_points_text(points, &symbols), "Num  Type        Disp  Hits  What\n"
                                                   "1    breakpoint  keep  2     0x0214 <draw> if V3 == 5\n"
                                                   "2    watchpoint  keep  0     [0x0300..0x0303] <score>\n"
                                                   "3    breakpoint  del   0     0x0400\n"
                                                   "4    watchpoint  keep  1     V3\n"
                                                   "5    watchpoint  keep  0     I\n");
    EXPECT_EQ(debug_point_text(points, 1, &symbols), "breakpoint 1 at 0x0214 <draw> if V3 == 5\n");
    // Here the range stands without its label, unlike in the list above, although symbols are
    // given.
    EXPECT_EQ(debug_point_text(points, 2, &symbols), "watchpoint 2 on [0x0300..0x0303]\n");
    EXPECT_EQ(debug_point_text(points, 3, nullptr), "temporary breakpoint 3 at 0x0400\n");
    // A number that was not given out yields an empty text, not an error.
    EXPECT_EQ(debug_point_text(points, 6, nullptr), "");
}

TEST(DebugHelpTest, EveryCommandHasItsLine)
{
    const std::string all = debug_help_text(DebugCommandKind::nothing);
    // The walk relies on quit being the last enumerator: a command added after it would go
    // unchecked.
    for (int k = 1; k <= static_cast<int>(DebugCommandKind::quit); ++k) {
        const auto kind = static_cast<DebugCommandKind>(k);
        const std::string one = debug_help_text(kind);
        std::string name(debug_command_name(kind));
        // Keeps the first word of a name with several; with no space in it, find gives npos and
        // substr keeps the whole.
        name = name.substr(0, name.find(' '));
        // The first newline being the last character proves there is exactly one line.
        EXPECT_EQ(one.find('\n'), one.size() - 1) << name << ": one line";
        // rfind with position 0 can match at the start alone, so this tests a prefix.
        EXPECT_EQ(one.rfind("  " + name, 0), 0u) << one;
        EXPECT_NE(all.find(one), std::string::npos) << name;
    }
}

}  // namespace
