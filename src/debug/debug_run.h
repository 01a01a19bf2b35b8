// The session's engine: running the machine toward a goal, live or replaying
// the record, the snapshots, and going back. Internal to src/debug (the
// session's commands and its tests use it).
#pragma once

#include "debug/debug_session.h"

#include <cstdint>

inline constexpr uint32_t debug_no_pc = 0x10000;

// Where a run stops of its own accord. It also stops at the end of the
// program, at the limits, at a stop the front end asks for and, while live,
// at breakpoints and watchpoints.
struct DebugGoal {
    uint64_t steps = debug_no_limit;  // when this many instructions have run
    uint32_t pc = debug_no_pc;        // where PC is this
    uint8_t sp_below = 0;             // where SP is below this (0: never)
    bool skip_first = true;           // the first instruction goes without the breakpoint and these checks
};

// Runs live from where the session stands; `live` is the front end's.
// Returns why it stopped; s->halt_reason holds a watchpoint's change.
DebugHalt debug_run(DebugSession* s, const DebugGoal& goal, DebugLive* live);

// Goes to step `target`, which must lie between the oldest snapshot and the
// end of the record: restores the newest snapshot at or before it and
// replays the record to it. Breakpoints and watchpoints count nothing.
void debug_go_to(DebugSession* s, uint64_t target);

// reverse-continue: the latest step before the session's where a breakpoint
// held or a watchpoint changed, looking back through the whole history. When
// one is found the session stands there (with s->halt_reason saying why) and
// true is returned; otherwise the session stands at the oldest step.
bool debug_go_back_to_hit(DebugSession* s);

// Takes a snapshot of where the session stands now, thinning the older ones
// when the history outgrows its bytes.
void debug_take_snapshot(DebugSession* s);

// A change from outside, made where the session stands: the record after
// this point goes (it is no longer what would happen), the change is applied
// and recorded. press and release give the keys with the press bits.
void debug_record_set(DebugSession* s, const DebugOperand& operand, uint16_t value);
void debug_record_keys(DebugSession* s, uint16_t pressed, DebugLive* live);

// Writes `value` into the place `operand` names.
void debug_write_operand(Machine* m, const DebugOperand& operand, uint16_t value);
