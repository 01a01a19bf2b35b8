// The command line: the program's only configuration.
#pragma once

#include "cli/cli_profile.h"
#include "cli/cli_sound.h"
#include "debug/debug_symbols.h"
#include "display/display_palette.h"

#include <cstdint>
#include <string>

struct Machine;
struct WindowPresenter;

// What a complete command line asks for.
struct CommandLine {
    int32_t scale;
    int32_t freq;
    int32_t background;
    int32_t foreground;
    std::string file;
    CliSound sound = CliSound::by_profile;  // --sound
    int32_t volume = 30;                    // --volume
    // --profile and --quirks, and which settings the command line gave: with
    // --profile=auto the program database gives the others.
    CliProfileChoice profile = {};
    bool freq_given = false;
    bool background_given = false;
    bool foreground_given = false;
    // --debug, and --symbols' file ("" for none).
    bool debug = false;
    std::string symbols;
    DisplayPalette palette = display_default_palette;  // --palette, or --background and --foreground
};

// What the command line says of the buzzer: --sound, decided for the machine
// being run, and --volume.
struct WindowSoundChoice {
    bool on = false;
    uint8_t volume = 30;
};

// --debug and --symbols: the run as a session of the debugger, with the
// program's labels, which are read before the window opens.
struct WindowDebugOptions {
    bool debug = false;
    bool has_symbols = false;
    DebugSymbols symbols;
};

// Reads the options without building anything: 0 with *settings filled for a
// complete command line; otherwise prints what parse_command_line prints and
// returns 1.
int command_line_read(int argc, char** argv, CommandLine* settings);

// Parses the options; on a complete command line reads the program file,
// settles the machine for it (--profile, --quirks, and with --profile=auto
// the program database's entry for the file), prints the database's hint for
// a known program run without --profile, resets the machine, opens the
// window with the presenter on it, seeds the random numbers from the clock
// and the process id, loads the program and returns 0. Otherwise prints
// help, errors, a refusal or the hint to standard output and returns 1, with
// no window open; a file that cannot be read is reported after the window
// opened, and then 1 is returned too. *sound, when given, receives the
// buzzer's settings, for the machine in force; *debug, when given, --debug
// and the symbol file.
int parse_command_line(Machine* m, WindowPresenter* picture, int argc, char** argv, WindowSoundChoice* sound = nullptr,
                       WindowDebugOptions* debug = nullptr);
