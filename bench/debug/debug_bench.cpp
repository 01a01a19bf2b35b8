// What the debugger's checks cost a run: instructions per second of a loop
// without drawing, bare, with the checks and no breakpoint, and with 10
// breakpoints (one of them in the loop, with a condition that never holds)
// and 2 watchpoints (a register and 16 bytes that the loop leaves alone).
// The goals: no more than 10 % lost without breakpoints, and >= 20 M
// instructions/s with 10 breakpoints and 2 watchpoints.
#include "debug/debug_points.h"
#include "machine/machine.h"

#include "asm/assembler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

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

bool load(Machine* m, benchmark::State& state)
{
    std::vector<uint8_t> image;
    std::string error;
    if (!asm_assemble(loop_source, &image, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    machine_reset(m, 1000000000);
    std::copy(image.begin(), image.end(), m->memory.begin() + machine_program_start);
    return true;
}

// The run loop of continue, as the session runs it: the breakpoint check
// before each instruction, the watchpoint check after it.
template <bool checked>
void run(benchmark::State& state, DebugPoints* points)
{
    Machine m{};
    if (!load(&m, state))
        return;
    constexpr int batch = 1000;
    for (auto _ : state) {
        for (int n = 0; n < batch; ++n) {
            if constexpr (checked) {
                if (debug_break_at(*points, m.PC) && debug_break_match(*points, m)) {
                    state.SkipWithError("a breakpoint held");
                    return;
                }
            }
            machine_step(&m);
            if constexpr (checked) {
                if (!points->watchpoints.empty() && debug_watch_changed(*points, m)) {
                    state.SkipWithError("a watchpoint changed");
                    return;
                }
            }
        }
        benchmark::DoNotOptimize(m.V[0]);
    }
    state.SetItemsProcessed(state.iterations() * batch);
}

void BM_RunBare(benchmark::State& state)
{
    run<false>(state, nullptr);
}
BENCHMARK(BM_RunBare);

void BM_RunCheckedWithoutPoints(benchmark::State& state)
{
    DebugPoints points;
    run<true>(state, &points);
}
BENCHMARK(BM_RunCheckedWithoutPoints);

void BM_RunTenBreakpointsTwoWatchpoints(benchmark::State& state)
{
    DebugPoints points;
    const DebugCondition never{{DebugPlace::v, 0xE}, DebugCompare::equal, 1};
    debug_points_break(&points, loop_address, false, &never);
    for (uint16_t n = 0; n < 9; ++n)
        debug_points_break(&points, static_cast<uint16_t>(0x400 + 0x20 * n), false, nullptr);
    Machine m{};
    if (!load(&m, state))
        return;
    std::string error;
    debug_points_watch(&points, {DebugWatchKind::v, 9, 0}, m, &error);
    debug_points_watch(&points, {DebugWatchKind::memory, 0x300, 0x30F}, m, &error);
    run<true>(state, &points);
}
BENCHMARK(BM_RunTenBreakpointsTwoWatchpoints);

// A watch over state.range(0) bytes: what a large range costs per instruction.
void BM_RunWatchingBytes(benchmark::State& state)
{
    DebugPoints points;
    Machine m{};
    if (!load(&m, state))
        return;
    std::string error;
    const auto last = static_cast<uint16_t>(0x300 + state.range(0) - 1);
    debug_points_watch(&points, {DebugWatchKind::memory, 0x300, last}, m, &error);
    run<true>(state, &points);
}
BENCHMARK(BM_RunWatchingBytes)->Arg(16)->Arg(256)->Arg(3328);

}  // namespace
