// Breakpoints and watchpoints: gdb's numbering, the address bitmap, conditions,
// temporary breakpoints and hit counts; watchpoints on memory, a register and
// I over real instructions, a self-modifying store among them.
#include "debug/debug_points.h"

#include "debug/debug_output.h"

#include "debug_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Builds the condition Vx == value. The cast is there because braces do not allow narrowing an int
// to uint16_t.
DebugCondition v_equals(int x, uint16_t value)
{
    return {{DebugPlace::v, static_cast<uint16_t>(x)}, DebugCompare::equal, value};
}

// Numbers come from one counter shared by breakpoints and watchpoints, and neither deleting one
// point nor deleting all of them turns it back.
TEST(DebugPointsTest, OneNumberingForBothKindsNeverReused)
{
    DebugPoints points;
    const Machine m = debug_test_machine();
    std::string error;
    EXPECT_TRUE(debug_points_empty(points));
    EXPECT_EQ(debug_points_break(&points, 0x214, false, nullptr), 1);
    // The machine is passed so that the watchpoint can remember the present value as the one to
    // compare with later.
    EXPECT_EQ(debug_points_watch(&points, {DebugWatchKind::v, 3, 0}, m, &error), 2);
    EXPECT_EQ(debug_points_break(&points, 0x220, true, nullptr), 3);
    EXPECT_TRUE(debug_points_delete(&points, 2));
    // Deleting reports whether the number was there, so a second try on 2 fails just as the
    // unknown 99 does.
    EXPECT_FALSE(debug_points_delete(&points, 2));
    EXPECT_FALSE(debug_points_delete(&points, 99));
    // 2 is free again by now, yet the next number is 4.
    EXPECT_EQ(debug_points_break(&points, 0x230, false, nullptr), 4);
    EXPECT_FALSE(debug_points_empty(points));
    debug_points_delete_all(&points);
    EXPECT_TRUE(debug_points_empty(points));
    // An emptied list still goes on at 5.
    EXPECT_EQ(debug_points_watch(&points, {DebugWatchKind::i, 0, 0}, m, &error), 5);
}

TEST(DebugPointsTest, TheBitmapHoldsExactlyTheBreakpointAddresses)
{
    DebugPoints points;
    // The counter is wider than an address, so it can pass 0xFFFF and end the loop; the cast
    // narrows it for the lookup.
    for (uint32_t a = 0; a < debug_address_count; ++a)
        ASSERT_FALSE(debug_break_at(points, static_cast<uint16_t>(a)));
    const int first = debug_points_break(&points, 0x214, false, nullptr);
    // A second breakpoint on the same address shares its bit, so deletion must look for others
    // there before clearing it.
    const int second = debug_points_break(&points, 0x214, false, nullptr);
    // 0xFFFF and 0 are the ends of the address range, where a wrong bit index would show first.
    debug_points_break(&points, 0xFFFF, false, nullptr);
    debug_points_break(&points, 0x0000, false, nullptr);
    for (uint32_t a = 0; a < debug_address_count; ++a)
        ASSERT_EQ(debug_break_at(points, static_cast<uint16_t>(a)), a == 0x214 || a == 0xFFFF || a == 0) << a;
    debug_points_delete(&points, first);
    EXPECT_TRUE(debug_break_at(points, 0x214));  // the second is still there
    debug_points_delete(&points, second);
    EXPECT_FALSE(debug_break_at(points, 0x214));
    EXPECT_TRUE(debug_break_at(points, 0xFFFF));
    debug_points_delete_all(&points);
    // Deleting all must clear the bits as well as the list, or a run would still see breakpoints
    // at these addresses.
    EXPECT_FALSE(debug_break_at(points, 0xFFFF));
    EXPECT_FALSE(debug_break_at(points, 0));
}

TEST(DebugPointsTest, ConditionsChooseWhichBreakpointHolds)
{
    DebugPoints points;
    const DebugCondition five = v_equals(3, 5);
    // The two breakpoints at 0x214 differ in their condition, so V3 decides which of them answers.
    EXPECT_EQ(debug_points_break(&points, 0x214, false, &five), 1);
    EXPECT_EQ(debug_points_break(&points, 0x214, false, nullptr), 2);
    EXPECT_EQ(debug_points_break(&points, 0x220, false, &five), 3);
    Machine m = debug_test_machine();
    m.PC = 0x214;
    m.V[3] = 4;
    // With V3 at 4 the condition of 1 fails and the search goes on to 2, which has none.
    EXPECT_EQ(debug_break_match(points, m), 2);
    m.V[3] = 5;
    // Now both hold, and the lower number is reported.
    EXPECT_EQ(debug_break_match(points, m), 1);
    m.PC = 0x220;
    EXPECT_EQ(debug_break_match(points, m), 3);
    m.V[3] = 6;
    // 0 stands for no match; numbers begin at 1, so it cannot be mistaken for a breakpoint.
    EXPECT_EQ(debug_break_match(points, m), 0);
    m.PC = 0x216;
    EXPECT_EQ(debug_break_match(points, m), 0);
    // Matching is a question without effect; counting and deleting belong to debug_break_hit.
    for (const DebugBreakpoint& b : points.breakpoints)
        EXPECT_EQ(b.hits, 0u) << "matching counts nothing";
}

TEST(DebugPointsTest, AHitCountsEveryHoldingBreakpointAndDeletesTemporaryOnes)
{
    DebugPoints points;
    const DebugCondition five = v_equals(3, 5);
    debug_points_break(&points, 0x214, true, nullptr);   // 1, temporary
    debug_points_break(&points, 0x214, false, &five);    // 2
    debug_points_break(&points, 0x214, false, nullptr);  // 3
    Machine m = debug_test_machine();
    m.PC = 0x214;
    m.V[3] = 0;
    // 1 and 3 hold. The answer names the first and keeps its temporary flag, because the
    // breakpoint itself is gone by the time the caller reads it.
    EXPECT_EQ(debug_break_hit(&points, m), (DebugBreakHit{1, true}));
    // The deletion moves the others down: index 0 is now breakpoint 2 and index 1 is breakpoint 3.
    ASSERT_EQ(points.breakpoints.size(), 2u);
    EXPECT_EQ(points.breakpoints[0].hits, 0u);  // 2: V3 is not 5
    EXPECT_EQ(points.breakpoints[1].hits, 1u);  // 3
    // 1 was deleted here, but 2 and 3 still need the bit.
    EXPECT_TRUE(debug_break_at(points, 0x214));

    m.V[3] = 5;
    // 2 is the one reported, yet 3 holds too and is counted, which brings it to 2 hits.
    EXPECT_EQ(debug_break_hit(&points, m), (DebugBreakHit{2, false}));
    EXPECT_EQ(points.breakpoints[0].hits, 1u);
    EXPECT_EQ(points.breakpoints[1].hits, 2u);

    m.PC = 0x216;
    // A default DebugBreakHit is the answer when no breakpoint holds at PC.
    EXPECT_EQ(debug_break_hit(&points, m), (DebugBreakHit{}));

    // With no other breakpoint at the address, deleting the temporary one must also clear its bit.
    DebugPoints single;
    debug_points_break(&single, 0x300, true, nullptr);
    m.PC = 0x300;
    EXPECT_EQ(debug_break_hit(&single, m), (DebugBreakHit{1, true}));
    EXPECT_TRUE(single.breakpoints.empty());
    EXPECT_FALSE(debug_break_at(single, 0x300));
}

// A program that changes, in order: I, V3, nothing watched (V2 is given the
// value it has), the two bytes at `patch` (so that the word there becomes an
// instruction), and V3 and I in one instruction each again.
const char* const store_program = R"(
start:  LD I, patch         ; 0x200
        ADD V3, 1           ; 0x202
        LD V2, 0            ; 0x204
        LD V0, 0x64         ; 0x206
        LD V1, 0x2A         ; 0x208
        LD [I], V1          ; 0x20A  writes 0x64 0x2A at patch
patch:  DW 0x0000           ; 0x20C  becomes LD V4, 0x2A
        ADD V3, 2           ; 0x20E
        ADD I, V3           ; 0x210
        EXIT                ; 0x212
)";

// What one stop needs for its reason text, saved before the step because afterwards the machine no
// longer shows it.
struct Stop {
    uint16_t pc;  // of the instruction that made the change
    uint16_t word;
    std::vector<DebugWatchChange> changes;
};

// Steps `m` as a run loop does until a watchpoint changes or the program ends.
std::optional<Stop> run_to_change(Machine* m, DebugPoints* points)
{
    // The limit turns a program that does not end into a failed test instead of a hang.
    for (int n = 0; n < 100; ++n) {
        // Stepping moves PC, so the address of the instruction is kept first.
        Stop stop{m->PC, 0, {}};
        // The word is read before the step as well, since a store may overwrite the instruction
        // that is being run.
        if (!debug_word_at(*m, m->PC, &stop.word))
            return std::nullopt;
        const MachineStep result = machine_step(m);
        // The check comes before the result is looked at, so a change made by the last instruction
        // is still reported.
        if (debug_watch_changed(*points, *m)) {
            // Taking the changes also makes the new values the remembered ones; without it the
            // next step would stop again for the same change.
            EXPECT_GT(debug_watch_take(points, *m, &stop.changes), 0u);
            return stop;
        }
        if (result != machine_step_done)
            return std::nullopt;
    }
    return std::nullopt;
}

TEST(DebugPointsTest, WatchpointsStopAfterTheInstructionThatChangedThem)
{
    Machine m = debug_test_machine(store_program);
    DebugPoints points;
    std::string error;
    // Both ends of a watched range belong to it, so this is the two bytes of the word at patch.
    ASSERT_EQ(debug_points_watch(&points, {DebugWatchKind::memory, 0x20C, 0x20D}, m, &error), 1) << error;
    ASSERT_EQ(debug_points_watch(&points, {DebugWatchKind::v, 3, 0}, m, &error), 2);
    ASSERT_EQ(debug_points_watch(&points, {DebugWatchKind::i, 0, 0}, m, &error), 3);
    // V2 is written with the 0 it already holds, so this watchpoint must stay silent.
    ASSERT_EQ(debug_points_watch(&points, {DebugWatchKind::v, 2, 0}, m, &error), 4);

    struct Expected {
        uint16_t pc;
        const char* reason;
    };
    const Expected expected[] = {
        {0x200, "watchpoint 3: I 0x0000 -> 0x020C by 0x0200 <start>: LD I, 0x20C"},
        {0x202, "watchpoint 2: V3 0x00 -> 0x01 by 0x0202 <start+2>: ADD V3, 0x01"},
        {0x20A, "watchpoint 1: [0x020C..0x020D] 00 00 -> 64 2A by 0x020A <start+10>: LD [I], V1"},
        {0x20E, "watchpoint 2: V3 0x01 -> 0x03 by 0x020E <patch+2>: ADD V3, 0x02"},
        {0x210, "watchpoint 3: I 0x020C -> 0x020F by 0x0210 <patch+4>: ADD I, V3"},
    };
    const DebugSymbols symbols = [] {
        DebugSymbols s;
        std::string e;
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void and
        // this lambda returns the symbols.
        EXPECT_TRUE(debug_symbols_read("vantrel-symbols 1\nend 0x214\nlabel 0x200 start\nlabel 0x20C patch\n", &s, &e));
        return s;
    }();
    for (const Expected& e : expected) {
        // Each call goes on from where the last one stopped, so the order of the table is the
        // order of execution.
        const std::optional<Stop> stop = run_to_change(&m, &points);
        ASSERT_TRUE(stop) << e.reason;
        EXPECT_EQ(stop->pc, e.pc);
        EXPECT_EQ(debug_watch_reason(stop->changes, stop->pc, stop->word, &symbols), e.reason);
    }
    // The stored word ran as the instruction it became.
    EXPECT_EQ(m.V[4], 0x2A);
    EXPECT_FALSE(run_to_change(&m, &points)) << "nothing changes at EXIT";
    ASSERT_EQ(points.watchpoints.size(), 4u);
    EXPECT_EQ(points.watchpoints[0].hits, 1u);
    EXPECT_EQ(points.watchpoints[1].hits, 2u);
    EXPECT_EQ(points.watchpoints[2].hits, 2u);
    EXPECT_EQ(points.watchpoints[3].hits, 0u) << "writing the same value is no change";
}

TEST(DebugPointsTest, OneInstructionCanChangeSeveralWatchpoints)
{
    Machine m = debug_test_machine("LD V0, 1\nLD V1, 2\nLD V2, 3\nLD I, 0x300\nLD [I], V2\n");
    DebugPoints points;
    std::string error;
    // Just the second byte of this range is written, and the reason below names 0x0300 alone, not
    // the range watched.
    debug_points_watch(&points, {DebugWatchKind::memory, 0x2FF, 0x300}, m, &error);  // 1: the first byte written
    debug_points_watch(&points, {DebugWatchKind::memory, 0x302, 0x302}, m, &error);  // 2: the last
    debug_points_watch(&points, {DebugWatchKind::memory, 0x303, 0x310}, m, &error);  // 3: past what is written
    // The four loads touch registers and I, none of them watched; the fifth instruction is the
    // store.
    for (int n = 0; n < 4; ++n)
        machine_step(&m);
    debug_watch_rebase(&points, m);
    ASSERT_FALSE(debug_watch_changed(points, m));
    const uint16_t pc = m.PC;
    uint16_t word = 0;
    ASSERT_TRUE(debug_word_at(m, pc, &word));
    machine_step(&m);
    ASSERT_TRUE(debug_watch_changed(points, m));
    std::vector<DebugWatchChange> changes;
    // V0 to V2 go to 0x300 through 0x302, so the third range, from 0x303, is untouched.
    ASSERT_EQ(debug_watch_take(&points, m, &changes), 2u);
    // Changes of one instruction are joined by commas under a single "by". A single byte has its
    // 0x prefix, where a longer change is shown as bare bytes.
    EXPECT_EQ(debug_watch_reason(changes, pc, word, nullptr),
              "watchpoint 1: [0x0300] 0x00 -> 0x01, watchpoint 2: [0x0302] 0x00 -> 0x03 by 0x0208: LD [I], V2");
    EXPECT_FALSE(debug_watch_changed(points, m)) << "the new values are the seen ones";
}

TEST(DebugPointsTest, ChangesByTheDebuggerItselfAreTakenWithoutAHit)
{
    Machine m = debug_test_machine();
    DebugPoints points;
    std::string error;
    debug_points_watch(&points, {DebugWatchKind::memory, 0x300, 0x30F}, m, &error);
    debug_points_watch(&points, {DebugWatchKind::v, 7, 0}, m, &error);
    EXPECT_FALSE(debug_watch_changed(points, m));
    m.memory[0x30F] = 1;
    EXPECT_TRUE(debug_watch_changed(points, m));
    // Putting the byte back leaves V7 as the one difference, so the next check proves the register
    // is compared too.
    m.memory[0x30F] = 0;
    m.V[7] = 9;
    EXPECT_TRUE(debug_watch_changed(points, m));
    // Accepts the present values as seen, without reporting a change or counting a hit.
    debug_watch_rebase(&points, m);
    EXPECT_FALSE(debug_watch_changed(points, m));
    EXPECT_EQ(points.watchpoints[1].hits, 0u);
}

TEST(DebugPointsTest, LongChangesShowTheirFirstEightBytes)
{
    Machine m = debug_test_machine();
    DebugPoints points;
    std::string error;
    debug_points_watch(&points, {DebugWatchKind::memory, 0x300, 0x30F}, m, &error);
    // Writes 1 to 10 at 0x302 through 0x30B, leaving unchanged bytes on both sides within the
    // watched range.
    for (int n = 1; n <= 10; ++n)
        m.memory[0x301 + n] = static_cast<uint8_t>(n);
    std::vector<DebugWatchChange> changes;
    ASSERT_EQ(debug_watch_take(&points, m, &changes), 1u);
    // The change is trimmed to the bytes from the first that differs to the last: 10 of the 16
    // watched.
    EXPECT_EQ(changes[0].address, 0x302);
    EXPECT_EQ(changes[0].old_bytes.size(), 10u);
    // The change keeps its ten bytes; the cut to eight happens in the text. 0xF955 is not run
    // here, it just supplies the instruction to name.
    EXPECT_EQ(debug_watch_reason(changes, 0x200, 0xF955, nullptr),
              "watchpoint 1: [0x0302..0x030B] 00 00 00 00 00 00 00 00 ... -> 01 02 03 04 05 06 07 08 ... "
              "by 0x0200: LD [I], V9");
}

TEST(DebugPointsTest, AWatchMustLieInMemory)
{
    const Machine m = debug_test_machine();
    DebugPoints points;
    std::string error;
    // The last address is included, so 0x1000 is one too far. The return of 0 marks the failure,
    // and the reason goes to error.
    EXPECT_EQ(debug_points_watch(&points, {DebugWatchKind::memory, 0xFF0, 0x1000}, m, &error), 0);
    EXPECT_EQ(error, "cannot watch 0x0FF0..0x1000: memory ends at 0x0FFF");
    EXPECT_TRUE(points.watchpoints.empty());
    // The refused watch used up no number, so the first accepted one is 1.
    EXPECT_EQ(debug_points_watch(&points, {DebugWatchKind::memory, 0xFF0, 0xFFF}, m, &error), 1);
}

}  // namespace
