// vantrel-asm [-o FILE] <source.asm>, or vantrel-asm <source.asm> <program.ch8>
// as the build runs it: assembles one source file into a program file. On any
// fault it prints one line on standard error, leaves the output path as it was
// and exits with status 1.
#include "assembler.h"
#include "files/files.h"
#include "tool_support.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: vantrel-asm [-o FILE] <source.asm>\n"
    "       vantrel-asm <source.asm> <program.ch8>\n";

constexpr const char* help =
    "Assembles CHIP-8 / SUPER-CHIP source into a program file that starts at\n"
    "0x200. Without an output file the program goes to standard output.\n"
    "\n"
    "  -o FILE     write the program to FILE\n"
    "  --help      print this help and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "A source file named - is read from standard input.\n";

// No program file of 3584 bytes needs a source this long; the bound keeps an
// endless input such as /dev/zero from filling memory.
constexpr size_t source_limit = 16 * 1024 * 1024;

bool is_standard_output(const std::string& output) { return output.empty() || output == "-"; }

int refuse(const std::string& message) {
    std::fprintf(stderr, "vantrel-asm: %s\n", files_printable(message).c_str());
    return 1;
}

int refuse_usage(const std::string& message) {
    std::fprintf(stderr, "vantrel-asm: %s\n%sUse 'vantrel-asm --help' for more information.\n",
                 files_printable(message).c_str(), usage);
    return 1;
}

int refuse_output(const std::string& output, const std::string& reason) {
    return refuse(is_standard_output(output) ? "cannot write to standard output: " + reason
                                             : "cannot write " + output + ": " + reason);
}

}  // namespace

int main(int argc, char** argv) {
    AsmToolArgs args;
    std::string error;
    if (!asm_tool_parse_args(argc, argv, &args, &error)) return refuse_usage(error);
    if (args.help) {
        std::printf("%s%s", usage, help);
        return 0;
    }
    if (args.version) {
        std::printf("vantrel-asm %s\n", VANTREL_VERSION);
        return 0;
    }
    if (args.files.empty()) return refuse_usage("no source file given");
    if (args.files.size() > 2 || (args.files.size() == 2 && !args.output.empty())) {
        return refuse_usage("give one source file and at most one output file");
    }
    const std::string& input = args.files[0];
    const std::string output = args.files.size() == 2 ? args.files[1] : args.output;
    if (is_standard_output(output) && isatty(STDOUT_FILENO)) return refuse("will not write a program file to a terminal; use -o FILE");

    std::string reason;
    if (!files_check_output(output, {{input, "the source file"}}, &reason)) return refuse_output(output, reason);
    std::string source;
    if (!files_read(input, source_limit, &source, &reason)) {
        return refuse("cannot read " + asm_tool_file_name(input) + ": " + reason);
    }
    std::vector<uint8_t> image;
    if (!asm_assemble(source, &image, &error)) return refuse(asm_tool_file_name(input) + ": " + error);
    std::string bytes(image.begin(), image.end());
    if (!files_write(output, bytes, &reason)) return refuse_output(output, reason);
    return 0;
}
