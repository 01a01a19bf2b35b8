// Where the debugger's commands come from: the terminal, with line editing
// and history (libedit), when both standard input and standard output are
// terminals; otherwise standard input, one command a line, so that a session
// can be scripted. Reading never blocks longer than asked, so that a window
// keeps answering its events while it waits for a command.
//
// While a command runs, the terminal is in its own mode again (libedit has
// given it back), so that Ctrl-C reaches the process as SIGINT.
#pragma once

#include <string>

inline constexpr size_t debug_terminal_line_limit = 4096;

enum class DebugInput {
    line,      // *line holds a command (without its line end)
    none,      // nothing whole came in the time
    too_long,  // a line longer than debug_terminal_line_limit was skipped
    end,       // end of input (Ctrl-D at the terminal)
};

struct DebugTerminal {
    bool interactive = false;
    std::string prompt;
    std::string pending;    // input not yet a whole line
    bool skipping = false;  // in the rest of a line that was too long
    bool at_end = false;
    bool prompting = false;  // libedit shows the prompt and owns the terminal
};

// Reads from standard input; the prompt is shown before each command at a
// terminal.
void debug_terminal_open(DebugTerminal* t, const std::string& prompt);

// Waits at most timeout_ms (-1: as long as it takes) for a command.
DebugInput debug_terminal_read(DebugTerminal* t, int timeout_ms, std::string* line);

// Ctrl-C at the prompt: drops the line being typed and starts a new one.
void debug_terminal_cancel(DebugTerminal* t);

// Gives the terminal back as it was, with the cursor on a new line.
void debug_terminal_close(DebugTerminal* t);
