// vantrel-run as a child process, and where its test programs and goldens are.
#pragma once

#include "child_process.h"

#include <string>
#include <vector>

inline std::string runner_program(const std::string& name)
{
    return std::string(RUNNER_PROGRAM_DIR) + "/" + name + ".ch8";
}

inline ChildResult run_runner(const std::vector<std::string>& args)
{
    return run_child(VANTREL_RUN_BINARY, "vantrel-run", args, 60.0, "no-such-driver");
}
