// The run loop: executes the machine in 5 ms batches at its instruction rate,
// polling input before every instruction and stepping both timers down by 3
// every 50 ms. It paces itself by sleeping, never by busy waiting, and keeps
// to the rate over a long run: both deadlines move by fixed amounts, so the
// time lost in a stall is caught up by batches without sleep.
//
// The clock, the sleep, the event poll and the interpreter come in through
// RunLoopHooks; main passes SDL's and the machine's own, tests a fake clock.
// run_loop_with is the same loop over any record with those four members, so
// that a front end whose hooks are cheap (vantrel-run's emulated clock) has
// them inlined instead of called through pointers.
// The loop stops at the first instruction that is not simply done and hands
// its result back; what that means for the process is the caller's choice.
#pragma once

#include "machine/machine.h"

#include <cstdint>

struct RunLoopHooks {
    uint32_t (*ticks)();          // milliseconds on a counter that wraps at 2^32
    void (*delay)(uint32_t ms);   // sleeps for ms milliseconds
    void (*poll)(Machine* m);     // drains the waiting input events
    int (*step)(Machine* m);      // one instruction: a MachineStep; anything but done stops
};

inline constexpr int32_t run_loop_batch_ms = 5;
inline constexpr int32_t run_loop_batches_per_second = 1000 / run_loop_batch_ms;  // 200
inline constexpr int32_t run_loop_timer_step_ms = 50;
inline constexpr uint8_t run_loop_timer_decrement = 3;

// Instructions per batch for a rate: rate / 200, rounded down, but at least 1,
// so that a rate the command line would refuse still polls input and can quit.
int32_t run_loop_instructions_per_batch(int32_t instructions_per_second);

// Runs until a step returns anything but machine_step_done (0), and returns
// that value: machine_step_ended after 00FD, machine_step_undefined after an
// undefined word, or a front end's own value. Quitting from the window ends
// the process inside hooks.poll.
int run_loop(Machine* m, const RunLoopHooks& hooks);

// The tick counter wraps after about 49.7 days; the signed difference keeps
// the comparison right across the wrap as long as the two readings are less
// than 2^31 ms apart.
inline bool run_loop_is_after(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) > 0; }

// run_loop over `hooks`, any record whose ticks(), delay(ms), poll(m) and
// step(m) behave as RunLoopHooks' do.
template <typename Hooks>
int run_loop_with(Machine* m, const Hooks& hooks)
{
    const int32_t instructions_per_batch = run_loop_instructions_per_batch(m->instructions_per_second);
    uint32_t timer_deadline = hooks.ticks() + run_loop_timer_step_ms;
    uint32_t batch_deadline = hooks.ticks() + run_loop_batch_ms;

    for (;;) {
        for (int32_t done = 0; done < instructions_per_batch; ++done) {
            hooks.poll(m);
            const int result = hooks.step(m);
            if (result != machine_step_done)
                return result;
            // One step at most per instruction, so the steps missed in a stall
            // are spread over the instructions after it.
            if (run_loop_is_after(hooks.ticks(), timer_deadline)) {
                timer_deadline += run_loop_timer_step_ms;
                machine_step_timers(m, run_loop_timer_decrement);
            }
        }
        uint32_t now = hooks.ticks();
        if (run_loop_is_after(batch_deadline, now))
            hooks.delay(batch_deadline - now);
        batch_deadline += run_loop_batch_ms;
    }
}
