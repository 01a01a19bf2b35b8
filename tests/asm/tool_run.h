// Runs vantrel-asm or vantrel-dis as a child process, the way a shell would.
#pragma once

#include "child_process.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Runs `binary` with `args`; standard input comes from the file `input`, or
// from /dev/null when it is empty.
inline ChildResult run_tool(const std::string& binary, const std::vector<std::string>& args,
                            const std::string& input = "")
{
    if (input.empty())
        return run_child(binary, binary, args);
    std::vector<std::string> shell = {"-c", "in=$1; shift; exec \"$@\" < \"$in\"", "sh", input, binary};
    shell.insert(shell.end(), args.begin(), args.end());
    return run_child("/bin/sh", "sh", shell);
}

inline std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline bool file_exists(const std::string& path)
{
    return std::ifstream(path).good();
}
