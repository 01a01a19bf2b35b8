// The machine's state at the end of a run as one line of JSON: how the run
// ended, its steps and emulated milliseconds, the registers, the live part of
// the stack, the mode, under XO-CHIP the selected planes, the held keys, the
// flag store (16 bytes under XO-CHIP, else 8), the profile and the quirks in
// force, and the buzzer's pitch and pattern. Numbers are decimal.
#pragma once

#include "runner/run.h"

#include <string>
#include <string_view>

// The object and a line end.
std::string state_json(const Machine* m, const RunResult& result, std::string_view profile_name);
