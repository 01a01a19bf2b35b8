// The scheduler's frames on an emulated clock: 60 timer steps a second, the rate
// spread over the frames, and at most one sprite a frame under display wait.
#include "interpreter_fixture.h"

#include "machine/machine_schedule.h"

#include <map>

namespace {

// The test's clock and counts, which the hooks reach through their context.
struct Clock {
    uint64_t ms = 0;
    uint64_t frames = 0;   // frames finished
    uint64_t stop_ms = 0;  // the step hook stops the loop once the clock is here
    uint64_t steps = 0;
    uint16_t stop_pc = 0;  // and when PC comes here (0: never)
    uint64_t stopped_at_ms = 0;
    std::map<uint64_t, int> sprites;  // sprites drawn in each frame
};
Clock clock_;

Clock& clock_of(void* context)
{
    return *static_cast<Clock*>(context);
}

constexpr int stop_loop = 99;

uint32_t ticks(void* context)
{
    return static_cast<uint32_t>(clock_of(context).ms);
}

void advance(void* context, uint32_t ms)
{
    clock_of(context).ms += ms;
    ++clock_of(context).frames;
}

bool no_poll(void*, Machine*)
{
    return true;
}

int counted_step(void* context, Machine* m)
{
    Clock& clock_ = clock_of(context);
    if (clock_.ms >= clock_.stop_ms || (clock_.stop_pc != 0 && m->PC == clock_.stop_pc)) {
        clock_.stopped_at_ms = clock_.ms;
        return stop_loop;
    }
    const bool sprite = m->PC <= 0xFFE && m->memory[m->PC] >> 4 == 0xD;
    ++clock_.steps;
    const int result = machine_step(m);
    if (sprite)
        ++clock_.sprites[clock_.frames];
    return result;
}

const ScheduleHooks hooks = {&clock_, ticks, advance, no_poll, counted_step, nullptr};

class FrameLoop : public InterpreterTest {
protected:
    void run(const char* profile, int32_t rate, uint64_t stop_ms, uint16_t stop_pc = 0)
    {
        clock_ = Clock{};
        clock_.stop_ms = stop_ms;
        clock_.stop_pc = stop_pc;
        m.instructions_per_second = rate;
        m.profile = *machine_profile_named(profile);
        EXPECT_EQ(schedule_run(&m, hooks), stop_loop);
    }
};

TEST(FrameTiming, FramesLastASixtiethOfASecond)
{
    EXPECT_EQ(schedule_frame_start_ms(0), 0u);
    EXPECT_EQ(schedule_frame_start_ms(1), 16u);
    EXPECT_EQ(schedule_frame_start_ms(2), 33u);
    EXPECT_EQ(schedule_frame_start_ms(60), 1000u);
    EXPECT_EQ(schedule_frame_start_ms(6000), 100000u);
}

TEST(FrameTiming, EachSecondRunsTheWholeRate)
{
    for (int32_t rate : {200, 800, 999, 1000, 60000, 1000000000}) {
        int64_t total = 0;
        int64_t least = INT64_MAX;
        int64_t most = 0;
        for (uint64_t frame = 0; frame < 120; ++frame) {
            const int64_t n = schedule_instructions_in_frame(rate, frame);
            total += n;
            least = std::min(least, n);
            most = std::max(most, n);
        }
        EXPECT_EQ(total, 2 * int64_t{rate}) << rate;
        EXPECT_LE(most - least, 1) << rate << ": spread evenly";
    }
    // Below a frame's worth, a frame still runs one instruction.
    EXPECT_EQ(schedule_instructions_in_frame(30, 0), 1);
    EXPECT_EQ(schedule_instructions_in_frame(0, 5), 1);
}

// DT set to 60 reaches 0 one second later, at every rate and in every frame profile.
TEST_F(FrameLoop, DelayTimerFallsSixtyTimesASecond)
{
    load(R"(
            LD V0, 60
            LD DT, V0
    wait:   LD V1, DT
            SE V1, 0
            JP wait
    end:    JP end)");
    for (const char* profile : {"chip8", "schip-legacy", "schip-modern"}) {
        for (int32_t rate : {200, 800, 5000}) {
            SCOPED_TRACE(std::string(profile) + " at " + std::to_string(rate));
            m.PC = 0x200;
            m.DT = 0;
            run(profile, rate, 5000, 0x20A);
            // Set in frame 0, lowered first thing in frames 1 to 60: seen at 0 in frame 60.
            EXPECT_EQ(clock_.stopped_at_ms, 1000u);
        }
    }
}

TEST_F(FrameLoop, TimersStopAtZero)
{
    load("loop: JP loop");
    m.DT = 2;
    m.ST = 3;
    run("chip8", 800, 100);  // seven frames begin, the last at 100 ms
    EXPECT_EQ(m.DT, 0);
    EXPECT_EQ(m.ST, 0);
    m.DT = 200;
    m.ST = 5;
    run("chip8", 800, 50);  // frames begin at 0, 16, 33 and 50 ms, each lowering both by one
    EXPECT_EQ(m.DT, 196);
    EXPECT_EQ(m.ST, 1);
}

TEST_F(FrameLoop, StepsKeepToTheRate)
{
    load("loop: ADD V0, 1\nJP loop");
    run("schip-modern", 800, 1000);
    EXPECT_EQ(clock_.steps, 800u);
    EXPECT_EQ(clock_.frames, 60u);
}

// A program that draws all the time: under display wait one sprite a frame,
// without it as many as the frame's instructions allow.
TEST_F(FrameLoop, DisplayWaitDrawsAtMostOneSpriteAFrame)
{
    const char* const program = R"(
            LD I, dot
    loop:   DRW V0, V1, 1
            ADD V0, 1
            JP loop
    dot:    DB 0x80)";
    struct Row {
        const char* profile;
        bool hires;
        bool waits;
    };
    const Row rows[] = {
        {"chip8", false, true},
        {"schip-legacy", false, true},
        {"schip-legacy", true, false},
        {"schip-modern", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.profile) + (row.hires ? " 128x64" : " 64x32"));
        machine_reset(&m, 800);
        m.display.hires = row.hires;
        load(program);
        run(row.profile, 1200, 1000);  // 20 instructions a frame
        ASSERT_EQ(clock_.frames, 60u);
        int most = 0;
        int total = 0;
        for (auto [frame, count] : clock_.sprites) {
            most = std::max(most, count);
            total += count;
        }
        if (row.waits) {
            EXPECT_EQ(most, 1);
            EXPECT_EQ(total, 60);
            // The frame's other instructions are not run: one sprite costs the rest of it.
            EXPECT_LE(clock_.steps, 60u * 3);
        } else {
            EXPECT_GE(most, 6);
            EXPECT_EQ(clock_.steps, 1200u);
        }
    }
}

}  // namespace
