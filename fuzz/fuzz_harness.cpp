// A machine without a window for untrusted program files.
#include "fuzz_harness.h"

#include "machine/fonts.h"
#include "machine/machine.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// One surface per scale, made once and reused: a run must not allocate, so
// that a long fuzzing session cannot grow. Each run clears its surface first.
SDL_Surface* harness_surface(int scale)
{
    static std::array<SDL_Surface*, 2> surfaces{};
    SDL_Surface*& s = surfaces[scale - 1];
    if (!s) {
        s = SDL_CreateRGBSurface(SDL_SWSURFACE, 128 * scale, 64 * scale, 32,
                                 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
        if (!s) {
            fprintf(stderr, "fuzz harness: no surface: %s\n", SDL_GetError());
            abort();
        }
    }
    return s;
}

// The same reset as machine_init, with a display built by hand instead of a window.
void harness_reset(Machine* m, uint8_t settings, int scale)
{
    m->V.fill(0);
    m->I = 0;
    m->PC = machine_program_start;
    m->SP = 0;
    m->DT = 0;
    m->ST = 0;
    m->stack.fill(0);
    m->memory.fill(0);
    std::copy(small_font.begin(), small_font.end(), m->memory.begin() + small_font_address);
    std::copy(large_font.begin(), large_font.end(), m->memory.begin() + large_font_address);
    m->keys.fill(0);
    m->user_flags.fill(0);
    m->instructions_per_second = 800;

    Display* d = &m->display;
    d->surface = harness_surface(scale);
    d->scale = scale;
    d->bg_pixel = SDL_MapRGB(d->surface->format, 0x00, 0x00, 0x00);
    d->fg_pixel = (settings & 0x08) ? d->bg_pixel : SDL_MapRGB(d->surface->format, 0xFF, 0xFF, 0xFF);
    d->hires = 0;
    display_clear(d);
    d->hires = settings & 0x01;
}

void set_keys(Machine* m, uint16_t mask)
{
    for (int k = 0; k < 16; ++k)
        m->keys[k] = (mask >> k) & 1;
}

// 00FD with any x: the interpreter would call exit(0), which must not end the
// fuzzer, so the run stops before it.
bool next_word_exits(const Machine* m)
{
    if (m->PC > machine_memory_size - 2)
        return false;
    return (m->memory[m->PC] & 0xF0) == 0x00 && m->memory[m->PC + 1] == 0xFD;
}

// What no instruction writes. A change means an access ran past an array
// inside the record, which AddressSanitizer cannot see.
struct Untouchable {
    Display display;
    std::array<uint8_t, 16> keys;
    int32_t instructions_per_second;
};

Untouchable untouchable(const Machine* m)
{
    return {m->display, m->keys, m->instructions_per_second};
}

void check_untouched(const Machine* m, const Untouchable& before, uint16_t word, uint32_t step)
{
    const Untouchable now = untouchable(m);
    const bool same = now.display.hires == before.display.hires && now.display.bg_pixel == before.display.bg_pixel
                      && now.display.fg_pixel == before.display.fg_pixel
                      && now.display.surface == before.display.surface
                      && now.display.scale == before.display.scale && now.keys == before.keys
                      && now.instructions_per_second == before.instructions_per_second;
    if (!same) {
        fprintf(stderr, "fuzz harness: word %04X at step %u wrote outside its fields\n",
                static_cast<unsigned>(word), static_cast<unsigned>(step));
        abort();
    }
}

uint16_t word_at(const Machine* m)
{
    if (m->PC > machine_memory_size - 2)
        return 0xFFFF;
    return static_cast<uint16_t>(m->memory[m->PC] << 8 | m->memory[m->PC + 1]);
}

}  // namespace

FuzzRun fuzz_run_program(const uint8_t* data, size_t size)
{
    if (size > machine_max_program_size)
        return {FuzzStop::refused, 0};

    uint8_t settings = 0;
    uint16_t key_mask = 0;
    if (size >= 3) {
        settings = data[size - 3];
        key_mask = static_cast<uint16_t>(data[size - 2] << 8 | data[size - 1]);
    }
    const bool keys_late = settings & 0x04;

    static Machine m;
    harness_reset(&m, settings, (settings & 0x02) ? 2 : 1);
    std::copy(data, data + size, m.memory.begin() + machine_program_start);
    if (!keys_late)
        set_keys(&m, key_mask);
    // Cxkk draws from rand(); a fixed seed keeps every input reproducible.
    srand(1);

    for (uint32_t step = 0; step < fuzz_step_budget; ++step) {
        if (keys_late && step == fuzz_key_delay_steps)
            set_keys(&m, key_mask);
        if (step > 0 && step % fuzz_timer_period_steps == 0) {
            m.DT = m.DT > 3 ? m.DT - 3 : 0;
            m.ST = m.ST > 3 ? m.ST - 3 : 0;
        }
        if (next_word_exits(&m))
            return {FuzzStop::exit_instruction, step};
        const Untouchable before = untouchable(&m);
        const uint16_t word = word_at(&m);
        const int result = machine_step(&m);
        Untouchable expected = before;
        if ((word & 0xF0FE) == 0x00FE)  // 00FE and 00FF, the only writers of hires
            expected.display.hires = word & 1;
        check_untouched(&m, expected, word, step);
        if (result != 0)
            return {FuzzStop::undefined, step + 1};
    }
    return {FuzzStop::budget, fuzz_step_budget};
}

const char* fuzz_stop_name(FuzzStop stop)
{
    switch (stop) {
    case FuzzStop::refused: return "refused";
    case FuzzStop::exit_instruction: return "exit instruction";
    case FuzzStop::undefined: return "undefined instruction";
    case FuzzStop::budget: return "step budget";
    }
    return "?";
}
