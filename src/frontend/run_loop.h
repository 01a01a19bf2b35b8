// The run loop: executes the machine in 5 ms batches at its instruction rate,
// polling input before every instruction and stepping both timers down by 3
// every 50 ms.
#pragma once

struct Machine;

// Runs until the process ends; returns only on an undefined instruction, with
// the exit status to end with (1).
int run_loop(Machine* m);
