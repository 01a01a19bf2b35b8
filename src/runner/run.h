// The run: one program on vantrel's own run loop, driven by an emulated
// millisecond clock that moves only by the loop's sleeps, with scripted keys
// instead of the event queue. So the machine shows at emulated time t what
// vantrel's window shows at wall time t, and two runs of the same command
// give the same result.
#pragma once

#include "runner/key_script.h"

#include <cstdint>
#include <cstdio>
#include <vector>

struct Machine;

// How a run ended.
enum class RunEnd {
    time,       // --seconds of emulated time have passed
    steps,      // --steps instructions were executed
    idle,       // --until-idle: a jump to itself, or Fx0A waiting with no key event left
    exit_word,  // the program executed 00FD
    undefined,  // an undefined word; the run failed
};

struct RunLimits {
    uint64_t max_ms;                // the run ends when the clock reaches this
    uint64_t max_steps;             // and after this many instructions
    bool until_idle;
    std::vector<KeyEvent> keys;     // in time order
    FILE* trace;                    // one line per instruction; null for none
};

struct RunResult {
    RunEnd end;
    uint64_t steps;        // instructions attempted, the undefined one included
    uint64_t ms;           // emulated milliseconds when the run ended
    uint16_t word;         // the undefined word, and its address
    uint16_t address;
};

// The word at PC as the interpreter would fetch it. False when PC leaves no
// room for a whole word in memory (the interpreter finds nothing defined there).
bool run_fetch(const Machine* m, uint16_t* word);

// Runs the machine, which must be reset, loaded and on a display, until one
// of the limits or the program ends it.
RunResult run_program(Machine* m, const RunLimits& limits);
