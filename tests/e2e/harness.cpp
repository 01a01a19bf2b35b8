/*
 * Runs child processes with their output caught in temporary files, and looks at and drives a
 * private X server through outside tools. Process::start makes the two files and hands them to
 * child_spawn; output and errors read them back by path, so the text outlives the child but not
 * its Process. The XServer constructor blocks until Xvfb reports a display number, which
 * environment then puts into DISPLAY for start_vantrel and run_tool. Window queries, captures and
 * key events are runs of a tool judged by exit status, while close_window talks to the server over
 * Xlib.
 */
#include "harness.h"

#include "child_process.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

std::string temp_file(const char* what)
{
    const char* dir = getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/vantrel-e2e-" + what + "-XXXXXX";
    // mkstemp replaces the six X in place, so it needs a writable buffer that ends in a zero byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return "";
    close(fd);
    return name.data();
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Folds both endings into one number the way a shell does: exit 1 gives 1, a death by SIGKILL (9)
// gives 137.
int status_of(int wait_status)
{
    if (WIFEXITED(wait_status))
        return WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status))
        return 128 + WTERMSIG(wait_status);
    return -1;
}

std::string trim(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

}  // namespace

// The condition is tested before the clock, so it is asked at least once, even with a zero
// timeout.
bool poll_until(const std::function<bool()>& good, Millis timeout, Millis interval)
{
    auto deadline = Clock::now() + timeout;
    for (;;) {
        if (good())
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(interval);
    }
}

Process Process::start(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    Process p;
    p.out_path_ = temp_file("out");
    p.err_path_ = temp_file("err");
    const int out = open(p.out_path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    const int err = open(p.err_path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    // If a temporary file could not be made, its path is empty, open fails and nothing is spawned.
    p.pid_ = out >= 0 && err >= 0 ? child_spawn(argv[0], argv, env, out, err) : -1;
    if (out >= 0)
        close(out);
    if (err >= 0)
        close(err);
    // A failed start looks like a process that ended with 127, the shell's status for a command
    // not found, so wait returns at once.
    if (p.pid_ < 0)
        p.status_ = 127;
    return p;
}

Process::Process(Process&& other) noexcept
    : pid_(other.pid_), status_(other.status_), out_path_(std::move(other.out_path_)),
      err_path_(std::move(other.err_path_))
{
    // The moved-from object keeps neither id nor paths, so its destructor kills nothing and
    // deletes no file the new owner still reads.
    other.pid_ = -1;
    other.out_path_.clear();
    other.err_path_.clear();
}

Process::~Process()
{
    if (pid_ > 0 && !status_)
        kill_now();
    if (!out_path_.empty())
        unlink(out_path_.c_str());
    if (!err_path_.empty())
        unlink(err_path_.c_str());
}

bool Process::running()
{
    if (status_ || pid_ <= 0)
        return false;
    int ws = 0;
    // WNOHANG gives 0 while the child still runs. Getting its id back means that it has ended and
    // is now reaped, which happens once, so the status has to be kept here.
    pid_t got = waitpid(pid_, &ws, WNOHANG);
    if (got == pid_) {
        status_ = status_of(ws);
        return false;
    }
    return got == 0;
}

std::optional<int> Process::wait(Millis timeout)
{
    if (poll_until([&] { return !running(); }, timeout, 5ms))
        return status_;
    kill_now();
    return std::nullopt;
}

void Process::kill_now()
{
    if (pid_ <= 0 || status_)
        return;
    kill(pid_, SIGKILL);
    int ws = 0;
    while (waitpid(pid_, &ws, 0) < 0 && errno == EINTR) {
    }
    status_ = status_of(ws);
}

bool Process::group_alive() const
{
    return pid_ > 0 && kill(-pid_, 0) == 0;
}

std::string Process::output() const
{
    return read_file(out_path_);
}
std::string Process::errors() const
{
    return read_file(err_path_);
}

// No "literal" + temporary string here: g++ 12 at -O3 takes the insert that such a
// sum makes for an overlapping copy (a -Wrestrict false positive).
XServer::XServer()
{
    int fds[2];
    if (pipe(fds) != 0) {
        failure_ = std::string("pipe: ") + strerror(errno);
        return;
    }
    // Only the write end goes to Xvfb: it writes its display number there once
    // it accepts clients.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    Process xvfb = Process::start(
        {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
        env);
    // With this copy open, the read below would never see end of file after Xvfb died, and the
    // loop would run to its deadline.
    close(fds[1]);

    std::string number;
    auto deadline = Clock::now() + start_timeout;
    // The number can arrive in pieces, so only the newline completes it: a 1, then a 2 with a
    // newline, is display 12.
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
        pollfd pfd = {fds[0], POLLIN, 0};
        if (poll(&pfd, 1, 100) <= 0)
            continue;
        char buffer[32];
        ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;  // Xvfb closed the pipe without a number: it failed
        number.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        failure_ = "Xvfb did not start: ";
        failure_ += xvfb.errors();
        return;  // ~Process kills it
    }
    // Read before the move below, which resets the id in xvfb to -1.
    pid_ = xvfb.pid();
    number.resize(number.find('\n'));
    display_ = ":" + number;
    // The server now belongs to this object, which stops it by its id.
    xvfb_.emplace(std::move(xvfb));
}

// Process::wait kills a server that has not gone after five seconds, and the answer is then false.
// The reset afterwards makes the destructor skip its own stop and a second call return false.
bool XServer::stop_now(int signal)
{
    if (!xvfb_)
        return false;
    kill(pid_, signal);
    bool gone = xvfb_->wait(5s).has_value();
    xvfb_.reset();
    return gone;
}

XServer::~XServer()
{
    if (!xvfb_)
        return;
    // A polite stop lets Xvfb remove its lock file and socket.
    kill(pid_, SIGTERM);
    if (!xvfb_->wait(5s))
        xvfb_->kill_now();
}

std::vector<std::string> XServer::environment() const
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view entry = *e;
        if (entry.starts_with("DISPLAY=") || entry.starts_with("SDL_VIDEODRIVER="))
            continue;
        env.emplace_back(entry);
    }
    env.push_back("DISPLAY=" + display_);
    return env;
}

Process XServer::start_vantrel(const std::vector<std::string>& args) const
{
    std::vector<std::string> argv = {vantrel_binary()};
    argv.insert(argv.end(), args.begin(), args.end());
    return Process::start(argv, environment());
}

ToolResult XServer::run_tool(const std::vector<std::string>& argv, Millis timeout) const
{
    Process tool = Process::start(argv, environment());
    ToolResult result;
    // After a timeout the status is empty, which compares unequal to 0, so callers treat it like a
    // failed tool.
    result.status = tool.wait(timeout);
    result.output = tool.output();
    return result;
}

std::optional<unsigned long> XServer::find_window(Process& process, Millis timeout) const
{
    std::optional<unsigned long> window;
    poll_until(
        [&] {
            // A process that has ended will open no window, so this ends the polling early and
            // leaves the result empty.
            if (!process.running())
                return true;
            ToolResult r = run_tool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(process.pid())});
            // xdotool prints one id per line; stoul stops at the first newline and so takes the
            // first.
            if (r.status == 0 && !r.output.empty())
                window = std::stoul(r.output);
            return window.has_value();
        },
        timeout, 50ms);
    return window;
}

std::optional<WindowSize> XServer::window_size(unsigned long window) const
{
    ToolResult r = run_tool({"xwininfo", "-id", std::to_string(window)});
    if (r.status != 0)
        return std::nullopt;
    WindowSize size;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        // The leading blank in the format skips the indentation. A line that does not match leaves
        // the field alone, so a size not found stays 0.
        sscanf(line.c_str(), " Width: %d", &size.width);
        sscanf(line.c_str(), " Height: %d", &size.height);
    }
    return size;
}

std::string XServer::window_name(unsigned long window) const
{
    ToolResult r = run_tool({"xdotool", "getwindowname", std::to_string(window)});
    return r.status == 0 ? trim(r.output) : "";
}

std::optional<Picture> XServer::capture(unsigned long window, std::string* error) const
{
    ToolResult r = run_tool({"xwd", "-silent", "-id", std::to_string(window)});
    if (r.status != 0) {
        *error = "xwd failed";
        return std::nullopt;
    }
    return xwd_parse(r.output, error);
}

std::optional<Picture> XServer::capture_until(unsigned long window, const std::function<bool(const Picture&)>& good,
                                              Millis timeout) const
{
    std::optional<Picture> last;
    poll_until(
        [&] {
            std::string error;
            std::optional<Picture> picture = capture(window, &error);
            if (picture)
                last = std::move(picture);
            // When a capture fails after an earlier one worked, good is asked again about the
            // older picture; before the first picture it is not called.
            return last && good(*last);
        },
        timeout, 50ms);
    return last;
}

bool XServer::key_down(unsigned long window, const std::string& key) const
{
    return run_tool({"xdotool", "keydown", "--window", std::to_string(window), key}).status == 0;
}

bool XServer::key_up(unsigned long window, const std::string& key) const
{
    return run_tool({"xdotool", "keyup", "--window", std::to_string(window), key}).status == 0;
}

bool XServer::close_window(unsigned long window) const
{
    ::Display* x = XOpenDisplay(display_.c_str());
    if (!x)
        return false;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(x, window, False, NoEventMask, &event);
    // XSendEvent only queues the request, so this sends it and waits until the server has handled
    // it.
    XSync(x, False);
    XCloseDisplay(x);
    return sent != 0;
}

std::string program_path(const std::string& name)
{
    return std::string(E2E_PROGRAM_DIR) + "/" + name + ".ch8";
}

}  // namespace e2e
