// Child processes for the tests: one way to start a program, and a run of one
// to its end that collects what a user would see.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts `binary` (a path, or a name looked up on PATH) with `argv` (argv[0]
// included) and the environment `env`, as the leader of its own process group,
// with standard input from /dev/null and standard output and error on out_fd
// and err_fd. Every other descriptor that is not close-on-exec is inherited.
// The child is killed if the test process dies first. Returns its pid, or -1
// when no child could be made.
pid_t child_spawn(const std::string& binary, const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  int out_fd, int err_fd);

// This process's environment, with `name` set to `value` (or removed when
// value is null).
std::vector<std::string> environment_with(const std::string& name, const char* value);
// The same over the environment `base` instead of this process's.
std::vector<std::string> environment_with(const std::string& name, const char* value,
                                          const std::vector<std::string>& base);

struct ChildResult {
    std::string out;  // everything written to standard output
    std::string err;  // everything written to standard error
    int status = -1;  // exit status, or -1 when it did not exit normally
    int signal = 0;   // the signal that ended it, 0 if none
    bool timed_out = false;
    double seconds = 0;  // wall-clock time until it ended
};

// Path of the binary under test: VANTREL_BINARY, else the path built into the test.
std::string vantrel_binary();

// Starts `binary` with argv[0] = argv0 and the given arguments, standard input
// from /dev/null and SDL's video driver set to video_driver (the dummy one
// unless said otherwise; "" leaves SDL_VIDEODRIVER unset), and waits at most
// timeout_seconds; a child still running then is killed and reported as timed
// out. Each entry of `environment` is "NAME=value" to set or "NAME" to remove.
ChildResult run_child(const std::string& binary, const std::string& argv0, const std::vector<std::string>& args,
                      double timeout_seconds = 10.0, const std::string& video_driver = "dummy",
                      const std::vector<std::string>& environment = {});
