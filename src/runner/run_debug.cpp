// The runner's side of a debugging session: the key script as the keys the
// front end holds, the clock that needs no waiting, and Ctrl-C at the
// terminal as a stop.
#include "runner/run_debug.h"

#include "debug/debug_session.h"
#include "debug/debug_terminal.h"
#include "machine/machine.h"

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

volatile std::sig_atomic_t interrupted = 0;

void on_interrupt(int)
{
    interrupted = 1;
}

// The script's keys at a time: every event up to it applied in order. The
// session asks for earlier times too (after going back), so the script is
// read again from its start then.
struct ScriptKeys {
    const std::vector<KeyEvent>* events;
    size_t next = 0;
    uint64_t at = 0;
    std::array<uint8_t, 16> keys{};
};

void script_keys(void* context, uint64_t ms, std::array<uint8_t, 16>* keys)
{
    auto* script = static_cast<ScriptKeys*>(context);
    if (ms < script->at) {
        script->next = 0;
        script->keys.fill(0);
    }
    script->at = ms;
    const std::vector<KeyEvent>& events = *script->events;
    while (script->next < events.size() && events[script->next].ms <= ms) {
        const KeyEvent& e = events[script->next++];
        script->keys[e.key] = e.down ? 1 : 0;
    }
    *keys = script->keys;
}

DebugLiveAnswer no_wait(void*, uint64_t)
{
    if (!interrupted)
        return DebugLiveAnswer::go;
    interrupted = 0;
    return DebugLiveAnswer::stop;
}

RunEnd run_end_of(DebugEnd end)
{
    switch (end) {
    case DebugEnd::none: return RunEnd::quit;
    case DebugEnd::exit_word: return RunEnd::exit_word;
    case DebugEnd::undefined: return RunEnd::undefined;
    case DebugEnd::time: return RunEnd::time;
    case DebugEnd::steps: return RunEnd::steps;
    }
    return RunEnd::quit;
}

}  // namespace

bool run_debug(Machine* m, const RunOptions& o, RunResult* result)
{
    DebugSymbols symbols;
    std::string error;
    if (!o.symbols.empty() && !debug_symbols_load(o.symbols.c_str(), &symbols, &error)) {
        fprintf(stderr, "%s: %s\n", run_program_name, error.c_str());
        return false;
    }
    ScriptKeys script{&o.keys};
    DebugLive live;
    live.context = &script;
    live.wait = no_wait;
    live.keys = script_keys;

    DebugSettings settings;
    settings.symbols = o.symbols.empty() ? nullptr : &symbols;
    settings.max_ms = o.seconds_given ? o.max_ms : debug_no_limit;
    settings.max_steps = o.max_steps;

    const auto session = std::make_unique<DebugSession>();
    DebugTerminal terminal;
    debug_terminal_open(&terminal, std::string("(") + run_program_name + ") ");
    // At a terminal, Ctrl-C stops a command that runs; a script is ended by it as usual.
    struct sigaction previous = {};
    if (terminal.interactive) {
        struct sigaction action = {};
        action.sa_handler = on_interrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previous);
    }

    fputs(debug_session_start(session.get(), m, settings, &live).c_str(), stdout);
    for (;;) {
        std::string line;
        const DebugInput input = debug_terminal_read(&terminal, -1, &line);
        if (input == DebugInput::end)
            break;
        if (interrupted) {
            interrupted = 0;
            debug_terminal_cancel(&terminal);
            continue;
        }
        if (input == DebugInput::too_long) {
            fprintf(stderr, "%s: a command is at most %zu characters\n", run_program_name, debug_terminal_line_limit);
            continue;
        }
        if (input != DebugInput::line)
            continue;
        interrupted = 0;
        const DebugReply reply = debug_session_command(session.get(), line, &live);
        fputs(reply.out.c_str(), stdout);
        fflush(stdout);
        if (!reply.error.empty())
            fprintf(stderr, "%s: %s\n", run_program_name, reply.error.c_str());
        if (reply.quit)
            break;
    }
    debug_terminal_close(&terminal);
    if (terminal.interactive)
        sigaction(SIGINT, &previous, nullptr);

    result->end = run_end_of(session->end);
    result->steps = session->steps;
    result->ms = session->now_ms;
    result->word = session->end_word;
    result->address = session->end_address;
    return true;
}
