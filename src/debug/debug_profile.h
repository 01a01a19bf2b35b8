// The profile of a run: how many instructions each subroutine executed itself
// (its callees' not included) and how often it was called, from the start of
// the run to where the session stands.
//
// The run keeps a call stack of its own beside the machine's: the machine
// keeps only return addresses, the profile the entry of each level. It learns
// of a call or a return from SP changing over an instruction, so that the run
// loop pays one comparison an instruction:
//
//   machine_step(&m); ++steps;
//   if (m.SP != profile.depth) debug_profile_frame(&profile, m, steps);
//
// Its counts are a small record that the session's snapshots copy, so that
// going back in the run gives back the profile of that point too; the lookup
// from an address to its entry lives apart, in a cache that a snapshot needs
// not copy.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Machine;
struct DebugSymbols;

struct DebugProfileEntry {
    uint16_t address;  // the subroutine's entry: a CALL's target, or where the run began
    bool top;          // the run's top level rather than a subroutine
    uint64_t self;     // instructions executed in it
    uint64_t calls;
};

struct DebugProfile {
    std::array<uint16_t, 17> frames{};  // the entry of each level of calls, [0] the top level
    std::array<int32_t, 17> indexes{};  // each level's entry in `entries`
    uint8_t depth = 0;                  // the levels in use, the machine's SP as last seen
    uint64_t since = 0;                 // the step count when the innermost level was last counted
    std::vector<DebugProfileEntry> entries;
};

// Where each address's entry was last seen: a hint, checked against the
// entries, so that a profile taken back to an earlier point can share it.
struct DebugProfileCache {
    std::vector<int32_t> index = std::vector<int32_t>(0x10000, -1);
};

// A profile of nothing yet, for a run that begins at `start`.
void debug_profile_begin(DebugProfile* p, uint16_t start);

// After an instruction that changed SP: counts the instructions up to `steps`
// for the level that ran them, then enters the called subroutine (its entry
// is m.PC) or leaves the level.
void debug_profile_frame(DebugProfile* p, DebugProfileCache* cache, const Machine& m, uint64_t steps);

// Counts the instructions up to `steps` for the innermost level, so that the
// entries are whole (before a snapshot, or before they are shown).
void debug_profile_settle(DebugProfile* p, uint64_t steps);

// The `limit` entries that executed the most instructions, with their share
// of `steps` and their labels: "  instructions      %  calls  subroutine".
std::string debug_profile_text(const DebugProfile& p, uint64_t steps, const DebugSymbols* symbols, size_t limit);
