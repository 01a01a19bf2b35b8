// The command line: the option table, help, errors and the start-up of the machine.
#include "window/window_command_line.h"

#include "cli/int_option.h"
#include "cli/cli.h"
#include "machine/machine.h"
#include "window/window_surface.h"

#include <SDL.h>
#include <argtable2.h>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* program_name = "vantrel";

// The option table, by name; argtable2 sees it as `entries`, in this order.
struct Options {
    std::string scale_help = int_option_help(scale_option);
    std::string freq_help = int_option_help(freq_option);
    std::string background_help = int_option_help(background_option);
    std::string foreground_help = int_option_help(foreground_option);

    arg_int* scale = arg_int0(nullptr, scale_option.name, "<int>", scale_help.c_str());
    arg_int* freq = arg_int0(nullptr, freq_option.name, "<int>", freq_help.c_str());
    arg_int* background = arg_int0(nullptr, background_option.name, "<int>", background_help.c_str());
    arg_int* foreground = arg_int0(nullptr, foreground_option.name, "<int>", foreground_help.c_str());
    arg_lit* debug = arg_lit0(nullptr, "debug", "run under the debugger, stopped before the first step");
    arg_file* symbols = arg_file0(nullptr, "symbols", "<file>", "the labels for --debug, from vantrel-asm --symbols");
    arg_lit* help = arg_lit0(nullptr, "help", "print this help and exit");
    arg_file* file = arg_file0(nullptr, nullptr, nullptr, "input file (game)");
    struct arg_end* end = arg_end(5);
    void* entries[9] = {scale, freq, background, foreground, debug, symbols, help, file, end};

    Options() = default;
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;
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

int parse_with_table(Machine* m, WindowPresenter* picture, int argc, char** argv, Options& o,
                     WindowDebugOptions* debug)
{
    if (arg_nullcheck(o.entries) != 0)
        return 1;

    o.scale->ival[0] = scale_option.fallback;
    o.freq->ival[0] = freq_option.fallback;
    o.background->ival[0] = background_option.fallback;
    o.foreground->ival[0] = foreground_option.fallback;

    int errors = arg_parse(argc, argv, o.entries);

    // --help wins over every other word on the line, valid or not.
    if (o.help->count > 0) {
        printf("usage: %s", program_name);
        arg_print_syntax(stdout, o.entries, "\n\n");
        arg_print_glossary(stdout, o.entries, "  %-19s %s\n");
        printf("\n%s %s by Orlenwick\n", program_name, cli_version());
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
    if (!check_range(scale_option, scale) || !check_range(freq_option, freq) ||
        !check_range(background_option, background) || !check_range(foreground_option, foreground)) {
        print_hint();
        return 1;
    }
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
    WindowDebugOptions ignored;
    WindowDebugOptions* d = debug ? debug : &ignored;
    d->debug = o.debug->count > 0;
    d->has_symbols = o.symbols->count > 0;
    std::string error;
    if (d->has_symbols && !debug_symbols_load(o.symbols->filename[0], &d->symbols, &error)) {
        printf("%s: %s\n", program_name, error.c_str());
        return 1;
    }

    machine_reset(m, freq);
    if (window_open(picture, scale, background, foreground) != 0) {
        printf("%s: cannot open the window: %s\n", program_name, SDL_GetError());
        return 1;
    }
    SDL_InitSubSystem(SDL_INIT_TIMER);
    machine_seed_random(m, SDL_GetTicks() ^ static_cast<uint32_t>(getpid()));
    const char* reason = "";
    if (machine_load_rom(m, o.file->filename[0], &reason) != 0) {
        printf("%s: cannot load program file '%s': %s\n", program_name, o.file->filename[0], reason);
        return 1;
    }
    return 0;
}

}  // namespace

int parse_command_line(Machine* m, WindowPresenter* picture, int argc, char** argv, WindowDebugOptions* debug)
{
    Options options;
    return parse_with_table(m, picture, argc, argv, options, debug);
}
