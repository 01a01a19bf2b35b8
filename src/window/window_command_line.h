// The command line: the program's only configuration.
#pragma once

#include "debug/debug_symbols.h"

struct Machine;
struct WindowPresenter;

// --debug and --symbols: the run as a session of the debugger, with the
// program's labels.
struct WindowDebugOptions {
    bool debug = false;
    bool has_symbols = false;
    DebugSymbols symbols;
};

// Parses the options; on a complete command line resets the machine, opens the
// window with the presenter on it, seeds the random numbers from the clock and
// the process id, loads the program file (and the symbol file into *debug)
// and returns 0. Otherwise prints help, errors,
// a refusal or the hint to standard output and returns 1, with no window open.
int parse_command_line(Machine* m, WindowPresenter* picture, int argc, char** argv,
                       WindowDebugOptions* debug = nullptr);
