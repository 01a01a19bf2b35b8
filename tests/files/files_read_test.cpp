// files_read on every kind of input: limits, directories, devices and pipes
// that never end or never begin.
#include "files/files.h"

#include <scratch_dir.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace {

// Going through a vector keeps the full length of the text, embedded zero bytes included. The
// result is the path to hand to files_read.
std::string text_file(const ScratchDir& dir, const std::string& name, const std::string& text)
{
    return dir.write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(FilesRead, ReadsAWholeFileUpToTheLimitAndRefusesOneByteMore)
{
    ScratchDir dir;
    // The explicit length matters: built from the literal alone, the string would end at the zero
    // byte and hold just "ab".
    const std::string path = text_file(dir, "four", std::string("ab\0d", 4));
    std::string bytes;
    std::string reason;
    // Starts as true, so the check below proves that a successful read clears it.
    bool too_long = true;
    ASSERT_TRUE(files_read(path, 4, &bytes, &reason, &too_long)) << reason;
    EXPECT_EQ(bytes, std::string("ab\0d", 4));
    EXPECT_FALSE(too_long);

    EXPECT_FALSE(files_read(path, 3, &bytes, &reason, &too_long));
    EXPECT_EQ(reason, "is longer than 3 bytes");
    EXPECT_TRUE(too_long);
    // The first read left four bytes here, so this shows that a refusal empties the result instead
    // of keeping old or partial content.
    EXPECT_EQ(bytes, "");
}

TEST(FilesRead, RefusesWhatCannotBeReadWithTheReason)
{
    ScratchDir dir;
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {dir.path() + "/none", "No such file or directory"},
        {dir.path(), "is a directory"},
        {text_file(dir, "file", "x") + "/below", "Not a directory"},
        {"/dev/zero", "is longer than 16777216 bytes"},
    };
    // /dev/zero never reaches an end, so the limit of 16 * 1024 * 1024 = 16777216 bytes is what
    // stops that read. The flag for excess length is left out here, as callers may do.
    for (const auto& c : cases) {
        std::string bytes = "left over";
        std::string reason;
        EXPECT_FALSE(files_read(c.path, 16 * 1024 * 1024, &bytes, &reason)) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
        EXPECT_EQ(bytes, "") << c.path;
    }
}

TEST(FilesRead, AnEmptyDeviceReadsAsEmpty)
{
    std::string bytes = "left over";
    std::string reason;
    // An immediate end of file is a success with no bytes, not a failure to read.
    EXPECT_TRUE(files_read("/dev/null", 10, &bytes, &reason)) << reason;
    EXPECT_EQ(bytes, "");
}

// Gives each test a named pipe of its own in a fresh folder. A failed assertion in SetUp keeps the
// test body from running with no pipe.
class FilesReadFifo : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        fifo = dir.path() + "/fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    }
    ScratchDir dir;
    std::string fifo;
};

TEST_F(FilesReadFifo, ReadsWhatAWriterSendsUntilItCloses)
{
    // The writer comes after the reader has opened, as a slow producer would.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const int fd = open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        // The pause between the parts catches a reader that takes a gap for the end: it would
        // return just "1+1 ".
        for (const char* part : {"1+1 ", "2-1\n"}) {
            ASSERT_EQ(write(fd, part, 4), 4);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        close(fd);
    });
    std::string bytes;
    std::string reason;
    // An EXPECT and not an ASSERT, because leaving the test before join() would destroy a running
    // thread, which terminates the program.
    EXPECT_TRUE(files_read(fifo, 100, &bytes, &reason)) << reason;
    writer.join();
    EXPECT_EQ(bytes, "1+1 2-1\n");
}

TEST_F(FilesReadFifo, GivesUpOnAFifoThatNobodyWritesTo)
{
    const auto start = std::chrono::steady_clock::now();
    std::string bytes;
    std::string reason;
    EXPECT_FALSE(files_read(fifo, 100, &bytes, &reason));
    EXPECT_EQ(reason, "gave nothing to read for 5 seconds");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Half a second of slack below the configured wait allows for timing differences, while the
    // loose upper bound leaves room for a slow machine and still catches a hang.
    EXPECT_GE(seconds, files_wait_ms / 1000.0 - 0.5);
    EXPECT_LT(seconds, 30.0);
}

TEST_F(FilesReadFifo, AnEndlessWriterIsCutOffAtTheLimit)
{
    // The default action of SIGPIPE would end the whole test process, not just the writer's
    // thread.
    signal(SIGPIPE, SIG_IGN);  // for the writer, once the reader has gone
    std::thread writer([&] {
        const int fd = open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const std::string block(4096, '1');
        // The loop ends when a write fails. The 25th block crosses the limit, as 24 * 4096 = 98304
        // and 25 * 4096 = 102400.
        while (write(fd, block.data(), block.size()) > 0) {
        }
        close(fd);  // the reader has gone: the write failed with EPIPE
    });
    std::string bytes;
    std::string reason;
    bool too_long = false;
    EXPECT_FALSE(files_read(fifo, 100000, &bytes, &reason, &too_long));
    EXPECT_TRUE(too_long);
    EXPECT_EQ(reason, "is longer than 100000 bytes");
    // Returns only if files_read has closed its end; with the pipe still open for reading, the
    // writer would block on a full pipe.
    writer.join();
}

}  // namespace
