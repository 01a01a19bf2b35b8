// vantrel-run's inputs that are no plain files, and its messages about them:
// endless devices and FIFOs as key files, a NUL in a key file, a directory as
// the expected screen, a full device as the screenshot, and the state of a
// run that went off the end of memory.
#include "runner_process.h"

#include "path_state.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

const std::string keys_ending = "vantrel-run: ended by 00FD after 565 steps, 0.705 s emulated\n";

void write_text(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

TEST(RunnerKeyFiles, AnEndlessDeviceIsCutOffAtTheLimit)
{
    const ChildResult r = run_runner({"--keys=@/dev/zero", runner_program("keys")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vantrel-run: --keys: cannot read key script '/dev/zero': is longer than 16777216 bytes\n");
}

TEST(RunnerKeyFiles, AFifoIsReadFromItsWriterAndGivenUpOnWithoutOne)
{
    ScratchDir dir;
    const std::string fifo = dir.path() + "/keys.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    ChildResult r = run_runner({"--keys=@" + fifo, runner_program("keys")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "vantrel-run: --keys: cannot read key script '" + fifo + "': gave nothing to read for 5 seconds\n");
    EXPECT_LT(r.seconds, 40.0);

    // A writer that shows up late, as a script's producer would.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const int fd = open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const std::string script = "0.5+5\n0.7-5\n";
        EXPECT_EQ(write(fd, script.data(), script.size()), static_cast<ssize_t>(script.size()));
        close(fd);
    });
    r = run_runner({"--keys=@" + fifo, "--state", runner_program("keys")});
    writer.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, keys_ending);
    EXPECT_EQ(path_state(fifo).kind, "fifo");
}

TEST(RunnerKeyFiles, ANulInAKeyFileIsShownAndTheRestOfTheMessageKept)
{
    ScratchDir dir;
    const std::string keys = dir.path() + "/nul.keys";
    write_text(keys, std::string("0.5+5\0 0.7-5\n", 13));
    const ChildResult r = run_runner({"--keys=@" + keys, runner_program("keys")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vantrel-run: --keys: " + keys +
                         ": line 1, column 6: expected a space or a comma after the key, found '\\0'\n");
}

TEST(RunnerExpect, SaysWhyTheExpectedScreenCannotBeRead)
{
    ScratchDir dir;
    write_text(dir.path() + "/text.png", "not a picture\n");
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {"/tmp", "is a directory"},
        {dir.path() + "/none.png", "No such file or directory"},
        {dir.path() + "/text.png", "Not a PNG file"},
        {"/dev/null", "is empty"},
    };
    for (const auto& c : cases) {
        const ChildResult r = run_runner({"--until-idle", "--expect=" + c.path, runner_program("menu")});
        EXPECT_EQ(r.status, 1) << c.path;
        EXPECT_EQ(r.err, "vantrel-run: ended idle after 5 steps, 0.005 s emulated\n"
                         "vantrel-run: cannot read expected screen '" +
                             c.path + "': " + c.reason + "\n");
    }
}

TEST(RunnerScreenshot, AFullDeviceSaysSoAndStays)
{
    ScratchDir dir;
    const std::string full = dir.path() + "/full";
    if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "mknod refused: " << strerror(errno);
    const PathState before = path_state(full);
    const ChildResult r = run_runner({"--until-idle", "--screenshot=" + full, runner_program("menu")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vantrel-run: ended idle after 5 steps, 0.005 s emulated\n"
                     "vantrel-run: cannot write screenshot '" +
                         full + "': No space left on device\n");
    EXPECT_EQ(path_state(full), before);
    EXPECT_EQ(before.device, makedev(1, 7));
}

// The program jumps to 0xFFE, where ADD V0, 0 takes PC to 0x1000: no whole
// instruction fits there, and the state says where the run stopped.
TEST(RunnerState, ARunOffTheEndOfMemoryStopsAtTheAddressTheClosingLineNames)
{
    ScratchDir dir;
    std::vector<uint8_t> program(3584, 0);
    program[0] = 0x1F;
    program[1] = 0xFE;
    program[0xFFE - 0x200] = 0x70;
    const std::string path = dir.write("end.ch8", program);
    const ChildResult r = run_runner({"--state", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vantrel-run: no whole instruction fits at 0x1000, in step 3, 0.000 s emulated\n");
    EXPECT_NE(r.out.find("\"ended\":\"undefined\",\"steps\":3,\"ms\":0,\"pc\":4096,"), std::string::npos) << r.out;
}

}  // namespace
