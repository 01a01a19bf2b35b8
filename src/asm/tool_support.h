// What vantrel-asm and vantrel-dis share around their work: the command line
// "[-o FILE] [--help] [--version] FILE...", where "-" names standard input and
// "--" ends the options. Their files are read and written through src/files.
#pragma once

#include <string>
#include <vector>

struct AsmToolArgs {
    bool help = false;
    bool version = false;
    std::string output;              // the -o FILE, empty when not given
    std::vector<std::string> files;  // the other arguments, in order
    bool takes_symbols = false;      // set before parsing: --symbols=FILE is an option of this tool
    std::string symbols;             // its FILE, empty when not given
    bool takes_profile = false;      // set before parsing: --profile=NAME is an option of this tool
    std::string profile;             // its NAME, empty when not given
};

// Parses argv[1..]. Returns false for an unknown option or a -o without a
// file, with *error saying which ("unknown option '-x'").
bool asm_tool_parse_args(int argc, char** argv, AsmToolArgs* args, std::string* error);

// How messages name a file: "standard input" for "-", else the name itself.
std::string asm_tool_file_name(const std::string& path);
