/*
 * Starts programs for the tests and collects what they print and how they end. run_child builds
 * the argument list and the environment, has child_spawn fork and exec with two pipes as standard
 * output and error, then drains both pipes until they close and reaps the process. One deadline,
 * counted from before the fork, covers both the reading and the waiting. The environment is passed
 * along as a list of "NAME=value" strings that environment_with copies and edits, so the test
 * process's own variables stay unchanged.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

extern char** environ;

pid_t child_spawn(const std::string& binary, const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  int out_fd, int err_fd)
{
    // Everything the child needs is built before the fork.
    std::vector<char*> args;
    // These pointers lead into the caller's strings, which outlive the exec; the exec calls take
    // char* arrays ending in a null pointer, hence the cast and the final push.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    // The death signal covers only a parent that dies after prctl has run. Comparing getppid with
    // the pid saved here catches one that died between the fork and that call.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        // Its own process group, so a test can tell whether anything it started lives on.
        setpgid(0, 0);
        const int in = open("/dev/null", O_RDONLY);
        // dup2 leaves close-on-exec off on the copies, so descriptors 0, 1 and 2 survive the exec
        // even when the originals are close-on-exec.
        if (in < 0 || dup2(in, 0) < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0)
            _exit(127);
        execvpe(binary.c_str(), args.data(), envp.data());
        // Reached only when the exec failed. _exit skips the atexit handlers and stdio buffers the
        // child copied from the test process.
        _exit(127);
    }
    return pid;
}

std::vector<std::string> environment_with(const std::string& name, const char* value)
{
    std::vector<std::string> current;
    for (char** e = environ; *e; ++e)
        current.emplace_back(*e);
    return environment_with(name, value, current);
}

std::vector<std::string> environment_with(const std::string& name, const char* value,
                                          const std::vector<std::string>& base)
{
    std::vector<std::string> env;
    // The "=" keeps a name from matching a longer one: "SDL_VIDEO" does not remove
    // "SDL_VIDEODRIVER=dummy".
    const std::string prefix = name + "=";
    for (const std::string& e : base) {
        if (!e.starts_with(prefix))
            env.push_back(e);
    }
    // An empty value is still set, as "NAME="; only null leaves the variable out.
    if (value)
        env.push_back(prefix + value);
    return env;
}

std::string vantrel_binary()
{
    const char* path = std::getenv("VANTREL_BINARY");
    if (path && *path)
        return path;
#ifdef VANTREL_BINARY_BUILT_IN
    return VANTREL_BINARY_BUILT_IN;
#else
    return "";
#endif
}

ChildResult run_child(const std::string& binary, const std::string& argv0, const std::vector<std::string>& args,
                      double timeout_seconds, const std::string& video_driver,
                      const std::vector<std::string>& environment)
{
    ChildResult r;
    int out_pipe[2];
    int err_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC) != 0)
        return r;
    if (pipe2(err_pipe, O_CLOEXEC) != 0) {
        close(out_pipe[0]);
        close(out_pipe[1]);
        return r;
    }

    std::vector<std::string> argv = {argv0};
    argv.insert(argv.end(), args.begin(), args.end());

    const auto start = std::chrono::steady_clock::now();
    // A binary given without a directory is still that file, not a PATH search.
    const std::string path = binary.find('/') == std::string::npos ? "./" + binary : binary;
    std::vector<std::string> env =
        environment_with("SDL_VIDEODRIVER", video_driver.empty() ? nullptr : video_driver.c_str());
    for (const std::string& e : environment) {
        const size_t equals = e.find('=');
        // The entry is split at its first "=", so "A=b=c" sets A to "b=c". Later entries override
        // earlier ones and the video driver set above.
        env =
            environment_with(e.substr(0, equals), equals == std::string::npos ? nullptr : e.c_str() + equals + 1, env);
    }
    const pid_t pid = child_spawn(path, argv, env, out_pipe[1], err_pipe[1]);
    // The parent must drop its own write ends, or the reads below would never see end of file.
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (pid < 0) {
        close(out_pipe[0]);
        close(err_pipe[0]);
        return r;
    }

    const auto deadline = start + std::chrono::duration<double>(timeout_seconds);
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    int open_pipes = 2;
    // Both pipes are polled together, so a child that fills one of them is not left blocked while
    // the other is being read.
    while (open_pipes > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            r.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left.count())) < 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<size_t>(n));
            } else if (n == 0 || (n < 0 && errno != EINTR)) {
                close(fds[i].fd);
                // poll ignores a negative descriptor and reports no events for it, so the other
                // pipe can be drained alone.
                fds[i].fd = -1;
                --open_pipes;
            }
        }
    }
    for (pollfd& p : fds)
        if (p.fd >= 0)
            close(p.fd);

    // The pipes can close before the process ends; the deadline still holds.
    int wstatus = 0;
    for (;;) {
        // After a kill the wait may block, since the child is about to end; before that it only
        // looks, about once a millisecond, so the deadline can be checked.
        pid_t done = waitpid(pid, &wstatus, r.timed_out ? 0 : WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR))
            break;
        if (done == 0 && std::chrono::steady_clock::now() >= deadline) {
            r.timed_out = true;
            kill(pid, SIGKILL);
        } else if (done == 0) {
            usleep(1000);
        }
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child killed at the deadline normally has status -1 and signal 9.
    if (WIFEXITED(wstatus))
        r.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        r.signal = WTERMSIG(wstatus);
    return r;
}
