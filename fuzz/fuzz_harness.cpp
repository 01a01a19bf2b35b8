// A machine without a window for untrusted program files.
#include "fuzz_harness.h"

#include "machine/machine.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// The displays a run can ask for (scale 1 or 2, foreground distinct or equal to
// the background), each made once and reused: a run must not allocate, so that
// a long fuzzing session cannot grow. Each run clears its display first.
Display harness_display(uint8_t settings)
{
    static std::array<Display, 4> displays{};
    const int scale = (settings & 0x02) ? 2 : 1;
    const bool foreground_is_background = settings & 0x08;
    Display& d = displays[(scale - 1) * 2 + foreground_is_background];
    if (!d.surface) {
        const int32_t foreground = foreground_is_background ? 0x000000 : 0xFFFFFF;
        if (display_init_offscreen(&d, scale, 0x000000, foreground) != 0) {
            fprintf(stderr, "fuzz harness: no surface: %s\n", SDL_GetError());
            abort();
        }
    }
    return d;
}

void harness_reset(Machine* m, uint8_t settings)
{
    machine_reset(m, 800);
    // A fixed seed keeps every input reproducible.
    machine_seed_random(m, 1);
    m->display = harness_display(settings);
    m->display.hires = 0;
    display_clear(&m->display);
    m->display.hires = settings & 0x01;
    m->profile = machine_profiles()[settings >> 4 & 0x3].profile;
    const auto flip = [m](MachineQuirk q) {
        machine_profile_set_quirk(&m->profile, q, !machine_profile_has_quirk(m->profile, q));
    };
    if (settings & 0x40) {
        flip(MachineQuirk::clip);
        flip(MachineQuirk::shift);
    }
    if (settings & 0x80) {
        flip(MachineQuirk::memory);
        flip(MachineQuirk::jump);
        flip(MachineQuirk::vf_reset);
        flip(MachineQuirk::display_wait);
    }
}

void set_keys(Machine* m, uint16_t mask)
{
    for (int k = 0; k < 16; ++k)
        m->keys[k] = (mask >> k) & 1;
}

// What no instruction writes. A change means an access ran past an array
// inside the record, which AddressSanitizer cannot see.
struct Untouchable {
    Display display;
    std::array<uint8_t, 16> keys;
    int32_t instructions_per_second;
    MachineProfile profile;
};

Untouchable untouchable(const Machine* m)
{
    return {m->display, m->keys, m->instructions_per_second, m->profile};
}

void check_untouched(const Machine* m, const Untouchable& before, uint16_t word, uint32_t step)
{
    const Untouchable now = untouchable(m);
    const bool same = now.display.hires == before.display.hires && now.display.bg_pixel == before.display.bg_pixel
                      && now.display.fg_pixel == before.display.fg_pixel
                      && now.display.surface == before.display.surface
                      && now.display.scale == before.display.scale && now.keys == before.keys
                      && now.instructions_per_second == before.instructions_per_second
                      && now.profile == before.profile;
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
    harness_reset(&m, settings);
    std::copy(data, data + size, m.memory.begin() + machine_program_start);
    if (!keys_late)
        set_keys(&m, key_mask);

    for (uint32_t step = 0; step < fuzz_step_budget; ++step) {
        if (keys_late && step == fuzz_key_delay_steps)
            set_keys(&m, key_mask);
        if (m.profile.frame_timers) {
            if (step % fuzz_frame_period_steps == 0)
                machine_step_timers(&m, 1);
        } else if (step > 0 && step % fuzz_timer_period_steps == 0) {
            machine_step_timers(&m, fuzz_timer_decrement);
        }
        const Untouchable before = untouchable(&m);
        const uint16_t word = word_at(&m);
        const MachineStep result = machine_step(&m);
        Untouchable expected = before;
        // 00FE and 00FF, the only writers of hires, unless the profile has no such words.
        if ((word & 0xF0FE) == 0x00FE && result != machine_step_undefined)
            expected.display.hires = word & 1;
        check_untouched(&m, expected, word, step);
        if (result == machine_step_ended)
            return {FuzzStop::exit_instruction, step + 1};
        if (result == machine_step_undefined)
            return {FuzzStop::undefined, step + 1};
        // A frame wait only ends a frame: here the next step simply follows.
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
