// A machine without a window for untrusted program files.
#include "fuzz_harness.h"

#include "machine/machine.h"
#include "machine/machine_decode.h"
#include "machine/machine_schedule.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// Stops the run at the step budget; no MachineStep has this value.
constexpr int budget_spent = 64;

// The profile of the settings byte. Bits 4-5 name the first four profiles,
// as they always did; bit 3 the next four, as far as there are profiles.
const MachineProfile& profile_of(uint8_t settings)
{
    const size_t profile = (settings >> 4 & 0x3) | (settings & 0x08) >> 1;
    return machine_profiles()[profile % machine_profiles().size()].profile;
}

void harness_reset(Machine* m, uint8_t settings)
{
    machine_reset(m, fuzz_instructions_per_second);
    // A fixed seed keeps every input reproducible.
    machine_seed_random(m, 1);
    m->display.hires = settings & 0x01;
    m->profile = profile_of(settings);
    const auto flip = [m](MachineQuirk q) {
        machine_profile_set_quirk(&m->profile, q, !machine_profile_has_quirk(m->profile, q));
    };
    if (settings & 0x40) {
        flip(MachineQuirk::clip);
        flip(MachineQuirk::shift);
        flip(MachineQuirk::memory_by_x);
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
    uint8_t hires;
    uint8_t planes;
    std::array<uint8_t, 16> keys;
    int32_t instructions_per_second;
    MachineProfile profile;
    bool operator==(const Untouchable&) const = default;
};

Untouchable untouchable(const Machine* m)
{
    return {m->display.hires, m->display.planes, m->keys, m->instructions_per_second, m->profile};
}

void check_untouched(const Machine* m, const Untouchable& expected, uint16_t word, uint32_t step)
{
    if (!(untouchable(m) == expected)) {
        fprintf(stderr, "fuzz harness: word %04X at step %u wrote outside its fields\n", static_cast<unsigned>(word),
                static_cast<unsigned>(step));
        abort();
    }
}

// The scheduler's hooks: an emulated clock, fixed keys (late ones at their
// step) and the field check around every instruction.
struct HarnessHooks {
    uint32_t now_ms = 0;
    uint32_t steps = 0;
    bool keys_late = false;
    uint16_t key_mask = 0;

    uint32_t ticks() const { return now_ms; }
    void delay(uint32_t ms) { now_ms += ms; }
    bool poll(Machine*) const { return true; }
    int pass(Machine*) const { return steps < fuzz_step_budget ? machine_step_done : budget_spent; }
    int step(Machine* m)
    {
        if (steps == fuzz_step_budget)
            return budget_spent;
        if (keys_late && steps == fuzz_key_delay_steps)
            set_keys(m, key_mask);
        const Untouchable before = untouchable(m);
        uint16_t word = 0xFFFF;
        machine_fetch(m->memory, m->PC, &word, m->profile.xo_chip);
        const MachineStep result = machine_step(m);
        Untouchable expected = before;
        // 00FE and 00FF, the only writers of hires, unless the profile has no such words.
        if ((word & 0xF0FE) == 0x00FE && result != machine_step_undefined)
            expected.hires = word & 1;
        // Fn01, XO-CHIP's only writer of the planes.
        if ((word & 0xF0FF) == 0xF001 && result != machine_step_undefined)
            expected.planes = machine_word_x(word);
        check_untouched(m, expected, word, steps);
        ++steps;
        return result;
    }
};

}  // namespace

FuzzRun fuzz_run_program(const uint8_t* data, size_t size)
{
    if (size > machine_max_xo_program_size)
        return {FuzzStop::refused, 0};

    uint8_t settings = 0;
    uint16_t key_mask = 0;
    if (size >= 3) {
        settings = data[size - 3];
        key_mask = static_cast<uint16_t>(data[size - 2] << 8 | data[size - 1]);
    }
    if (size > machine_program_limit(profile_of(settings)))
        return {FuzzStop::refused, 0};

    static Machine m;
    harness_reset(&m, settings);
    std::copy(data, data + size, m.memory.begin() + machine_program_start);
    HarnessHooks hooks;
    hooks.keys_late = settings & 0x04;
    hooks.key_mask = key_mask;
    if (!hooks.keys_late)
        set_keys(&m, key_mask);

    switch (schedule_run_with(&m, hooks)) {
    case machine_step_ended: return {FuzzStop::exit_instruction, hooks.steps};
    case machine_step_undefined: return {FuzzStop::undefined, hooks.steps};
    default: return {FuzzStop::budget, fuzz_step_budget};
    }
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
