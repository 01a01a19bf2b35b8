// The machine without a window: its reset, its random generator and its
// timer step, as any front end uses them.
#include "machine/machine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>

namespace {

std::unique_ptr<Machine> garbage_machine()
{
    auto m = std::make_unique<Machine>();
    std::memset(static_cast<void*>(m.get()), 0xA5, sizeof(Machine));
    return m;
}

TEST(MachineReset, StartsTheMachineWithADarkScreen)
{
    auto m = garbage_machine();
    machine_reset(m.get(), 1234);

    EXPECT_EQ(m->PC, 0x200);
    EXPECT_EQ(m->I, 0);
    EXPECT_EQ(m->SP, 0);
    EXPECT_EQ(m->DT, 0);
    EXPECT_EQ(m->ST, 0);
    EXPECT_EQ(m->V, (std::array<uint8_t, 16>{}));
    EXPECT_EQ(m->stack, (std::array<uint16_t, 17>{}));
    EXPECT_EQ(m->keys, (std::array<uint8_t, 16>{}));
    EXPECT_EQ(m->user_flags, (std::array<uint8_t, 16>{}));
    EXPECT_EQ(m->instructions_per_second, 1234);
    // The fonts fill 0x000..0x1FF (digit 0's top row is lit, the padding after
    // the large font is not); the program area is empty.
    EXPECT_NE(m->memory[0x000], 0);
    EXPECT_NE(m->memory[0x100], 0);
    for (size_t a = 0x200; a < machine_memory_size; ++a)
        ASSERT_EQ(m->memory[a], 0) << "memory[" << a << "]";
    EXPECT_EQ(m->display.cells, (std::array<uint8_t, 128 * 64>{}));
    EXPECT_EQ(m->display.hires, 0);
    EXPECT_EQ(m->display.planes, display_plane_1);
    EXPECT_EQ(m->display.change.count, 0);
    EXPECT_EQ(m->key_wait, 0);
    EXPECT_TRUE(m->profile == machine_profile_vantrel);
}

// A copy of the record is a whole snapshot: running on from the copy gives
// the same machine, screen included, as running on from the original.
TEST(MachineReset, ACopyRunsOnAsTheOriginal)
{
    auto a = garbage_machine();
    machine_reset(a.get(), 800);
    const uint8_t program[] = {0x60, 0x05, 0xF0, 0x29, 0xD1, 0x15, 0x71, 0x07, 0x12, 0x04};
    std::copy(std::begin(program), std::end(program), a->memory.begin() + 0x200);
    for (int i = 0; i < 7; ++i)
        machine_step(a.get());
    auto b = std::make_unique<Machine>(*a);
    for (int i = 0; i < 20; ++i) {
        machine_step(a.get());
        machine_step(b.get());
    }
    EXPECT_EQ(a->V, b->V);
    EXPECT_EQ(a->I, b->I);
    EXPECT_EQ(a->PC, b->PC);
    EXPECT_EQ(a->memory, b->memory);
    EXPECT_EQ(a->display.cells, b->display.cells);
    EXPECT_EQ(a->random_state, b->random_state);
    EXPECT_NE(a->display.cells, (std::array<uint8_t, 128 * 64>{})) << "the program drew nothing";
}

// Runs `count` RND V0, kk from a fresh reset with the given seed; returns the draws.
std::vector<uint8_t> draws(uint32_t seed, uint8_t kk, int count)
{
    auto m = garbage_machine();
    machine_reset(m.get(), 800);
    machine_seed_random(m.get(), seed);
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i) {
        m->PC = 0x200;
        m->memory[0x200] = 0xC0;  // RND V0, kk
        m->memory[0x201] = kk;
        EXPECT_EQ(machine_step(m.get()), machine_step_done);
        out.push_back(m->V[0]);
    }
    return out;
}

TEST(MachineRandom, TheSameSeedGivesTheSameBytes)
{
    for (uint32_t seed : {0u, 1u, 0xDEADBEEFu}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(draws(seed, 0xFF, 64), draws(seed, 0xFF, 64));
    }
    EXPECT_NE(draws(1, 0xFF, 64), draws(2, 0xFF, 64));
    // A reset alone restarts the same sequence as seed 0.
    auto m = garbage_machine();
    machine_reset(m.get(), 800);
    m->memory[0x200] = 0xC0;
    m->memory[0x201] = 0xFF;
    ASSERT_EQ(machine_step(m.get()), machine_step_done);
    EXPECT_EQ(m->V[0], draws(0, 0xFF, 1).front());
}

TEST(MachineRandom, DrawsCoverEveryByteAndKeepToTheMask)
{
    const std::vector<uint8_t> all = draws(7, 0xFF, 4096);
    EXPECT_EQ(std::set<uint8_t>(all.begin(), all.end()).size(), 256u);
    for (uint8_t kk : {0x00, 0x0F, 0xA5}) {
        SCOPED_TRACE(kk);
        const std::vector<uint8_t> masked = draws(7, kk, 512);
        std::set<uint8_t> seen;
        for (uint8_t v : masked) {
            EXPECT_EQ(v & ~kk, 0);
            seen.insert(v);
        }
        // Every value the mask allows turns up: no bit of it is stuck.
        EXPECT_EQ(seen.size(), size_t{1} << __builtin_popcount(kk));
    }
}

TEST(MachineTimers, EachTimerFallsByTheDecrementAndStopsAtZero)
{
    const struct {
        uint8_t dt, st, decrement, dt_after, st_after;
    } cases[] = {
        {10, 2, 3, 7, 0}, {3, 4, 3, 0, 1},         {0, 255, 3, 0, 252},
        {1, 0, 3, 0, 0},  {200, 100, 0, 200, 100}, {254, 255, 255, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "DT " << +c.dt << ", ST " << +c.st << ", decrement " << +c.decrement);
        auto m = garbage_machine();
        machine_reset(m.get(), 800);
        m->DT = c.dt;
        m->ST = c.st;
        machine_step_timers(m.get(), c.decrement);
        EXPECT_EQ(+m->DT, +c.dt_after);
        EXPECT_EQ(+m->ST, +c.st_after);
    }
}

}  // namespace
