// Placeholder until the paced loop lands: runs instructions back to back.
#include "frontend/run_loop.h"

#include "input/input.h"
#include "machine/machine.h"

int run_loop(Machine* m)
{
    for (;;) {
        input_poll(m);
        if (machine_step(m) != 0)
            return 1;
    }
}
