// A run that a hook stops and that goes on from its ScheduleState runs exactly
// as one that never stopped, under every profile's schedule: the same
// instructions at the same emulated times, with the same timers and screen.
// And a copy of the machine and the state taken between two slots goes on as
// the original did, as the debugger's snapshots need.
#include "machine/machine.h"
#include "machine/machine_schedule.h"

#include "asm/assembler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Draws, moves, waits on the delay timer and draws again, so that the timers,
// the display wait and the frames all shape the run.
const char* const program = R"(
start:  LD V0, 7
        LD DT, V0
loop:   LD I, sprite
        DRW V1, V2, 4
        ADD V1, 3
        ADD V2, 1
        LD V3, DT
        SE V3, 0
        JP loop
        LD V0, 5
        LD DT, V0
        CLS
        JP loop
sprite: DB 0xF0, 0x90, 0x90, 0xF0
)";

// One executed instruction as the run saw it.
struct Slot {
    uint64_t step;
    uint32_t ms;
    uint16_t pc;
    uint8_t dt;
    bool operator==(const Slot&) const = default;
};

// An emulated clock; `stop_every` stops the run before every so many
// instructions, once each time, before the step executes anything, as the
// debugger does.
struct Hooks {
    uint32_t now = 0;
    uint64_t steps = 0;
    uint64_t limit = 0;
    uint64_t stop_every = 0;
    uint64_t stopped_before = UINT64_MAX;
    std::vector<Slot>* slots = nullptr;

    static constexpr int stopped = 64;

    uint32_t ticks() const { return now; }
    void delay(uint32_t ms) { now += ms; }
    bool poll(Machine*) const { return true; }
    int pass(Machine*) const { return machine_step_done; }
    int step(Machine* m)
    {
        if (steps == limit)
            return stopped;
        if (stop_every != 0 && steps % stop_every == 0 && stopped_before != steps) {
            stopped_before = steps;
            return stopped;
        }
        slots->push_back({steps, now, m->PC, m->DT});
        ++steps;
        return machine_step(m);
    }
};

Machine loaded(const char* profile)
{
    Machine m{};
    machine_reset(&m, 1000);
    m.profile = *machine_profile_named(profile);
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(asm_assemble(program, &image, &error)) << error;
    std::copy(image.begin(), image.end(), m.memory.begin() + machine_program_start);
    return m;
}

class ScheduleResume : public ::testing::TestWithParam<const char*> {};

TEST_P(ScheduleResume, StoppingAndGoingOnChangesNothing)
{
    constexpr uint64_t steps = 600;
    Machine straight = loaded(GetParam());
    std::vector<Slot> expected;
    Hooks once{.limit = steps, .slots = &expected};
    ASSERT_EQ(schedule_run_with(&straight, once), Hooks::stopped);
    ASSERT_EQ(expected.size(), steps);

    for (uint64_t every : {1, 2, 7, 50}) {
        Machine m = loaded(GetParam());
        std::vector<Slot> got;
        Hooks hooks{.limit = steps, .stop_every = every, .slots = &got};
        ScheduleState state;
        while (hooks.steps < steps)
            ASSERT_EQ(schedule_resume_with(&m, hooks, &state), Hooks::stopped);
        EXPECT_EQ(got, expected) << "stopped every " << every << " calls";
        EXPECT_EQ(hooks.now, once.now);
        EXPECT_EQ(m.DT, straight.DT);
        EXPECT_TRUE(m.display.cells == straight.display.cells);
    }
}

TEST_P(ScheduleResume, ACopyOfMachineAndStateGoesOnAsTheOriginal)
{
    Machine m = loaded(GetParam());
    std::vector<Slot> ignored;
    Hooks hooks{.limit = 250, .slots = &ignored};
    ScheduleState state;
    ASSERT_EQ(schedule_resume_with(&m, hooks, &state), Hooks::stopped);

    const Machine saved_machine = m;
    const ScheduleState saved_state = state;
    const Hooks saved_hooks = hooks;

    std::vector<Slot> first;
    hooks.slots = &first;
    hooks.limit = 700;
    ASSERT_EQ(schedule_resume_with(&m, hooks, &state), Hooks::stopped);

    Machine again = saved_machine;
    ScheduleState again_state = saved_state;
    Hooks again_hooks = saved_hooks;
    std::vector<Slot> second;
    again_hooks.slots = &second;
    again_hooks.limit = 700;
    ASSERT_EQ(schedule_resume_with(&again, again_hooks, &again_state), Hooks::stopped);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first.size(), 450u);
    EXPECT_TRUE(again.display.cells == m.display.cells);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ScheduleResume,
                         ::testing::Values("vantrel", "chip8", "schip-legacy", "schip-modern"), [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
