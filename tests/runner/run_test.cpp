// The run on the emulated clock, in-process: batches, timers and key events
// fall at the times of vantrel's run loop, and each limit ends the run.
#include "runner/run.h"

#include "machine/machine.h"

#include "asm/assembler.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Program {
    Machine m{};

    Program(const char* source, int32_t rate)
    {
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_TRUE(asm_assemble(source, &image, &error)) << error;
        machine_reset(&m, rate);
        machine_seed_random(&m, 1);
        std::copy(image.begin(), image.end(), m.memory.begin() + machine_program_start);
    }

    RunResult run(uint64_t max_ms, std::vector<KeyEvent> keys = {}, uint64_t max_steps = UINT64_MAX,
                  bool until_idle = false)
    {
        const RunLimits limits = {max_ms, max_steps, until_idle, std::move(keys), nullptr};
        return run_program(&m, limits);
    }
};

const char* const spin = "loop: ADD V0, 1\n JP loop\n";

TEST(Run, ExecutesRateOver200InstructionsEvery5Milliseconds)
{
    const std::pair<int32_t, uint64_t> cases[] = {{200, 20}, {800, 80}, {999, 80}, {1000, 100}, {1199, 100}};
    for (auto [rate, steps] : cases) {
        Program p(spin, rate);
        const RunResult r = p.run(100);
        EXPECT_EQ(r.end, RunEnd::time);
        EXPECT_EQ(r.steps, steps) << "rate " << rate;
        EXPECT_EQ(r.ms, 100u);
    }
}

TEST(Run, StepsBothTimersBy3AfterTheFirstInstructionPastEach50Milliseconds)
{
    // Instructions run at 0, 5, 10, ... ms; the step due at 50 is taken after
    // the first instruction of the batch at 55, and so on.
    const std::pair<uint64_t, uint8_t> cases[] = {{55, 10}, {60, 7}, {105, 7}, {110, 4}, {160, 1}, {210, 0}, {1000, 0}};
    for (auto [ms, dt] : cases) {
        Program p("LD V1, 10\n LD DT, V1\n LD ST, V1\n loop: JP loop\n", 800);
        p.run(ms);
        EXPECT_EQ(p.m.DT, dt) << "after " << ms << " ms";
        EXPECT_EQ(p.m.ST, dt) << "after " << ms << " ms";
    }
}

TEST(Run, SeesAKeyEventAtTheFirstBatchAtOrAfterItsTime)
{
    // Fx0A waits; the press at 12 ms is seen by the batch at 15 ms.
    Program p("LD V0, K\n EXIT\n", 800);
    const RunResult r = p.run(1000, {{12, 0xB, true}});
    EXPECT_EQ(r.end, RunEnd::exit_word);
    EXPECT_EQ(p.m.V[0], 0xB);
    EXPECT_EQ(r.ms, 15u);
    EXPECT_EQ(p.m.keys[0xB], 1);
}

TEST(Run, EndsAtTheFirstLimitReached)
{
    Program by_steps(spin, 800);
    RunResult r = by_steps.run(1000, {}, 10);
    EXPECT_EQ(r.end, RunEnd::steps);
    EXPECT_EQ(r.steps, 10u);
    EXPECT_EQ(by_steps.m.V[0], 5);

    // Both due at once: the time is named.
    Program both(spin, 800);
    r = both.run(5, {}, 4);
    EXPECT_EQ(r.end, RunEnd::time);
    EXPECT_EQ(r.steps, 4u);

    Program none(spin, 800);
    r = none.run(0);
    EXPECT_EQ(r.end, RunEnd::time);
    EXPECT_EQ(r.steps, 0u);
    EXPECT_EQ(none.m.PC, 0x200);
}

TEST(Run, IdlesAtAJumpToItselfWithoutExecutingIt)
{
    Program p("LD V0, 1\n LD V1, 2\n here: JP here\n", 800);
    const RunResult r = p.run(1000, {}, UINT64_MAX, true);
    EXPECT_EQ(r.end, RunEnd::idle);
    EXPECT_EQ(r.steps, 2u);
    EXPECT_EQ(p.m.PC, 0x204);

    // Without --until-idle the jump runs on to the time limit.
    Program q("here: JP here\n", 800);
    EXPECT_EQ(q.run(1000).end, RunEnd::time);
}

TEST(Run, IdlesAtFx0AOnlyOnceNoKeyIsHeldAndNoEventIsLeft)
{
    // Held since 10 ms: the first Fx0A is answered, the second too.
    Program held("LD V0, K\n LD V1, K\n EXIT\n", 800);
    RunResult r = held.run(1000, {{10, 4, true}}, UINT64_MAX, true);
    EXPECT_EQ(r.end, RunEnd::exit_word);
    EXPECT_EQ(held.m.V[1], 4);

    // A press still to come: the program waits for it instead of idling.
    Program waiting("LD V0, K\n EXIT\n", 800);
    r = waiting.run(1000, {{500, 2, true}}, UINT64_MAX, true);
    EXPECT_EQ(r.end, RunEnd::exit_word);
    EXPECT_EQ(r.ms, 500u);

    // Pressed and released again: nothing is held and nothing is left.
    Program released("LD V0, K\n LD V1, 0\n wait: SKNP V0\n JP wait\n LD V2, K\n EXIT\n", 800);
    r = released.run(1000, {{20, 6, true}, {30, 6, false}}, UINT64_MAX, true);
    EXPECT_EQ(r.end, RunEnd::idle);
    EXPECT_EQ(r.ms, 30u);
    EXPECT_EQ(released.m.PC, 0x208);
}

TEST(Run, NamesTheUndefinedWordAndItsAddress)
{
    Program p("LD V0, 1\n DW 0x8008\n", 800);
    const RunResult r = p.run(1000);
    EXPECT_EQ(r.end, RunEnd::undefined);
    EXPECT_EQ(r.word, 0x8008);
    EXPECT_EQ(r.address, 0x202);
    EXPECT_EQ(r.steps, 2u);

    // Running off the end of memory: no whole word at 0xFFF.
    Program end("JP 0xFFE\n", 800);
    end.m.memory[0xFFE] = 0x70;  // ADD V0, 0: PC moves on to 0x1000
    end.m.memory[0xFFF] = 0x00;
    const RunResult e = end.run(1000);
    EXPECT_EQ(e.end, RunEnd::undefined);
    EXPECT_EQ(e.address, 0x1000);
}

}  // namespace
