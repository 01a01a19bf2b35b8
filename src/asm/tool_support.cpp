// Command line and whole-file input and output for the two tools.
#include "tool_support.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

bool asm_tool_parse_args(int argc, char** argv, AsmToolArgs* args, std::string* error) {
    bool options = true;
    for (int n = 1; n < argc; ++n) {
        const std::string argument = argv[n];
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
                args->output = n + 1 < argc ? argv[++n] : "";
            } else {
                args->output = argument.substr(argument[1] == 'o' ? 2 : 9);
            }
            if (args->output.empty()) {
                *error = "option '-o' needs a file name";
                return false;
            }
        } else if (args->takes_symbols && (argument == "--symbols" || argument.rfind("--symbols=", 0) == 0)) {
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

bool asm_tool_read(const std::string& path, size_t limit, std::string* bytes, std::string* reason,
                   bool* too_long) {
    bytes->clear();
    if (too_long) *too_long = false;
    const bool standard_input = path == "-";
    FILE* file = standard_input ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *reason = std::strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        *reason = "is a directory";
        if (!standard_input) std::fclose(file);
        return false;
    }
    // Reading stops one byte past the limit, so that an endless source such as
    // /dev/zero is refused instead of read forever.
    char buffer[4096];
    bool ok = true;
    while (bytes->size() <= limit) {
        size_t want = std::min(sizeof buffer, limit + 1 - bytes->size());
        size_t got = std::fread(buffer, 1, want, file);
        bytes->append(buffer, got);
        if (got < want) {
            if (std::ferror(file)) {
                *reason = std::strerror(errno);
                ok = false;
            }
            break;
        }
    }
    if (!standard_input) std::fclose(file);
    if (ok && bytes->size() > limit) {
        *reason = "is longer than " + std::to_string(limit) + " bytes";
        if (too_long) *too_long = true;
        ok = false;
    }
    if (!ok) bytes->clear();
    return ok;
}

bool asm_tool_write(const std::string& path, std::string_view bytes, std::string* reason) {
    const bool standard_output = path.empty() || path == "-";
    FILE* file = standard_output ? stdout : std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *reason = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = (standard_output ? std::fflush(file) : std::fclose(file)) == 0 && ok;
    if (!ok) {
        *reason = std::strerror(errno);
        if (!standard_output) std::remove(path.c_str());
    }
    return ok;
}

std::string asm_tool_file_name(const std::string& path) {
    return path == "-" ? "standard input" : path;
}
