// The paced run loop over hooks called through pointers.
#include "machine/machine_schedule.h"

int32_t run_loop_instructions_per_batch(int32_t instructions_per_second)
{
    int32_t per_batch = instructions_per_second / run_loop_batches_per_second;
    return per_batch > 0 ? per_batch : 1;
}

int run_loop(Machine* m, const RunLoopHooks& hooks)
{
    return run_loop_with(m, hooks);
}
