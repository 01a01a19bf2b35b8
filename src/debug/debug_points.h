// Breakpoints and watchpoints, and the checks the run makes around every
// instruction while they exist.
//
// They share one numbering from 1, as in gdb; a number is never given twice,
// even after its point is deleted.
//
// The checks must cost next to nothing, because the run makes them before and
// after every instruction: debug_break_at is one bit of a bitmap over all
// 64 Ki addresses (zero everywhere without breakpoints), and only where its bit
// is set does debug_break_match look at the list and its conditions.
// debug_watch_changed compares each watched place with the value it last
// took (a register, I, or a copy of the watched bytes). Neither allocates.
//
// A run loop uses them so:
//
//   first instruction of continue: step without asking debug_break_at, so
//   that the breakpoint it stopped on does not stop it again;
//   each instruction:
//     if (debug_break_at(points, m.PC) && debug_break_match(points, m)) {
//         hit = debug_break_hit(&points, m); stop before it }
//     word = the instruction at PC; pc = m.PC; machine_step(&m);
//     if (!points.watchpoints.empty() && debug_watch_changed(points, m)) {
//         debug_watch_take(&points, m, &changes); stop after it, naming pc and word }
//
// With no point at all (debug_points_empty) a run can take the loop without
// checks; the checks themselves cost about 0.3 to 0.5 ns an instruction.
// After the debugger itself changes the machine (set, a restored snapshot),
// debug_watch_rebase takes the new values as the watched ones.
#pragma once

#include "debug/debug_command.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Machine;
struct DebugSymbols;

struct DebugBreakpoint {
    int number;
    uint16_t address;
    bool temporary;  // tbreak: deleted when hit
    bool has_condition;
    DebugCondition condition;
    uint32_t hits;
};

struct DebugWatchpoint {
    int number;
    DebugWatchTarget target;
    std::vector<uint8_t> seen_bytes;  // memory: the watched bytes as last seen
    uint16_t seen_value;              // Vx or I as last seen
    uint32_t hits;
};

inline constexpr size_t debug_address_count = 0x10000;

struct DebugPoints {
    std::vector<DebugBreakpoint> breakpoints;  // by number
    std::vector<DebugWatchpoint> watchpoints;  // by number
    int next_number = 1;
    std::array<uint64_t, debug_address_count / 64> break_bits{};  // a bit per address with a breakpoint
};

// Adds a breakpoint at `address` (with `condition` when given) and returns its number.
int debug_points_break(DebugPoints* points, uint16_t address, bool temporary, const DebugCondition* condition);

// Adds a watchpoint; the values of `m` now are the watched ones. Returns its
// number, or 0 with *error set when the target is not in m's memory.
int debug_points_watch(DebugPoints* points, const DebugWatchTarget& target, const Machine& m, std::string* error);

// Deletes point `number`; false when there is none of that number.
bool debug_points_delete(DebugPoints* points, int number);

// Deletes every point; the numbering goes on.
void debug_points_delete_all(DebugPoints* points);

inline bool debug_points_empty(const DebugPoints& points)
{
    return points.breakpoints.empty() && points.watchpoints.empty();
}

inline bool debug_break_at(const DebugPoints& points, uint16_t pc)
{
    return (points.break_bits[pc >> 6] >> (pc & 63)) & 1;
}

struct DebugBreakHit {
    int number = 0;  // 0: no breakpoint holds
    bool temporary = false;
    bool operator==(const DebugBreakHit&) const = default;
};

// The lowest-numbered breakpoint at m.PC whose condition holds, or 0. Counts
// nothing: reverse-continue asks it while it replays the past.
int debug_break_match(const DebugPoints& points, const Machine& m);

// The stop at a breakpoint: every breakpoint at m.PC whose condition holds
// counts a hit and the temporary ones among them are deleted. Returns the
// lowest-numbered of them (number 0 when none holds).
DebugBreakHit debug_break_hit(DebugPoints* points, const Machine& m);

// True when a watched byte, register or I now differs from the value last seen.
bool debug_watch_changed(const DebugPoints& points, const Machine& m);

struct DebugWatchChange {
    int number;
    DebugWatchTarget target;
    uint16_t address;                // memory: the first byte that changed
    std::vector<uint8_t> old_bytes;  // memory: the bytes from the first to the last changed one
    std::vector<uint8_t> new_bytes;
    uint16_t old_value;  // Vx or I
    uint16_t new_value;
};

// The changes since the values last seen, by number, into *changes; each
// changed watchpoint counts a hit and takes its new values as the seen ones.
// Returns how many changed.
size_t debug_watch_take(DebugPoints* points, const Machine& m, std::vector<DebugWatchChange>* changes);

// Takes the values of `m` as the seen ones of every watchpoint, without a hit.
void debug_watch_rebase(DebugPoints* points, const Machine& m);
