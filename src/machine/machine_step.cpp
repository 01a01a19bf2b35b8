#include "machine/machine.h"

int machine_step(Machine* m) { m->PC += 2; return 1; }
