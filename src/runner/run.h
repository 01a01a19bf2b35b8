// The run: one program under its profile's schedule, driven by an emulated
// millisecond clock that moves only by the scheduler's sleeps, with scripted
// keys instead of the event queue. So the machine shows at emulated time t what
// vantrel's window shows at wall time t, and two runs of the same command
// give the same result.
#pragma once

#include "runner/key_script.h"

#include <cstdint>
#include <cstdio>
#include <vector>

struct Machine;
struct SoundScore;

// How a run ended.
enum class RunEnd {
    time,       // --seconds of emulated time have passed
    steps,      // --steps instructions were executed
    idle,       // --until-idle: a jump to itself, or Fx0A waiting with no key event left
    exit_word,  // the program executed 00FD
    undefined,  // an undefined word; the run failed
    quit,       // --debug: the session ended with the program still able to go on
};

// How the state and the closing line name an ending: "00FD", "time",
// "steps", "idle", "undefined" or "quit"; and "ended by 00FD", "ended by the
// time limit", "ended by the step limit", "ended idle", "ended by quit"
// (empty for undefined, whose line names the word instead).
const char* run_end_name(RunEnd end);
const char* run_end_phrase(RunEnd end);

struct RunLimits {
    uint64_t max_ms;     // the run ends when the clock reaches this
    uint64_t max_steps;  // and after this many instructions
    bool until_idle;
    std::vector<KeyEvent> keys;  // in time order
    FILE* trace;                 // one line per instruction; null for none
    // Records the buzzer at `volume` on the emulated clock after every timer
    // step and every batch or frame; null for none.
    SoundScore* sound = nullptr;
    uint8_t volume = 30;
};

struct RunResult {
    RunEnd end;
    uint64_t steps;  // instructions attempted, the undefined one included
    uint64_t ms;     // emulated milliseconds when the run ended
    uint16_t word;   // the undefined word, and its address
    uint16_t address;
    bool whole = true;  // a whole word lies at that address (else word is 0)
};

// Runs the machine, which must be reset and loaded, until one
// of the limits or the program ends it.
RunResult run_program(Machine* m, const RunLimits& limits);
