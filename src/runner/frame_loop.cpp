// The frame loop of the platforms that counted their timers in frames.
#include "runner/frame_loop.h"

#include "machine/machine.h"

uint64_t frame_loop_frame_start_ms(uint64_t frame)
{
    return frame * 1000 / frame_loop_frames_per_second;
}

int64_t frame_loop_instructions_in_frame(int32_t instructions_per_second, uint64_t frame)
{
    const int64_t rate = instructions_per_second;
    const int64_t f = static_cast<int64_t>(frame % frame_loop_frames_per_second);
    // Subtracts rounded-down running totals, so the remainders spread over the second: at 800,
    // frames 0 to 2 get 13 - 0 = 13, 26 - 13 = 13 and 40 - 26 = 14.
    const int64_t count = (f + 1) * rate / frame_loop_frames_per_second - f * rate / frame_loop_frames_per_second;
    return count > 0 ? count : 1;
}

int frame_loop(Machine* m, const FrameLoopHooks& hooks)
{
    for (uint64_t frame = 0;; ++frame) {
        machine_step_timers(m, 1);
        const int64_t count = frame_loop_instructions_in_frame(m->instructions_per_second, frame);
        for (int64_t done = 0; done < count; ++done) {
            hooks.poll(m);
            const int result = hooks.step(m);
            // Leaves only the instruction loop; the frame's delay below still runs.
            if (result == machine_step_frame_wait)
                break;
            if (result != machine_step_done)
                return result;
        }
        // Taken between two absolute starts, so rounding does not accumulate: frames 0 to 2 last
        // 16, 17 and 17 ms.
        hooks.delay(static_cast<uint32_t>(frame_loop_frame_start_ms(frame + 1) - frame_loop_frame_start_ms(frame)));
    }
}
