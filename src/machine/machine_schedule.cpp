// The scheduler's arithmetic, and the scheduler over hooks called through pointers.
#include "machine/machine_schedule.h"

namespace {

// ScheduleHooks as the record that schedule_run_with calls.
struct PointerHooks {
    const ScheduleHooks& h;
    uint32_t ticks() const { return h.ticks(h.context); }
    void delay(uint32_t ms) const { h.delay(h.context, ms); }
    bool poll(Machine* m) const { return h.poll(h.context, m); }
    int step(Machine* m) const { return h.step(h.context, m); }
    int pass(Machine* m) const { return h.pass ? h.pass(h.context, m) : machine_step_done; }
};

}  // namespace

int32_t schedule_instructions_per_batch(int32_t instructions_per_second)
{
    // The remainder is dropped, not carried over: 1100 gives 5 a batch, which is 1000 a second.
    int32_t per_batch = instructions_per_second / schedule_batches_per_second;
    return per_batch > 0 ? per_batch : 1;
}

uint64_t schedule_frame_start_ms(uint64_t frame)
{
    return frame * 1000 / schedule_frames_per_second;
}

uint64_t schedule_next_frame_ms(uint64_t ms)
{
    uint64_t frame = ms * schedule_frames_per_second / 1000;
    // Frame starts are rounded down, so the estimate can fall short by more than one: at 16 ms it
    // is 0, but frame 1 also starts at 16, and the answer is frame 2's 33.
    while (schedule_frame_start_ms(frame) <= ms)
        ++frame;
    return schedule_frame_start_ms(frame);
}

int64_t schedule_instructions_in_frame(int32_t instructions_per_second, uint64_t frame)
{
    // Widened first, since up to 60 times the rate can overflow 32 bits.
    const int64_t rate = instructions_per_second;
    const int64_t f = static_cast<int64_t>(frame % schedule_frames_per_second);
    // Differences of rounded running totals add up to the rate over 60 frames: 800 gives 13, 13,
    // 14.
    const int64_t count = (f + 1) * rate / schedule_frames_per_second - f * rate / schedule_frames_per_second;
    return count > 0 ? count : 1;
}

int schedule_run(Machine* m, const ScheduleHooks& hooks)
{
    // Named because schedule_run_with takes a non-const reference, which cannot bind a temporary.
    PointerHooks pointers{hooks};
    return schedule_run_with(m, pointers);
}
