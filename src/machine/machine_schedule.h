// The scheduler: when the machine executes its instructions and when its
// timers fall, on a clock that a front end supplies. The profile chooses one
// of two schedules:
//
// - vantrel's batches: the instructions run in 5 ms batches of rate / 200,
//   input is polled before every instruction, both timers fall by 3 every
//   50 ms, and after each batch the scheduler sleeps until the batch's time is
//   up. Both deadlines move by fixed amounts, so the time lost in a stall is
//   caught up by batches without sleep. Under a display wait the instruction
//   slots after a sprite pass unused until the next 1/60 s frame begins.
// - the frames of the platforms that counted time in frames (frame_timers):
//   frames of 1/60 s, each of which first lowers both timers by one and then
//   runs its share of the rate, polling input before every instruction; a
//   sprite drawn under the profile's display wait ends the frame's
//   instructions early. After each frame the scheduler sleeps until the next
//   frame is due.
//
// The clock, the sleep, the input and the interpreter come in through hooks.
// schedule_run_with takes any record with the members of ScheduleHooks'
// calls (without the context, which such a record holds itself), so that the
// compiler can inline cheap hooks; schedule_run takes the hooks as pointers
// with a context pointer. Either stops at the first instruction whose result
// is not simply done, or when the input says the user quit, and hands that
// back; what it means for the process is the front end's choice.
// schedule_resume_with goes on from where such a stop left a run
// (ScheduleState), as if it had not stopped.
//
// A record for schedule_run_with may also have sound(m), called wherever the
// buzzer may have changed since the last call and time is about to move on:
// after each timer step, and after each batch's or frame's instructions,
// before the sleep. Taking the buzzer's state there, and not after every
// instruction, keeps a fast rate fast; the timer's own changes are seen at
// once, and those of instructions before the next sleep.
#pragma once

#include "machine/machine.h"

#include <cstdint>

// What schedule_run returns when poll reported that the user quit; no
// MachineStep has this value.
inline constexpr int schedule_quit = 16;

struct ScheduleHooks {
    void* context;                              // handed to every hook
    uint32_t (*ticks)(void* context);           // milliseconds on a counter that wraps at 2^32
    void (*delay)(void* context, uint32_t ms);  // sleeps for ms milliseconds
    bool (*poll)(void* context, Machine* m);    // drains the waiting input; false when the user quit
    int (*step)(void* context, Machine* m);     // one instruction: a MachineStep, or a front end's
                                                // own value to stop with
    // A slot that a display wait leaves unused on vantrel's batches: done to
    // let it pass, anything else stops the run. Null: every such slot passes.
    int (*pass)(void* context, Machine* m);
};

inline constexpr int32_t schedule_batch_ms = 5;
inline constexpr int32_t schedule_batches_per_second = 1000 / schedule_batch_ms;  // 200
inline constexpr int32_t schedule_timer_step_ms = 50;
inline constexpr uint8_t schedule_timer_decrement = 3;
inline constexpr int32_t schedule_frames_per_second = 60;

// Instructions per batch for a rate: rate / 200, rounded down, but at least 1,
// so that a rate the command line would refuse still polls input and can quit.
int32_t schedule_instructions_per_batch(int32_t instructions_per_second);

// Milliseconds from the start to the start of frame `frame`, rounded down:
// frames last 16 or 17 ms, 1000 ms every 60 frames.
uint64_t schedule_frame_start_ms(uint64_t frame);

// The start of the first frame after `ms` milliseconds from the start.
uint64_t schedule_next_frame_ms(uint64_t ms);

// The instructions of frame `frame` at a rate: the rate spread over the 60
// frames of each second so that a second runs exactly `rate` of them (at 800 a
// second, 13 or 14 a frame), and at least one, so that a rate below 60 still
// polls input and can stop.
int64_t schedule_instructions_in_frame(int32_t instructions_per_second, uint64_t frame);

// The tick counter wraps after about 49.7 days; the signed difference keeps
// the comparison right across the wrap as long as the two readings are less
// than 2^31 ms apart.
inline bool schedule_is_after(uint32_t a, uint32_t b)
{
    return static_cast<int32_t>(a - b) > 0;
}

// Runs the machine under its profile's schedule until a step returns anything
// but machine_step_done (or machine_step_frame_wait, which the schedule takes
// in), or poll reports a quit, and returns that value or schedule_quit.
int schedule_run(Machine* m, const ScheduleHooks& hooks);

// Where a run under the scheduler stands between two instruction slots: the
// start, the deadlines, the batch or frame and how many of its slots are used.
// A step hook that returns a value of its own before it executes anything
// leaves its slot unused, and the same run taken up again with
// schedule_resume_with from this state goes on exactly as if it had not
// stopped: the debugger stops a run so, and keeps copies of this record with
// the machine to go back to.
struct ScheduleState {
    bool started = false;         // false: the first call takes the clock and sets the rest
    uint32_t start = 0;           // ticks when the run began
    uint32_t timer_deadline = 0;  // batches: when the timers fall next
    uint32_t batch_deadline = 0;  // batches: when this batch is due to end
    bool waiting = false;         // batches: a display wait holds the instructions back
    uint32_t wait_until = 0;      // batches: until this frame starts
    uint64_t frame = 0;           // frames: the frame being run
    bool frame_begun = false;     // frames: its timers have fallen
    int64_t done = 0;             // slots of this batch or frame used
};

// hooks.sound(m), when the hooks have it.
template <typename Hooks>
void schedule_sound(Hooks& hooks, Machine* m)
{
    if constexpr (requires { hooks.sound(m); })
        hooks.sound(m);
}

// The batches of vantrel's own timing; `Waits` says whether a display wait
// can hold instructions back.
template <bool Waits, typename Hooks>
int schedule_batches(Machine* m, Hooks& hooks, ScheduleState* state)
{
    const int32_t instructions_per_batch = schedule_instructions_per_batch(m->instructions_per_second);
    if (!state->started) {
        *state = {};
        state->started = true;
        state->start = hooks.ticks();
        state->timer_deadline = state->start + schedule_timer_step_ms;
        state->batch_deadline = hooks.ticks() + schedule_batch_ms;
    }
    // Plain locals while the loop runs, written back when it stops.
    const uint32_t start = state->start;
    uint32_t timer_deadline = state->timer_deadline;
    uint32_t batch_deadline = state->batch_deadline;
    bool waiting = state->waiting;
    uint32_t wait_until = state->wait_until;
    auto done = static_cast<int32_t>(state->done);
    // Takes the values, not the locals, so that they stay in registers; the
    // wait's only where there can be one.
    auto stop = [state](int result, uint32_t timers, uint32_t batch, bool wait, uint32_t until, int32_t used) {
        state->timer_deadline = timers;
        state->batch_deadline = batch;
        if constexpr (Waits) {
            state->waiting = wait;
            state->wait_until = until;
        }
        state->done = used;
        return result;
    };

    for (;;) {
        // Tested at its end, so that it costs one branch an instruction; a
        // run taken up again can find its batch used up.
        if (done < instructions_per_batch) {
            do {
                if (!hooks.poll(m))
                    return stop(schedule_quit, timer_deadline, batch_deadline, waiting, wait_until, done);
                int result;
                if (Waits && waiting && schedule_is_after(wait_until, hooks.ticks())) {
                    result = hooks.pass(m);
                } else {
                    waiting = false;
                    result = hooks.step(m);
                    if (Waits && result == machine_step_frame_wait) {
                        waiting = true;
                        wait_until = start + static_cast<uint32_t>(schedule_next_frame_ms(hooks.ticks() - start));
                        result = machine_step_done;
                    }
                }
                if (result != machine_step_done)
                    return stop(result, timer_deadline, batch_deadline, waiting, wait_until, done);
                // One step at most per instruction, so the steps missed in a
                // stall are spread over the instructions after it.
                if (schedule_is_after(hooks.ticks(), timer_deadline)) {
                    timer_deadline += schedule_timer_step_ms;
                    machine_step_timers(m, schedule_timer_decrement);
                    schedule_sound(hooks, m);
                }
            } while (++done < instructions_per_batch);
        }
        schedule_sound(hooks, m);
        const uint32_t now = hooks.ticks();
        if (schedule_is_after(batch_deadline, now))
            hooks.delay(batch_deadline - now);
        batch_deadline += schedule_batch_ms;
        done = 0;
    }
}

// The frames of the platforms that counted their timers in frames.
template <typename Hooks>
int schedule_frames(Machine* m, Hooks& hooks, ScheduleState* state)
{
    if (!state->started) {
        *state = {};
        state->started = true;
        state->start = hooks.ticks();
    }
    const uint32_t start = state->start;
    uint64_t frame = state->frame;
    bool begun = state->frame_begun;
    int64_t done = state->done;
    auto stop = [state](int result, uint64_t at, int64_t used) {
        state->frame = at;
        state->frame_begun = true;
        state->done = used;
        return result;
    };
    for (;; ++frame) {
        if (!begun) {
            machine_step_timers(m, 1);
            schedule_sound(hooks, m);
        }
        begun = false;
        const int64_t count = schedule_instructions_in_frame(m->instructions_per_second, frame);
        if (done < count) {
            do {
                if (!hooks.poll(m))
                    return stop(schedule_quit, frame, done);
                const int result = hooks.step(m);
                if (result == machine_step_frame_wait)
                    break;
                if (result != machine_step_done)
                    return stop(result, frame, done);
            } while (++done < count);
        }
        schedule_sound(hooks, m);
        const uint32_t next = start + static_cast<uint32_t>(schedule_frame_start_ms(frame + 1));
        const uint32_t now = hooks.ticks();
        if (schedule_is_after(next, now))
            hooks.delay(next - now);
        done = 0;
    }
}

// Runs the machine under its profile's schedule from `state` (a fresh record
// starts a run) until a hook stops it, as schedule_run_with does, and leaves in
// `state` where it stood, so that a later call goes on from there.
template <typename Hooks>
int schedule_resume_with(Machine* m, Hooks& hooks, ScheduleState* state)
{
    if (m->profile.frame_timers)
        return schedule_frames(m, hooks, state);
    if (m->profile.display_wait != DisplayWait::never)
        return schedule_batches<true>(m, hooks, state);
    return schedule_batches<false>(m, hooks, state);
}

// schedule_run over `hooks`, any record whose ticks(), delay(ms), poll(m),
// step(m) and pass(m) behave as ScheduleHooks' do.
template <typename Hooks>
int schedule_run_with(Machine* m, Hooks& hooks)
{
    ScheduleState state;
    return schedule_resume_with(m, hooks, &state);
}
