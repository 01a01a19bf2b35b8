// Pacing of the scheduler's batches on a fake clock: the clock moves only when
// the scheduler sleeps or when a fake instruction says it took time, so every
// trace is exact.
#include "machine/machine_schedule.h"
#include "machine/machine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// One call the loop made: 'P' poll, 'S' step, 'D' delay.
struct Call {
    char kind;
    uint32_t at;  // clock, relative to the start of the run
    uint8_t dt;   // DT and ST as the call found them
    uint8_t st;
    uint32_t ms;  // delay only

    bool operator==(const Call&) const = default;
};

struct FakePlatform {
    uint32_t start = 0;
    uint32_t now = 0;
    Machine* machine = nullptr;
    std::vector<Call> log;
    int steps = 0;
    int stop_at = 0;  // this step (1-based) reports stop_result
    int stop_result = machine_step_undefined;
    uint32_t step_cost = 0;          // ms every instruction takes
    std::map<int, uint32_t> stalls;  // step number -> extra ms it takes
    int32_t rate_written_at_first_step = 0;
    bool use_real_step = false;
};

FakePlatform fake;

void record(char kind, uint32_t ms = 0)
{
    // A loop that never ends its run would otherwise hang the test.
    if (fake.log.size() > 1'000'000) {
        std::fputs("run loop did not end\n", stdout);
        std::abort();
    }
    fake.log.push_back({kind, fake.now - fake.start, fake.machine->DT, fake.machine->ST, ms});
}

uint32_t fake_ticks(void*)
{
    return fake.now;
}

void fake_delay(void*, uint32_t ms)
{
    record('D', ms);
    fake.now += ms;
}

bool fake_poll(void*, Machine*)
{
    record('P');
    return true;
}

int fake_step(void*, Machine* m)
{
    record('S');
    ++fake.steps;
    if (fake.steps == 1 && fake.rate_written_at_first_step != 0)
        m->instructions_per_second = fake.rate_written_at_first_step;
    fake.now += fake.step_cost;
    if (auto stall = fake.stalls.find(fake.steps); stall != fake.stalls.end())
        fake.now += stall->second;
    if (fake.use_real_step)
        return machine_step(m);
    return fake.steps == fake.stop_at ? fake.stop_result : machine_step_done;
}

constexpr ScheduleHooks fake_hooks = {nullptr, fake_ticks, fake_delay, fake_poll, fake_step, nullptr};

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m = Machine{};
        machine_reset(&m, 800);
        fake = FakePlatform{};
        fake.machine = &m;
        start_at(1000);
    }

    void start_at(uint32_t ticks)
    {
        fake.start = ticks;
        fake.now = ticks;
    }

    // Runs until the given step reports fake.stop_result (an undefined instruction).
    std::vector<Call> run_until_step(int stop_at)
    {
        fake.stop_at = stop_at;
        EXPECT_EQ(schedule_run(&m, fake_hooks), fake.stop_result);
        return fake.log;
    }

    Machine m;
};

std::vector<Call> of_kind(const std::vector<Call>& log, char kind)
{
    std::vector<Call> out;
    for (const Call& c : log) {
        if (c.kind == kind)
            out.push_back(c);
    }
    return out;
}

// "PS" per instruction, "D<ms> " per sleep.
std::string shape(const std::vector<Call>& log)
{
    std::string s;
    for (const Call& c : log) {
        s += c.kind;
        if (c.kind == 'D')
            s += std::to_string(c.ms) + " ";
    }
    return s;
}

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The clock readings at which an instruction first found DT lowered, i.e. just
// after each timer step.
std::vector<uint32_t> dt_steps(const std::vector<Call>& log)
{
    std::vector<uint32_t> at;
    std::vector<Call> steps = of_kind(log, 'S');
    for (size_t i = 1; i < steps.size(); ++i) {
        if (steps[i].dt != steps[i - 1].dt)
            at.push_back(steps[i].at);
    }
    return at;
}

TEST_F(RunLoopTest, BatchSizeIsTheRateOver200RoundedDown)
{
    const struct {
        int32_t rate;
        int per_batch;
    } cases[] = {
        {800, 4},
        {999, 4},
        {1000, 5},
        {200, 1},
        {40000, 200},
        // Refused on the command line; the loop still runs and polls.
        {199, 1},
        {0, 1},
        {-800, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        SetUp();
        m.instructions_per_second = c.rate;
        EXPECT_EQ(schedule_instructions_per_batch(c.rate), c.per_batch);
        // Ten whole batches, then the first instruction of the eleventh is undefined.
        auto log = run_until_step(10 * c.per_batch + 1);
        EXPECT_EQ(shape(log), repeat(repeat("PS", c.per_batch) + "D5 ", 10) + "PS");
    }
}

TEST_F(RunLoopTest, RateIsReadOnceAtTheStart)
{
    fake.rate_written_at_first_step = 4000;
    auto log = run_until_step(4 * 3 + 1);
    EXPECT_EQ(shape(log), repeat("PSPSPSPSD5 ", 3) + "PS");
}

TEST_F(RunLoopTest, SleepsForWhatIsLeftOfTheBatch)
{
    const struct {
        const char* name;
        uint32_t step_cost;
        std::string batch;
    } cases[] = {
        {"instructions take no time", 0, "PSPSPSPSD5 "},
        {"four instructions of 1 ms", 1, "PSPSPSPSD1 "},
        {"slower than the rate: never sleeps", 2, "PSPSPSPS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fake.step_cost = c.step_cost;
        auto log = run_until_step(4 * 5 + 1);
        EXPECT_EQ(shape(log), repeat(c.batch, 5) + "PS");
    }
}

TEST_F(RunLoopTest, KeepsToTheRateOverALongRun)
{
    // Ten simulated seconds at 800 a second.
    auto log = run_until_step(8000 + 1);
    std::vector<Call> steps = of_kind(log, 'S');
    EXPECT_EQ(steps[7999].at, 9995u);
    EXPECT_EQ(steps[8000].at, 10000u);
    EXPECT_EQ(of_kind(log, 'D').size(), 2000u);
}

TEST_F(RunLoopTest, DelayTimerFallsBy3Every50msAndStopsAt0)
{
    m.DT = 10;
    m.ST = 2;
    auto log = run_until_step(800 + 1);  // one simulated second
    std::vector<Call> steps = of_kind(log, 'S');

    std::vector<uint8_t> dt_values;
    std::vector<uint8_t> st_values;
    for (const Call& c : steps) {
        if (dt_values.empty() || dt_values.back() != c.dt)
            dt_values.push_back(c.dt);
        if (st_values.empty() || st_values.back() != c.st)
            st_values.push_back(c.st);
    }
    EXPECT_EQ(dt_values, (std::vector<uint8_t>{10, 7, 4, 1, 0}));
    EXPECT_EQ(st_values, (std::vector<uint8_t>{2, 0}));
    // A step falls due once the clock is strictly past its deadline, so the
    // first one is taken after the first instruction at 55 ms, not at 50 ms.
    EXPECT_EQ(dt_steps(log), (std::vector<uint32_t>{55, 105, 155, 205}));
    EXPECT_EQ(m.DT, 0);
    EXPECT_EQ(m.ST, 0);
}

TEST_F(RunLoopTest, TimersStepTwentyTimesASecond)
{
    m.DT = 255;
    m.ST = 200;
    auto log = run_until_step(800 + 1);
    std::vector<uint32_t> expected;
    for (uint32_t at = 55; at < 1000; at += 50)
        expected.push_back(at);
    EXPECT_EQ(dt_steps(log), expected);
    EXPECT_EQ(m.DT, 255 - 3 * 19);
    EXPECT_EQ(m.ST, 200 - 3 * 19);
}

TEST_F(RunLoopTest, TimersMoveWhileAKeyIsAwaited)
{
    // Fx0A with no key held is an executed instruction fetched again at every
    // slot, so polling and the timers go on while the program waits.
    fake.use_real_step = true;
    const uint8_t program[] = {0xF0, 0x0A};  // LD V0, K
    std::copy(std::begin(program), std::end(program), m.memory.begin() + machine_program_start);
    m.DT = 9;
    // After 200 ms the poll swaps in an undefined word to end the run.
    const ScheduleHooks hooks = {nullptr,
                                 fake_ticks,
                                 fake_delay,
                                 [](void*, Machine* mm) {
                                     record('P');
                                     if (fake.now - fake.start >= 200)
                                         mm->memory[mm->PC] = mm->memory[mm->PC + 1] = 0x00;
                                     return true;
                                 },
                                 fake_step,
                                 nullptr};
    EXPECT_EQ(schedule_run(&m, hooks), 1);
    EXPECT_EQ(fake.steps, 4 * 40 + 1);
    EXPECT_EQ(of_kind(fake.log, 'P').size(), 4u * 40 + 1);
    EXPECT_EQ(m.V[0], 0xFF);
    EXPECT_EQ(m.PC, 0x202);
    EXPECT_EQ(dt_steps(fake.log), (std::vector<uint32_t>{55, 105, 155}));
    EXPECT_EQ(m.DT, 0);
}

TEST_F(RunLoopTest, AStepThatIsNotDoneEndsTheLoopAtOnceWithItsResult)
{
    const struct {
        const char* name;
        int stop_at;
        int result;
    } cases[] = {
        {"undefined: the very first instruction", 1, machine_step_undefined},
        {"undefined: the last of a batch", 4, machine_step_undefined},
        {"undefined: in the middle of a batch", 7, machine_step_undefined},
        {"program ended: the very first instruction", 1, machine_step_ended},
        {"program ended: in the middle of a batch", 6, machine_step_ended},
        {"a front end's own stop", 5, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        m.DT = 30;
        m.ST = 30;
        fake.stop_result = c.result;
        // The last instruction takes long enough that a timer step and a
        // whole backlog of batches would be due after it.
        fake.stalls[c.stop_at] = 500;
        auto log = run_until_step(c.stop_at);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().kind, 'S');
        EXPECT_EQ(fake.steps, c.stop_at);
        EXPECT_EQ(of_kind(log, 'P').size(), static_cast<size_t>(c.stop_at));
        EXPECT_EQ(of_kind(log, 'D').size(), static_cast<size_t>((c.stop_at - 1) / 4));
        EXPECT_EQ(m.DT, 30);
        EXPECT_EQ(m.ST, 30);
    }
}

TEST_F(RunLoopTest, RealInterpreterEndsTheLoopAtAnUndefinedWordOrTheExit)
{
    const struct {
        uint8_t high, low;
        int result;
    } cases[] = {
        {0x00, 0x00, machine_step_undefined}, {0x00, 0xFD, machine_step_ended},  // EXIT
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        SetUp();
        fake.use_real_step = true;
        const uint8_t program[] = {
            0x6A,   0x05,   // LD VA, 5
            0x7A,   0x01,   // ADD VA, 1
            c.high, c.low,  // the end
            0x7A,   0x01,   // ADD VA, 1 (never reached)
        };
        std::copy(std::begin(program), std::end(program), m.memory.begin() + machine_program_start);
        EXPECT_EQ(schedule_run(&m, fake_hooks), c.result);
        EXPECT_EQ(fake.steps, 3);
        EXPECT_EQ(m.V[0xA], 6);
        EXPECT_EQ(m.PC, 0x206);
    }
}

TEST_F(RunLoopTest, StallIsCaughtUpWithoutSleeping)
{
    m.DT = 255;
    // The first instruction of the 21st batch, at 100 ms, takes 100 ms.
    fake.stalls[81] = 100;
    auto log = run_until_step(800 + 1);

    // 20 batches run back to back (the stalled one included), then sleeping
    // resumes at the usual pace.
    std::string expected = repeat("PSPSPSPSD5 ", 20) + repeat("PSPSPSPS", 20) + "PSPSPSPSD5 ";
    ASSERT_GE(shape(log).size(), expected.size());
    EXPECT_EQ(shape(log).substr(0, expected.size()), expected);

    // The two timer steps that fell due in the stall (past 100 and 150 ms) are
    // taken one per instruction right after it; the next comes at 205 ms.
    std::vector<Call> steps = of_kind(log, 'S');
    EXPECT_EQ(steps[80].dt, 255 - 3);      // step 81, before the stall
    EXPECT_EQ(steps[81].dt, 255 - 3 * 2);  // after the stalled one
    EXPECT_EQ(steps[82].dt, 255 - 3 * 3);  // after the next
    EXPECT_EQ(steps[83].dt, 255 - 3 * 3);
    EXPECT_EQ(dt_steps(log).at(3), 205u);

    // From then on the run is the same as one that never stalled.
    std::vector<Call> stalled = log;
    SetUp();
    m.DT = 255;
    std::vector<Call> steady = run_until_step(800 + 1);
    auto from_205 = [](const std::vector<Call>& l) {
        std::vector<Call> out;
        for (const Call& c : l) {
            if (c.at >= 205)
                out.push_back(c);
        }
        return out;
    };
    EXPECT_EQ(from_205(stalled), from_205(steady));
}

TEST_F(RunLoopTest, TickCounterWrapKeepsPaceAndTimers)
{
    auto trace = [this](uint32_t start, bool stall) {
        SetUp();
        start_at(start);
        m.DT = 255;
        m.ST = 100;
        if (stall)
            fake.stalls[9] = 100;
        return run_until_step(4 * 100 + 1);
    };
    for (bool stall : {false, true}) {
        SCOPED_TRACE(stall ? "with a stall" : "steady");
        const std::vector<Call> reference = trace(1000, stall);
        // Starts where the counter wraps during the run, or where the signed
        // difference changes sign.
        for (uint32_t start : {0xFFFFFFF0u, 0xFFFFFFFBu, 0xFFFFFFFFu, 0u, 0x7FFFFFF0u, 0x80000000u}) {
            SCOPED_TRACE(start);
            EXPECT_EQ(trace(start, stall), reference);
        }
    }
}

// A quit seen by the input ends the run before the next instruction.
TEST_F(RunLoopTest, AQuitFromTheInputEndsTheRunBeforeTheNextStep)
{
    const ScheduleHooks hooks = {nullptr,
                                 fake_ticks,
                                 fake_delay,
                                 [](void*, Machine*) {
                                     record('P');
                                     return of_kind(fake.log, 'P').size() < 7;
                                 },
                                 fake_step,
                                 nullptr};
    EXPECT_EQ(schedule_run(&m, hooks), schedule_quit);
    EXPECT_EQ(shape(fake.log), "PSPSPSPSD5 PSPSP");
}

// Every hook gets the context it was given.
TEST_F(RunLoopTest, EveryHookGetsItsContext)
{
    struct Seen {
        int ticks = 0, delays = 0, polls = 0, steps = 0;
    } seen;
    const ScheduleHooks hooks = {&seen,
                                 [](void* c) {
                                     ++static_cast<Seen*>(c)->ticks;
                                     return fake_ticks(nullptr);
                                 },
                                 [](void* c, uint32_t ms) {
                                     ++static_cast<Seen*>(c)->delays;
                                     fake_delay(nullptr, ms);
                                 },
                                 [](void* c, Machine* mm) {
                                     ++static_cast<Seen*>(c)->polls;
                                     return fake_poll(nullptr, mm);
                                 },
                                 [](void* c, Machine* mm) {
                                     ++static_cast<Seen*>(c)->steps;
                                     return fake_step(nullptr, mm);
                                 },
                                 nullptr};
    fake.stop_at = 9;
    EXPECT_EQ(schedule_run(&m, hooks), machine_step_undefined);
    EXPECT_EQ(seen.steps, 9);
    EXPECT_EQ(seen.polls, 9);
    EXPECT_EQ(seen.delays, 2);
    EXPECT_GE(seen.ticks, seen.steps);
}

// Under a display wait on vantrel's batches, the slots after a sprite pass
// unused (polled, timed, but not stepped) until the next 1/60 s frame begins:
// a sprite at 0 ms holds the next instruction until the batch of 20 ms, the
// first to start after the frame's 16.
TEST_F(RunLoopTest, DisplayWaitPassesTheSlotsUntilTheNextFrame)
{
    m.profile.display_wait = DisplayWait::always;
    const ScheduleHooks hooks = {nullptr,
                                 fake_ticks,
                                 fake_delay,
                                 fake_poll,
                                 [](void* c, Machine* mm) {
                                     const int result = fake_step(c, mm);
                                     return fake.steps == 1 && result == machine_step_done
                                                ? int{machine_step_frame_wait}
                                                : result;
                                 },
                                 [](void*, Machine*) {
                                     record('W');
                                     return int{machine_step_done};
                                 }};
    fake.stop_at = 3;
    EXPECT_EQ(schedule_run(&m, hooks), machine_step_undefined);
    EXPECT_EQ(shape(fake.log), "PSPWPWPWD5 " + repeat(repeat("PW", 4) + "D5 ", 3) + "PSPS");
    EXPECT_EQ(of_kind(fake.log, 'S')[1].at, 20u);
}

// Without a pass hook every held slot simply passes.
TEST_F(RunLoopTest, DisplayWaitWithoutAPassHookStillWaits)
{
    m.profile.display_wait = DisplayWait::always;
    ScheduleHooks hooks = fake_hooks;
    hooks.step = [](void* c, Machine* mm) {
        const int result = fake_step(c, mm);
        return fake.steps == 1 && result == machine_step_done ? int{machine_step_frame_wait} : result;
    };
    fake.stop_at = 2;
    EXPECT_EQ(schedule_run(&m, hooks), machine_step_undefined);
    EXPECT_EQ(of_kind(fake.log, 'S')[1].at, 20u);
    EXPECT_EQ(of_kind(fake.log, 'P').size(), 1u + 3 + 4 * 3 + 1);
}

}  // namespace

namespace {

// The hooks as a record for schedule_run_with, with the sound hook, which
// logs 'H' with the timers as it found them.
struct HearingHooks {
    uint32_t ticks() const { return fake_ticks(nullptr); }
    void delay(uint32_t ms) const { fake_delay(nullptr, ms); }
    bool poll(Machine* mm) const { return fake_poll(nullptr, mm); }
    int step(Machine* mm) const { return fake_step(nullptr, mm); }
    int pass(Machine*) const { return machine_step_done; }
    void sound(Machine*) const { record('H'); }
};

std::vector<uint8_t> st_heard(const std::vector<Call>& log)
{
    std::vector<uint8_t> st;
    for (const Call& c : of_kind(log, 'H'))
        st.push_back(c.st);
    return st;
}

// The buzzer is heard right after each timer step, and after each batch's
// instructions before the sleep, never after every instruction.
TEST_F(RunLoopTest, TheSoundHookHearsEachTimerStepAndEachBatchBeforeItsSleep)
{
    m.ST = 10;
    fake.stop_at = 4 * 11 + 2;
    HearingHooks hooks;
    EXPECT_EQ(schedule_run_with(&m, hooks), machine_step_undefined);
    // The timer step falls after the first instruction of the batch at 55 ms.
    EXPECT_EQ(shape(fake.log), repeat("PSPSPSPSHD5 ", 11) + "PSH" + "PS");
    EXPECT_EQ(st_heard(fake.log), (std::vector<uint8_t>{10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 7}));
}

TEST_F(RunLoopTest, TheSoundHookHearsEachFrameAfterItsTimerStepAndAfterItsInstructions)
{
    m.profile.frame_timers = true;
    m.instructions_per_second = 120;
    m.ST = 10;
    fake.stop_at = 5;
    HearingHooks hooks;
    EXPECT_EQ(schedule_run_with(&m, hooks), machine_step_undefined);
    EXPECT_EQ(shape(fake.log), "HPSPSHD16 HPSPSHD17 HPS");
    EXPECT_EQ(st_heard(fake.log), (std::vector<uint8_t>{9, 9, 8, 8, 7}));
}

}  // namespace
