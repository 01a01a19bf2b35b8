// The session's commands: each one line of text in, its output or a one-line
// error out.
#include "debug/debug_session.h"

#include "debug/debug_output.h"
#include "debug/debug_run.h"
#include "debug/debug_text.h"
#include "machine/machine_decode.h"
#include "runner/screen_text.h"

#include <algorithm>
#include <cstdio>

namespace {

using Kind = DebugCommandKind;

// Null stands for no symbols, as opposed to an empty table. The pointer leads into the session
// itself, so it is good only while the session stays where it is.
const DebugSymbols* symbols_of(const DebugSession& s)
{
    return s.has_symbols ? &s.symbols : nullptr;
}

DebugReply error_reply(std::string error)
{
    DebugReply reply;
    reply.error = std::move(error);
    return reply;
}

DebugReply out_reply(std::string out)
{
    DebugReply reply;
    reply.out = std::move(out);
    return reply;
}

// The line after a run stopped, or the end of the session.
DebugReply stopped(DebugSession* s, DebugHalt halt)
{
    DebugReply reply;
    std::string reason;
    switch (halt) {
    // The front end is closing, so the reply goes back with no stop line at all.
    case DebugHalt::quit: reply.quit = true; return reply;
    // The run reports only that a breakpoint held, so debug_break_hit is asked again, with the
    // machine exactly as the run left it.
    case DebugHalt::breakpoint: reason = debug_break_reason(debug_break_hit(&s->points, *s->m)); break;
    case DebugHalt::watchpoint: reason = s->halt_reason; break;
    case DebugHalt::interrupted: reason = "interrupted"; break;
    case DebugHalt::ended: reason = debug_session_end_text(*s); break;
    // A goal that was reached lands here, whichever command set it, so next, finish and until give
    // "step" as their reason too.
    default: reason = "step"; break;
    }
    reply.out = debug_session_stop_line(*s, reason);
    return reply;
}

// Fills in the error as well as answering, so the caller can return its reply as it is. Going back
// does not ask this: it remains possible after the end.
bool ended(const DebugSession& s, DebugReply* reply)
{
    if (s.end == DebugEnd::none)
        return false;
    reply->error = "the program has ended (" + debug_session_end_text(s) + "); reverse-step, reverse-continue or quit";
    return true;
}

// Adds without wrapping: with steps 5 below debug_no_limit, a count of 10 gives debug_no_limit,
// where a plain sum would wrap to a small number that already lies behind the session.
uint64_t plus(uint64_t steps, uint64_t count)
{
    return count > debug_no_limit - steps ? debug_no_limit : steps + count;
}

// Looks at the word that PC is about to run. Where no word can be read the answer is no, and next
// then takes a single step.
bool is_call(const Machine& m)
{
    uint16_t word = 0;
    return debug_word_at(m, m.PC, &word) && machine_word_group(word) == 0x2;
}

DebugReply go(DebugSession* s, const DebugCommand& c, DebugLive* live)
{
    DebugReply reply;
    if (ended(*s, &reply))
        return reply;
    DebugGoal goal;
    switch (c.kind) {
    // The goal is an absolute step number: at step 100, a count of 5 runs until step 105.
    case Kind::step: goal.steps = plus(s->steps, c.count); break;
    case Kind::next: {
        // One instruction at a time; a call runs through to its return.
        DebugHalt halt = DebugHalt::goal;
        // Each round must reach its own goal before the next begins, so a breakpoint inside the
        // second of three rounds ends the command there and its reason is the one shown.
        for (uint32_t n = 0; n < c.count && halt == DebugHalt::goal; ++n) {
            DebugGoal one;
            if (is_call(*s->m))
                one.sp_below = static_cast<uint8_t>(s->m->SP + 1);
            else
                one.steps = plus(s->steps, 1);
            halt = debug_run(s, one, live);
        }
        return stopped(s, halt);
    }
    case Kind::finish:
        // An sp_below of 0 means never, so without this test an empty call stack would turn finish
        // into continue.
        if (s->m->SP == 0)
            return error_reply("finish: not in a subroutine (the call stack is empty)");
        // With SP at 2 the run stops once SP is 1. Calls made on the way only raise SP and return
        // to 2, so they do not end it.
        goal.sp_below = s->m->SP;
        break;
    case Kind::until: goal.pc = c.address; break;
    default: break;
    }
    return stopped(s, debug_run(s, goal, live));
}

DebugReply go_back(DebugSession* s, const DebugCommand& c)
{
    DebugReply reply;
    // Going back replaces the whole machine, its display included, without presenting instructions
    // one by one, so the front end has to draw everything again.
    reply.repaint = true;
    const uint64_t oldest = debug_session_oldest(*s);
    if (c.kind == Kind::reverse_step) {
        // The first comparison keeps the subtraction from wrapping. From step 100 with the oldest
        // at 0, a count of 30 goes to step 70, while a count of 150 goes to step 0 and says "no
        // more history".
        const bool reaches = s->steps >= oldest && s->steps - oldest >= c.count;
        debug_go_to(s, reaches ? s->steps - c.count : oldest);
        reply.out = debug_session_stop_line(*s, reaches ? "step" : "no more history");
        return reply;
    }
    const bool found = debug_go_back_to_hit(s);
    reply.out = debug_session_stop_line(*s, found ? s->halt_reason : "no more history");
    return reply;
}

// Reads the machine's own key flags, not the session's pressed bits, so it shows what the program
// would see.
std::string held_keys(const Machine& m)
{
    std::string text = "keys held:";
    for (unsigned k = 0; k < 16; ++k) {
        if (m.keys[k]) {
            text += ' ';
            text += "0123456789ABCDEF"[k];
        }
    }
    // "keys held:" is 10 characters long, so that size means the loop added no key.
    return text + (text.size() == 10 ? " none\n" : "\n");
}

}  // namespace

// Keeps `m` without owning it, so the machine must outlive the session. live->keys is called
// without a test for null and must be set.
std::string debug_session_start(DebugSession* s, Machine* m, const DebugSettings& settings, DebugLive* live)
{
    s->m = m;
    s->settings = settings;
    s->has_symbols = settings.symbols != nullptr;
    if (settings.symbols)
        s->symbols = *settings.symbols;
    // The caller's table may be gone after this call; from here on only the copy is used.
    s->settings.symbols = nullptr;
    // This points into the session, so moving or copying a started session would leave it aimed at
    // the old one.
    s->context.symbols = s->has_symbols ? &s->symbols : nullptr;
    s->context.memory_size = machine_reachable_memory(*m);
    s->interval = std::max<uint64_t>(settings.snapshot_interval, 1);
    s->schedule = {};
    s->steps = 0;
    s->now_ms = 0;
    debug_profile_begin(&s->profile, m->PC);
    // The keys of time 0, as the run's first poll would take them.
    live->keys(live->context, 0, &s->live_keys);
    uint16_t keys = 0;
    // Bit k is key k: keys 1 and 4 held give 0x0012.
    for (unsigned k = 0; k < 16; ++k)
        keys = static_cast<uint16_t>(keys | (s->live_keys[k] ? 1u << k : 0u));
    if (keys != 0) {
        for (unsigned k = 0; k < 16; ++k)
            m->keys[k] = s->live_keys[k] ? 1 : 0;
        // The keys are already in the machine, so the change is recorded at step 0 and next_change
        // moves past it.
        s->changes.push_back({0, false, keys, 0, {}, 0});
        s->next_change = 1;
    }
    // Has to come after the keys are in place, since this is the state that going back to step 0
    // restores.
    debug_take_snapshot(s);
    // A limit of zero ends the run before its first instruction. When both are zero the step limit
    // is the one reported.
    if (s->settings.max_steps == 0)
        s->end = DebugEnd::steps;
    else if (s->settings.max_ms == 0)
        s->end = DebugEnd::time;
    return debug_session_stop_line(*s, s->end == DebugEnd::none ? "start" : debug_session_end_text(*s));
}

std::string debug_session_stop_line(const DebugSession& s, std::string_view reason)
{
    return debug_stop_line(*s.m, symbols_of(s), reason);
}

std::string debug_session_end_text(const DebugSession& s)
{
    char text[96];
    switch (s.end) {
    case DebugEnd::none: return {};
    case DebugEnd::exit_word: return "ended by 00FD";
    case DebugEnd::time: return "ended by the time limit";
    case DebugEnd::steps: return "ended by the step limit";
    case DebugEnd::undefined:
        // One end covers two cases: past the last fetch address there was no whole word to read,
        // so only the address is given and end_word is left out.
        if (s.end_address > machine_last_fetch_address)
            std::snprintf(text, sizeof text, "no whole instruction fits at 0x%04X", s.end_address);
        else
            std::snprintf(text, sizeof text, "undefined instruction %04X at 0x%04X", s.end_word, s.end_address);
        return text;
    }
    return {};
}

size_t debug_session_history_bytes(const DebugSession& s)
{
    return s.history_used;
}

uint64_t debug_session_oldest(const DebugSession& s)
{
    // The snapshots are in order of steps, so the front one is the oldest.
    return s.snapshots.empty() ? 0 : s.snapshots.front()->steps;
}

DebugReply debug_session_command(DebugSession* s, std::string_view line, DebugLive* live)
{
    DebugCommand command;
    std::string error;
    // A line that cannot be read returns here, before anything has touched the machine or the
    // history.
    if (!debug_reader_next(&s->reader, line, s->context, &command, &error))
        return error_reply(error);
    return debug_session_do(s, command, live);
}

DebugReply debug_session_do(DebugSession* s, const DebugCommand& c, DebugLive* live)
{
    const DebugSymbols* symbols = symbols_of(*s);
    // A reference to the running machine, not a copy: text made after a change below shows the new
    // state.
    const Machine& m = *s->m;
    switch (c.kind) {
    case Kind::nothing: return {};
    case Kind::break_:
    case Kind::tbreak: {
        const int number = debug_points_break(&s->points, c.has_address ? c.address : m.PC, c.kind == Kind::tbreak,
                                              c.has_condition ? &c.condition : nullptr);
        return out_reply(debug_point_text(s->points, number, symbols));
    }
    case Kind::delete_:
        // A count of 0 deletes every point; any other number must name an existing one.
        if (c.count == 0)
            debug_points_delete_all(&s->points);
        else if (!debug_points_delete(&s->points, static_cast<int>(c.count)))
            return error_reply("no breakpoint or watchpoint " + std::to_string(c.count));
        return {};
    case Kind::info_breakpoints: return out_reply(debug_points_text(s->points, symbols));
    case Kind::watch: {
        std::string error;
        const int number = debug_points_watch(&s->points, c.watch, m, &error);
        // 0 is not a point's number: it says that the watchpoint was refused, with the reason in
        // error.
        if (number == 0)
            return error_reply(error);
        return out_reply(debug_point_text(s->points, number, symbols));
    }
    case Kind::step:
    case Kind::next:
    case Kind::finish:
    case Kind::until:
    case Kind::continue_: return go(s, c, live);
    case Kind::reverse_step:
    case Kind::reverse_continue: return go_back(s, c);
    case Kind::regs: return out_reply(debug_regs_text(m));
    case Kind::print: return out_reply(debug_print_text(c.operand, m));
    case Kind::examine: return out_reply(debug_examine_text(m, symbols, c.address, c.count));
    case Kind::backtrace: return out_reply(debug_backtrace_text(m, symbols));
    case Kind::disassemble: return out_reply(debug_disassemble_text(m, symbols, c.has_address, c.address, c.count));
    case Kind::screen: return out_reply(screen_text(&m.display));
    case Kind::set: debug_record_set(s, c.operand, c.value); return out_reply(debug_print_text(c.operand, m));
    case Kind::press:
    case Kind::release: {
        const auto bit = static_cast<uint16_t>(1u << c.key);
        // Only the one bit changes: from 0x0012, pressing key 3 gives 0x001A and releasing key 1
        // gives 0x0010.
        debug_record_keys(s, static_cast<uint16_t>(c.kind == Kind::press ? s->pressed | bit : s->pressed & ~bit), live);
        return out_reply(held_keys(m));
    }
    case Kind::profile: return out_reply(debug_profile_text(s->profile, s->steps, symbols, debug_profile_shown));
    case Kind::help: return out_reply(debug_help_text(c.topic));
    case Kind::quit: {
        DebugReply reply;
        reply.quit = true;
        return reply;
    }
    }
    return {};
}
