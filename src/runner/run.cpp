// The run on an emulated clock. The core's scheduler drives the machine; the
// hooks given to it here stand in for the clock, the sleep and the input.
#include "runner/run.h"

#include "machine/machine.h"
#include "machine/machine_decode.h"
#include "machine/machine_schedule.h"
#include "runner/trace.h"
#include "sound/sound_machine.h"
#include "sound/sound_score.h"

namespace {

// Stops the run for a limit of its own; no MachineStep has this value.
constexpr int run_stopped = 32;

constexpr uint64_t never = UINT64_MAX;

// One run: its limits, the emulated clock and what it found so far.
struct ActiveRun {
    const RunLimits* limits;
    uint64_t now_ms;        // the emulated clock: moves only when the scheduler sleeps
    size_t next_key;        // the first script event not yet delivered
    uint64_t next_key_ms;   // its time, or never
    uint64_t stop_at_step;  // max_steps, or the steps done once the time is up
    bool time_up;
    bool watch;  // the slow path: tracing, or looking out for idling
    RunResult result;
    char line[trace_line_size];
};

void check_time(ActiveRun* run)
{
    if (run->now_ms >= run->limits->max_ms && !run->time_up) {
        run->time_up = true;
        run->stop_at_step = run->result.steps;
    }
}

// Delivers every script event that is due, as the window delivers every
// waiting event: a press and release before the same poll leave no trace.
void scripted_poll(ActiveRun* run, Machine* m)
{
    if (run->now_ms < run->next_key_ms)
        return;
    const std::vector<KeyEvent>& keys = run->limits->keys;
    while (run->next_key < keys.size() && keys[run->next_key].ms <= run->now_ms) {
        const KeyEvent& e = keys[run->next_key++];
        m->keys[e.key] = e.down ? 1 : 0;
    }
    run->next_key_ms = run->next_key < keys.size() ? keys[run->next_key].ms : never;
}

// A key wait with no script event left can never end, unless a key is held
// and the wait takes it at once (vantrel's own Fx0A), or, on the platforms
// that wait for a release, the key it noted has just been let go.
bool idles(const ActiveRun* run, const Machine* m, uint16_t word)
{
    if (machine_word_group(word) == 0x1 && machine_word_nnn(word) == m->PC)
        return true;
    if ((word & 0xF0FF) != 0xF00A || run->next_key < run->limits->keys.size())
        return false;
    if (m->profile.key_on_release)
        return m->key_wait == 0 || machine_key_held(m, m->key_wait - 1) != 0;
    return machine_first_held_key(m) == machine_no_key;
}

// Traces the step, or stops the run before it when the program idles.
bool watch_step(ActiveRun* run, const Machine* m)
{
    uint16_t word = 0;
    const bool whole = machine_fetch(m->memory, m->PC, &word, m->profile.xo_chip);
    if (run->limits->until_idle && whole && idles(run, m, word)) {
        run->result.end = RunEnd::idle;
        return false;
    }
    if (run->limits->trace) {
        const size_t n = trace_line(run->line, sizeof run->line, run->result.steps + 1, run->now_ms, m, word);
        std::fwrite(run->line, 1, n, run->limits->trace);
    }
    return true;
}

// One step under the run's limits, on the interpreter of XO-CHIP (Xo) or of
// the other platforms: the profile stays the same for the whole run, so it is
// chosen once in run_program rather than at every step.
template <bool Xo>
int limited_step(ActiveRun* run, Machine* m)
{
    if (run->result.steps >= run->stop_at_step) {
        run->result.end = run->time_up ? RunEnd::time : RunEnd::steps;
        return run_stopped;
    }
    if (run->watch && !watch_step(run, m))
        return run_stopped;
    ++run->result.steps;
    const uint16_t address = m->PC;
    const MachineStep step = Xo ? machine_step_xo(m) : machine_step_classic(m);
    if (step == machine_step_ended) {
        run->result.end = RunEnd::exit_word;
    } else if (step == machine_step_undefined) {
        run->result.end = RunEnd::undefined;
        run->result.address = address;
        // An undefined word changes nothing but PC: the word is still there.
        uint16_t word = 0;
        run->result.whole = machine_fetch(m->memory, address, &word, Xo);
        run->result.word = run->result.whole ? word : 0;
    }
    return step;
}

struct RunEndText {
    RunEnd end;
    const char* name;
    const char* phrase;
};

constexpr RunEndText run_end_texts[] = {
    {RunEnd::time, "time", "ended by the time limit"},
    {RunEnd::steps, "steps", "ended by the step limit"},
    {RunEnd::idle, "idle", "ended idle"},
    {RunEnd::exit_word, "00FD", "ended by 00FD"},
    {RunEnd::undefined, "undefined", ""},
    {RunEnd::quit, "quit", "ended by quit"},
};

const RunEndText& text_of(RunEnd end)
{
    for (const RunEndText& t : run_end_texts)
        if (t.end == end)
            return t;
    return run_end_texts[0];
}

// The scheduler's hooks as calls the compiler can inline.
template <bool Xo>
struct EmulatedHooks {
    ActiveRun* run;

    uint32_t ticks() const { return static_cast<uint32_t>(run->now_ms); }
    void delay(uint32_t ms) const
    {
        run->now_ms += ms;
        check_time(run);
    }
    bool poll(Machine* m) const
    {
        scripted_poll(run, m);
        return true;
    }
    int step(Machine* m) const { return limited_step<Xo>(run, m); }
    void sound(Machine* m) const
    {
        if (SoundScore* score = run->limits->sound)
            sound_score_note(score, sound_score_sample_at(run->now_ms), sound_state_of(m, run->limits->volume));
    }
    // A slot that a display wait leaves unused still ends the run at its limit.
    int pass(Machine* m) const
    {
        return run->result.steps < run->stop_at_step ? machine_step_done : limited_step<Xo>(run, m);
    }
};

}  // namespace

const char* run_end_name(RunEnd end)
{
    return text_of(end).name;
}

const char* run_end_phrase(RunEnd end)
{
    return text_of(end).phrase;
}

RunResult run_program(Machine* m, const RunLimits& limits)
{
    ActiveRun run{};
    run.limits = &limits;
    run.next_key_ms = limits.keys.empty() ? never : limits.keys.front().ms;
    run.stop_at_step = limits.max_steps;
    run.watch = limits.until_idle || limits.trace;
    check_time(&run);
    if (m->profile.xo_chip) {
        EmulatedHooks<true> hooks{&run};
        schedule_run_with(m, hooks);
    } else {
        EmulatedHooks<false> hooks{&run};
        schedule_run_with(m, hooks);
    }
    run.result.ms = run.now_ms;
    return run.result;
}
