// The debugging session against the goals: the runner's rate under --debug
// with no breakpoint (against run_program on the same loop: at most 10 %
// lost), continue with 10 breakpoints and 2 watchpoints (at least 20 M
// instructions a second), and reverse-step 1 after 10 emulated minutes of the
// demo at 60 000 instructions a second (under 100 ms).
#include "debug/debug_session.h"
#include "machine/machine.h"
#include "runner/run.h"

#include "asm/assembler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The loop of the runner's and the checks' benchmarks.
const char* const loop_source = R"(
            LD V1, 1
    loop:   ADD V0, V1      ; 0x202
            LD V2, V0
            SHR V2
            XOR V3, V2
            ADD V5, 3
            SE V5, 0x40
            LD V6, 0x22
            LD I, 0x300
            LD V8, DT
            JP loop
)";

constexpr uint16_t loop_address = 0x202;
constexpr int32_t top_rate = 1000000000;

bool load_loop(Machine* m, int32_t rate, benchmark::State& state)
{
    std::vector<uint8_t> image;
    std::string error;
    if (!asm_assemble(loop_source, &image, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    machine_reset(m, rate);
    machine_seed_random(m, 1);
    std::copy(image.begin(), image.end(), m->memory.begin() + machine_program_start);
    return true;
}

// vantrel-run's front end as the session sees it: no waiting, no keys.
DebugLive runner_live()
{
    DebugLive live;
    live.wait = [](void*, uint64_t) { return DebugLiveAnswer::go; };
    live.keys = [](void*, uint64_t, std::array<uint8_t, 16>* keys) { keys->fill(0); };
    return live;
}

struct Session {
    std::unique_ptr<Machine> machine = std::make_unique<Machine>();
    std::unique_ptr<DebugSession> session = std::make_unique<DebugSession>();
    DebugLive live = runner_live();

    std::string command(const std::string& line)
    {
        const DebugReply reply = debug_session_command(session.get(), line, &live);
        return reply.error.empty() ? reply.out : reply.error;
    }
};

void BM_RunnerWithoutTheDebugger(benchmark::State& state)
{
    const auto steps = static_cast<uint64_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto m = std::make_unique<Machine>();
        if (!load_loop(m.get(), top_rate, state))
            return;
        const RunLimits limits = {UINT64_MAX, steps, false, {}, nullptr};
        state.ResumeTiming();
        const RunResult r = run_program(m.get(), limits);
        benchmark::DoNotOptimize(r.steps);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * steps));
}
BENCHMARK(BM_RunnerWithoutTheDebugger)->Arg(20000000)->Unit(benchmark::kMillisecond);

// continue to the step limit: the session's loop without checks, with its
// snapshots, its record and its profile.
void BM_RunnerUnderTheDebugger(benchmark::State& state)
{
    const auto steps = static_cast<uint64_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Session s;
        if (!load_loop(s.machine.get(), top_rate, state))
            return;
        DebugSettings settings;
        settings.max_steps = steps;
        debug_session_start(s.session.get(), s.machine.get(), settings, &s.live);
        state.ResumeTiming();
        s.command("continue");
        benchmark::DoNotOptimize(s.session->steps);
        state.PauseTiming();
        if (s.session->steps != steps)
            state.SkipWithError("the session stopped early");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * steps));
}
BENCHMARK(BM_RunnerUnderTheDebugger)->Arg(20000000)->Unit(benchmark::kMillisecond);

// 10 breakpoints (one in the loop, with a condition that never holds) and 2
// watchpoints (V9 and 16 bytes, which the loop leaves alone).
void BM_ContinueWithTenBreakpointsAndTwoWatchpoints(benchmark::State& state)
{
    const auto steps = static_cast<uint64_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Session s;
        if (!load_loop(s.machine.get(), top_rate, state))
            return;
        DebugSettings settings;
        settings.max_steps = steps;
        debug_session_start(s.session.get(), s.machine.get(), settings, &s.live);
        s.command("break " + std::to_string(loop_address) + " if VE == 1");
        for (int n = 0; n < 9; ++n)
            s.command("break " + std::to_string(0x400 + 0x20 * n));
        s.command("watch V9");
        s.command("watch 0x300..0x30F");
        state.ResumeTiming();
        s.command("continue");
        benchmark::DoNotOptimize(s.session->steps);
        state.PauseTiming();
        if (s.session->steps != steps)
            state.SkipWithError("the session stopped early");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * steps));
}
BENCHMARK(BM_ContinueWithTenBreakpointsAndTwoWatchpoints)->Arg(20000000)->Unit(benchmark::kMillisecond);

// The demo for state.range(0) emulated seconds at 60 000 instructions a
// second, to its time limit; then each iteration goes back one instruction
// (timed) and forward again (not).
void BM_ReverseStepOneAfterARunAt60000(benchmark::State& state)
{
    Session s;
    machine_reset(s.machine.get(), 60000);
    machine_seed_random(s.machine.get(), 1);
    if (machine_load_rom(s.machine.get(), VANTREL_DEMO) != 0) {
        state.SkipWithError("cannot load the demo");
        return;
    }
    DebugSettings settings;
    settings.max_ms = static_cast<uint64_t>(state.range(0)) * 1000;
    debug_session_start(s.session.get(), s.machine.get(), settings, &s.live);
    s.command("continue");
    const uint64_t end = s.session->steps;
    for (auto _ : state) {
        s.command("reverse-step 1");
        state.PauseTiming();
        if (s.session->steps != end - 1)
            state.SkipWithError("reverse-step went elsewhere");
        s.command("step 1");
        state.ResumeTiming();
    }
    state.counters["instructions_behind"] = static_cast<double>(end);
    state.counters["snapshots"] = static_cast<double>(s.session->snapshots.size());
    state.counters["history_MB"] = static_cast<double>(debug_session_history_bytes(*s.session)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ReverseStepOneAfterARunAt60000)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(50);

// reverse-continue back through the whole of such a run, with a breakpoint
// that never held: the whole history replayed with the checks.
void BM_ReverseContinueThroughARunAt60000(benchmark::State& state)
{
    Session s;
    machine_reset(s.machine.get(), 60000);
    machine_seed_random(s.machine.get(), 1);
    if (machine_load_rom(s.machine.get(), VANTREL_DEMO) != 0) {
        state.SkipWithError("cannot load the demo");
        return;
    }
    DebugSettings settings;
    settings.max_ms = static_cast<uint64_t>(state.range(0)) * 1000;
    debug_session_start(s.session.get(), s.machine.get(), settings, &s.live);
    s.command("break 0xFFE");
    s.command("continue");
    const uint64_t end = s.session->steps;
    for (auto _ : state) {
        s.command("reverse-continue");
        state.PauseTiming();
        if (s.session->steps != 0)
            state.SkipWithError("reverse-continue did not go back to the start");
        s.command("continue");
        if (s.session->steps != end)
            state.SkipWithError("continue did not reach the end");
        state.ResumeTiming();
    }
    state.counters["instructions_behind"] = static_cast<double>(end);
}
BENCHMARK(BM_ReverseContinueThroughARunAt60000)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
