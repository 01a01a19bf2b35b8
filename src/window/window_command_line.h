// The command line: the program's only configuration.
#pragma once

struct Machine;

// Parses the options; on a complete command line builds the machine (opens the
// window, loads the program file) and returns 0. Otherwise prints help, errors,
// a refusal or the hint to standard output and returns 1, with no window open.
int parse_command_line(Machine* m, int argc, char** argv);
