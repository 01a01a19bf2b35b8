// vantrel-run --debug: the run as a session of the debugger, on the same
// emulated clock and key script, with commands from the terminal or from
// standard input. The reports the command line asks for (--screen, --state,
// the pictures) describe where the session stood when it ended.
#pragma once

#include "runner/run.h"
#include "runner/run_command_line.h"

struct Machine;

// Runs the session on `m`, which is reset and loaded, until quit or the end
// of the commands, and fills *result from where it stood. Returns false,
// having said why, when the session could not begin (its symbol file).
bool run_debug(Machine* m, const RunOptions& o, RunResult* result);
