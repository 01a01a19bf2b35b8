// The command line: the program's only configuration.
#pragma once

#include <cstdint>

struct Machine;
struct WindowPresenter;

// What the command line says of the buzzer: --sound, decided for the machine
// being run, and --volume.
struct WindowSoundChoice {
    bool on = false;
    uint8_t volume = 30;
};

// Parses the options; on a complete command line resets the machine, opens the
// window with the presenter on it, seeds the random numbers from the clock and
// the process id, loads the program file and returns 0. Otherwise prints help, errors,
// a refusal or the hint to standard output and returns 1, with no window open.
// *sound, when given, receives the buzzer's settings.
int parse_command_line(Machine* m, WindowPresenter* picture, int argc, char** argv,
                       WindowSoundChoice* sound = nullptr);
