// vantrel-run's run: instructions per second of a loop without drawing (the
// emulated clock's hooks, the limits and the interpreter together), emulated
// seconds per wall second of the demo at its own rate, and the heap
// allocations of a whole run, which must not grow with its length.
#include "machine/machine.h"
#include "runner/run.h"

#include "asm/assembler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

namespace {
std::atomic<uint64_t> allocations{0};
}  // namespace

// Every allocation is counted; the pair works on malloc and free, which g++
// takes for a mismatch once it sees both ends inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

const char* const loop_source = R"(
            LD V1, 1
    loop:   ADD V0, V1      ; 8xy4
            LD V2, V0       ; 8xy0
            SHR V2          ; 8xy6
            XOR V3, V2      ; 8xy3
            ADD V5, 3       ; 7xkk
            SE V5, 0x40     ; 3xkk, taken now and then
            LD V6, 0x22     ; 6xkk
            LD I, 0x300     ; Annn
            LD V8, DT       ; Fx07
            JP loop         ; 1nnn
)";

struct BenchMachine {
    Machine m{};
    bool ok = false;
    BenchMachine(int32_t rate, const std::vector<uint8_t>* image, const char* path)
    {
        machine_reset(&m, rate);
        machine_seed_random(&m, 1);
        if (image)
            std::copy(image->begin(), image->end(), m.memory.begin() + machine_program_start);
        ok = !path || machine_load_rom(&m, path) == 0;
    }
};

// A run of state.range(0) instructions of the loop at the highest rate, on
// the machine of profile state.range(1) (0 = vantrel's, in the order of
// machine_profiles()); the others run in the frame loop.
void BM_RunLoopWithoutDrawing(benchmark::State& state)
{
    std::vector<uint8_t> image;
    std::string error;
    if (!asm_assemble(loop_source, &image, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const uint64_t steps = static_cast<uint64_t>(state.range(0));
    uint64_t allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* b = new BenchMachine(1000000000, &image, nullptr);
        b->m.profile = machine_profiles()[static_cast<size_t>(state.range(1))].profile;
        const RunLimits limits = {UINT64_MAX, steps, false, {}, nullptr};
        state.ResumeTiming();
        const uint64_t before = allocations;
        const RunResult r = run_program(&b->m, limits);
        allocated += allocations - before;
        benchmark::DoNotOptimize(r.steps);
        state.PauseTiming();
        if (r.steps != steps)
            state.SkipWithError("the run stopped early");
        delete b;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * steps));
    state.counters["allocations_per_run"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RunLoopWithoutDrawing)
    ->ArgNames({"steps", "profile"})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Args({1000000, 3})
    ->Args({20000000, 0})
    ->Args({20000000, 1})
    ->Args({20000000, 2})
    ->Args({20000000, 3})
    ->Unit(benchmark::kMillisecond);

// The XO-CHIP load of the window's benchmarks (bench/process/planes.asm):
// frames of 1000 instructions that clear both planes and draw eight sprites
// on both, run at the highest rate for state.range(0) instructions.
void BM_RunXoChipPlanes(benchmark::State& state)
{
    std::ifstream file(VANTREL_XO_PLANES, std::ios::binary);
    const std::string source{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<uint8_t> image;
    std::string error;
    if (source.empty() || !asm_assemble(source, &image, &error)) {
        state.SkipWithError(("cannot assemble " + std::string(VANTREL_XO_PLANES) + ": " + error).c_str());
        return;
    }
    const uint64_t steps = static_cast<uint64_t>(state.range(0));
    uint64_t allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* b = new BenchMachine(1000000000, &image, nullptr);
        b->m.profile = *machine_profile_named("xo-chip");
        const RunLimits limits = {UINT64_MAX, steps, false, {}, nullptr};
        state.ResumeTiming();
        const uint64_t before = allocations;
        const RunResult r = run_program(&b->m, limits);
        allocated += allocations - before;
        benchmark::DoNotOptimize(r.steps);
        state.PauseTiming();
        if (r.steps != steps)
            state.SkipWithError("the run stopped early");
        delete b;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * steps));
    state.counters["allocations_per_run"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RunXoChipPlanes)->ArgName("steps")->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);

// The demo at 800 instructions a second for state.range(0) emulated seconds,
// in its 64x32 scene, or (state.range(1) = 1) in its 128x64 scene, which key
// 1 switches to and which scrolls the whole picture every frame; "speedup" is
// emulated time over wall time.
void BM_RunDemoAtItsRate(benchmark::State& state)
{
    const uint64_t seconds = static_cast<uint64_t>(state.range(0));
    std::vector<KeyEvent> keys;
    if (state.range(1))
        keys = {{500, 1, true}, {600, 1, false}};
    uint64_t allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* b = new BenchMachine(800, nullptr, VANTREL_DEMO);
        if (!b->ok) {
            delete b;
            state.SkipWithError("cannot load the demo");
            return;
        }
        const RunLimits limits = {seconds * 1000, UINT64_MAX, false, keys, nullptr};
        state.ResumeTiming();
        const uint64_t before = allocations;
        const RunResult r = run_program(&b->m, limits);
        allocated += allocations - before;
        benchmark::DoNotOptimize(r.steps);
        state.PauseTiming();
        if (r.end != RunEnd::time)
            state.SkipWithError("the demo ended before its time");
        delete b;
        state.ResumeTiming();
    }
    state.counters["speedup"] =
        benchmark::Counter(static_cast<double>(seconds) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["allocations_per_run"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RunDemoAtItsRate)
    ->ArgNames({"seconds", "hires"})
    ->Args({60, 0})
    ->Args({600, 0})
    ->Args({60, 1})
    ->Args({600, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
