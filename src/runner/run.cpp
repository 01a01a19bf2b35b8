// The run on an emulated clock. vantrel's run loop drives the machine, or for
// the profiles that counted time in frames the frame loop; the hooks given to
// them here stand in for SDL's clock, sleep and event queue.
#include "runner/run.h"

#include "machine/machine_schedule.h"
#include "runner/frame_loop.h"
#include "window/window_input.h"
#include "machine/machine.h"
#include "runner/trace.h"

namespace {

// Stops the loop for a limit of the run; no MachineStep has this value.
constexpr int run_stopped = 4;

struct ActiveRun {
    const RunLimits* limits;
    uint64_t now_ms;        // the emulated clock: moves only when the loop sleeps
    size_t next_key;        // the first script event not yet delivered
    uint64_t next_key_ms;   // its time, or never
    uint64_t stop_at_step;  // max_steps, or the steps done once the time is up
    bool time_up;
    bool watch;             // the slow path: tracing, or looking out for idling
    uint64_t wait_until_ms; // a display wait on vantrel's loop: no instruction before this
    RunResult result;
    char line[trace_line_size];
};

// The loop's hooks take no context, so the run they serve lives here; a
// process runs one program at a time.
ActiveRun run;

constexpr uint64_t never = UINT64_MAX;

bool fetch_at(const Machine* m, uint32_t address, uint16_t* word)
{
    if (address > machine_memory_size - 2)
        return false;
    *word = static_cast<uint16_t>(m->memory[address] << 8 | m->memory[address + 1]);
    return true;
}

uint32_t emulated_ticks()
{
    return static_cast<uint32_t>(run.now_ms);
}

void check_time()
{
    if (run.now_ms >= run.limits->max_ms && !run.time_up) {
        run.time_up = true;
        run.stop_at_step = run.result.steps;
    }
}

void emulated_delay(uint32_t ms)
{
    run.now_ms += ms;
    check_time();
}

// Delivers every script event that is due, as input_poll delivers every
// waiting event: a press and release before the same poll leave no trace.
void scripted_poll(Machine* m)
{
    if (run.now_ms < run.next_key_ms)
        return;
    const std::vector<KeyEvent>& keys = run.limits->keys;
    while (run.next_key < keys.size() && keys[run.next_key].ms <= run.now_ms) {
        const KeyEvent& e = keys[run.next_key++];
        m->keys[e.key] = e.down ? 1 : 0;
    }
    run.next_key_ms = run.next_key < keys.size() ? keys[run.next_key].ms : never;
}

// A key wait with no script event left can never end, unless a key is held
// and the wait takes it at once (vantrel's own Fx0A), or, on the platforms
// that wait for a release, the key it noted has just been let go.
bool idles(const Machine* m, uint16_t word)
{
    if ((word & 0xF000) == 0x1000 && (word & 0x0FFF) == m->PC)
        return true;
    if ((word & 0xF0FF) != 0xF00A || run.next_key < run.limits->keys.size())
        return false;
    if (m->profile.key_on_release)
        return m->key_wait == 0 || input_key_held(m, m->key_wait - 1) != 0;
    return input_first_held_key(m) == input_no_key;
}

// The start of the first frame after `ms`: where a display wait ends on
// vantrel's loop, whose clock moves in 5 ms batches.
uint64_t next_frame_ms(uint64_t ms)
{
    uint64_t frame = ms * frame_loop_frames_per_second / 1000;
    while (frame_loop_frame_start_ms(frame) <= ms)
        ++frame;
    return frame_loop_frame_start_ms(frame);
}

// Traces the step, or stops the run before it when the program idles.
bool watch_step(const Machine* m)
{
    uint16_t word = 0;
    const bool whole = run_fetch(m, &word);
    if (run.limits->until_idle && whole && idles(m, word)) {
        run.result.end = RunEnd::idle;
        return false;
    }
    if (run.limits->trace) {
        const size_t n = trace_line(run.line, sizeof run.line, run.result.steps + 1, run.now_ms, m, word);
        std::fwrite(run.line, 1, n, run.limits->trace);
    }
    return true;
}

int limited_step(Machine* m)
{
    if (run.result.steps >= run.stop_at_step) {
        run.result.end = run.time_up ? RunEnd::time : RunEnd::steps;
        return run_stopped;
    }
    if (run.watch && !watch_step(m))
        return run_stopped;
    ++run.result.steps;
    const uint16_t address = m->PC;
    const MachineStep step = machine_step(m);
    if (step == machine_step_ended) {
        run.result.end = RunEnd::exit_word;
    } else if (step == machine_step_undefined) {
        run.result.end = RunEnd::undefined;
        run.result.address = address;
        // An undefined word changes nothing but PC: the word is still there.
        uint16_t word = 0;
        run.result.word = fetch_at(m, address, &word) ? word : 0;
    }
    return step;
}

// limited_step for vantrel's loop with a display wait switched on: after a
// sprite the instruction slots pass unused until the next frame begins. Apart,
// so that vantrel's own run pays nothing for it.
int waiting_step(Machine* m)
{
    if (run.now_ms < run.wait_until_ms && run.result.steps < run.stop_at_step)
        return machine_step_done;
    const int step = limited_step(m);
    if (step != machine_step_frame_wait)
        return step;
    run.wait_until_ms = next_frame_ms(run.now_ms);
    return machine_step_done;
}

// The hooks of vantrel's loop as a record of calls the compiler can inline;
// `Step` is limited_step, or waiting_step under a display wait.
template <int (*Step)(Machine*)>
struct EmulatedHooks {
    uint32_t ticks() const { return emulated_ticks(); }
    void delay(uint32_t ms) const { emulated_delay(ms); }
    void poll(Machine* m) const { scripted_poll(m); }
    int step(Machine* m) const { return Step(m); }
};

}  // namespace

bool run_fetch(const Machine* m, uint16_t* word)
{
    return fetch_at(m, m->PC, word);
}

RunResult run_program(Machine* m, const RunLimits& limits)
{
    run = ActiveRun{};
    run.limits = &limits;
    run.next_key_ms = limits.keys.empty() ? never : limits.keys.front().ms;
    run.stop_at_step = limits.max_steps;
    run.watch = limits.until_idle || limits.trace;
    check_time();
    if (m->profile.frame_timers) {
        const FrameLoopHooks hooks = {emulated_delay, scripted_poll, limited_step};
        frame_loop(m, hooks);
    } else {
        if (m->profile.display_wait != DisplayWait::never)
            run_loop_with(m, EmulatedHooks<waiting_step>{});
        else
            run_loop_with(m, EmulatedHooks<limited_step>{});
    }
    run.result.ms = run.now_ms;
    return run.result;
}
