// Command lines and what the user sees for them, shared by the test that runs
// the real binary and the one that calls parse_command_line in-process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// A file word that names nothing, so that a command line that gets past the
// option checks ends at the load with a message (and without running anything).
inline const std::string missing_file = "/nonexistent-vantrel-dir/game.ch8";

inline const std::string hint = "Use 'vantrel --help' for more information.\n";

// Every line of the help stays, in its order and with its words, when an
// option comes; the options add their usage tokens and lines.
inline const std::string help_text =
    "usage: vantrel [--scale=<int>] [--freq=<int>] [--background=<int>] [--foreground=<int>] [--palette=<colors>] "
    "[--sound=on|off] [--volume=<int>] [--profile=<name>] [--quirks=<list>] [--debug] [--symbols=<file>] [--help] "
    "[<file>]\n"
    "\n"
    "  --scale=<int>       set how much to scale the video (default 4)\n"
    "  --freq=<int>        set how many instructions per second (default 800)\n"
    "  --background=<int>  set background color in format 0xRRGGBB (default 0x000000)\n"
    "  --foreground=<int>  set foreground color in format 0xRRGGBB (default 0xFFFFFF)\n"
    "  --palette=<colors>  set colors C0,C1,C2,C3 of cell values 0..3 (default 0x000000,0xFFFFFF,0xE69F00,0x0072B2)\n"
    "  --sound=on|off      the buzzer (default off on vantrel's machine, else on)\n"
    "  --volume=<int>      set the buzzer's volume, 0 to 100 (default 30)\n"
    "  --profile=<name>    the machine to emulate, or auto (default vantrel)\n"
    "  --quirks=<list>     switch behaviours: +name or -name, e.g. -clip,+memory\n"
    "  --debug             run under the debugger, stopped before the first step\n"
    "  --symbols=<file>    the labels for --debug, from vantrel-asm --symbols\n"
    "  --help              print this help and exit\n"
    "  <file>              input file (game)\n"
    "\n"
    "Profiles: vantrel, chip8, schip-legacy, schip-modern, chip8-modern, chip48,\n"
    "  schip-1.0, xo-chip, or auto: the platform that the program database names\n"
    "  for the file.\n"
    "\n"
    "Quirks: vf-reset, memory, memory-by-x, display-wait, clip, shift, jump.\n"
    "\n"
    "vantrel 0.1b by Orlenwick\n";

inline const std::string load_missing =
    "vantrel: cannot load program file '" + missing_file + "': No such file or directory\n";

struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;  // the words after the program name
    std::string out;                // the whole of standard output
    bool window;                    // true when the machine is built (window opened) before the stop
};

// Test names and failure messages show the words, not the record's bytes.
inline void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << "vantrel";
    for (const std::string& a : c.args)
        *os << " " << a;
}

inline std::string refusal(const std::string& what, const std::string& range)
{
    return "vantrel: " + what + " is out of range (" + range + ")\n" + hint;
}

inline std::string bad_argument(const std::string& value, const std::string& option)
{
    return "vantrel: invalid argument \"" + value + "\" to option --" + option + "=<int>\n";
}

inline std::string overflow(const std::string& value, const std::string& option)
{
    return "vantrel: integer overflow at option --" + option + "=<int> (" + value + " is too large)\n";
}

inline std::string empty_value(const std::string& option)
{
    return "vantrel: option \"--" + option + "=\" requires an argument\n" + bad_argument("", option);
}

// Every one of these ends with exit status 1 and nothing on standard error.
inline const std::vector<CommandLineCase> command_line_cases = {
    // Stops decided by the command line itself.
    {"no_arguments", {}, hint, false},
    {"help", {"--help"}, help_text, false},
    {"help_with_unknown_option", {"--help", "--bogus"}, help_text, false},
    {"help_twice", {"--help", "--help"}, help_text, false},
    {"help_beats_errors_and_refusals", {"--scale=0", "--freq=abc", "--help", "a.ch8", "b.ch8"}, help_text, false},
    {"unknown_option", {"--bogus", missing_file}, "vantrel: invalid option \"--bogus\"\n" + hint, false},
    {"short_option",
     {"-s", "4", missing_file},
     "vantrel: invalid option \"-s\"\nvantrel: excess option " + missing_file + "\n" + hint,
     false},
    {"options_but_no_file", {"--scale=2"}, "No input file specified\n", false},
    {"two_files", {"a.ch8", "b.ch8"}, "vantrel: excess option b.ch8\n" + hint, false},
    {"freq_twice", {"--freq=800", "--freq=900", missing_file}, "vantrel: excess option --freq=900\n" + hint, false},
    {"value_missing_at_end",
     {missing_file, "--scale"},
     "vantrel: option \"--scale\" requires an argument\n" + hint,
     false},
    {"errors_limited_to_five",
     {"--x1", "--x2", "--x3", "--x4", "--x5", "--x6", "--x7", missing_file},
     "vantrel: invalid option \"--x1\"\nvantrel: invalid option \"--x2\"\nvantrel: invalid option \"--x3\"\n"
     "vantrel: invalid option \"--x4\"\nvantrel: too many errors to display\n" +
         hint,
     false},

    // Values outside what the machine can run with.
    {"scale_0", {"--scale=0", missing_file}, refusal("--scale=0", "1 to 32"), false},
    {"scale_33", {"--scale=33", missing_file}, refusal("--scale=33", "1 to 32"), false},
    {"freq_199", {"--freq=199", missing_file}, refusal("--freq=199", "200 to 1000000000"), false},
    {"freq_0", {"--freq=0", missing_file}, refusal("--freq=0", "200 to 1000000000"), false},
    {"freq_above_limit", {"--freq=1000000001", missing_file}, refusal("--freq=1000000001", "200 to 1000000000"), false},
    {"background_minus_1",
     {"--background=-1", missing_file},
     refusal("--background=-1", "0x000000 to 0xFFFFFF"),
     false},
    {"background_0x1000000",
     {"--background=0x1000000", missing_file},
     refusal("--background=0x1000000", "0x000000 to 0xFFFFFF"),
     false},
    {"foreground_0x1000000",
     {"--foreground=0x1000000", missing_file},
     refusal("--foreground=0x1000000", "0x000000 to 0xFFFFFF"),
     false},
    {"volume_101", {"--volume=101", missing_file}, refusal("--volume=101", "0 to 100"), false},
    {"volume_minus_1", {"--volume=-1", missing_file}, refusal("--volume=-1", "0 to 100"), false},
    {"volume_garbage", {"--volume=loud", missing_file}, bad_argument("loud", "volume") + hint, false},
    {"sound_neither_on_nor_off",
     {"--sound=yes", missing_file},
     "vantrel: --sound=yes is neither on nor off\n" + hint,
     false},
    {"sound_in_capitals", {"--sound=ON", missing_file}, "vantrel: --sound=ON is neither on nor off\n" + hint, false},
    {"sound_empty", {"--sound=", missing_file}, "vantrel: option \"--sound=\" requires an argument\n" + hint, false},
    {"sound_twice", {"--sound=on", "--sound=off", missing_file}, "vantrel: excess option --sound=off\n" + hint, false},

    // Each integer option: empty, beyond 32 bits (also a value that would wrap
    // to a valid one if cut to 32 bits), negative, and garbage.
    {"scale_empty", {"--scale=", missing_file}, empty_value("scale") + hint, false},
    {"scale_huge",
     {"--scale=99999999999999999999", missing_file},
     overflow("99999999999999999999", "scale") + hint,
     false},
    {"scale_wraps_to_4", {"--scale=4294967300", missing_file}, overflow("4294967300", "scale") + hint, false},
    {"scale_negative", {"--scale=-1", missing_file}, refusal("--scale=-1", "1 to 32"), false},
    {"scale_garbage", {"--scale=abc", missing_file}, bad_argument("abc", "scale") + hint, false},
    {"scale_trailing_garbage", {"--scale=4x", missing_file}, bad_argument("4x", "scale") + hint, false},
    {"freq_empty", {"--freq=", missing_file}, empty_value("freq") + hint, false},
    {"freq_huge", {"--freq=99999999999", missing_file}, overflow("99999999999", "freq") + hint, false},
    {"freq_wraps_to_800", {"--freq=4294968096", missing_file}, overflow("4294968096", "freq") + hint, false},
    {"freq_negative", {"--freq=-800", missing_file}, refusal("--freq=-800", "200 to 1000000000"), false},
    {"freq_garbage", {"--freq=fast", missing_file}, bad_argument("fast", "freq") + hint, false},
    {"background_empty", {"--background=", missing_file}, empty_value("background") + hint, false},
    {"background_huge",
     {"--background=0xFFFFFFFFFFFF", missing_file},
     overflow("0xFFFFFFFFFFFF", "background") + hint,
     false},
    {"background_wraps_to_0",
     {"--background=0x100000000", missing_file},
     overflow("0x100000000", "background") + hint,
     false},
    {"background_most_negative",
     {"--background=-2147483648", missing_file},
     refusal("--background=-2147483648", "0x000000 to 0xFFFFFF"),
     false},
    {"background_garbage", {"--background=#102030", missing_file}, bad_argument("#102030", "background") + hint, false},
    {"foreground_empty", {"--foreground=", missing_file}, empty_value("foreground") + hint, false},
    {"foreground_huge",
     {"--foreground=-99999999999", missing_file},
     overflow("-99999999999", "foreground") + hint,
     false},
    {"foreground_negative",
     {"--foreground=-1", missing_file},
     refusal("--foreground=-1", "0x000000 to 0xFFFFFF"),
     false},
    {"foreground_garbage", {"--foreground=white", missing_file}, bad_argument("white", "foreground") + hint, false},

    // --palette: four colours, and never beside the options that name C0 or C1.
    {"palette_empty",
     {"--palette=", missing_file},
     "vantrel: option \"--palette=\" requires an argument\n" + hint,
     false},
    {"palette_three",
     {"--palette=0,1,2", missing_file},
     "vantrel: --palette=0,1,2: give four colors, C0,C1,C2,C3\n" + hint,
     false},
    {"palette_five",
     {"--palette=0,1,2,3,4", missing_file},
     "vantrel: --palette=0,1,2,3,4: give four colors, C0,C1,C2,C3\n" + hint,
     false},
    {"palette_garbage",
     {"--palette=0,1,2,#0000FF", missing_file},
     "vantrel: --palette=0,1,2,#0000FF: '#0000FF' is no color (0xRRGGBB)\n" + hint,
     false},
    {"palette_missing_colour",
     {"--palette=0,1,,3", missing_file},
     "vantrel: --palette=0,1,,3: '' is no color (0xRRGGBB)\n" + hint,
     false},
    {"palette_out_of_range",
     {"--palette=0,0x1000000,2,3", missing_file},
     "vantrel: --palette=0,0x1000000,2,3: 0x1000000 is out of range (0x000000 to 0xFFFFFF)\n" + hint,
     false},
    {"palette_and_background",
     {"--palette=0,1,2,3", "--background=0", missing_file},
     "vantrel: --palette and --background both set a color; give one of them\n" + hint,
     false},
    {"palette_and_foreground",
     {"--foreground=1", "--palette=0,1,2,3", missing_file},
     "vantrel: --palette and --foreground both set a color; give one of them\n" + hint,
     false},

    // Values at the edges of the ranges are taken: the machine is built and the
    // run stops only at the missing program file.
    {"scale_1", {"--scale=1", missing_file}, load_missing, true},
    {"scale_32", {"--scale=32", missing_file}, load_missing, true},
    {"freq_200", {"--freq=200", missing_file}, load_missing, true},
    {"freq_1000000000", {"--freq=1000000000", missing_file}, load_missing, true},
    {"colours_at_edges", {"--background=0xFFFFFF", "--foreground=0", missing_file}, load_missing, true},
    {"colours_black_and_white", {"--background=0x000000", "--foreground=0xFFFFFF", missing_file}, load_missing, true},
    {"palette_at_edges", {"--palette=0xFFFFFF,0,16777215,0x000000", missing_file}, load_missing, true},
    {"sound_on_volume_0", {"--sound=on", "--volume=0", missing_file}, load_missing, true},
    {"sound_off_volume_100", {"--sound=off", "--volume=100", missing_file}, load_missing, true},
    {"file_only", {missing_file}, load_missing, true},

    // --profile and --quirks: the runner's names; an unknown one is refused
    // with the known ones before anything opens, and a known one builds the
    // machine (an unreadable file, with auto, is simply not in the database).
    {"profile_unknown",
     {"--profile=chip49", missing_file},
     "vantrel: --profile=chip49: unknown profile 'chip49'; the profiles are vantrel, chip8, schip-legacy, "
     "schip-modern, chip8-modern, chip48, schip-1.0, xo-chip (or auto)\n" +
         hint,
     false},
    {"profile_empty",
     {"--profile=", missing_file},
     "vantrel: option \"--profile=\" requires an argument\n" + hint,
     false},
    {"profile_twice",
     {"--profile=chip8", "--profile=chip48", missing_file},
     "vantrel: excess option --profile=chip48\n" + hint,
     false},
    {"quirk_unknown",
     {"--quirks=-clip,+wrap", missing_file},
     "vantrel: --quirks=-clip,+wrap: unknown quirk 'wrap'; the quirks are vf-reset, memory, memory-by-x, "
     "display-wait, clip, shift, jump\n" +
         hint,
     false},
    {"quirk_without_sign",
     {"--quirks=clip", missing_file},
     "vantrel: --quirks=clip: expected +name or -name, found 'clip'\n" + hint,
     false},
    {"profile_and_quirks_taken",
     {"--profile=chip48", "--quirks=-memory-by-x,+vf-reset", missing_file},
     load_missing,
     true},
    {"profile_auto_taken", {"--profile=auto", missing_file}, load_missing, true},

    // The debugger's symbols: only with --debug, and read before the window opens.
    {"symbols_without_debug", {"--symbols=game.sym", missing_file}, "vantrel: --symbols needs --debug\n" + hint, false},
    {"symbols_missing",
     {"--debug", "--symbols=/nonexistent-vantrel-dir/game.sym", missing_file},
     "vantrel: cannot read '/nonexistent-vantrel-dir/game.sym': No such file or directory\n",
     false},
    {"debug_with_a_missing_program", {"--debug", missing_file}, load_missing, true},
};
