// The check of debug_fuzz_check.h.
#include "debug_fuzz_check.h"

#include "debug/debug_command.h"
#include "debug/debug_output.h"
#include "debug/debug_points.h"
#include "debug/debug_session.h"
#include "debug/debug_symbols.h"
#include "machine/machine.h"

#include "asm/assembler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Beyond this many lines an input only repeats what shorter ones reach.
constexpr size_t most_lines = 200;

// A stand-by table for inputs that yield no symbols of their own, so the sessions still run with
// labels and line numbers to look up. It is kept as text and goes through debug_symbols_read like
// any input, so it must stay in the form that function accepts.
const char* const fallback_symbols =
    "vantrel-symbols 1\nend 0x0340\nlabel 0x0200 start\nlabel 0x0214 draw\nlabel 0x0300 score\n"
    "file game.asm\nline 0x0200 3\nline 0x0214 10\n";

// Ends the process at the first broken rule, so a check that returns has found nothing wrong and
// its callers need no result to test.
[[noreturn]] void fault(const char* what, std::string_view detail)
{
    // A string_view need not end in a NUL, so the length is passed as the precision, which printf
    // takes as an int. Printing still stops early at a NUL byte inside the detail.
    std::fprintf(stderr, "debugger text: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// The rule that every refusal here shares: a message must exist and must hold no newline. The
// input is shown when there is no message to show, otherwise the message itself.
void check_one_line(const std::string& error, std::string_view input)
{
    if (error.empty())
        fault("a refusal without a message", input);
    if (error.find('\n') != std::string::npos)
        fault("a message of more than one line", error);
}

// Leaves the table in `symbols` for the sessions that follow. After a refusal it must still equal
// an empty table, because debug_fuzz_check tells by that whether to load the fallback.
void check_symbols(std::string_view text, DebugSymbols* symbols)
{
    std::string error;
    if (!debug_symbols_read(text, symbols, &error)) {
        check_one_line(error, text);
        // rfind with position 0 can match only at the very start, so "line " further into the
        // message does not count.
        if (error.rfind("line ", 0) != 0)
            fault("a fault in a symbol file that names no line", error);
        if (!(*symbols == DebugSymbols{}))
            fault("a refused symbol file left symbols behind", error);
        return;
    }
    // Tables are compared, not texts: the input may be laid out differently from what the writer
    // produces and still be right.
    std::string written;
    if (!debug_symbols_write(*symbols, &written, &error))
        fault("a table that was read cannot be written", error);
    DebugSymbols again;
    if (!debug_symbols_read(written, &again, &error))
        fault("a written table cannot be read", error + "\n" + written);
    if (!(again == *symbols))
        fault("a written table reads back otherwise", written);
}

// Carries out one command directly on the machine and the points, without a session. The texts it
// asks for are thrown away; the calls are made so that a crash or a sanitizer error in them shows.
// Kinds that fall to the default change nothing but still get the outputs below.
void apply(const DebugCommand& command, Machine* m, DebugPoints* points, const DebugSymbols* symbols)
{
    std::string error;
    std::vector<DebugWatchChange> changes;
    switch (command.kind) {
    case DebugCommandKind::break_:
    case DebugCommandKind::tbreak:
        // Without an address the breakpoint goes to the current PC, which gives the test after the
        // switch a point to meet at once. A null condition stands for none.
        debug_points_break(points, command.has_address ? command.address : m->PC,
                           command.kind == DebugCommandKind::tbreak,
                           command.has_condition ? &command.condition : nullptr);
        break;
    // A refused watch is an allowed outcome, so the result and the message are not looked at.
    case DebugCommandKind::watch: debug_points_watch(points, command.watch, *m, &error); break;
    case DebugCommandKind::delete_:
        // A count of 0 means every point; any other count is the number of the one to delete.
        if (command.count == 0)
            debug_points_delete_all(points);
        else
            debug_points_delete(points, static_cast<int>(command.count));
        break;
    case DebugCommandKind::set:
        switch (command.operand.place) {
        // The mask keeps the index within the sixteen registers, and the cast keeps the low byte:
        // 0x123 would be stored as 0x23.
        case DebugPlace::v: m->V[command.operand.index & 0xF] = static_cast<uint8_t>(command.value); break;
        case DebugPlace::i: m->I = command.value; break;
        case DebugPlace::pc: m->PC = command.value; break;
        case DebugPlace::dt: m->DT = static_cast<uint8_t>(command.value); break;
        case DebugPlace::st: m->ST = static_cast<uint8_t>(command.value); break;
        case DebugPlace::memory: m->memory[command.operand.index] = static_cast<uint8_t>(command.value); break;
        // The parser has to refuse a write to SP, so a command that gets this far is itself the
        // fault.
        case DebugPlace::sp: fault("set SP was read", debug_command_text(command));
        }
        // A set can alter a watched place, so the watches are tested right after the write, and
        // only a reported change is taken.
        if (debug_watch_changed(*points, *m))
            debug_watch_take(points, *m, &changes);
        break;
    case DebugCommandKind::print: debug_print_text(command.operand, *m); break;
    case DebugCommandKind::examine: debug_examine_text(*m, symbols, command.address, command.count); break;
    case DebugCommandKind::disassemble:
        debug_disassemble_text(*m, symbols, command.has_address, command.address, command.count);
        break;
    default: break;
    }
    if (debug_break_at(*points, m->PC)) {
        const DebugBreakHit hit = debug_break_hit(points, *m);
        // A hit numbered 0 has no breakpoint to give as the reason, so the line is then made with
        // "step".
        debug_stop_line(*m, symbols, hit.number ? debug_break_reason(hit) : "step");
    }
    debug_regs_text(*m);
    debug_backtrace_text(*m, symbols);
    debug_points_text(*points, symbols);
}

// The reader, machine and points live across all the lines, so a later command meets what earlier
// ones left. No program is loaded and no instruction is executed here; the PC moves only through
// set.
void check_session(std::string_view text, const DebugSymbols& symbols)
{
    const DebugContext context{&symbols, machine_memory_size};
    DebugReader reader;
    Machine m{};
    machine_reset(&m, 800);
    DebugPoints points;
    for (size_t n = 0; n < most_lines && !text.empty(); ++n) {
        // With "ab\ncd" the first pass takes "ab" and leaves "cd"; the second finds no newline,
        // takes all of "cd" and leaves nothing. An empty line between two newlines is still handed
        // on, but a final newline adds no further line.
        const size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        DebugCommand command;
        std::string error;
        // A refused line must explain itself and is then skipped, so it never reaches the machine
        // or the points.
        if (!debug_reader_next(&reader, line, context, &command, &error)) {
            check_one_line(error, line);
            continue;
        }
        // The text is parsed by debug_parse_command rather than the reader, so this second reading
        // cannot disturb what the reader keeps from line to line.
        const std::string canonical = debug_command_text(command);
        DebugCommand again;
        if (!debug_parse_command(canonical, context, &again, &error))
            fault("a command's text is refused", canonical + "\n" + error);
        if (!(again == command))
            fault("a command's text reads back otherwise", canonical);
        apply(command, &m, &points, &symbols);
    }
}

// A program for the session: calls, a loop, a store, random numbers, the
// delay timer, a key and a sprite, at 0x200 as the fallback symbols name it.
const char* const session_program = R"(
start:  LD V6, 3
        LD DT, V6
loop:   CALL draw
        LD V2, 5
        SKNP V2
        ADD V3, 1
        LD I, 0x300
        LD B, V3
        LD V4, DT
        SE V4, 0
        JP loop
        LD DT, V6
        JP loop
draw:   RND V0, 0x3F
        RND V1, 0x1F
        LD I, dot
        DRW V0, V1, 1
        RET
dot:    DB 0x80
)";

// The same lines carried out by a session on that program, with limits that
// end every run, snapshots close together and a history so small that it
// thins: every error one line, the session's step count and its history
// within their bounds.
void check_running_session(std::string_view text, const DebugSymbols& symbols)
{
    // Static storage keeps the machine off the stack, but it also outlives the call, so it is
    // reset before each input.
    static Machine m;
    machine_reset(&m, 800);
    // The program draws random numbers; a fixed seed makes the same input run the same way each
    // time.
    machine_seed_random(&m, 1);
    std::vector<uint8_t> image;
    std::string error;
    if (!asm_assemble(session_program, &image, &error))
        fault("the fuzzer's own program is refused", error);
    std::copy(image.begin(), image.end(), m.memory.begin() + machine_program_start);

    DebugLive live;
    // Answers at once, so no run spends real time waiting.
    live.wait = [](void*, uint64_t) { return DebugLiveAnswer::go; };
    // Only key 5 ever moves, the one the program tests: up for ms 0 to 99, down for 100 to 199, up
    // again from 200. Both outcomes of its SKNP can thus occur.
    live.keys = [](void*, uint64_t ms, std::array<uint8_t, 16>* keys) {
        keys->fill(0);
        (*keys)[5] = (ms / 100) % 2;
    };
    DebugSettings settings;
    settings.symbols = &symbols;
    // The program loops forever, so these limits are what ends a run that nothing else stops.
    settings.max_steps = 20000;
    settings.max_ms = 30000;
    settings.snapshot_interval = 64;
    // Room for about sixteen snapshots. At one every 64 steps, a run of 20000 steps would want
    // over 300, so the history has to drop some.
    settings.history_bytes = 16 * sizeof(DebugSnapshot);
    const auto owned = std::make_unique<DebugSession>();
    DebugSession* session = owned.get();
    debug_session_start(session, &m, settings, &live);
    for (size_t n = 0; n < most_lines && !text.empty(); ++n) {
        const size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        const DebugReply reply = debug_session_command(session, line, &live);
        if (!reply.error.empty())
            check_one_line(reply.error, line);
        if (session->steps > settings.max_steps)
            fault("a run went past the step limit", line);
        // The first snapshot must not lie ahead of the session: at step 100, a history that begins
        // at step 128 is a fault. An empty history is one too.
        if (session->snapshots.empty() || session->snapshots.front()->steps > session->steps)
            fault("the session stands before its history", line);
        // The 64 KiB on top is an allowance, so a small overshoot of the configured bytes is not
        // reported.
        if (debug_session_history_bytes(*session) > settings.history_bytes + 64 * 1024)
            fault("the history outgrew its bytes", line);
        if (reply.quit)
            break;
    }
}

}  // namespace

void debug_fuzz_check(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DebugSymbols symbols;
    check_symbols(text, &symbols);
    // True for a refused input and also for one that reads as an empty table.
    if (symbols == DebugSymbols{}) {
        std::string error;
        if (!debug_symbols_read(fallback_symbols, &symbols, &error))
            fault("the fuzzer's own symbols are refused", error);
    }
    // Both sessions get the whole input again, even when it was accepted as a symbol file.
    check_session(text, symbols);
    check_running_session(text, symbols);
}
