// What the debugger prints that needs only the machine, its symbols and the
// breakpoint list. Every text ends with a line end; labels (from `symbols`,
// which may be null) follow addresses as "<draw+6>", source lines as
// "game.asm:12".
//
//   stop      stopped at 0x0214 <draw+6>: DRW V0, V1, 5  (breakpoint 1)
//   regs      0214 D015 DRW V0, V1, 5            00 05 ... 00 I=0300 SP=01 DT=00 ST=00
//             (the columns of vantrel-run's trace after its step and time)
//   print     V3 = 0x05 (5)        I = 0x0300 (768)        [0x0300] = 0xF0 (240)
//   x         0x0300  F0  ####....  <sprite>
//   bt        #0  0x0214  <draw+6>           the instruction at PC, then for each
//             #1  0x0208  <main+8>           call on the stack the CALL itself
//   dis       => 0x0214  D015  DRW V0, V1, 5            <draw+6>  game.asm:12
//   info breakpoints
//             Num  Type        Disp  Hits  What
//             1    breakpoint  keep  2     0x0214 <draw+6> if V3 == 5
//             2    watchpoint  keep  0     [0x0300..0x0303] <score>
#pragma once

#include "debug/debug_command.h"
#include "debug/debug_points.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct Machine;
struct DebugSymbols;

// "0x0214 <draw+6>", or "0x0214" where no label names it.
std::string debug_address_text(const DebugSymbols* symbols, uint32_t address);

// The word at `address` of m's memory; false when it does not lie whole in it.
bool debug_word_at(const Machine& m, uint32_t address, uint16_t* word);

// The one line of every stop; `reason` is "step", debug_break_reason's or
// debug_watch_reason's text.
std::string debug_stop_line(const Machine& m, const DebugSymbols* symbols, std::string_view reason);

// "breakpoint 1", "temporary breakpoint 3".
std::string debug_break_reason(const DebugBreakHit& hit);

// "watchpoint 2: [0x0300] 0x00 -> 0x05 by 0x0214 <main+6>: LD B, V0": each
// change (bytes from the first to the last that changed, at most 8 shown; Vx
// or I) and the instruction that made them, the word `word` at `pc`.
std::string debug_watch_reason(std::span<const DebugWatchChange> changes, uint16_t pc, uint16_t word,
                               const DebugSymbols* symbols);

std::string debug_regs_text(const Machine& m);
std::string debug_print_text(const DebugOperand& operand, const Machine& m);

// `length` bytes from `address`, one a line; cut at the end of memory.
std::string debug_examine_text(const Machine& m, const DebugSymbols* symbols, uint16_t address, uint32_t length);

std::string debug_backtrace_text(const Machine& m, const DebugSymbols* symbols);

// `count` instructions from `address`, or without one from three before PC;
// the one at PC is marked "=>". It ends where a word no longer fits in memory.
std::string debug_disassemble_text(const Machine& m, const DebugSymbols* symbols, bool has_address, uint16_t address,
                                   uint32_t count);

// info breakpoints.
std::string debug_points_text(const DebugPoints& points, const DebugSymbols* symbols);

// The line that answers break, tbreak and watch: "breakpoint 1 at 0x0214
// <draw+6> if V3 == 5", "watchpoint 2 on [0x0300..0x0303]"; empty when there is
// no point `number`.
std::string debug_point_text(const DebugPoints& points, int number, const DebugSymbols* symbols);

// The commands and what they do; with a topic, that command's lines only.
std::string debug_help_text(DebugCommandKind topic);
