// The frame loop: how the platforms other than vantrel kept time. The run
// goes in frames of 1/60 s of emulated time; each frame first lowers both
// timers by one (stopping at 0), then runs its share of the instruction rate,
// polling input before every instruction. A sprite drawn under the profile's
// display wait ends the frame's instructions early.
//
// vantrel's profile keeps vantrel's own run loop (frontend/run_loop.h); this
// loop is for the profiles whose timers fall once a frame.
#pragma once

#include <cstdint>

struct Machine;

struct FrameLoopHooks {
    void (*delay)(uint32_t ms);   // the end of a frame: the clock moves on by ms
    void (*poll)(Machine* m);     // drains the waiting input events
    int (*step)(Machine* m);      // one instruction: a MachineStep; anything but done
                                  // or machine_step_frame_wait stops the loop
};

inline constexpr int32_t frame_loop_frames_per_second = 60;

// Emulated milliseconds from the start to the start of frame `frame`, rounded
// down: frames last 16 or 17 ms, 1000 ms every 60 frames.
uint64_t frame_loop_frame_start_ms(uint64_t frame);

// The instructions of frame `frame` at a rate: the rate spread over the 60
// frames of each second so that a second runs exactly `rate` of them (at 800 a
// second, 13 or 14 a frame), and at least one, so that a rate below 60 still
// polls input and can stop.
int64_t frame_loop_instructions_in_frame(int32_t instructions_per_second, uint64_t frame);

// Runs until a step returns anything but machine_step_done or
// machine_step_frame_wait, and returns that value.
int frame_loop(Machine* m, const FrameLoopHooks& hooks);
