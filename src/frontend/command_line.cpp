// The command line: the option table, help, errors and the start-up of the machine.
#include "frontend/command_line.h"

#include "machine/machine.h"

#include <SDL.h>
#include <argtable2.h>

#include <cstdio>

namespace {

// Turns the argument list into a machine ready to run, or into a printed explanation.
// parse_command_line builds the argtable2 table and frees it; in between, parse_with_table parses,
// checks the values, then opens the window and loads the program file. Both return 0 when the
// machine is ready and 1 otherwise, --help included, so the caller must stop on 1.
constexpr const char* program_name = "vantrel";
constexpr const char* version = "0.1b";

// Bounds are inclusive, and option is the name without its dashes, which check_range adds.
struct Range {
    const char* option;
    int32_t low;
    int32_t high;
    bool hex;  // colours are shown as 0xRRGGBB
};

constexpr Range scale_range = {"scale", 1, 32, false};
constexpr Range freq_range = {"freq", 200, 1000000000, false};
constexpr Range background_range = {"background", 0x000000, 0xFFFFFF, true};
constexpr Range foreground_range = {"foreground", 0x000000, 0xFFFFFF, true};

void print_hint()
{
    printf("Use '%s --help' for more information.\n", program_name);
}

// Prints the refusal line and returns false when value lies outside the range.
bool check_range(const Range& r, int32_t value)
{
    if (value >= r.low && value <= r.high)
        return true;
    // A negative colour is shown in decimal: -1 prints as -1, not as 0xFFFFFFFF.
    if (r.hex && value >= 0)
        printf("%s: --%s=0x%X is out of range (0x%06X to 0x%06X)\n", program_name, r.option,
               static_cast<unsigned>(value), static_cast<unsigned>(r.low), static_cast<unsigned>(r.high));
    else if (r.hex)
        printf("%s: --%s=%d is out of range (0x%06X to 0x%06X)\n", program_name, r.option, value,
               static_cast<unsigned>(r.low), static_cast<unsigned>(r.high));
    else
        printf("%s: --%s=%d is out of range (%d to %d)\n", program_name, r.option, value, r.low, r.high);
    return false;
}

}  // namespace

static int parse_with_table(Machine* m, int argc, char** argv, void** table)
{
    // These casts rely on the order of the entries in parse_command_line's table; moving one there
    // means changing its index here.
    auto* scale = static_cast<struct arg_int*>(table[0]);
    auto* freq = static_cast<struct arg_int*>(table[1]);
    auto* background = static_cast<struct arg_int*>(table[2]);
    auto* foreground = static_cast<struct arg_int*>(table[3]);
    auto* help = static_cast<struct arg_lit*>(table[4]);
    auto* file = static_cast<struct arg_file*>(table[5]);
    auto* end = static_cast<struct arg_end*>(table[6]);

    // A constructor that ran out of memory leaves a null entry, which the lines below would
    // dereference.
    if (arg_nullcheck(table) != 0)
        return 1;

    // Defaults go in before parsing, since arg_parse overwrites a value only when its option is
    // given.
    scale->ival[0] = 4;
    freq->ival[0] = 800;
    background->ival[0] = 0x000000;
    foreground->ival[0] = 0xFFFFFF;

    int errors = arg_parse(argc, argv, table);

    // --help wins over every other word on the line, valid or not.
    if (help->count > 0) {
        printf("usage: %s", program_name);
        arg_print_syntax(stdout, table, "\n\n");
        arg_print_glossary(stdout, table, "  %-19s %s\n");
        printf("\n%s %s by Orlenwick\n", program_name, version);
        return 1;
    }
    if (errors > 0) {
        arg_print_errors(stdout, end, program_name);
        print_hint();
        return 1;
    }
    // The chain stops at the first value out of range, so at most one refusal is printed before
    // the hint.
    if (!check_range(scale_range, scale->ival[0]) || !check_range(freq_range, freq->ival[0]) ||
        !check_range(background_range, background->ival[0]) ||
        !check_range(foreground_range, foreground->ival[0])) {
        print_hint();
        return 1;
    }
    if (argc == 1) {
        print_hint();
        return 1;
    }
    // The table marks the file as optional, so leaving it out is not a parse error and has to be
    // caught here.
    if (file->count == 0) {
        puts("No input file specified");
        return 1;
    }

    if (machine_init(m, scale->ival[0], freq->ival[0], background->ival[0], foreground->ival[0]) != 0) {
        printf("%s: cannot open the window: %s\n", program_name, SDL_GetError());
        return 1;
    }
    const char* reason = "";
    if (machine_load_rom(m, file->filename[0], &reason) != 0) {
        printf("%s: cannot load program file '%s': %s\n", program_name, file->filename[0], reason);
        return 1;
    }
    return 0;
}

int parse_command_line(Machine* m, int argc, char** argv)
{
    // The last entry collects parse errors for arg_print_errors and keeps at most five.
    void* table[] = {
        arg_int0(nullptr, "scale", "<int>", "set how much to scale the video (default 4)"),
        arg_int0(nullptr, "freq", "<int>", "set how many instructions per second (default 800)"),
        arg_int0(nullptr, "background", "<int>", "set background color in format 0xRRGGBB (default 0x000000)"),
        arg_int0(nullptr, "foreground", "<int>", "set foreground color in format 0xRRGGBB (default 0xFFFFFF)"),
        arg_lit0(nullptr, "help", "print this help and exit"),
        arg_file0(nullptr, nullptr, nullptr, "input file (game)"),
        arg_end(5),
    };
    // The file name belongs to the table, so loading has to be over before the table is freed.
    int result = parse_with_table(m, argc, argv, table);
    arg_freetable(table, sizeof table / sizeof table[0]);
    return result;
}
