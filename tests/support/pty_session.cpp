/*
 * Runs a program on a pseudo-terminal so a test can type to it and read its screen output. The
 * constructor forks the child, type writes to the master side, and read_some appends whatever
 * arrives to one transcript, which wait_for searches from the end of its last match. Output is
 * read only inside wait_for and wait_exit. A status of -2 means the child has not been reaped yet,
 * which wait_exit and the destructor both rely on.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

PtySession::PtySession(const std::string& binary, const std::vector<std::string>& argv,
                       const std::vector<std::string>& env)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    winsize size = {};
    size.ws_row = 40;
    size.ws_col = 120;
    const pid_t parent = getpid();
    // forkpty makes the new terminal the child's standard input, output and error, and gives the
    // parent the master side.
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        execve(binary.c_str(), args.data(), envp.data());
        _exit(127);
    }
}

PtySession::~PtySession()
{
    // A reaped child is left alone, because its pid may already belong to another process.
    if (pid_ > 0 && status_ == -2) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0)
        close(master_);
}

bool PtySession::type(const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(master_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // A write may take only part of the text, so the loop goes on from the first byte not yet
        // accepted.
        done += static_cast<size_t>(n);
    }
    return true;
}

void PtySession::read_some(int timeout_ms)
{
    pollfd fd = {master_, POLLIN, 0};
    if (poll(&fd, 1, timeout_ms) <= 0)
        return;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0)
        transcript_.append(buffer, static_cast<size_t>(n));
    else if (n < 0 && errno == EIO)
        usleep(10000);  // the child has closed the terminal; nothing more will come
}

std::string PtySession::wait_for(const std::string& text, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // With "a> b> " in the transcript, two waits for "> " return "a> " and then "b> ". A timeout
    // returns the unmatched text but leaves seen_ alone, so the next wait searches it again.
    const size_t from = seen_;
    for (;;) {
        const size_t at = transcript_.find(text, from);
        if (at != std::string::npos) {
            seen_ = at + text.size();
            return transcript_.substr(from, seen_ - from);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return transcript_.substr(from);
        read_some(static_cast<int>(std::min<long long>(left.count(), 50)));
    }
}

int PtySession::wait_exit(std::chrono::milliseconds timeout)
{
    if (status_ != -2)
        return status_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int wstatus = 0;
        const pid_t done = waitpid(pid_, &wstatus, WNOHANG);
        if (done == pid_) {
            // Death by a signal is reported as 128 plus its number, so SIGKILL (9) gives 137.
            status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
            return status_;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            // The result is kept, so later calls return -1 at once and the destructor does not
            // signal the pid again.
            status_ = -1;
            return status_;
        }
        // Reading while waiting keeps the terminal's buffer from filling up and blocking a child
        // that still has output to write.
        read_some(20);
    }
}
