// Writing an output so that a failure leaves its path as it was: a temporary
// file beside a regular file, renamed over it at the commit; everything else
// written straight, without truncating it.
#include "files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>

namespace {

// --- Temporaries left by a signal ------------------------------------------
// A run stopped by Ctrl-C or kill would leave its temporaries beside their
// targets; a handler removes them and then lets the signal end the process.
// Only signals whose action is still the default get it.

constexpr int max_temporaries = 8;
char temporaries[max_temporaries][PATH_MAX];
volatile sig_atomic_t temporary_live[max_temporaries];
constexpr int cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void remove_temporaries_and_die(int signal_number)
{
    for (int n = 0; n < max_temporaries; ++n)
        if (temporary_live[n])
            unlink(temporaries[n]);
    std::signal(signal_number, SIG_DFL);
    raise(signal_number);
}

void install_cleanup()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (int signal_number : cleanup_signals) {
        struct sigaction old {};
        if (sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler == SIG_DFL && !(old.sa_flags & SA_SIGINFO)) {
            struct sigaction action {};
            action.sa_handler = remove_temporaries_and_die;
            sigemptyset(&action.sa_mask);
            sigaction(signal_number, &action, nullptr);
        }
    }
}

void remember_temporary(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return;
    install_cleanup();
    for (int n = 0; n < max_temporaries; ++n)
        if (!temporary_live[n]) {
            std::memcpy(temporaries[n], path.c_str(), path.size() + 1);
            temporary_live[n] = 1;
            return;
        }
}

void forget_temporary(const std::string& path)
{
    for (int n = 0; n < max_temporaries; ++n)
        if (temporary_live[n] && path == temporaries[n])
            temporary_live[n] = 0;
}

// --- The stream ------------------------------------------------------------
// stdio forgets why a buffered write failed: by the time the caller asks,
// errno may say anything ("Success"). The stream's own write notes it.

ssize_t stream_write(void* cookie, const char* data, size_t size)
{
    auto* out = static_cast<FilesOutput*>(cookie);
    if (out->dropping)
        return static_cast<ssize_t>(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(out->fd, data + done, size - done);
        if (n >= 0) {
            done += static_cast<size_t>(n);
        } else if (errno != EINTR) {
            if (out->error == 0)
                out->error = errno;
            break;
        }
    }
    return static_cast<ssize_t>(done);
}

int stream_close(void* cookie)
{
    auto* out = static_cast<FilesOutput*>(cookie);
    const int result = close(out->fd);
    if (result != 0 && errno != EINTR && out->error == 0)
        out->error = errno;
    out->fd = -1;
    return result;
}

bool attach_stream(FilesOutput* out, std::string* reason)
{
    cookie_io_functions_t functions = {nullptr, stream_write, nullptr, stream_close};
    out->stream = fopencookie(out, "w", functions);
    if (out->stream)
        return true;
    *reason = files_error_text(errno);
    close(out->fd);
    out->fd = -1;
    return false;
}

// --- Where the bytes go ----------------------------------------------------

std::string directory_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that a chain of symbolic links ends at, which need not exist yet.
bool follow_links(const std::string& path, std::string* target, std::string* reason)
{
    std::string at = path;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                *reason = files_error_text(errno);
                return false;
            }
            break;
        }
        if (!S_ISLNK(st.st_mode))
            break;
        if (hops == 40) {
            *reason = files_error_text(ELOOP);
            return false;
        }
        char link[PATH_MAX];
        const ssize_t n = readlink(at.c_str(), link, sizeof link - 1);
        if (n < 0) {
            *reason = files_error_text(errno);
            return false;
        }
        const std::string to(link, static_cast<size_t>(n));
        at = to[0] == '/' ? to : directory_of(at) + "/" + to;
    }
    *target = at;
    return true;
}

bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void sleep_ms(long ms)
{
    timespec pause = {0, ms * 1000000L};
    nanosleep(&pause, nullptr);
}

// A device or FIFO: opened as it is, never truncated. A FIFO that nobody
// reads refuses the open; a reader gets files_wait_ms to come.
bool open_straight(FilesOutput* out, const std::string& path, bool fifo, std::string* reason)
{
    int waited_ms = 0;
    int fd;
    while ((fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) < 0) {
        if (errno == EINTR)
            continue;
        if (errno == ENXIO && fifo && waited_ms < files_wait_ms) {
            sleep_ms(10);
            waited_ms += 10;
            continue;
        }
        *reason = errno == ENXIO && fifo
                      ? "nothing read from the named pipe for " + std::to_string(files_wait_ms / 1000) + " seconds"
                      : files_error_text(errno);
        return false;
    }
    // Once open, writes wait for the reader as any writer's do.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    out->fd = fd;
    out->target = path;
    return attach_stream(out, reason);
}

mode_t new_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A regular file, or none yet: a temporary beside the target, with the
// target's mode and owner, or those a new file would get.
bool open_temporary(FilesOutput* out, const std::string& path, std::string* reason)
{
    std::string target;
    if (!follow_links(path, &target, reason))
        return false;
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        *reason = files_error_text(errno);
        return false;
    }
    const size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = directory_of(target) + "/." + name.substr(0, 200) + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        *reason =
            exists ? "cannot make a temporary file beside it: " + files_error_text(error) : files_error_text(error);
        return false;
    }
    remember_temporary(temporary);
    if (exists) {
        if (fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Not ours to give away: the file becomes the writer's, as a new one would.
        }
        // The permissions, but never set-user or set-group on bytes we wrote.
        fchmod(fd, st.st_mode & 0777);
    } else {
        fchmod(fd, new_file_mode());
    }
    out->fd = fd;
    out->target = target;
    out->temporary = temporary;
    if (attach_stream(out, reason))
        return true;
    unlink(temporary.c_str());
    forget_temporary(temporary);
    out->temporary.clear();
    return false;
}

}  // namespace

FilesOutput::~FilesOutput()
{
    files_output_discard(this);
}

bool files_check_output(const std::string& path, const std::vector<FilesInput>& inputs, std::string* reason)
{
    const bool standard_output = path.empty() || path == "-";
    struct stat out;
    if ((standard_output ? fstat(STDOUT_FILENO, &out) : stat(path.c_str(), &out)) != 0)
        return true;
    if (S_ISDIR(out.st_mode)) {
        *reason = "is a directory";
        return false;
    }
    // Writing a device or FIFO that is also read destroys nothing.
    if (!S_ISREG(out.st_mode))
        return true;
    for (const FilesInput& input : inputs) {
        struct stat in;
        const bool found = input.path == "-" ? fstat(STDIN_FILENO, &in) == 0 : stat(input.path.c_str(), &in) == 0;
        if (found && same_file(in, out)) {
            *reason = "is " + input.what;
            return false;
        }
    }
    return true;
}

bool files_output_open(FilesOutput* out, const std::string& path, std::string* reason)
{
    files_output_discard(out);
    out->error = 0;
    out->finished = false;
    out->standard_output = false;
    struct stat st;
    const bool exists = !path.empty() && path != "-" && stat(path.c_str(), &st) == 0;
    if (!exists && !path.empty() && path != "-" && errno != ENOENT) {
        *reason = files_error_text(errno);
        return false;
    }
    struct stat standard;
    if (path.empty() || path == "-" || (exists && fstat(STDOUT_FILENO, &standard) == 0 && same_file(st, standard))) {
        // Standard output, whatever name it goes by: replacing the file under
        // it would cut off what the process writes there itself.
        out->stream = stdout;
        out->standard_output = true;
        return true;
    }
    if (exists && S_ISDIR(st.st_mode)) {
        *reason = "is a directory";
        return false;
    }
    if (exists && !S_ISREG(st.st_mode))
        return open_straight(out, path, S_ISFIFO(st.st_mode), reason);
    return open_temporary(out, path, reason);
}

bool files_output_finish(FilesOutput* out, std::string* reason)
{
    if (out->standard_output) {
        errno = 0;
        if (fflush(stdout) != 0 || ferror(stdout)) {
            *reason = files_error_text(errno);
            return false;
        }
        out->finished = true;
        return true;
    }
    if (!out->stream) {
        *reason = files_error_text(EBADF);
        return false;
    }
    std::fflush(out->stream);
    const bool stream_failed = std::ferror(out->stream) != 0;
    // A disk that fills up may say so only when the data reaches it.
    if (out->error == 0 && !stream_failed && !out->temporary.empty() && fsync(out->fd) != 0 && errno != EINVAL)
        out->error = errno;
    std::fclose(out->stream);
    out->stream = nullptr;
    if (out->error != 0 || stream_failed) {
        *reason = files_error_text(out->error != 0 ? out->error : EIO);
        files_output_discard(out);
        return false;
    }
    out->finished = true;
    return true;
}

bool files_output_commit(FilesOutput* out, std::string* reason)
{
    if (!out->finished) {
        *reason = files_error_text(EBADF);
        return false;
    }
    if (out->temporary.empty())
        return true;
    if (rename(out->temporary.c_str(), out->target.c_str()) != 0) {
        *reason = files_error_text(errno);
        files_output_discard(out);
        return false;
    }
    forget_temporary(out->temporary);
    out->temporary.clear();
    return true;
}

void files_output_discard(FilesOutput* out)
{
    if (out->stream && !out->standard_output) {
        // A device or FIFO has had what was written so far; nothing more.
        out->dropping = true;
        std::fclose(out->stream);
        out->dropping = false;
    }
    out->stream = nullptr;
    out->standard_output = false;
    out->finished = false;
    if (!out->temporary.empty()) {
        unlink(out->temporary.c_str());
        forget_temporary(out->temporary);
        out->temporary.clear();
    }
}

bool files_write(const std::string& path, std::string_view bytes, std::string* reason)
{
    FilesOutput out;
    if (!files_output_open(&out, path, reason))
        return false;
    std::fwrite(bytes.data(), 1, bytes.size(), out.stream);
    return files_output_finish(&out, reason) && files_output_commit(&out, reason);
}
