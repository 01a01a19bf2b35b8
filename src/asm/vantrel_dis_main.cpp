// vantrel-dis [-o FILE] [--profile=NAME] <program.ch8>: writes a program file
// as assembler source, on standard output or into FILE. Faults get one line
// on standard error and status 1, and leave FILE as it was.
#include "disassembler.h"
#include "files/files.h"
#include "machine/machine_memory.h"
#include "machine/machine_profile.h"
#include "tool_support.h"

#include <cstdio>
#include <span>
#include <string>

namespace {

// Parses the arguments, settles the machine profile, reads the program under the size limit of
// that profile, disassembles it in memory and writes the listing as the last step. A request for
// help or the version ends the run before the number of files is looked at. Failures go through
// the refuse helpers, whose return value main hands on as its exit status. A run that cannot read
// its program never gets as far as files_write.
constexpr const char* usage = "usage: vantrel-dis [-o FILE] [--profile=NAME] <program.ch8>\n";

constexpr const char* help = "Writes a CHIP-8 / SUPER-CHIP program file as vantrel-asm source, which\n"
                             "vantrel-asm turns back into the same bytes. The code reached by following\n"
                             "the program from 0x200 is shown as instructions, everything else as data.\n"
                             "\n"
                             "  -o FILE     write the source to FILE instead of standard output\n"
                             "  --profile=NAME\n"
                             "              the machine the program is for; xo-chip lists XO-CHIP\n"
                             "              programs of up to 65024 bytes with XO-CHIP's words\n"
                             "  --help      print this help and exit\n"
                             "  --version   print the version and exit\n"
                             "\n"
                             "A program file named - is read from standard input.\n";

// Returns the exit status so that a caller can report and leave in one statement. The message is
// an argument of %s, not the format, so a percent sign in a file name prints as it is.
int refuse(const std::string& message)
{
    std::fprintf(stderr, "vantrel-dis: %s\n", files_printable(message).c_str());
    return 1;
}

std::string known_profiles()
{
    std::string names;
    for (const MachineProfileName& p : machine_profiles()) {
        if (!names.empty())
            names += ", ";
        names += p.name;
    }
    return names;
}

// For mistakes in the command line itself; the usage text already ends in a newline, so the format
// puts none after it.
int refuse_usage(const std::string& message)
{
    std::fprintf(stderr, "vantrel-dis: %s\n%sUse 'vantrel-dis --help' for more information.\n",
                 files_printable(message).c_str(), usage);
    return 1;
}

// Both an empty path and "-" mean standard output here, so neither is quoted as a file name.
int refuse_output(const std::string& output, const std::string& reason)
{
    return refuse(output.empty() || output == "-" ? "cannot write to standard output: " + reason
                                                  : "cannot write '" + output + "': " + reason);
}

}  // namespace

int main(int argc, char** argv)
{
    AsmToolArgs args;
    std::string error;
    // Must be set before the parse, which receives it through the same struct that it fills.
    args.takes_profile = true;
    if (!asm_tool_parse_args(argc, argv, &args, &error))
        return refuse_usage(error);
    if (args.help) {
        std::printf("%s%s", usage, help);
        return 0;
    }
    if (args.version) {
        std::printf("vantrel-dis %s\n", VANTREL_VERSION);
        return 0;
    }
    if (args.files.size() != 1) {
        return refuse_usage(args.files.empty() ? "no program file given" : "give one program file only");
    }

    // Without --profile the vantrel machine is used. A name that is not found gives null, which
    // has to be ruled out before xo_chip is read below.
    const MachineProfile* profile =
        args.profile.empty() ? &machine_profile_vantrel : machine_profile_named(args.profile);
    if (profile == nullptr) {
        return refuse_usage("unknown profile '" + args.profile + "'; the profiles are " + known_profiles());
    }
    const bool xo = profile->xo_chip;

    const std::string& input = args.files[0];
    const std::string name = asm_tool_file_name(input);
    std::string reason;
    // Comes before the read, so an output refused here ends the run before the program is opened.
    if (!files_check_output(args.output, {{input, "the program file"}}, &reason)) {
        return refuse_output(args.output, reason);
    }
    std::string bytes;
    bool too_long = false;
    // The limit follows the profile: a file too long for the standard machine may still be read
    // with an XO-CHIP one.
    if (!files_read(input, xo ? machine_max_xo_program_size : machine_max_program_size, &bytes, &reason, &too_long)) {
        if (too_long)
            reason += ", the most that fits in memory";
        return refuse("cannot read program file '" + name + "': " + reason);
    }
    std::string listing;
    // The span only views the string's buffer, so bytes must stay alive and unchanged until the
    // disassembly is done.
    auto program = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    asm_disassemble(program, name, &listing, xo);  // cannot fail: the size was checked
    if (!files_write(args.output, listing, &reason))
        return refuse_output(args.output, reason);
    return 0;
}
