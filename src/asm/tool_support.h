// What vantrel-asm and vantrel-dis share around their work: the command line
// "[-o FILE] [--help] [--version] FILE...", where "-" names standard input and
// "--" ends the options, and reading and writing whole files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct AsmToolArgs {
    bool help = false;
    bool version = false;
    std::string output;              // the -o FILE, empty when not given
    std::vector<std::string> files;  // the other arguments, in order
    bool takes_symbols = false;      // set before parsing: --symbols=FILE is an option of this tool
    std::string symbols;             // its FILE, empty when not given
};

// Parses argv[1..]. Returns false for an unknown option or a -o without a
// file, with *error saying which ("unknown option '-x'").
bool asm_tool_parse_args(int argc, char** argv, AsmToolArgs* args, std::string* error);

// Reads the whole of `path` ("-": standard input) into *bytes. Fails with the
// reason in *reason when it cannot be opened or read, is a directory, or holds
// more than `limit` bytes (then *too_long is set, when given).
bool asm_tool_read(const std::string& path, size_t limit, std::string* bytes, std::string* reason,
                   bool* too_long = nullptr);

// Writes `bytes` to `path` ("-" or empty: standard output). A file that could
// not be written whole is removed again, so no half-written file is left.
bool asm_tool_write(const std::string& path, std::string_view bytes, std::string* reason);

// How messages name a file: "standard input" for "-", else the name itself.
std::string asm_tool_file_name(const std::string& path);
