// Short programs: the return stack across many calls, a loop, and the exit
// instruction. (Waiting for a key through the window's input: tests/window.)
#include "interpreter_fixture.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using Interpreter = InterpreterTest;

// start calls level1, which calls level2, ... down to `depth` nested calls;
// the deepest level returns at once and every level returns in turn.
std::string call_chain(int depth)
{
    std::string source = "start: CALL level1\ndone: JP done\n";
    for (int level = 1; level < depth; ++level)
        source += "level" + std::to_string(level) + ": CALL level" + std::to_string(level + 1) + "\nRET\n";
    source += "level" + std::to_string(depth) + ": RET\n";
    return source;
}

TEST_F(Interpreter, FifteenNestedCallsComeBackToTheFirstCaller)
{
    load(call_chain(15));
    int deepest = 0;
    for (int i = 0; i < 100 && m.PC != 0x202; ++i) {
        ASSERT_EQ(machine_step(&m), 0) << "at " << hex(m.PC - 2);
        deepest = std::max(deepest, +m.SP);
    }
    EXPECT_EQ(hex(m.PC), "0x202");
    EXPECT_EQ(deepest, 15);
    EXPECT_EQ(m.SP, 0);
    EXPECT_EQ(m.stack[0], 0);
    EXPECT_EQ(hex(m.stack[1]), "0x202");  // what the first call pushed
}

TEST_F(Interpreter, SixteenthNestedCallIsUndefined)
{
    load(call_chain(16));
    int result = 0;
    for (int i = 0; i < 16 && result == 0; ++i)
        result = machine_step(&m);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(m.SP, 15);
    EXPECT_EQ(m.stack[0], 0);
}

TEST_F(Interpreter, ReturnPastTheLastWordIsUndefinedAtTheNextFetch)
{
    // A call at 0xFFE pushes 0x1000; the return brings PC past memory, and the
    // next fetch there is undefined rather than a read beyond it.
    put_word(0x2300, 0xFFE);  // CALL 0x300
    put_word(0x00EE, 0x300);  // RET
    m.PC = 0xFFE;
    ASSERT_EQ(machine_step(&m), 0);
    ASSERT_EQ(machine_step(&m), 0);
    EXPECT_EQ(hex(m.PC), "0x1000");
    EXPECT_EQ(machine_step(&m), 1);
    EXPECT_EQ(hex(m.PC), "0x1002");
}

TEST_F(Interpreter, LoopWithSkipsAndArithmetic)
{
    // Sums 1..10 into V0 and counts the odd addends in V2.
    load(R"(
            LD V0, 0
            LD V1, 1
            LD V2, 0
    loop:   ADD V0, V1
            LD V3, V1
            LD V4, 1
            AND V3, V4
            SE V3, 1
            JP even
            ADD V2, 1
    even:   ADD V1, 1
            SE V1, 11
            JP loop
    done:   JP done
    )");
    run_to(0x21A);
    EXPECT_EQ(m.V[0], 55);
    EXPECT_EQ(m.V[2], 5);
    EXPECT_EQ(m.V[1], 11);
}

// 00FD with any x: the program's exit. machine_step reports it and leaves the
// process alone (the fixture's exit guard fails the test if it ends it), with
// nothing changed but PC.
TEST_F(Interpreter, ExitIsReportedAndLeavesTheProcessRunning)
{
    for (uint16_t word : {0x00FD, 0x05FD, 0x0FFD}) {
        SCOPED_TRACE(hex(word));
        m.PC = 0x200;
        put_word(word, 0x200);
        const Machine before = m;
        const MachineStep result = machine_step(&m);
        EXPECT_EQ(result, machine_step_ended);
        Machine want = before;
        want.PC = 0x202;
        expect_same_machine(m, want);
    }
}

}  // namespace
