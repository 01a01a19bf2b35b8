// The command line: the program's only configuration.
#pragma once

struct Machine;
struct WindowPresenter;

// Parses the options; on a complete command line reads the program file,
// settles the machine for it (--profile, --quirks, and with --profile=auto
// the program database's entry for the file), prints the database's hint for
// a known program run without --profile, resets the machine, opens the
// window with the presenter on it, seeds the random numbers from the clock
// and the process id, loads the program and returns 0. Otherwise prints
// help, errors, a refusal or the hint to standard output and returns 1, with
// no window open; a file that cannot be read is reported after the window
// opened, and then 1 is returned too.
int parse_command_line(Machine* m, WindowPresenter* picture, int argc, char** argv);
