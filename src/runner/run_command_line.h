// vantrel-run's command line: long options only, read by argtable2, with
// vantrel's own defaults, ranges and refusals for the settings they share.
#pragma once

#include "cli/cli_platform.h"
#include "cli/cli_sound.h"
#include "display/display_palette.h"
#include "runner/key_script.h"
#include "runner/poke.h"

#include <cstdint>
#include <string>
#include <vector>

struct RunOptions {
    int32_t freq;
    int32_t scale;
    int32_t background;
    int32_t foreground;
    DisplayPalette palette;  // --palette, or the background and foreground with the plane colours
    uint64_t max_ms;         // --seconds, in milliseconds
    uint64_t max_steps;      // --steps, or no limit
    bool until_idle;
    std::vector<KeyEvent> keys;
    std::vector<Poke> pokes;  // in command-line order
    uint32_t seed;
    CliProfileChoice profile;  // --profile and --quirks
    CliRunSettings settings;   // freq and the colours, and which the command line gave
    std::string trace;         // "" for none, "-" for standard output
    bool screen;
    bool state;
    std::string screenshot;
    std::string expect;
    CliSound sound;     // --sound, for the machine of the profile in force
    int32_t volume;     // --volume
    std::string audio;  // --audio: the WAV file of the run's sound; "" for none
    std::string file;
    // --debug: a session of the debugger, whose limits are --seconds and
    // --steps only when they are given.
    bool debug = false;
    bool seconds_given = false;
    std::string symbols;  // --symbols, "" for none
};

inline constexpr const char* run_program_name = "vantrel-run";
inline constexpr double run_max_seconds = 1000000;  // about 11.6 days of emulated time

// Reads the command line into *options. Returns -1 when the run is to go
// ahead; otherwise the exit status to end with: 0 after --help or --version
// (printed on standard output), 1 after a fault (reported on standard error).
int run_command_line(int argc, char** argv, RunOptions* options);
