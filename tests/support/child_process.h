// Runs the vantrel binary as a child process and collects what a user would see.
#pragma once

#include <string>
#include <vector>

struct ChildResult {
    std::string out;       // everything written to standard output
    std::string err;       // everything written to standard error
    int status = -1;       // exit status, or -1 when it did not exit normally
    int signal = 0;        // the signal that ended it, 0 if none
    bool timed_out = false;
    double seconds = 0;    // wall-clock time until it ended
};

// Path of the binary under test: VANTREL_BINARY, else the path built into the test.
std::string vantrel_binary();

// Starts `binary` with argv[0] = argv0 and the given arguments, standard input
// from /dev/null and SDL's video driver set to video_driver (the dummy one
// unless said otherwise; "" leaves SDL_VIDEODRIVER unset), and waits at most
// timeout_seconds; a child still running then is killed and reported as timed
// out. Each entry of `environment` is "NAME=value" to set or "NAME" to remove.
ChildResult run_child(const std::string& binary, const std::string& argv0,
                      const std::vector<std::string>& args, double timeout_seconds = 10.0,
                      const std::string& video_driver = "dummy",
                      const std::vector<std::string>& environment = {});
