// The option table of vantrel-run and the checks argtable2 does not make.
#include "runner/run_command_line.h"

#include "cli/cli.h"
#include "cli/cli_palette.h"
#include "cli/cli_profile.h"
#include "cli/int_option.h"
#include "files/files.h"
#include "sound/sound_score.h"

#include <argtable2.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// argtable2 keeps only the numbers it read; a refusal echoes the number as it
// was written, which these scan functions note on the way (one table is read
// at a time).
struct Written {
    // The table entry argtable2 hands to its scan function, kept only to be compared by address in
    // written_for.
    const void* entry;
    std::string text;
};
// File-level state, because a scan function is given nothing but the entry and the text;
// read_table clears it before each parse.
std::vector<Written> written;
// argtable2's own scan functions. read_table must save them here before arg_parse runs, since the
// noting functions below call through them.
arg_scanfn* scan_int_value = nullptr;
arg_scanfn* scan_double_value = nullptr;

void note_written(const void* entry, const char* text)
{
    // A std::string cannot be made from a null pointer, so an option scanned without a value is
    // not noted.
    if (text)
        written.push_back({entry, text});
}

// Lets argtable2 read the number first and notes the text only when it was accepted (0). The
// result is passed on unchanged, so argtable2 still counts and reports its own errors.
int scan_int_noting_text(void* entry, const char* text)
{
    const int result = scan_int_value(entry, text);
    if (result == 0)
        note_written(entry, text);
    return result;
}

int scan_double_noting_text(void* entry, const char* text)
{
    const int result = scan_double_value(entry, text);
    if (result == 0)
        note_written(entry, text);
    return result;
}

// The last text noted for `entry`; null when it was not on the command line.
const char* written_for(const void* entry)
{
    // Searched from the end, so the newest text wins. The pointer returned points into `written`
    // and holds only until that vector is next changed.
    for (auto it = written.rbegin(); it != written.rend(); ++it)
        if (it->entry == entry)
            return it->text.c_str();
    return nullptr;
}

void print_hint()
{
    fprintf(stderr, "Use '%s --help' for more information.\n", run_program_name);
}

// Returns 1, the exit status of a refusal, so read_table can write `return refuse(...)`; the
// checks that return bool ignore it.
int refuse(const std::string& what)
{
    fprintf(stderr, "%s: %s\n", run_program_name, files_printable(what).c_str());
    return 1;
}

// Prints the refusal itself but leaves the hint to the caller. When the option was not given,
// ival[0] holds the fallback read_table stored there, so that is what gets checked.
bool check_range(const IntOption& o, const arg_int* entry)
{
    const int32_t value = entry->ival[0];
    if (int_option_accepts(o, value))
        return true;
    refuse(int_option_refusal(o, value, written_for(entry)));
    return false;
}

// A help line of our own wording for a setting shared with vantrel, ending
// with vantrel's default.
std::string help_as(IntOption o, const char* help)
{
    // `o` is a copy, so the shared option keeps its own help text.
    o.help = help;
    return int_option_help(o);
}

// The option table, by name; argtable2 sees it as `entries`, in this order.
struct Table {
    // argtable2 keeps the pointers to its help texts and does not copy them. These strings are
    // therefore members, declared before the entries because members are initialized in the order
    // of declaration.
    std::string freq_help = int_option_help(freq_option);
    std::string scale_help = help_as(scale_option, "pixels per 128x64 cell in pictures");
    std::string background_help = help_as(background_option, "color of unlit pixels, 0xRRGGBB");
    std::string foreground_help = help_as(foreground_option, "color of lit pixels, 0xRRGGBB");
    std::string volume_help = help_as(volume_option, "the buzzer's volume in --audio, 0 to 100");

    arg_int* freq = arg_int0(nullptr, freq_option.name, "<int>", freq_help.c_str());
    arg_dbl* seconds = arg_dbl0(nullptr, "seconds", "<real>", "emulated seconds to run (default 10)");
    arg_int* steps = arg_int0(nullptr, "steps", "<int>", "run at most this many instructions");
    arg_lit* until_idle = arg_lit0(nullptr, "until-idle", "stop at a jump to itself or an unanswerable Fx0A");
    arg_str* keys = arg_str0(nullptr, "keys", "<script>", "T+K presses key K at T s, T-K releases it; @FILE");
    arg_str* poke = arg_strn(nullptr, "poke", "<addr>=<byte>", 0, 4096, "write a byte to memory after loading");
    arg_int* seed = arg_int0(nullptr, "seed", "<int>", "seed of the random numbers (default 1)");
    arg_str* profile = arg_str0(nullptr, "profile", "<name>", "the platform's profile, or auto (default vantrel)");
    arg_str* quirks = arg_str0(nullptr, "quirks", "<list>", "switch behaviours: +name or -name, e.g. -clip,+memory");
    arg_str* trace = arg_str0(nullptr, "trace", "<file>", "one line per instruction to a file (- for stdout)");
    arg_lit* screen = arg_lit0(nullptr, "screen", "print the final screen as text");
    arg_lit* state = arg_lit0(nullptr, "state", "print the final machine state as JSON");
    arg_str* screenshot = arg_str0(nullptr, "screenshot", "<file>", "write the final screen as a PNG");
    arg_str* expect = arg_str0(nullptr, "expect", "<file>", "compare the final screen with a PNG (else status 3)");
    arg_str* audio = arg_str0(nullptr, "audio", "<file>", "write the run's sound as a WAV file");
    arg_str* sound = arg_str0(nullptr, "sound", "on|off", "the buzzer in --audio (default off on profile vantrel)");
    arg_int* volume = arg_int0(nullptr, volume_option.name, "<int>", volume_help.c_str());
    arg_lit* debug = arg_lit0(nullptr, "debug", "run under the debugger, stopped before the first step");
    arg_str* symbols = arg_str0(nullptr, "symbols", "<file>", "the labels for --debug, from vantrel-asm --symbols");
    arg_int* scale = arg_int0(nullptr, scale_option.name, "<int>", scale_help.c_str());
    arg_int* background = arg_int0(nullptr, background_option.name, "<int>", background_help.c_str());
    arg_int* foreground = arg_int0(nullptr, foreground_option.name, "<int>", foreground_help.c_str());
    arg_str* palette = arg_str0(nullptr, "palette", "<colors>", "colors C0,C1,C2,C3 of cell values 0..3");
    arg_lit* help = arg_lit0(nullptr, "help", "print this help and exit");
    arg_lit* version = arg_lit0(nullptr, "version", "print the version and exit");
    // The one entry that must be given. Leaving it out is a parse error, which read_table looks at
    // only after --help and --version.
    arg_file* file = arg_file1(nullptr, nullptr, "<file>", "the program file to run");
    // Collects the parse errors, at most five of them, for arg_print_errors.
    struct arg_end* end = arg_end(5);

    // argtable2 finds the end of the table by its arg_end entry, so `end` must stay last. A new
    // option needs a member above, a place here and a larger array size; the order is also that of
    // the help.
    void* entries[27] = {freq,    seconds, steps,      until_idle, keys,    poke,  seed,    profile, quirks,
                         trace,   screen,  state,      screenshot, expect,  audio, sound,   volume,  debug,
                         symbols, scale,   background, foreground, palette, help,  version, file,    end};

    Table() = default;
    // The entries are raw pointers that the destructor frees, so a copy would free them twice.
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    // Runs before the help strings are destroyed, as a destructor's body comes before its members'
    // destruction.
    ~Table() { arg_freetable(entries, sizeof entries / sizeof entries[0]); }
};

// An option given with an empty value looks the same as one left out; callers test only for "".
std::string text_or_empty(const arg_str* s)
{
    return s->count > 0 ? s->sval[0] : "";
}

// Before any input is read: no output may be a directory or one of the
// inputs, and the two files written may not be one file.
bool check_outputs(const RunOptions& o, const std::string& key_file)
{
    // vantrel-run reads no input from standard input: "-" is a file's name.
    const auto named = [](const std::string& path) { return path == "-" ? "./-" : path; };
    std::vector<FilesInput> inputs = {{named(o.file), "the program file"}};
    if (!key_file.empty())
        inputs.push_back({named(key_file), "the key script"});
    if (!o.expect.empty())
        inputs.push_back({named(o.expect), "the expected screen"});
    std::string reason;
    // A trace of "-" is no file to check here; it is counted with the other uses of standard
    // output at the end.
    if (!o.trace.empty() && o.trace != "-" && !files_check_output(o.trace, inputs, &reason)) {
        refuse("cannot write trace '" + o.trace + "': " + reason);
        return false;
    }
    if (!o.screenshot.empty() && o.screenshot != "-") {
        const bool traced = !o.trace.empty() && o.trace != "-";
        // From here on the trace counts as an input, so a screenshot that reaches the same file by
        // another spelling is checked against it too.
        if (traced)
            inputs.push_back({o.trace, "the trace"});
        // The same spelling is caught by comparing the strings and gets the shorter reason; other
        // cases go to files_check_output. An empty reason means there is no objection.
        if (traced && o.screenshot == o.trace)
            reason = "is the trace";
        else
            files_check_output(o.screenshot, inputs, &reason);
        if (!reason.empty()) {
            refuse("cannot write screenshot '" + o.screenshot + "': " + reason);
            return false;
        }
    }
    if (!o.audio.empty() && o.audio != "-") {
        if (!o.screenshot.empty() && o.screenshot != "-")
            inputs.push_back({o.screenshot, "the screenshot"});
        // The reason doubles as the verdict below, so nothing may be left in it from an earlier
        // check.
        reason.clear();
        if (o.audio == o.trace)
            reason = "is the trace";
        else if (o.audio == o.screenshot)
            reason = "is the screenshot";
        else
            files_check_output(o.audio, inputs, &reason);
        if (!reason.empty()) {
            refuse("cannot write audio '" + o.audio + "': " + reason);
            return false;
        }
    }
    // Standard output may itself be redirected to a file, so it is checked once for all the
    // reports that use it, against the inputs and whichever outputs were added to them above.
    const bool writes_standard_output = o.screen || o.state || o.trace == "-" || o.screenshot == "-" || o.audio == "-";
    if (writes_standard_output && !files_check_output("-", inputs, &reason)) {
        refuse("cannot write standard output: " + reason);
        return false;
    }
    return true;
}

// --sound, --volume and --audio, once *o's other settings are read; false
// after a refusal. What the WAV file may not be is check_outputs' to say.
bool check_audio(const Table& t, RunOptions* o)
{
    // Without --sound the choice stays open here; run() in main.cpp settles it once the platform's
    // name is known.
    o->sound = CliSound::by_profile;
    if (t.sound->count > 0 && !cli_sound_parse(t.sound->sval[0], &o->sound)) {
        refuse(cli_sound_refusal(t.sound->sval[0]));
        print_hint();
        return false;
    }
    // Checked even without --audio, so a bad --volume is refused either way.
    if (!check_range(volume_option, t.volume)) {
        print_hint();
        return false;
    }
    o->volume = t.volume->ival[0];
    o->audio = text_or_empty(t.audio);
    if (o->audio.empty())
        return true;
    // Needs o->max_ms, which read_table sets before calling this. The limit is compared in
    // samples, while the message gives it in seconds, rounded down by the integer division.
    if (sound_score_sample_at(o->max_ms) > sound_wav_max_samples) {
        char line[128];
        snprintf(line, sizeof line, "--audio: a WAV file holds at most %llu s of sound, less than --seconds asks for",
                 static_cast<unsigned long long>(sound_wav_max_samples / sound_wav_rate));
        refuse(line);
        print_hint();
        return false;
    }
    // Its bytes would be mixed with another report's.
    const char* other = o->trace == "-"        ? "the trace"
                        : o->screen            ? "the screen"
                        : o->state             ? "the state"
                        : o->screenshot == "-" ? "the screenshot"
                                               : nullptr;
    // With several reports on standard output only the first in the order above is named:
    // --audio=- with --screen and --state is refused because of the screen.
    if (o->audio == "-" && other) {
        refuse(std::string("cannot write audio to standard output: it carries ") + other);
        return false;
    }
    return true;
}

// Returns -1 when the run should go ahead, otherwise the exit status: 0 after --help or --version,
// 1 after a refusal. *o may be partly filled after a refusal, so it is to be used only on -1.
int read_table(Table& t, int argc, char** argv, RunOptions* o)
{
    // The constructors return null when memory runs out, so this must come before any entry is
    // touched.
    if (arg_nullcheck(t.entries) != 0)
        return refuse("out of memory");

    // Defaults are stored before parsing, and a given option overwrites its own. The count stays 0
    // for a default, which is how the code below tells a default from the same value typed by the
    // user.
    t.freq->ival[0] = freq_option.fallback;
    t.scale->ival[0] = scale_option.fallback;
    t.background->ival[0] = background_option.fallback;
    t.foreground->ival[0] = foreground_option.fallback;
    t.seconds->dval[0] = 10;
    t.seed->ival[0] = 1;
    t.volume->ival[0] = volume_option.fallback;

    written.clear();
    // Saved before the loop replaces them; afterwards the noting functions would call themselves
    // without end. All the arg_int entries share one scan function, so that of `freq` serves for
    // the seven.
    scan_int_value = t.freq->hdr.scanfn;
    scan_double_value = t.seconds->hdr.scanfn;
    for (arg_int* entry : {t.freq, t.steps, t.seed, t.scale, t.background, t.foreground, t.volume})
        entry->hdr.scanfn = scan_int_noting_text;
    t.seconds->hdr.scanfn = scan_double_noting_text;

    const int errors = arg_parse(argc, argv, t.entries);

    // Looked at before the errors, so --help works without a program file or next to a faulty
    // option.
    if (t.help->count > 0) {
        printf("usage: %s", run_program_name);
        arg_print_syntax(stdout, t.entries, "\n\n");
        printf("Runs a CHIP-8 program without a window, on an emulated clock, and reports\n"
               "the screen, the machine state and how the run ended.\n\n");
        arg_print_glossary(stdout, t.entries, "  %-22s %s\n");
        cli_profile_print_names(stdout);
        printf("\nExit status: 0 when the run ended by its time, its steps, idling or 00FD,\n"
               "or a --debug session ended with the program still able to go on;\n"
               "1 for a command-line or file error or an undefined instruction;\n"
               "3 when the screen differs from --expect.\n");
        return 0;
    }
    if (t.version->count > 0) {
        printf("%s %s\n", run_program_name, cli_version());
        return 0;
    }
    if (errors > 0) {
        arg_print_errors(stderr, t.end, run_program_name);
        print_hint();
        return 1;
    }
    // Stops at the first value out of range, so one refusal and one hint are printed.
    if (!check_range(freq_option, t.freq) || !check_range(scale_option, t.scale) ||
        !check_range(background_option, t.background) || !check_range(foreground_option, t.foreground)) {
        print_hint();
        return 1;
    }
    const double seconds = t.seconds->dval[0];
    // Written as a negated condition so that NaN is refused too: every comparison with it is
    // false.
    if (!(seconds >= 0 && seconds <= run_max_seconds)) {
        char range[48];
        snprintf(range, sizeof range, " is out of range (0 to %.0f)", run_max_seconds);
        // Echoing the text keeps a value such as 1e99 short, where std::to_string would write out
        // all its digits.
        const char* as_written = written_for(t.seconds);
        refuse("--seconds=" + (as_written ? std::string(as_written) : std::to_string(seconds)) + range);
        print_hint();
        return 1;
    }
    // The value is an int, so only a negative one can be out of range. 0 is accepted and ends the
    // run before its first instruction.
    if (t.steps->count > 0 && t.steps->ival[0] < 0) {
        const char* as_written = written_for(t.steps);
        refuse("--steps=" + (as_written ? std::string(as_written) : std::to_string(t.steps->ival[0])) +
               " is out of range (0 to " + std::to_string(std::numeric_limits<int32_t>::max()) + ")");
        print_hint();
        return 1;
    }

    std::string palette_error;
    if (!cli_choose_palette(t.palette->count > 0 ? t.palette->sval[0] : nullptr, t.background->count > 0,
                            t.foreground->count > 0, t.background->ival[0], t.foreground->ival[0], &o->palette,
                            &palette_error)) {
        refuse(palette_error);
        print_hint();
        return 1;
    }

    o->freq = t.freq->ival[0];
    o->scale = t.scale->ival[0];
    o->background = t.background->ival[0];
    o->foreground = t.foreground->ival[0];
    // Rounded to the nearest millisecond, not cut: 1.0006 s becomes 1001 ms.
    o->max_ms = static_cast<uint64_t>(std::llround(seconds * 1000));
    // Without --steps the limit is the largest count there is, so in practice time or the program
    // ends the run.
    o->max_steps = t.steps->count > 0 ? static_cast<uint64_t>(t.steps->ival[0]) : UINT64_MAX;
    o->until_idle = t.until_idle->count > 0;
    // A negative seed wraps around: -1 becomes 4294967295.
    o->seed = static_cast<uint32_t>(t.seed->ival[0]);
    o->trace = text_or_empty(t.trace);
    o->screen = t.screen->count > 0;
    o->state = t.state->count > 0;
    o->screenshot = text_or_empty(t.screenshot);
    o->expect = text_or_empty(t.expect);
    o->file = t.file->filename[0];
    // Reads max_ms, trace, screen, state and screenshot from *o, so it must stay below the lines
    // that set them.
    if (!check_audio(t, o))
        return 1;
    o->debug = t.debug->count > 0;
    o->seconds_given = t.seconds->count > 0;
    o->symbols = text_or_empty(t.symbols);
    if (!o->debug && !o->symbols.empty())
        return refuse("--symbols needs --debug");
    // run() hands its RunLimits, with the trace stream and the sound score, to run_program only,
    // and --debug takes the other branch. The message names the first of the three that was given.
    if (o->debug && (o->until_idle || !o->trace.empty() || !o->audio.empty()))
        return refuse(std::string(o->until_idle       ? "--until-idle"
                                  : !o->trace.empty() ? "--trace"
                                                      : "--audio") +
                      " cannot be used with --debug");

    // A palette names C0 and C1 as --background and --foreground do.
    const bool palette_given = t.palette->count > 0;
    // Each value is paired with whether the user gave it. The flag comes from the count, so --freq
    // set to its own default still counts as given.
    o->settings = {o->freq,       t.freq->count > 0,
                   o->palette[0], t.background->count > 0 || palette_given,
                   o->palette[1], t.foreground->count > 0 || palette_given};

    std::string error;
    if (!cli_profile_read(t.profile->count > 0 ? t.profile->sval[0] : nullptr,
                          t.quirks->count > 0 ? t.quirks->sval[0] : nullptr, &o->profile, &error))
        return refuse(error);
    // "@keys.txt" gives "keys.txt", and a script written on the command line gives "". This name
    // serves the output check only; key_script_load gets the argument with its '@'.
    const std::string key_file = t.keys->count > 0 && t.keys->sval[0][0] == '@' ? t.keys->sval[0] + 1 : "";
    // Comes before the key script is read, so a clash between files is refused without opening it.
    if (!check_outputs(*o, key_file))
        return 1;
    o->keys.clear();
    if (t.keys->count > 0 && !key_script_load(t.keys->sval[0], &o->keys, &error))
        return refuse("--keys: " + error);
    o->pokes.clear();
    for (int i = 0; i < t.poke->count; ++i) {
        Poke p{};
        // The wide range is allowed as soon as the profile may turn out to be XO-CHIP. run() tests
        // each address again once the platform is settled.
        if (!poke_parse(t.poke->sval[i], &p, &error, cli_profile_may_be_xo_chip(o->profile)))
            return refuse(std::string("--poke=") + t.poke->sval[i] + ": " + error);
        // Kept in the order given; run() writes them in that order, so of two pokes to one address
        // the later one stays.
        o->pokes.push_back(p);
    }
    return -1;
}

}  // namespace

// The table is freed on return, so whatever the run needs must have been copied into *options by
// then.
int run_command_line(int argc, char** argv, RunOptions* options)
{
    Table t;
    return read_table(t, argc, argv, options);
}
