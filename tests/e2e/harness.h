// The end-to-end harness: a private Xvfb server, vantrel started in it as a
// child process, and the outside tools (xdotool, xwininfo, xwd) that look at
// its window and type into it, as a user would.
//
// Every wait has a deadline; a child still running at its deadline, or when
// its owner goes away, is killed. Children also get SIGKILL when the test
// process dies, so a crashed test leaves no Xvfb behind.
#pragma once

#include "xwd_image.h"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// Generous, because the tests also run vantrel built with sanitizers.
inline constexpr Millis start_timeout = 30s;
inline constexpr Millis exit_timeout = 20s;
inline constexpr Millis picture_timeout = 20s;

// A started process whose standard output and error go to files of their own.
class Process {
public:
    // Starts argv[0] (looked up in PATH) with the given environment.
    static Process start(const std::vector<std::string>& argv, const std::vector<std::string>& env);

    Process(Process&& other) noexcept;
    Process& operator=(Process&&) = delete;
    ~Process();  // kills the process if it still runs

    pid_t pid() const { return pid_; }
    bool running();
    // The exit status once the process has ended, or nothing when it still ran
    // at the deadline (it is then killed). A death by signal gives 128 + signal.
    std::optional<int> wait(Millis timeout);
    void kill_now();
    // Whether a process it started is still alive: each child leads a process
    // group of its own, which its children join unless they leave it.
    bool group_alive() const;

    std::string output() const;  // what it wrote to standard output so far
    std::string errors() const;  // and to standard error

private:
    Process() = default;
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string out_path_;
    std::string err_path_;
};

struct ToolResult {
    std::optional<int> status;  // nothing when the tool timed out
    std::string output;
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

// One Xvfb server on a display number it picks itself (-displayfd), stopped by
// its process id.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }
    const std::string& failure() const { return failure_; }

    // Sends the server `signal` (SIGKILL: it crashes; SIGTERM: it shuts down, as
    // at the end of a desktop session) and waits until it has gone.
    bool stop_now(int signal);

    // The environment for programs on this display: ours, with DISPLAY set and
    // SDL_VIDEODRIVER removed so that SDL picks X11.
    std::vector<std::string> environment() const;

    // Starts the vantrel under test with these arguments.
    Process start_vantrel(const std::vector<std::string>& args) const;

    // Runs a tool on this display to its end and returns what it printed.
    ToolResult run_tool(const std::vector<std::string>& argv, Millis timeout = 15s) const;

    // The visible window of process `pid`, once it appears.
    std::optional<unsigned long> find_window(Process& process, Millis timeout = start_timeout) const;
    std::optional<WindowSize> window_size(unsigned long window) const;
    std::string window_name(unsigned long window) const;
    std::optional<Picture> capture(unsigned long window, std::string* error) const;

    // Polls pictures of the window until `good` holds or the time is up;
    // returns the last picture taken (nothing if none could be taken).
    std::optional<Picture> capture_until(unsigned long window, const std::function<bool(const Picture&)>& good,
                                         Millis timeout = picture_timeout) const;

    // Keys by their X key names ("q", "Escape"), sent to the window.
    bool key_down(unsigned long window, const std::string& key) const;
    bool key_up(unsigned long window, const std::string& key) const;

    // What the window manager sends when the close button is clicked: a
    // WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
    bool close_window(unsigned long window) const;

private:
    std::optional<Process> xvfb_;
    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
};

// Full path of a test program assembled by the build.
std::string program_path(const std::string& name);

// Holds until `good` is true or the time is up; returns the last answer.
bool poll_until(const std::function<bool()>& good, Millis timeout, Millis interval = 20ms);

}  // namespace e2e
