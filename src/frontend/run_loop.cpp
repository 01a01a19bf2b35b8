// The paced run loop.
#include "frontend/run_loop.h"

#include "machine/machine.h"

namespace {

// The tick counter wraps after about 49.7 days; the signed difference keeps
// the comparison right across the wrap as long as the two readings are less
// than 2^31 ms apart.
bool is_after(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) > 0; }

}  // namespace

int32_t run_loop_instructions_per_batch(int32_t instructions_per_second)
{
    int32_t per_batch = instructions_per_second / run_loop_batches_per_second;
    return per_batch > 0 ? per_batch : 1;
}

int run_loop(Machine* m, const RunLoopHooks& hooks)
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
            if (is_after(hooks.ticks(), timer_deadline)) {
                timer_deadline += run_loop_timer_step_ms;
                machine_step_timers(m, run_loop_timer_decrement);
            }
        }
        uint32_t now = hooks.ticks();
        if (is_after(batch_deadline, now))
            hooks.delay(batch_deadline - now);
        batch_deadline += run_loop_batch_ms;
    }
}
