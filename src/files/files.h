// The files our programs are given and the files they make, handled so that
// neither a careless script nor a hostile path can make a run destroy a file
// or wait forever:
//
//   reading   takes a size limit, refuses a directory, and gives up on a pipe,
//             FIFO or device that has nothing to read for files_wait_ms;
//   writing   never touches what a path names until the output is whole. A
//             regular file (or the one a symbolic link leads to) is written to
//             a temporary file beside it, which replaces it, with its mode and
//             owner, only on commit; a device, a FIFO or "-" (standard output)
//             is written straight, never truncated, renamed or removed; a
//             directory is refused.
//
// An output that is one of the run's inputs is refused before anything is
// read (files_check_output). Reasons are the system's own words for errno
// ("No space left on device"), or ours where it has none ("is a directory").
//
// Usage:
//   std::string reason;
//   if (!files_check_output(out_path, {{in_path, "the source file"}}, &reason)) ...
//   if (!files_read(in_path, limit, &text, &reason)) ...
//   if (!files_write(out_path, bytes, &reason)) ...   // or FilesOutput for a stream
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// How long a read waits for a pipe, FIFO or device that gives nothing, and a
// write for a FIFO that nobody reads yet, before the file is refused.
inline constexpr int files_wait_ms = 5000;

// Reads the whole of `path` ("-": standard input, which is waited on as long
// as it takes) into *bytes. False, with *reason set and *bytes empty, when it
// cannot be opened or read, is a directory, gives nothing for files_wait_ms,
// or holds more than `limit` bytes (*too_long is then set, when given).
bool files_read(const std::string& path, size_t limit, std::string* bytes, std::string* reason,
                bool* too_long = nullptr);

// One of a run's inputs, for files_check_output. `what` completes the reason:
// "is " + what, as in "is the source file".
struct FilesInput {
    std::string path;  // "-": standard input
    std::string what;
};

// Refuses the output `path` ("-" or empty: standard output) when it is a
// directory, or the same regular file as one of `inputs`. Only looks: a path
// that does not exist yet, or cannot be looked at, is left to the writing.
bool files_check_output(const std::string& path, const std::vector<FilesInput>& inputs, std::string* reason);

// An output being written: open, write to `stream`, then finish and commit;
// anything short of a commit leaves the path as it was. It cannot be copied
// or moved while open, since `stream` refers to it. Dropping an output that
// was not committed discards it.
struct FilesOutput {
    FILE* stream = nullptr;
    std::string target;     // the file that receives the bytes
    std::string temporary;  // the file beside it that they go to until the commit; empty when straight
    int fd = -1;
    int error = 0;  // errno of the first write or close that failed
    bool standard_output = false;
    bool finished = false;
    bool dropping = false;  // being discarded: what is still buffered goes nowhere

    FilesOutput() = default;
    FilesOutput(const FilesOutput&) = delete;
    FilesOutput& operator=(const FilesOutput&) = delete;
    ~FilesOutput();
};

// Opens `path` ("-" or empty: standard output) for writing. A regular file is
// not touched yet: its temporary is made instead.
bool files_output_open(FilesOutput* out, const std::string& path, std::string* reason);

// Writes out everything still buffered and closes the stream; false with the
// first write error when any write failed (the temporary is then removed).
bool files_output_finish(FilesOutput* out, std::string* reason);

// After a successful finish: the temporary takes the place of the target.
bool files_output_commit(FilesOutput* out, std::string* reason);

// Leaves the path as it was: closes the stream and removes the temporary.
void files_output_discard(FilesOutput* out);

// Open, write `bytes`, finish and commit: the whole of an output at once.
bool files_write(const std::string& path, std::string_view bytes, std::string* reason);

// The system's text for errno `error`, never "Success".
std::string files_error_text(int error);

// `text` fit to be shown on a line: a NUL as \0, other control characters
// as \xNN, the rest as it is.
std::string files_printable(std::string_view text);
