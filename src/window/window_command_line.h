// The command line: the program's only configuration.
#pragma once

struct Machine;
struct WindowPresenter;

// Parses the options; on a complete command line resets the machine, opens the
// window with the presenter on it, seeds the random numbers from the clock and
// the process id, loads the program file and returns 0. Otherwise prints help, errors,
// a refusal or the hint to standard output and returns 1, with no window open.
int parse_command_line(Machine* m, WindowPresenter* picture, int argc, char** argv);
