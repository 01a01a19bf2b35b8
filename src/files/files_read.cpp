// Reading an input whole, with a limit, from a file, a pipe or a device.
#include "files/files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

bool refuse(std::string* bytes, std::string* reason, const std::string& why)
{
    bytes->clear();
    *reason = why;
    return false;
}

// Waits until `fd` has something to read or has reached its end. Only a
// regular file is sure never to wait; anything else that gives nothing for
// files_wait_ms is given up on, except standard input (wait_ms -1), which
// the user handed over on purpose.
bool wait_for_input(int fd, int wait_ms, std::string* reason)
{
    pollfd p = {fd, POLLIN, 0};
    while (true) {
        const int ready = poll(&p, 1, wait_ms);
        if (ready > 0)
            return true;
        if (ready == 0) {
            *reason = "gave nothing to read for " + std::to_string(wait_ms / 1000) + " seconds";
            return false;
        }
        if (errno != EINTR) {
            *reason = files_error_text(errno);
            return false;
        }
    }
}

}  // namespace

bool files_read(const std::string& path, size_t limit, std::string* bytes, std::string* reason, bool* too_long)
{
    bytes->clear();
    if (too_long)
        *too_long = false;
    const bool standard_input = path == "-";
    // Opened without blocking: opening a FIFO that nobody writes to would
    // otherwise wait for a writer forever.
    const int fd = standard_input ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return refuse(bytes, reason, files_error_text(errno));
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int error = errno;
        const bool directory = S_ISDIR(st.st_mode);
        if (!standard_input)
            close(fd);
        return refuse(bytes, reason, directory ? "is a directory" : files_error_text(error));
    }
    const bool regular = S_ISREG(st.st_mode);
    const int wait_ms = standard_input ? -1 : files_wait_ms;

    // Reading stops one byte past the limit, so that an endless source such
    // as /dev/zero is refused instead of read until memory runs out.
    char chunk[65536];
    bool ok = true;
    while (bytes->size() <= limit) {
        // A FIFO with no writer yet reads as ended; poll waits for one.
        if (!regular && !wait_for_input(fd, wait_ms, reason)) {
            ok = false;
            break;
        }
        const size_t want = std::min(sizeof chunk, limit + 1 - bytes->size());
        const ssize_t got = read(fd, chunk, want);
        if (got > 0) {
            bytes->append(chunk, static_cast<size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (regular && !wait_for_input(fd, wait_ms, reason)) {
                ok = false;
                break;
            }
        } else if (errno != EINTR) {
            *reason = files_error_text(errno);
            ok = false;
            break;
        }
    }
    if (!standard_input)
        close(fd);
    if (ok && bytes->size() > limit) {
        *reason = "is longer than " + std::to_string(limit) + " bytes";
        if (too_long)
            *too_long = true;
        ok = false;
    }
    if (!ok)
        bytes->clear();
    return ok;
}
