// vantrel-asm [-o FILE] <source.asm>, or vantrel-asm <source.asm> <program.ch8>
// as the build runs it: assembles one source file into a program file. On any
// fault it prints one line on standard error, leaves the output path as it was
// and exits with status 1.
#include "assembler.h"
#include "debug/debug_symbols.h"
#include "files/files.h"
#include "tool_support.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* usage = "usage: vantrel-asm [-o FILE] [--symbols=FILE] <source.asm>\n"
                              "       vantrel-asm [--symbols=FILE] <source.asm> <program.ch8>\n";

constexpr const char* help = "Assembles CHIP-8 / SUPER-CHIP source into a program file that starts at\n"
                             "0x200. Without an output file the program goes to standard output.\n"
                             "\n"
                             "  -o FILE     write the program to FILE\n"
                             "  --symbols=FILE\n"
                             "              write its labels and source lines to FILE, for the debugger\n"
                             "  --help      print this help and exit\n"
                             "  --version   print the version and exit\n"
                             "\n"
                             "A source file named - is read from standard input.\n";

// No program file of 3584 bytes needs a source this long; the bound keeps an
// endless input such as /dev/zero from filling memory.
constexpr size_t source_limit = 16 * 1024 * 1024;

bool is_standard_output(const std::string& output)
{
    return output.empty() || output == "-";
}

int refuse(const std::string& message)
{
    std::fprintf(stderr, "vantrel-asm: %s\n", files_printable(message).c_str());
    return 1;
}

int refuse_usage(const std::string& message)
{
    std::fprintf(stderr, "vantrel-asm: %s\n%sUse 'vantrel-asm --help' for more information.\n",
                 files_printable(message).c_str(), usage);
    return 1;
}

int refuse_output(const std::string& output, const std::string& reason)
{
    return refuse(is_standard_output(output) ? "cannot write to standard output: " + reason
                                             : "cannot write " + output + ": " + reason);
}

// The symbol file's text: the labels, and the instructions' lines in `input`.
bool symbols_text(const AsmSymbols& listing, const std::string& input, std::string* text, std::string* error)
{
    DebugSymbols symbols;
    for (const AsmLabel& label : listing.labels)
        symbols.labels.push_back({label.name, label.address});
    symbols.files.push_back(asm_tool_file_name(input));
    for (const AsmSourceLine& line : listing.lines)
        symbols.lines.push_back({line.address, 0, line.line});
    symbols.end = listing.end;
    return debug_symbols_write(symbols, text, error);
}

// Writes `bytes` to an output opened for it and finishes it, not yet in place.
bool write_whole(FilesOutput* out, const std::string& path, std::string_view bytes, std::string* reason)
{
    if (!files_output_open(out, path, reason))
        return false;
    std::fwrite(bytes.data(), 1, bytes.size(), out->stream);
    return files_output_finish(out, reason);
}

}  // namespace

int main(int argc, char** argv)
{
    AsmToolArgs args;
    args.takes_symbols = true;
    std::string error;
    if (!asm_tool_parse_args(argc, argv, &args, &error))
        return refuse_usage(error);
    if (args.help) {
        std::printf("%s%s", usage, help);
        return 0;
    }
    if (args.version) {
        std::printf("vantrel-asm %s\n", VANTREL_VERSION);
        return 0;
    }
    if (args.files.empty())
        return refuse_usage("no source file given");
    if (args.files.size() > 2 || (args.files.size() == 2 && !args.output.empty())) {
        return refuse_usage("give one source file and at most one output file");
    }
    const std::string& input = args.files[0];
    const std::string output = args.files.size() == 2 ? args.files[1] : args.output;
    if (is_standard_output(output) && isatty(STDOUT_FILENO))
        return refuse("will not write a program file to a terminal; use -o FILE");

    const std::string& symbols = args.symbols;
    if (!symbols.empty() &&
        (symbols == output || symbols == input || (is_standard_output(symbols) && is_standard_output(output)))) {
        return refuse_usage("the symbols need a file of their own (--symbols=" + symbols + ")");
    }

    std::string reason;
    if (!files_check_output(output, {{input, "the source file"}}, &reason))
        return refuse_output(output, reason);
    if (!symbols.empty() && !files_check_output(symbols, {{input, "the source file"}}, &reason)) {
        return refuse_output(symbols, reason);
    }
    std::string source;
    if (!files_read(input, source_limit, &source, &reason)) {
        return refuse("cannot read " + asm_tool_file_name(input) + ": " + reason);
    }
    std::vector<uint8_t> image;
    AsmSymbols listing;
    if (!asm_assemble(source, &image, &error, &listing))
        return refuse(asm_tool_file_name(input) + ": " + error);
    std::string bytes(image.begin(), image.end());
    if (symbols.empty()) {
        if (!files_write(output, bytes, &reason))
            return refuse_output(output, reason);
        return 0;
    }
    // Both whole before either takes its place: a fault leaves both paths as they were.
    std::string text;
    if (!symbols_text(listing, input, &text, &error))
        return refuse("cannot write symbols: " + error);
    FilesOutput program_out;
    FilesOutput symbols_out;
    if (!write_whole(&program_out, output, bytes, &reason))
        return refuse_output(output, reason);
    if (!write_whole(&symbols_out, symbols, text, &reason))
        return refuse_output(symbols, reason);
    if (!files_output_commit(&symbols_out, &reason))
        return refuse_output(symbols, reason);
    if (!files_output_commit(&program_out, &reason))
        return refuse_output(output, reason);
    return 0;
}
