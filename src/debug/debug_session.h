// A debugging session: one program under the debugger, its breakpoints and
// watchpoints, the history that lets it step backwards, and the profile of
// its subroutines. Both front ends drive the same session: they read command
// lines, hand them to debug_session_command and show what it answers; while
// a command runs the machine they lend the session their clock, their keys
// and their picture through DebugLive.
//
// Time. The session runs the machine under its profile's schedule on an
// emulated clock that moves only by the scheduler's sleeps, as vantrel-run
// does; a window paces that clock against its own while the machine runs and
// holds it while the session is stopped. Every stop lies between two
// instruction slots, before the next instruction: the machine, the
// scheduler's state and the clock there are all that the run goes on from.
// A stop "at step N" has N instructions behind it.
//
// History. A snapshot of all of that every so many instructions, and a record
// of every change made to the machine from outside, each with the number of
// instructions it came before: the key flags (from the front end, press and
// release) and the values that set wrote. Going back restores the nearest
// snapshot at or before the wanted point and runs forward to it with the
// recorded changes, which gives back exactly the earlier machine, screen,
// timers and keys (Cxkk's generator is part of the machine). Going forward
// from the past replays the record up to where it ends and only then takes
// new input. A change made in the past (set, press, release) drops the record
// after that point.
//
// Memory. The snapshots and the record are held to debug_history_bytes: when
// they outgrow it, every second snapshot goes (never the first or the newest)
// and snapshots are taken half as often from then on. The history therefore
// reaches back to the first instruction, and going back costs at most the
// replay of the instructions between two snapshots (debug_snapshot_interval
// at first, twice that after each thinning).
#pragma once

#include "debug/debug_command.h"
#include "debug/debug_points.h"
#include "debug/debug_profile.h"
#include "debug/debug_symbols.h"
#include "machine/machine.h"
#include "machine/machine_schedule.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t debug_history_bytes = size_t{64} * 1024 * 1024;
inline constexpr uint64_t debug_snapshot_interval = 65536;
inline constexpr size_t debug_profile_shown = 20;
inline constexpr uint64_t debug_no_limit = UINT64_MAX;

// What a front end answers when the session hands it the clock.
enum class DebugLiveAnswer : uint8_t {
    go,    // run on
    stop,  // the user asked to stop (Ctrl-C): the session stops before the next instruction
    quit,  // the user ended the program (closed the window): the session ends
};

// What a front end lends the session while a command runs the machine. The
// session calls nothing of it while it goes back or replays the past.
struct DebugLive {
    void* context = nullptr;
    // The emulated clock has moved on to `ms` (after each of the scheduler's
    // sleeps, and before a command starts the machine): a window waits until
    // its own clock gets there, shows its picture and drains its events.
    DebugLiveAnswer (*wait)(void* context, uint64_t ms) = nullptr;
    // The keys that the front end holds at emulated time `ms`: the window's,
    // or those of vantrel-run's key script.
    void (*keys)(void* context, uint64_t ms, std::array<uint8_t, 16>* keys) = nullptr;
    // After each instruction run live: a window presents what it changed.
    // Null: nothing to do.
    void (*present)(void* context, Machine* m) = nullptr;
    // Where the scheduler hands the buzzer's state on (after each timer step
    // and each batch or frame), while it runs live. Null: no sound.
    void (*sound)(void* context, Machine* m) = nullptr;
};

// How the program's run stands where the session stopped.
enum class DebugEnd : uint8_t {
    none,       // it can go on
    exit_word,  // the program executed 00FD
    undefined,  // an undefined word
    time,       // the time limit
    steps,      // the step limit
};

struct DebugSettings {
    const DebugSymbols* symbols = nullptr;  // copied; null for none
    uint64_t max_ms = debug_no_limit;       // vantrel-run's --seconds, as an end of the run
    uint64_t max_steps = debug_no_limit;    // and --steps
    size_t history_bytes = debug_history_bytes;
    uint64_t snapshot_interval = debug_snapshot_interval;
};

// One change made to the machine from outside its instructions.
struct DebugChange {
    uint64_t steps;  // it came before instruction steps + 1
    bool is_set;     // set (operand, value); else the key flags
    uint16_t keys;   // bit k: key k held
    uint16_t pressed;
    DebugOperand operand;
    uint16_t value;
};

// Everything a run goes on from, at a stop.
struct DebugSnapshot {
    uint64_t steps;
    uint64_t ms;
    ScheduleState schedule;
    uint16_t pressed;
    DebugProfile profile;
    Machine machine;
};

// Why the latest run stopped; the session's own bookkeeping (snapshot: to
// take one between two slots, and go on).
enum class DebugHalt : uint8_t { none, goal, breakpoint, watchpoint, interrupted, ended, quit, snapshot };

struct DebugSession {
    Machine* m = nullptr;  // the front end's machine
    DebugSymbols symbols;
    bool has_symbols = false;
    DebugContext context;
    DebugPoints points;
    DebugReader reader;
    DebugSettings settings;

    // Where the run stands.
    ScheduleState schedule;
    uint64_t steps = 0;   // instructions executed
    uint64_t now_ms = 0;  // the emulated clock
    DebugEnd end = DebugEnd::none;
    uint16_t end_address = 0;  // undefined: where the word was
    uint16_t end_word = 0;

    // Keys: those the front end holds, and those held with press on top.
    std::array<uint8_t, 16> live_keys{};
    bool live_keys_new = false;  // not yet compared with the machine's
    uint16_t pressed = 0;

    // History.
    std::vector<DebugChange> changes;  // by steps
    size_t next_change = 0;            // the first not yet applied
    uint64_t recorded = 0;             // the record is the run's up to here; after it, input is live
    std::vector<std::unique_ptr<DebugSnapshot>> snapshots;  // by steps; [0] is the oldest reachable
    uint64_t interval = debug_snapshot_interval;
    size_t history_used = 0;  // bytes

    DebugProfile profile;
    DebugProfileCache profile_cache;

    // The latest run.
    DebugHalt halt = DebugHalt::none;
    std::string halt_reason;  // a watchpoint's change, as the stop line gives it
};

// What a command printed and what the front end must do after it.
struct DebugReply {
    std::string out;       // its output, whole lines
    std::string error;     // one line without a line end, or empty; the front end names itself before it
    bool quit = false;     // the session is over
    bool repaint = false;  // the screen changed outside of an instruction: show all of it again
};

// Puts the session on `m`, which is reset and loaded: stopped before its
// first instruction, with the front end's keys of time 0 taken. Returns the
// stop line of that first stop.
std::string debug_session_start(DebugSession* s, Machine* m, const DebugSettings& settings, DebugLive* live);

// Reads and carries out one command line (an empty line repeats the last
// command that runs or shows, as in gdb). A fault in it gives a one-line
// error and leaves the session as it was.
DebugReply debug_session_command(DebugSession* s, std::string_view line, DebugLive* live);

// Carries out a command already read. `live` is needed by the commands that
// run the machine.
DebugReply debug_session_do(DebugSession* s, const DebugCommand& command, DebugLive* live);

// The stop line of where the session stands, with `reason`.
std::string debug_session_stop_line(const DebugSession& s, std::string_view reason);

// How the run ended where the session stands: "ended by 00FD", "undefined
// instruction 5121 at 0x0204", ...; empty when it can go on.
std::string debug_session_end_text(const DebugSession& s);

// The bytes that the history holds now, and how far back it reaches: the
// steps of its oldest snapshot.
size_t debug_session_history_bytes(const DebugSession& s);
uint64_t debug_session_oldest(const DebugSession& s);
