// Instructions per second of machine_step over a loop of register arithmetic,
// skips, loads and jumps: the work of a typical game between two draws.
#include "machine/machine.h"

#include "asm/assembler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Assembles an endless program, copies it into a Machine and steps it in rounds, counting each
// instruction as one item. V5 grows by 3 a pass, so it meets 0x40 once in 256 passes (from 0, 3 *
// 192 = 576 = 2 * 256 + 64).
const char* const loop_source = R"(
            LD V1, 1
            LD V9, 0x10
    loop:   ADD V0, V1      ; 8xy4
            LD V2, V0       ; 8xy0
            SHR V2          ; 8xy6
            XOR V3, V2      ; 8xy3
            SUB V4, V1      ; 8xy5
            ADD V5, 3       ; 7xkk
            SE V5, 0x40     ; 3xkk, taken now and then
            LD V6, 0x22     ; 6xkk
            SNE V0, V1      ; 9xy0
            ADD V7, 1
            AND V3, V0      ; 8xy2
            OR V4, V2       ; 8xy1
            SHL V6          ; 8xyE
            SUBN V7, V3     ; 8xy7
            LD I, 0x300     ; Annn
            LD V8, DT       ; Fx07
            SKNP V9         ; ExA1 with a number that names no key: always skips
            JP V0, 0        ; Bnnn, passed over
            JP loop         ; 1nnn
)";

void BM_StepArithmeticSkipLoadJump(benchmark::State& state)
{
    std::vector<uint8_t> image;
    std::string error;
    if (!asm_assemble(loop_source, &image, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // No display: these instructions never touch it.
    static Machine m{};
    // The machine is static and keeps its state between calls of this function, so each call
    // resets it and copies the program in again.
    machine_reset(&m, 800);
    std::copy(image.begin(), image.end(), m.memory.begin() + machine_program_start);

    // SNE and SKNP usually skip one instruction each, so a pass executes about 17 of the loop's 19
    // and a round is some 60 passes.
    constexpr int steps_per_round = 1024;
    // Gathers the step results with OR, so the timed loop needs no early exit and one bad step
    // still shows afterwards.
    int failed = 0;
    for (auto _ : state) {
        for (int i = 0; i < steps_per_round; ++i)
            failed |= machine_step(&m) != machine_step_done;
        benchmark::DoNotOptimize(m);
    }
    if (failed)
        state.SkipWithError("the loop met an undefined instruction");
    state.SetItemsProcessed(state.iterations() * steps_per_round);
}

}  // namespace

BENCHMARK(BM_StepArithmeticSkipLoadJump);
