// The run on an emulated clock. vantrel's run loop drives the machine; the
// hooks given to it here stand in for SDL's clock, sleep and event queue.
#include "runner/run.h"

#include "frontend/run_loop.h"
#include "input/input.h"
#include "machine/machine.h"
#include "runner/trace.h"

namespace {

// Stops the loop for a limit of the run; no MachineStep has this value.
constexpr int run_stopped = 3;

struct ActiveRun {
    const RunLimits* limits;
    uint64_t now_ms;    // the emulated clock: moves only when the loop sleeps
    size_t next_key;    // the first script event not yet delivered
    RunResult result;
    char line[trace_line_size];
};

// The loop's hooks take no context; one run at a time is active in a process.
ActiveRun* active = nullptr;

uint32_t emulated_ticks()
{
    return static_cast<uint32_t>(active->now_ms);
}

void emulated_delay(uint32_t ms)
{
    active->now_ms += ms;
}

// Delivers every script event that is due, as input_poll delivers every
// waiting event: a press and release before the same poll leave no trace.
void scripted_poll(Machine* m)
{
    const std::vector<KeyEvent>& keys = active->limits->keys;
    while (active->next_key < keys.size() && keys[active->next_key].ms <= active->now_ms) {
        const KeyEvent& e = keys[active->next_key++];
        m->keys[e.key] = e.down ? 1 : 0;
    }
}

bool idles(const Machine* m, uint16_t word)
{
    if ((word & 0xF000) == 0x1000 && (word & 0x0FFF) == m->PC)
        return true;
    return (word & 0xF0FF) == 0xF00A && input_first_held_key(m) == input_no_key &&
           active->next_key >= active->limits->keys.size();
}

int limited_step(Machine* m)
{
    ActiveRun& r = *active;
    if (r.now_ms >= r.limits->max_ms) {
        r.result.end = RunEnd::time;
        return run_stopped;
    }
    if (r.result.steps >= r.limits->max_steps) {
        r.result.end = RunEnd::steps;
        return run_stopped;
    }
    uint16_t word = 0;
    const bool whole = run_fetch(m, &word);
    if (r.limits->until_idle && whole && idles(m, word)) {
        r.result.end = RunEnd::idle;
        return run_stopped;
    }
    ++r.result.steps;
    if (r.limits->trace) {
        const size_t n = trace_line(r.line, sizeof r.line, r.result.steps, r.now_ms, m, word);
        std::fwrite(r.line, 1, n, r.limits->trace);
    }
    const uint16_t address = m->PC;
    const MachineStep step = machine_step(m);
    if (step == machine_step_ended) {
        r.result.end = RunEnd::exit_word;
    } else if (step == machine_step_undefined) {
        r.result.end = RunEnd::undefined;
        r.result.word = word;
        r.result.address = address;
    }
    return step;
}

}  // namespace

bool run_fetch(const Machine* m, uint16_t* word)
{
    if (m->PC > machine_memory_size - 2)
        return false;
    *word = static_cast<uint16_t>(m->memory[m->PC] << 8 | m->memory[m->PC + 1u]);
    return true;
}

RunResult run_program(Machine* m, const RunLimits& limits)
{
    ActiveRun run{};
    run.limits = &limits;
    active = &run;
    const RunLoopHooks hooks = {emulated_ticks, emulated_delay, scripted_poll, limited_step};
    run_loop(m, hooks);
    active = nullptr;
    run.result.ms = run.now_ms;
    return run.result;
}
