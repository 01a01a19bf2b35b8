// vantrel-run's command line from outside: every refusal, --help and --version.
#include "runner_process.h"

#include <gtest/gtest.h>

namespace {

// Runs the vantrel-run program as a child process and compares its exit status and both output
// streams with what a user should see. The refusals come from one table, whose rows hold the
// arguments and the complete error text, and share one test body that fills in the path of a real
// program file. Help and version have their own tests, since they succeed and write to standard
// output. The shared strings must stay above the table, because its rows copy them while globals
// are constructed from top to bottom.
const std::string hint = "Use 'vantrel-run --help' for more information.\n";
// The directory is meant not to exist, so that opening the file fails with the system's "No such
// file or directory". The program_missing row uses this string both as the argument and inside the
// expected message, which keeps the two alike.
const std::string missing = "/nonexistent-vantrel-dir/game.ch8";

// Builds the expected text for refusals that consist of one message followed by the hint. For
// "--scale=0 is out of range (1 to 32)" it gives that text after "vantrel-run: " on one line and
// the hint on the next. Rows without the hint, such as those for a bad poke or an unknown profile,
// spell out their text instead.
std::string refusal(const std::string& what)
{
    return "vantrel-run: " + what + "\n" + hint;
}

// One refused command line. The name becomes part of the test's name, and the error text includes
// its line ends and, where one is expected, the hint.
struct CommandCase {
    const char* name;
    std::vector<std::string> args;  // the words after the program name; "@menu" is a test program
    std::string err;                // the whole of standard error
};

// googletest finds this function by argument-dependent lookup and uses it to show the parameter,
// so it must stay in the namespace of CommandCase. Without it the struct would be shown as raw
// bytes, which say little about the command that failed.
void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << "vantrel-run";
    // The words appear as the table has them, with "@menu" not yet replaced and no quotes, so the
    // keys_malformed argument, which holds a space, looks like two words.
    for (const std::string& a : c.args)
        *os << " " << a;
}

// Every one ends with status 1, nothing on standard output and nothing run.
const std::vector<CommandCase> refused = {
    {"no_arguments", {}, "vantrel-run: missing option <file>\n" + hint},
    {"unknown_option", {"--bogus", "@menu"}, "vantrel-run: invalid option \"--bogus\"\n" + hint},
    {"short_option", {"-s", "@menu"}, "vantrel-run: invalid option \"-s\"\n" + hint},
    {"two_files", {"a.ch8", "b.ch8"}, "vantrel-run: excess option b.ch8\n" + hint},
    {"freq_twice", {"--freq=800", "--freq=900", "@menu"}, "vantrel-run: excess option --freq=900\n" + hint},

    // The settings shared with vantrel: the same ranges and refusals.
    {"freq_199", {"--freq=199", "@menu"}, refusal("--freq=199 is out of range (200 to 1000000000)")},
    {"freq_above_limit",
     {"--freq=1000000001", "@menu"},
     refusal("--freq=1000000001 is out of range (200 to 1000000000)")},
    {"freq_garbage",
     {"--freq=fast", "@menu"},
     "vantrel-run: invalid argument \"fast\" to option --freq=<int>\n" + hint},
    {"freq_overflow",
     {"--freq=4294968096", "@menu"},
     "vantrel-run: integer overflow at option --freq=<int> (4294968096 is too large)\n" + hint},
    {"scale_0", {"--scale=0", "@menu"}, refusal("--scale=0 is out of range (1 to 32)")},
    {"scale_33", {"--scale=33", "@menu"}, refusal("--scale=33 is out of range (1 to 32)")},
    {"background_minus_1",
     {"--background=-1", "@menu"},
     refusal("--background=-1 is out of range (0x000000 to 0xFFFFFF)")},
    {"foreground_0x1000000",
     {"--foreground=0x1000000", "@menu"},
     refusal("--foreground=0x1000000 is out of range (0x000000 to 0xFFFFFF)")},
    {"foreground_empty",
     {"--foreground=", "@menu"},
     "vantrel-run: option \"--foreground=\" requires an argument\n"
     "vantrel-run: invalid argument \"\" to option --foreground=<int>\n" +
         hint},
    {"palette_three", {"--palette=0,1,2", "@menu"}, refusal("--palette=0,1,2: give four colors, C0,C1,C2,C3")},
    {"palette_garbage",
     {"--palette=0,1,2,blue", "@menu"},
     refusal("--palette=0,1,2,blue: 'blue' is no color (0xRRGGBB)")},
    {"palette_out_of_range",
     {"--palette=0,1,2,0x1000000", "@menu"},
     refusal("--palette=0,1,2,0x1000000: 0x1000000 is out of range (0x000000 to 0xFFFFFF)")},
    {"palette_and_background",
     {"--background=0", "--palette=0,1,2,3", "@menu"},
     refusal("--palette and --background both set a color; give one of them")},
    {"poke_past_xo_chip_memory",
     {"--profile=xo-chip", "--poke=0x10000=1", "@menu"},
     "vantrel-run: --poke=0x10000=1: address 0x10000 is out of range (0x000 to 0xFFFF)\n"},

    // Its own options.
    {"seconds_negative", {"--seconds=-1", "@menu"}, refusal("--seconds=-1 is out of range (0 to 1000000)")},
    // Numbers are echoed as they were written.
    {"seconds_too_many",
     {"--seconds=1000000.5", "@menu"},
     refusal("--seconds=1000000.5 is out of range (0 to 1000000)")},
    {"seconds_just_too_many",
     {"--seconds=1000000.0001", "@menu"},
     refusal("--seconds=1000000.0001 is out of range (0 to 1000000)")},
    {"seconds_as_an_exponent", {"--seconds", "2e6", "@menu"}, refusal("--seconds=2e6 is out of range (0 to 1000000)")},
    {"scale_in_hex", {"--scale=0x21", "@menu"}, refusal("--scale=0x21 is out of range (1 to 32)")},
    {"foreground_in_decimal",
     {"--foreground=16777216", "@menu"},
     refusal("--foreground=16777216 is out of range (0x000000 to 0xFFFFFF)")},
    {"steps_in_hex", {"--steps=-0x10", "@menu"}, refusal("--steps=-0x10 is out of range (0 to 2147483647)")},
    {"seconds_nan", {"--seconds=nan", "@menu"}, refusal("--seconds=nan is out of range (0 to 1000000)")},
    {"seconds_garbage",
     {"--seconds=ten", "@menu"},
     "vantrel-run: invalid argument \"ten\" to option --seconds=<real>\n" + hint},
    {"steps_negative", {"--steps=-1", "@menu"}, refusal("--steps=-1 is out of range (0 to 2147483647)")},
    {"steps_overflow",
     {"--steps=99999999999", "@menu"},
     "vantrel-run: integer overflow at option --steps=<int> (99999999999 is too large)\n" + hint},
    {"seed_garbage", {"--seed=x", "@menu"}, "vantrel-run: invalid argument \"x\" to option --seed=<int>\n" + hint},
    {"trace_empty", {"--trace=", "@menu"}, "vantrel-run: option \"--trace=\" requires an argument\n" + hint},
    {"keys_malformed",
     {"--keys=1.0+1 1.5x1", "@menu"},
     "vantrel-run: --keys: column 10: expected '+' (press) or '-' (release) after the time, found 'x'\n"},
    {"keys_bad_key",
     {"--keys=1+G", "@menu"},
     "vantrel-run: --keys: column 3: expected a key, one hexadecimal digit 0 to F, found 'G'\n"},
    {"keys_file_missing",
     {"--keys=@/nonexistent-vantrel-dir/k", "@menu"},
     "vantrel-run: --keys: cannot read key script '/nonexistent-vantrel-dir/k': No such file or directory\n"},
    {"poke_no_byte", {"--poke=0x1FF", "@menu"}, "vantrel-run: --poke=0x1FF: expected <addr>=<byte>, as in 0x1FF=2\n"},
    {"poke_address",
     {"--poke=1=1", "--poke=0x1000=1", "@menu"},
     "vantrel-run: --poke=0x1000=1: address 0x1000 is out of range (0x000 to 0xFFF)\n"},
    {"poke_byte",
     {"--poke=0x1FF=300", "@menu"},
     "vantrel-run: --poke=0x1FF=300: byte 300 is out of range (0 to 255)\n"},
    {"sound_neither_on_nor_off", {"--sound=1", "@menu"}, refusal("--sound=1 is neither on nor off")},
    {"sound_twice", {"--sound=on", "--sound=on", "@menu"}, "vantrel-run: excess option --sound=on\n" + hint},
    {"volume_101", {"--volume=101", "@menu"}, refusal("--volume=101 is out of range (0 to 100)")},
    {"volume_negative", {"--volume=-5", "@menu"}, refusal("--volume=-5 is out of range (0 to 100)")},
    {"audio_empty", {"--audio=", "@menu"}, "vantrel-run: option \"--audio=\" requires an argument\n" + hint},
    {"audio_longer_than_a_wav_file_holds",
     {"--seconds=48696", "--audio=/nonexistent-vantrel-dir/a.wav", "@menu"},
     refusal("--audio: a WAV file holds at most 48695 s of sound, less than --seconds asks for")},

    // Profiles and quirks: an unknown name is refused with the known ones.
    {"profile_unknown",
     {"--profile=chip49", "@menu"},
     "vantrel-run: --profile=chip49: unknown profile 'chip49'; the profiles are vantrel, chip8, schip-legacy, "
     "schip-modern, chip8-modern, chip48, schip-1.0, xo-chip (or auto)\n"},
    {"profile_empty", {"--profile=", "@menu"}, "vantrel-run: option \"--profile=\" requires an argument\n" + hint},
    {"profile_case",
     {"--profile=CHIP8", "@menu"},
     "vantrel-run: --profile=CHIP8: unknown profile 'CHIP8'; the profiles are vantrel, chip8, schip-legacy, "
     "schip-modern, chip8-modern, chip48, schip-1.0, xo-chip (or auto)\n"},
    {"quirk_unknown",
     {"--quirks=-clip,+wrap", "@menu"},
     "vantrel-run: --quirks=-clip,+wrap: unknown quirk 'wrap'; the quirks are vf-reset, memory, memory-by-x, "
     "display-wait, clip, shift, jump\n"},
    {"quirk_without_sign",
     {"--quirks=clip", "@menu"},
     "vantrel-run: --quirks=clip: expected +name or -name, found 'clip'\n"},
    {"quirk_list_with_a_hole",
     {"--quirks=+clip,,-jump", "@menu"},
     "vantrel-run: --quirks=+clip,,-jump: expected +name or -name, found ''\n"},
    {"quirk_sign_alone", {"--quirks=+", "@menu"}, "vantrel-run: --quirks=+: expected +name or -name, found '+'\n"},
    {"quirks_twice",
     {"--quirks=+clip", "--quirks=-clip", "@menu"},
     "vantrel-run: excess option --quirks=-clip\n" + hint},

    // Files that cannot be used: refused before anything runs.
    {"program_missing",
     {missing},
     "vantrel-run: cannot load program file '" + missing + "': No such file or directory\n"},
    {"program_is_a_directory", {"/tmp"}, "vantrel-run: cannot load program file '/tmp': is a directory\n"},
    {"trace_unwritable",
     {"--trace=/nonexistent-vantrel-dir/trace", "@menu"},
     "vantrel-run: cannot write trace '/nonexistent-vantrel-dir/trace': No such file or directory\n"},

    // The debugger's options: what goes with --debug, and its symbol file.
    {"symbols_without_debug", {"--symbols=game.sym", "@menu"}, "vantrel-run: --symbols needs --debug\n"},
    {"debug_with_trace", {"--debug", "--trace=-", "@menu"}, "vantrel-run: --trace cannot be used with --debug\n"},
    {"debug_until_idle",
     {"--debug", "--until-idle", "@menu"},
     "vantrel-run: --until-idle cannot be used with --debug\n"},
    {"debug_with_audio",
     {"--debug", "--audio=/tmp/vantrel-never-written.wav", "@menu"},
     "vantrel-run: --audio cannot be used with --debug\n"},
    {"symbols_missing",
     {"--debug", "--symbols=/nonexistent-vantrel-dir/game.sym", "@menu"},
     "vantrel-run: cannot read '/nonexistent-vantrel-dir/game.sym': No such file or directory\n"},
    {"symbols_not_a_symbol_file",
     {"--debug", "--symbols=" + runner_program("menu"), "@menu"},
     "vantrel-run: " + runner_program("menu") + ": line 1: not a symbol file (a zero byte)\n"},
};

// Takes its cases from the table of refused command lines, one test for each row.
class RunnerRefuses : public ::testing::TestWithParam<CommandCase> {};

// The three checks belong together: a run that printed the right message but also wrote a result,
// or ended with status 0, would still mislead a script that calls the program.
TEST_P(RunnerRefuses, WithOneMessageOnStandardErrorAndStatus1)
{
    // A copy, because the parameter is const and shared, and the placeholder is replaced in place
    // below.
    std::vector<std::string> args = GetParam().args;
    // Only a word that is exactly "@menu" is replaced by the path. An option that contains a path
    // must have it built in the table, as the symbols_not_a_symbol_file row does with
    // runner_program.
    for (std::string& a : args)
        if (a == "@menu")
            a = runner_program("menu");
    const ChildResult r = run_runner(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The whole stream is compared, so an extra message, a missing hint or a lost line end fails.
    // The poke_address row relies on this: its first poke, 1=1, is valid, and just the second,
    // 0x1000=1, may be named.
    EXPECT_EQ(r.err, GetParam().err);
}

// googletest needs a different name for each row, made of letters, digits and underscores, so a
// new row must not reuse a name or put a dash in it.
INSTANTIATE_TEST_SUITE_P(Cases, RunnerRefuses, ::testing::ValuesIn(refused),
                         [](const auto& info) { return std::string(info.param.name); });

// Help is a request that succeeded, so it goes to standard output, where it can be piped, and
// standard error stays empty.
TEST(RunnerCommandLine, HelpGoesToStandardOutputWithStatus0AndWinsOverErrors)
{
    // The second command line holds an unknown option, a frequency below the minimum of 200 and
    // two files. Each of these would be refused without --help, and here they must change neither
    // the status nor the output. The first list spells out its type because the loop's element
    // type cannot be deduced from a bare brace list.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"--help", "--bogus", "--freq=1", "a", "b"}}) {
        const ChildResult r = run_runner(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        // Searching backwards from position 0 can match just at the start, so a result of 0 means
        // that the output begins with this usage text. Anything printed before it gives npos. The
        // text ends in a blank line, which must therefore separate the usage from what follows.
        EXPECT_EQ(r.out.rfind(
                      "usage: vantrel-run [--freq=<int>] [--seconds=<real>] [--steps=<int>] [--until-idle] "
                      "[--keys=<script>] [--poke=<addr>=<byte>]... [--seed=<int>] [--profile=<name>] "
                      "[--quirks=<list>] [--trace=<file>] [--screen] [--state] [--screenshot=<file>] [--expect=<file>] "
                      "[--audio=<file>] [--sound=on|off] [--volume=<int>] [--debug] [--symbols=<file>] "
                      "[--scale=<int>] "
                      "[--background=<int>] [--foreground=<int>] [--palette=<colors>] [--help] [--version] <file>\n\n",
                      0),
                  0u)
            << r.out;
        // Each piece may stand anywhere in the output, so their order is not checked, but the
        // column spacing, the defaults and the line ends are. The Profiles piece spans three lines
        // and so fixes where that list wraps: a new profile name changes it here as well as in the
        // unknown-profile refusals.
        for (const char* line :
             {"  --freq=<int>           set how many instructions per second (default 800)\n",
              "  --background=<int>     color of unlit pixels, 0xRRGGBB (default 0x000000)\n",
              "  --seconds=<real>       emulated seconds to run (default 10)\n",
              "  --seed=<int>           seed of the random numbers (default 1)\n",
              "  --profile=<name>       the platform's profile, or auto (default vantrel)\n",
              "\nProfiles: vantrel, chip8, schip-legacy, schip-modern, chip8-modern, chip48,\n"
              "  schip-1.0, xo-chip, or auto: the platform that the program database names\n  for the file.\n",
              "\nQuirks: vf-reset, memory, memory-by-x, display-wait, clip, shift, jump.\n",
              "  --quirks=<list>        switch behaviours: +name or -name, e.g. -clip,+memory\n",
              "  --audio=<file>         write the run's sound as a WAV file\n",
              "  --sound=on|off         the buzzer in --audio (default off on profile vantrel)\n",
              "  --volume=<int>         the buzzer's volume in --audio, 0 to 100 (default 30)\n",
              "  --scale=<int>          pixels per 128x64 cell in pictures (default 4)\n",
              "  --palette=<colors>     colors C0,C1,C2,C3 of cell values 0..3\n",
              "  <file>                 the program file to run\n"})
            EXPECT_NE(r.out.find(line), std::string::npos) << line;
        // Every option of the table has its line, none wider than a terminal.
        size_t lines = 0;
        // Walks the output line by line: at is the start of a line and end the position of its
        // newline. The walk stops when no newline is left, so text after the last one would not be
        // looked at.
        for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
            // Counts the lines that describe an option or the file argument. Wrapped text such as
            // "  schip-1.0, xo-chip" is indented by two spaces as well, but a letter follows them,
            // so it is not counted.
            if (r.out.compare(at, 3, "  -") == 0 || r.out.compare(at, 3, "  <") == 0)
                ++lines;
            // The line at position 0 is the usage line, which is one long line without breaks and
            // far wider than 80 characters, so the width check leaves it out.
            if (at > 0) {
                // The difference is the length without the newline, so a line of exactly 80
                // characters still passes.
                EXPECT_LE(end - at, 80u) << r.out.substr(at, end - at);
            }
        }
        EXPECT_EQ(lines, 26u);
    }
}

// No program file is given, so the version must be answered before a missing file is refused,
// unlike the no_arguments row, which ends with status 1.
TEST(RunnerCommandLine, VersionGoesToStandardOutputWithStatus0)
{
    const ChildResult r = run_runner({"--version"});
    EXPECT_EQ(r.status, 0);
    // Compared whole, line end included, so a changed version string must be changed here too.
    EXPECT_EQ(r.out, "vantrel-run 0.1b\n");
    EXPECT_EQ(r.err, "");
}

}  // namespace
