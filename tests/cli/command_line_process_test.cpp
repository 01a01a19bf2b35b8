// The real binary, started the way a user starts it: what it prints and how it ends.
#include "child_process.h"
#include "command_line_cases.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Runs vantrel under a name of its own, so a message that borrowed the first
// command-line word instead of saying "vantrel" shows up.
ChildResult run_vantrel(const std::vector<std::string>& args)
{
    return run_child(vantrel_binary(), "renamed-interpreter", args);
}

// A stop before anything runs is quick; a generous bound still tells a hang or
// a run of the program from a clean stop.
constexpr double quick_exit_seconds = 5.0;

class CommandLine : public testing::TestWithParam<CommandLineCase> {
protected:
    void SetUp() override { ASSERT_FALSE(vantrel_binary().empty()) << "VANTREL_BINARY is not set"; }
};

TEST_P(CommandLine, PrintsExactlyThisAndStopsWithStatus1)
{
    const CommandLineCase& c = GetParam();
    ChildResult r = run_vantrel(c.args);
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_LT(r.seconds, quick_exit_seconds);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, testing::ValuesIn(command_line_cases),
                         [](const testing::TestParamInfo<CommandLineCase>& info) { return info.param.name; });

// Program files: what the binary says about each kind, and how it ends.
class ProgramFile : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(vantrel_binary().empty()) << "VANTREL_BINARY is not set";
        ASSERT_FALSE(scratch.path().empty());
        dir = scratch.path();
    }

    std::string write_file(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        return scratch.write(name, bytes);
    }

    static std::string refused(const std::string& path, const std::string& reason)
    {
        return "vantrel: cannot load program file '" + path + "': " + reason + "\n";
    }

    void expect_refused(const std::string& path, const std::string& reason)
    {
        ChildResult r = run_vantrel({path});
        ASSERT_FALSE(r.timed_out) << path;
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.out, refused(path, reason));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_LT(r.seconds, quick_exit_seconds);
    }

    ScratchDir scratch;
    std::string dir;
};

constexpr const char* too_long = "is longer than 3584 bytes, the most that fits in memory";

TEST_F(ProgramFile, DirectoryIsRefused)
{
    expect_refused(dir, "is a directory");
}

TEST_F(ProgramFile, EndlessDeviceIsRefused)
{
    expect_refused("/dev/zero", "is not a regular file");
}

TEST_F(ProgramFile, NamedPipeWithNoWriterIsRefusedWithoutWaiting)
{
    std::string path = dir + "/pipe";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    expect_refused(path, "is not a regular file");
}

TEST_F(ProgramFile, MissingFileIsRefused)
{
    expect_refused(dir + "/absent.ch8", "No such file or directory");
}

TEST_F(ProgramFile, UnreadableFileIsRefused)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root, where file permissions do not stop a read";
    std::string path = write_file("locked.ch8", {0x00, 0xFD});
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    expect_refused(path, "Permission denied");
}

TEST_F(ProgramFile, OneByteTooLongIsRefused)
{
    expect_refused(write_file("3585.ch8", std::vector<uint8_t>(3585, 0x12)), too_long);
}

TEST_F(ProgramFile, VeryLargeFileIsRefused)
{
    // 4 GiB and 16 bytes, sparse: a size held in 32 bits would look like 16.
    std::string path = dir + "/huge.ch8";
    int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    int truncated = ftruncate(fd, (off_t{1} << 32) + 16);
    close(fd);
    if (truncated != 0)
        GTEST_SKIP() << "this file system cannot hold a sparse 4 GiB file";
    expect_refused(path, too_long);
}

TEST_F(ProgramFile, EmptyFileLoadsAndStopsAtItsFirstWord)
{
    // Memory from 0x200 is all zero, and 0000 is no instruction: status 1, silently.
    ChildResult r = run_vantrel({write_file("empty.ch8", {})});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
}

TEST_F(ProgramFile, WindowThatCannotOpenIsReportedWithSdlsReason)
{
    // No such video driver: SDL cannot start, and its own words say why.
    ChildResult r = run_child(vantrel_binary(), "renamed-interpreter", {write_file("exit.ch8", {0x00, 0xFD})}, 10.0,
                              "no-such-driver");
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.out, "vantrel: cannot open the window: no-such-driver not available\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
}

TEST_F(ProgramFile, FileThatFillsMemoryLoadsAndRunsToItsLastWord)
{
    // JP 0xFFE at 0x200, zeros, and EXIT (00FD) in the last two bytes of memory:
    // status 0 shows that the final word was loaded and reached.
    std::vector<uint8_t> image(3584, 0x00);
    image[0] = 0x1F;
    image[1] = 0xFE;
    image[3582] = 0x00;
    image[3583] = 0xFD;
    ChildResult r = run_vantrel({write_file("full.ch8", image)});
    ASSERT_FALSE(r.timed_out);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
}

}  // namespace
