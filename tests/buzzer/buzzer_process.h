// The buzzer's test programs and the two programs run on them as children.
#pragma once

#include "child_process.h"

#include <string>
#include <vector>

inline std::string buzzer_program(const std::string& name)
{
    return std::string(BUZZER_PROGRAM_DIR) + "/" + name + ".ch8";
}

inline ChildResult run_runner(const std::vector<std::string>& args)
{
    return run_child(VANTREL_RUN_BINARY, "vantrel-run", args, 60.0, "no-such-driver");
}
