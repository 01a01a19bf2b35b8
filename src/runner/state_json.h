// The machine's state at the end of a run as one line of JSON: how the run
// ended, its steps and emulated milliseconds, the registers, the live part of
// the stack, the mode, the held keys, the flag store, the profile and the
// quirks in force, the rate and where those came from (with the database's
// title and platform when it chose them), and the buzzer's pitch and pattern.
// Numbers are decimal.
#pragma once

#include "cli/cli_platform.h"
#include "runner/run.h"

#include <string>
#include <string_view>

// The object and a line end.
std::string state_json(const Machine* m, const RunResult& result, const CliPlatform& platform);
