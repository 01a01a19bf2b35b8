// The command line of the two tools.
#include "tool_support.h"

// Sorts the arguments in one pass, left to right, into flags, option values and files. Results go
// straight into *args, so a false return leaves whatever was parsed before the fault, and a
// repeated option keeps its last value. --help does not stop the pass: a bad option after it still
// fails.
bool asm_tool_parse_args(int argc, char** argv, AsmToolArgs* args, std::string* error)
{
    bool options = true;
    for (int n = 1; n < argc; ++n) {
        const std::string argument = argv[n];
        // After "--" even "-o" is a file; an empty argument is one anywhere.
        if (!options || argument == "-" || argument.empty() || argument[0] != '-') {
            args->files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options = false;
        } else if (argument == "--help" || argument == "-h") {
            args->help = true;
        } else if (argument == "--version") {
            args->version = true;
        } else if (argument == "-o" || argument == "--output" || argument.rfind("--output=", 0) == 0 ||
                   argument.rfind("-o", 0) == 0) {
            if (argument == "-o" || argument == "--output") {
                // Takes the next argument whatever it looks like: "-o --help" writes to "--help".
                args->output = n + 1 < argc ? argv[++n] : "";
            } else {
                // "-oa.ch8" drops 2 characters, "--output=a.ch8" drops 9; both leave "a.ch8".
                args->output = argument.substr(argument[1] == 'o' ? 2 : 9);
            }
            if (args->output.empty()) {
                *error = "option '-o' needs a file name";
                return false;
            }
        } else if (args->takes_profile && (argument == "--profile" || argument.rfind("--profile=", 0) == 0)) {
            // Without takes_profile this falls through to the unknown option error.
            args->profile = argument == "--profile" ? (n + 1 < argc ? argv[++n] : "") : argument.substr(10);
            if (args->profile.empty()) {
                *error = "option '--profile' needs a profile's name";
                return false;
            }
        } else if (args->takes_symbols && (argument == "--symbols" || argument.rfind("--symbols=", 0) == 0)) {
            // "--symbols=" is 10 characters, like "--profile=".
            args->symbols = argument == "--symbols" ? (n + 1 < argc ? argv[++n] : "") : argument.substr(10);
            if (args->symbols.empty()) {
                *error = "option '--symbols' needs a file name";
                return false;
            }
        } else {
            *error = "unknown option '" + argument + "'";
            return false;
        }
    }
    return true;
}

std::string asm_tool_file_name(const std::string& path)
{
    return path == "-" ? "standard input" : path;
}
