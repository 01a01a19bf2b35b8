// The command line: the option table, help, errors and the start-up of the machine.
#include "window/window_command_line.h"

#include "cli/cli.h"
#include "cli/cli_palette.h"
#include "cli/cli_platform.h"
#include "cli/int_option.h"
#include "machine/machine.h"
#include "window/window_surface.h"

#include <SDL.h>
#include <argtable2.h>

#include <unistd.h>

#include <cstdio>
#include <span>
#include <string>

namespace {

constexpr const char* program_name = "vantrel";

// The option table, by name; argtable2 sees it as `entries`, in this order.
struct Options {
    // The help texts come before the entries because members are initialised in the order they are
    // declared, and argtable2 keeps the pointers from c_str() without copying the text. They must
    // live as long as the table does.
    std::string scale_help = int_option_help(scale_option);
    std::string freq_help = int_option_help(freq_option);
    std::string background_help = int_option_help(background_option);
    std::string foreground_help = int_option_help(foreground_option);
    std::string palette_help = cli_palette_help();
    std::string volume_help = int_option_help(volume_option);

    arg_int* scale = arg_int0(nullptr, scale_option.name, "<int>", scale_help.c_str());
    arg_int* freq = arg_int0(nullptr, freq_option.name, "<int>", freq_help.c_str());
    arg_int* background = arg_int0(nullptr, background_option.name, "<int>", background_help.c_str());
    arg_int* foreground = arg_int0(nullptr, foreground_option.name, "<int>", foreground_help.c_str());
    arg_str* palette = arg_str0(nullptr, "palette", "<colors>", palette_help.c_str());
    arg_str* sound = arg_str0(nullptr, "sound", "on|off", "the buzzer (default off on vantrel's machine, else on)");
    arg_int* volume = arg_int0(nullptr, volume_option.name, "<int>", volume_help.c_str());
    arg_str* profile = arg_str0(nullptr, "profile", "<name>", "the machine to emulate, or auto (default vantrel)");
    arg_str* quirks = arg_str0(nullptr, "quirks", "<list>", "switch behaviours: +name or -name, e.g. -clip,+memory");
    arg_lit* debug = arg_lit0(nullptr, "debug", "run under the debugger, stopped before the first step");
    arg_file* symbols = arg_file0(nullptr, "symbols", "<file>", "the labels for --debug, from vantrel-asm --symbols");
    arg_lit* help = arg_lit0(nullptr, "help", "print this help and exit");
    arg_file* file = arg_file0(nullptr, nullptr, nullptr, "input file (game)");
    // Stores up to five parse errors for arg_print_errors; further ones are counted but not kept.
    struct arg_end* end = arg_end(5);
    // Copies of the pointers above, so it is declared after them. The arg_end entry must be last,
    // as argtable2 finds the end of the table by it. A new option needs a place here and a larger
    // array, and its place sets where help shows it.
    void* entries[14] = {scale,   freq,   background, foreground, palette, sound, volume,
                         profile, quirks, debug,      symbols,    help,    file,  end};

    Options() = default;
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;
    // The entries are freed here, which is why copying is deleted: two copies would free the same
    // entries twice.
    ~Options() { arg_freetable(entries, sizeof entries / sizeof entries[0]); }
};

void print_hint()
{
    printf("Use '%s --help' for more information.\n", program_name);
}

// Prints the refusal line and returns false when value lies outside the range.
bool check_range(const IntOption& r, int32_t value)
{
    if (int_option_accepts(r, value))
        return true;
    printf("%s: %s\n", program_name, int_option_refusal(r, value).c_str());
    return false;
}

// Parses the line and checks it one rule at a time, stopping at the first refusal, so the order of
// the checks decides which message a line with several mistakes gets. *settings is written only at
// the end, when everything has passed.
int read_with_table(int argc, char** argv, Options& o, CommandLine* settings)
{
    // An entry is null when its allocation failed; the fallbacks below would write through it.
    if (arg_nullcheck(o.entries) != 0)
        return 1;

    // Set before parsing, since arg_parse leaves the value of an absent option alone. The count
    // stays 0 for such an option, and that is how a fallback is later told from the same number
    // typed by the user.
    o.scale->ival[0] = scale_option.fallback;
    o.freq->ival[0] = freq_option.fallback;
    o.background->ival[0] = background_option.fallback;
    o.foreground->ival[0] = foreground_option.fallback;
    o.volume->ival[0] = volume_option.fallback;

    int errors = arg_parse(argc, argv, o.entries);

    // --help wins over every other word on the line, valid or not.
    if (o.help->count > 0) {
        printf("usage: %s", program_name);
        arg_print_syntax(stdout, o.entries, "\n\n");
        arg_print_glossary(stdout, o.entries, "  %-19s %s\n");
        cli_profile_print_names(stdout);
        printf("\n%s %s by Orlenwick\n", program_name, cli_version());
        // Help returns 1 as a refusal does, so that the caller stops before it builds anything.
        return 1;
    }
    if (errors > 0) {
        arg_print_errors(stdout, o.end, program_name);
        print_hint();
        return 1;
    }
    const int32_t scale = o.scale->ival[0];
    const int32_t freq = o.freq->ival[0];
    const int32_t background = o.background->ival[0];
    const int32_t foreground = o.foreground->ival[0];
    // The first value out of range ends the chain, so one refusal is printed, followed by one
    // hint.
    if (!check_range(scale_option, scale) || !check_range(freq_option, freq) ||
        !check_range(background_option, background) || !check_range(foreground_option, foreground)) {
        print_hint();
        return 1;
    }
    DisplayPalette palette{};
    std::string palette_error;
    // The colours were range-checked above. The counts are passed along with them so that a
    // background or foreground that was typed can be told from a fallback.
    if (!cli_choose_palette(o.palette->count > 0 ? o.palette->sval[0] : nullptr, o.background->count > 0,
                            o.foreground->count > 0, background, foreground, &palette, &palette_error)) {
        printf("%s: %s\n", program_name, palette_error.c_str());
        print_hint();
        return 1;
    }
    // Stays by_profile when --sound is absent; parse_command_line turns it into on or off once the
    // profile is known.
    CliSound sound = CliSound::by_profile;
    if (o.sound->count > 0 && !cli_sound_parse(o.sound->sval[0], &sound)) {
        printf("%s: %s\n", program_name, cli_sound_refusal(o.sound->sval[0]).c_str());
        print_hint();
        return 1;
    }
    if (!check_range(volume_option, o.volume->ival[0])) {
        print_hint();
        return 1;
    }
    CliProfileChoice choice;
    std::string error;
    // A null text stands for an option that was not given.
    if (!cli_profile_read(o.profile->count > 0 ? o.profile->sval[0] : nullptr,
                          o.quirks->count > 0 ? o.quirks->sval[0] : nullptr, &choice, &error)) {
        printf("%s: %s\n", program_name, error.c_str());
        print_hint();
        return 1;
    }
    // The file is optional to argtable2, so its absence is handled here: a bare `vantrel` gets
    // just the hint, while `vantrel --debug` goes on to the message below.
    if (argc == 1) {
        print_hint();
        return 1;
    }
    if (o.file->count == 0) {
        puts("No input file specified");
        return 1;
    }
    if (o.symbols->count > 0 && o.debug->count == 0) {
        printf("%s: --symbols needs --debug\n", program_name);
        print_hint();
        return 1;
    }
    // A palette names C0 and C1 as --background and --foreground do.
    const bool palette_given = o.palette->count > 0;
    *settings = {.scale = scale,
                 .freq = freq,
                 .background = palette[0],
                 .foreground = palette[1],
                 .file = o.file->filename[0],
                 .sound = sound,
                 .volume = o.volume->ival[0],
                 .profile = std::move(choice),
                 .freq_given = o.freq->count > 0,
                 .background_given = o.background->count > 0 || palette_given,
                 .foreground_given = o.foreground->count > 0 || palette_given,
                 .debug = o.debug->count > 0,
                 .symbols = o.symbols->count > 0 ? o.symbols->filename[0] : "",
                 .palette = palette};
    return 0;
}

}  // namespace

int command_line_read(int argc, char** argv, CommandLine* settings)
{
    // The table is freed on return. The file and symbols names are strings of their own in
    // *settings, so they outlast argtable2's.
    Options options;
    return read_with_table(argc, argv, options, settings);
}

// Takes the program from its arguments to a loaded machine with an open window. Whatever can be
// refused without a window comes first: the line itself, the symbols, the platform. Each failure
// returns 1 after its message, except --help and a failed table. `sound` and `debug` may be null.
int parse_command_line(Machine* m, WindowPresenter* picture, int argc, char** argv, WindowSoundChoice* sound,
                       WindowDebugOptions* debug)
{
    CommandLine c;
    if (command_line_read(argc, argv, &c) != 0)
        return 1;
    // The symbols before anything else that can be refused is built.
    WindowDebugOptions ignored;
    // With a null `debug` the symbols are still loaded and can still be refused; the result is
    // just dropped.
    WindowDebugOptions* d = debug ? debug : &ignored;
    d->debug = c.debug;
    d->has_symbols = !c.symbols.empty();
    std::string symbols_error;
    if (d->has_symbols && !debug_symbols_load(c.symbols.c_str(), &d->symbols, &symbols_error)) {
        printf("%s: %s\n", program_name, symbols_error.c_str());
        return 1;
    }

    // The file is read before the window opens: the database's entry for it
    // can choose the machine and its colours, and the hint comes before the
    // window. A file that cannot be read is reported once the window is open,
    // as it always was.
    static MachineProgram program;
    const char* reason = "";
    // The size limit comes from the profile asked for on the line, as the platform is settled only
    // later, from the bytes read here.
    const bool readable =
        machine_read_program(c.file.c_str(), &program, &reason, cli_profile_program_limit(c.profile)) == 0;
    const std::string unreadable = reason;  // kept: SDL's start-up may reuse strerror's text
    // Empty for an unreadable file, so the platform is then settled from the command line without
    // any program bytes.
    const std::span<const uint8_t> bytes(program.bytes.data(), readable ? program.size : 0);
    // Each value travels with its given flag, so that settling can tell a typed value from a
    // fallback.
    const CliRunSettings settings = {c.freq,       c.freq_given,      c.background, c.background_given,
                                     c.foreground, c.foreground_given};
    CliPlatform platform;
    std::string refusal;
    if (!cli_platform_settle(c.profile, settings, bytes, program_name, &platform, &refusal)) {
        printf("%s: %s\n", program_name, refusal.c_str());
        return 1;
    }
    if (readable) {
        const std::string hint = cli_platform_hint(c.profile, bytes, program_name);
        if (!hint.empty()) {
            printf("%s: %s\n", program_name, hint.c_str());
            // Pushes the hint out before the window opens, even when standard output is a pipe and
            // fully buffered.
            fflush(stdout);
        }
    }

    // The settled frequency, which need not be the one in `c`.
    machine_reset(m, platform.freq);
    m->profile = platform.profile;
    // The platform's colours stand for C0 and C1 (the database's, unless the
    // command line gave them); C2 and C3 are the command line's.
    if (window_open(picture, c.scale, {platform.background, platform.foreground, c.palette[2], c.palette[3]}) != 0) {
        printf("%s: cannot open the window: %s\n", program_name, SDL_GetError());
        return 1;
    }
    SDL_InitSubSystem(SDL_INIT_TIMER);
    // The ticks count from SDL's start and are much alike from run to run; the process id makes
    // runs differ.
    machine_seed_random(m, SDL_GetTicks() ^ static_cast<uint32_t>(getpid()));
    if (!readable) {
        printf("%s: cannot load program file '%s': %s\n", program_name, c.file.c_str(), unreadable.c_str());
        return 1;
    }
    // Comes after the reset and the profile, so the program goes into a machine that is already
    // set up. `reason` is reused for this second failure.
    if (machine_load_program(m, program, &reason) != 0) {
        printf("%s: cannot load program file '%s': %s\n", program_name, c.file.c_str(), reason);
        return 1;
    }
    // Filled in only when everything else has succeeded; on a refusal *sound keeps what the caller
    // had in it.
    if (sound) {
        // Uses the settled profile's name, not the one typed, so an automatic choice of machine
        // also decides the default for sound.
        sound->on = cli_sound_wanted(c.sound, platform.profile_name);
        sound->volume = static_cast<uint8_t>(c.volume);
    }
    return 0;
}
