// The debugger's commands: one line of text into a DebugCommand record.
//
//   break|b [ADDR] [if COND]      stop before the instruction at ADDR (at PC without ADDR)
//   tbreak [ADDR] [if COND]       the same, deleted when it is hit
//   delete|d [N]                  delete breakpoint or watchpoint N; all of them without N
//   info breakpoints|i b          list them, with their hit counts
//   info registers|i r            the same as regs
//   watch ADDR[..END]|Vx|I        stop after an instruction that changed the byte (or
//                                 the bytes ADDR to END, END included), Vx or I
//   step|s [N], next|n [N]        N instructions (1); next runs a called subroutine through
//   finish                        run to the return of the current subroutine
//   until|u ADDR                  run until PC is ADDR
//   continue|c                    run on
//   reverse-step|rs [N]           back N instructions (1)
//   reverse-continue|rc           back to the previous breakpoint or watchpoint hit
//   regs                          the registers
//   print|p OPERAND               one value
//   x ADDR [LEN]                  LEN bytes (8) from ADDR as hex and bits
//   bt                            the call stack (also backtrace, where)
//   dis [ADDR] [N]                N instructions (10) from ADDR, or around PC (also disassemble)
//   screen, profile               the screen as text; the busiest subroutines
//   set OPERAND = VALUE           change Vx, I, PC, DT, ST or [ADDR] (not SP)
//   press K, release K            hold or let go of key K (0 to F)
//   help|h [COMMAND], quit|q
//
// ADDR, OPERAND and COND are those of debug_expression.h. As in gdb, any
// unambiguous beginning of a command's name stands for it ("cont", "fin",
// "reverse-s"), and the short forms above win over that ("s" is step though
// "set" and "screen" begin with it too). Command names are read in any case.
// A line whose first character (after blanks) is '#' is a comment.
//
// An empty line repeats the last command, as in gdb, when that was one that
// moves or looks (step, next, finish, until, continue, reverse-step,
// reverse-continue, regs, print, x, bt, dis, screen, info, profile); `x ADDR
// LEN` and `dis ADDR N` go on where the last one ended. After a command that
// changes the breakpoints or the machine (break, tbreak, delete, watch, set,
// press, release), help or an error, an empty line does nothing.
#pragma once

#include "debug/debug_expression.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class DebugCommandKind : uint8_t {
    nothing,  // an empty line with nothing to repeat, or a comment
    break_,
    tbreak,
    delete_,
    info_breakpoints,
    watch,
    step,
    next,
    finish,
    until,
    continue_,
    reverse_step,
    reverse_continue,
    regs,
    print,
    examine,  // x
    backtrace,
    disassemble,
    screen,
    set,
    press,
    release,
    profile,
    help,
    quit,
};

enum class DebugWatchKind : uint8_t { memory, v, i };

struct DebugWatchTarget {
    DebugWatchKind kind = DebugWatchKind::memory;
    uint16_t first = 0;  // memory: the first byte; v: the register's number
    uint16_t last = 0;   // memory: the last byte, included
    bool operator==(const DebugWatchTarget&) const = default;
};

inline constexpr uint32_t debug_examine_length = 8;
inline constexpr uint32_t debug_disassemble_count = 10;

// One command; only the fields of its kind are set, the others keep these values.
struct DebugCommand {
    DebugCommandKind kind = DebugCommandKind::nothing;
    bool has_address = false;    // break, tbreak, dis: false = at PC
    uint16_t address = 0;        // break, tbreak, until, x, dis
    uint32_t count = 0;          // step, next, reverse-step: instructions (1); x: bytes;
                                 // dis: instructions; delete: the number, 0 = all
    bool has_condition = false;  // break, tbreak
    DebugCondition condition{};
    DebugOperand operand{};                              // print, set
    uint16_t value = 0;                                  // set
    DebugWatchTarget watch{};                            // watch
    uint8_t key = 0;                                     // press, release: 0x0 to 0xF
    DebugCommandKind topic = DebugCommandKind::nothing;  // help COMMAND; nothing = all
    bool operator==(const DebugCommand&) const = default;
};

// Reads one command. On a fault returns false with a one-line *error naming
// what is wrong ("unknown command 'foo'", "no label 'bar'", "bad address
// '0x10000'") and leaves *command alone. An empty line or a comment gives
// kind nothing; repeating is debug_reader_next's.
bool debug_parse_command(std::string_view line, const DebugContext& context, DebugCommand* command, std::string* error);

// The command as text that debug_parse_command reads back as the same record,
// with numbers for labels: "break 0x0214 if V3 == 5", "x 0x0300 8".
std::string debug_command_text(const DebugCommand& command);

// A command's primary name, "reverse-step"; "" for nothing.
std::string_view debug_command_name(DebugCommandKind kind);

// The reader of a session: debug_parse_command with gdb's repeat of the last
// command on an empty line.
struct DebugReader {
    DebugCommand last;  // what an empty line gives; kind nothing = nothing to repeat
};

bool debug_reader_next(DebugReader* reader, std::string_view line, const DebugContext& context, DebugCommand* command,
                       std::string* error);
