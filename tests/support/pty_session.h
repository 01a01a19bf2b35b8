// A program run under a pseudo-terminal, as a user at a terminal runs it:
// what it prints is read as it comes, and what the test writes is typed, Ctrl-C
// and arrow keys included. Every wait has a deadline; the child is killed
// when the session goes away.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class PtySession {
public:
    // Starts `binary` with argv (argv[0] included) and the environment `env`
    // on a new terminal of 120 columns. ok() tells whether it started.
    PtySession(const std::string& binary, const std::vector<std::string>& argv, const std::vector<std::string>& env);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    bool ok() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Types `text` ("\r" is Enter, "\x03" Ctrl-C).
    bool type(const std::string& text);

    // Reads until what came since the last wait contains `text`, or the time
    // is up; returns what came (all of it, `text` included or not).
    std::string wait_for(const std::string& text, std::chrono::milliseconds timeout);

    // Everything read so far.
    const std::string& transcript() const { return transcript_; }

    // The exit status once the child has ended, or -1 after the deadline (it
    // is then killed); 128 + signal after a death by signal.
    int wait_exit(std::chrono::milliseconds timeout);

private:
    void read_some(int timeout_ms);
    pid_t pid_ = -1;
    int master_ = -1;
    std::string transcript_;
    size_t seen_ = 0;  // where the last wait_for ended
    int status_ = -2;
};
