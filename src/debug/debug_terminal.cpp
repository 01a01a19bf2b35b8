// libedit's alternate interface (a callback for each whole line, fed one
// character at a time when poll says there is one), or plain reads.
#include "debug/debug_terminal.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <editline/readline.h>

namespace {

// libedit's callback takes no context: the one line of the process's one terminal.
bool line_ready = false;
bool line_end = false;
std::string line_read;

void on_line(char* text)
{
    line_ready = true;
    if (!text) {
        line_end = true;
        return;
    }
    line_read = text;
    std::free(text);
}

// Waits for input on standard input; false when the time passed first, or a
// signal (Ctrl-C) ended the wait. An error counts as input, so that the read
// that follows reports it.
bool wait_readable(int timeout_ms)
{
    pollfd fd = {STDIN_FILENO, POLLIN, 0};
    const int n = poll(&fd, 1, timeout_ms);
    return n > 0 || (n < 0 && errno != EINTR);
}

DebugInput read_plain(DebugTerminal* t, int timeout_ms, std::string* line)
{
    for (;;) {
        const size_t end = t->pending.find('\n');
        if (end != std::string::npos) {
            const bool skipped = t->skipping;
            *line = t->pending.substr(0, end);
            t->pending.erase(0, end + 1);
            t->skipping = false;
            if (skipped || line->size() > debug_terminal_line_limit)
                return DebugInput::too_long;
            return DebugInput::line;
        }
        if (t->pending.size() > debug_terminal_line_limit) {
            t->pending.clear();
            t->skipping = true;
        }
        if (t->at_end) {
            if (t->pending.empty() && !t->skipping)
                return DebugInput::end;
            // A last line without its line end.
            t->pending += '\n';
            continue;
        }
        if (!wait_readable(timeout_ms))
            return DebugInput::none;
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0)
            t->pending.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            t->at_end = true;
    }
}

DebugInput read_edited(DebugTerminal* t, int timeout_ms, std::string* line)
{
    if (!t->prompting) {
        line_ready = false;
        line_end = false;
        rl_callback_handler_install(t->prompt.c_str(), on_line);
        t->prompting = true;
    }
    while (!line_ready) {
        if (!wait_readable(timeout_ms))
            return DebugInput::none;
        rl_callback_read_char();
    }
    // The command runs with the terminal in its own mode.
    rl_callback_handler_remove();
    t->prompting = false;
    if (line_end) {
        std::fputs("\n", stdout);
        return DebugInput::end;
    }
    *line = line_read;
    if (line->size() > debug_terminal_line_limit)
        return DebugInput::too_long;
    if (!line->empty())
        add_history(line->c_str());
    return DebugInput::line;
}

}  // namespace

void debug_terminal_open(DebugTerminal* t, const std::string& prompt)
{
    *t = {};
    t->prompt = prompt;
    t->interactive = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    if (t->interactive) {
        rl_readline_name = "vantrel";
        // The front end sees Ctrl-C itself; libedit is not to catch it.
        rl_catch_signals = 0;
        rl_instream = stdin;
        rl_outstream = stdout;
        using_history();
    }
}

DebugInput debug_terminal_read(DebugTerminal* t, int timeout_ms, std::string* line)
{
    std::fflush(stdout);
    return t->interactive ? read_edited(t, timeout_ms, line) : read_plain(t, timeout_ms, line);
}

void debug_terminal_cancel(DebugTerminal* t)
{
    if (!t->interactive || !t->prompting)
        return;
    rl_replace_line("", 0);
    rl_callback_handler_remove();
    t->prompting = false;
    std::fputs("^C\n", stdout);
}

void debug_terminal_close(DebugTerminal* t)
{
    if (t->interactive && t->prompting) {
        rl_callback_handler_remove();
        std::fputs("\n", stdout);
    }
    t->prompting = false;
    std::fflush(stdout);
}
