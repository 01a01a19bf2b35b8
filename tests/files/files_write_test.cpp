// FilesOutput and files_write on every kind of path: what the path names
// before the commit, after it, and after a failure.
#include "files/files.h"

#include <path_state.h>
#include <scratch_dir.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

// Each test works in its own scratch folder, and most end by listing it, so that a stray temporary
// fails the test even when the file itself is right.
class FilesWrite : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
    std::string path(const std::string& name) const { return dir.path() + "/" + name; }
    std::string file(const std::string& name, const std::string& text, unsigned mode = 0644) const
    {
        const std::string p = dir.write(name, std::vector<uint8_t>(text.begin(), text.end()));
        // Set after the file is written, so the mode is exact whatever the umask, and a read-only
        // file can still be given its content first.
        chmod(p.c_str(), mode);
        return p;
    }
    // The names in the folder: a temporary left behind shows here.
    std::vector<std::string> names() const { return directory_names(dir.path()); }

    ScratchDir dir;
};

TEST_F(FilesWrite, AFileChangesOnlyAtTheCommitAndKeepsItsMode)
{
    const std::string p = file("out", "old", 0640);
    FilesOutput out;
    std::string reason;
    ASSERT_TRUE(files_output_open(&out, p, &reason)) << reason;
    std::fputs("new content", out.stream);
    // Finishing and committing are separate steps: after this one the writing has been checked for
    // errors, yet the path must still hold "old". The mode 0640 must then survive the commit.
    ASSERT_TRUE(files_output_finish(&out, &reason)) << reason;
    EXPECT_EQ(path_state(p), file_state("old", 0640)) << "before the commit";
    ASSERT_TRUE(files_output_commit(&out, &reason)) << reason;
    EXPECT_EQ(path_state(p), file_state("new content", 0640));
    EXPECT_EQ(names(), std::vector<std::string>{"out"});
}

TEST_F(FilesWrite, ANewFileGetsTheModeOfANewFile)
{
    std::string reason;
    ASSERT_TRUE(files_write(path("new"), "bytes", &reason)) << reason;
    // With no earlier file there is no mode to keep, so the expected one comes from a helper and
    // not from a fixed number.
    EXPECT_EQ(path_state(path("new")), file_state("bytes", new_file_mode()));
    EXPECT_EQ(names(), std::vector<std::string>{"new"});
}

TEST_F(FilesWrite, ADiscardedOrDroppedOutputLeavesThePathAsItWas)
{
    const std::string p = file("out", "old", 0600);
    std::string reason;
    {
        // Two ways to abandon an output are tried: an explicit discard over an existing file, and,
        // in the next block, just letting the object go out of scope, where its destructor must
        // clean up.
        FilesOutput out;
        ASSERT_TRUE(files_output_open(&out, p, &reason)) << reason;
        std::fputs("half", out.stream);
        files_output_discard(&out);
    }
    {
        FilesOutput out;
        ASSERT_TRUE(files_output_open(&out, path("none"), &reason)) << reason;
        std::fputs("half", out.stream);
    }
    EXPECT_EQ(path_state(p), file_state("old", 0600));
    // The path that did not exist must still not exist, not even as an empty file.
    EXPECT_EQ(path_state(path("none")).kind, "missing");
    EXPECT_EQ(names(), std::vector<std::string>{"out"});
}

TEST_F(FilesWrite, ASymbolicLinkStaysAndItsTargetIsWritten)
{
    ASSERT_EQ(mkdir(path("real").c_str(), 0755), 0);
    const std::string target = file("real/target", "old", 0604);
    // Link targets are relative and resolve from the folder that holds the link. Writing to link2
    // thus goes through link to real/target, whose unusual mode 0604 shows whether the mode was
    // kept.
    ASSERT_EQ(symlink("real/target", path("link").c_str()), 0);
    ASSERT_EQ(symlink("link", path("link2").c_str()), 0);           // a chain of two
    ASSERT_EQ(symlink("real/later", path("dangling").c_str()), 0);  // to a file yet to be made
    std::string reason;
    ASSERT_TRUE(files_write(path("link2"), "through two links", &reason)) << reason;
    ASSERT_TRUE(files_write(path("dangling"), "made", &reason)) << reason;
    // For a link the state holds the text it points to, so replacing the link with a regular file
    // would show here.
    EXPECT_EQ(path_state(path("link2")), (PathState{"link", "link", 0, 0}));
    EXPECT_EQ(path_state(path("link")), (PathState{"link", "real/target", 0, 0}));
    EXPECT_EQ(path_state(target), file_state("through two links", 0604));
    EXPECT_EQ(path_state(path("dangling")), (PathState{"link", "real/later", 0, 0}));
    EXPECT_EQ(path_state(path("real/later")), file_state("made", new_file_mode()));
    // The target's own folder is listed, as a temporary made beside the target would be left there
    // and not beside the link.
    EXPECT_EQ(directory_names(path("real")), (std::vector<std::string>{"later", "target"}));
}

TEST_F(FilesWrite, RefusesWhatCannotBeWrittenAndLeavesItAsItWas)
{
    ASSERT_EQ(mkdir(path("folder").c_str(), 0755), 0);
    file("plain", "x");
    // A link to itself can never be resolved, which gives the error about too many levels.
    ASSERT_EQ(symlink("loop", path("loop").c_str()), 0);
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {path("folder"), "is a directory"},
        {path("folder/"), "is a directory"},
        {path("no-folder/out"), "No such file or directory"},
        {path("plain/below"), "Not a directory"},
        {path("loop"), "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        // Taken before each attempt and compared after it. This also works for the paths that do
        // not exist, which must stay missing.
        const PathState before = path_state(c.path);
        std::string reason;
        EXPECT_FALSE(files_write(c.path, "bytes", &reason)) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
        EXPECT_EQ(path_state(c.path), before) << c.path;
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"folder", "loop", "plain"}));
}

// As root a read-only file is written as any other (its mode kept); as
// anyone else it is refused.
TEST_F(FilesWrite, AReadOnlyFileIsWrittenOnlyWhereTheWriterMayWriteIt)
{
    const std::string p = file("read-only", "old", 0444);
    std::string reason;
    const bool written = files_write(p, "new", &reason);
    // The effective user decides, because root passes the permission bits that stop others.
    if (geteuid() == 0) {
        EXPECT_TRUE(written) << reason;
        EXPECT_EQ(path_state(p), file_state("new", 0444));
    } else {
        EXPECT_FALSE(written);
        EXPECT_EQ(reason, "Permission denied");
        EXPECT_EQ(path_state(p), file_state("old", 0444));
    }
    EXPECT_EQ(names(), std::vector<std::string>{"read-only"});
}

// Device nodes made here, so that a fault cannot remove the system's own.
// Making one needs the privilege to; without it the test is skipped.
TEST_F(FilesWrite, ADeviceIsWrittenStraightAndNeverRemoved)
{
    // On Linux, character device 1:3 is the null device and 1:7 the full one, where each write
    // fails for lack of space.
    if (mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        mknod(path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "mknod refused: " << strerror(errno);
    const PathState null_before = path_state(path("null"));
    const PathState full_before = path_state(path("full"));
    std::string reason;
    EXPECT_TRUE(files_write(path("null"), "gone", &reason)) << reason;

    // The error is the write's own, however long ago it happened.
    FilesOutput out;
    ASSERT_TRUE(files_output_open(&out, path("full"), &reason)) << reason;
    // Far more than a usual stdio buffer holds, so the device refuses data during fwrite, before
    // the output is finished.
    const std::string block(100000, 'x');
    std::fwrite(block.data(), 1, block.size(), out.stream);
    // Wipes the error left by fwrite, so the finish cannot pass by reading a leftover errno.
    errno = 0;
    EXPECT_FALSE(files_output_finish(&out, &reason));
    EXPECT_EQ(reason, "No space left on device");
    files_output_discard(&out);

    EXPECT_EQ(path_state(path("null")), null_before);
    EXPECT_EQ(path_state(path("full")), full_before);
    EXPECT_EQ(names(), (std::vector<std::string>{"full", "null"}));
}

TEST_F(FilesWrite, AFifoIsWrittenStraightToItsReader)
{
    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Without O_NONBLOCK this open would wait for a writer, and the writer comes later in this
    // same thread. Opening first also means that files_write finds a reader.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string reason;
    EXPECT_TRUE(files_write(fifo, "through the pipe", &reason)) << reason;
    char got[64] = {};
    // The text is 16 bytes long and fits in the pipe, so it could be written before anything was
    // read. The zero-filled buffer supplies the terminator for the string comparison.
    EXPECT_EQ(read(reader, got, sizeof got), 16);
    EXPECT_STREQ(got, "through the pipe");
    close(reader);
    EXPECT_EQ(path_state(fifo), (PathState{"fifo", "", 0600, 0}));
}

TEST_F(FilesWrite, AFifoThatNobodyReadsIsRefusedInTime)
{
    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string reason;
    // A plain open for writing would block for as long as the pipe has no reader; the call must
    // give up by itself and leave the pipe in place.
    EXPECT_FALSE(files_write(fifo, "nobody", &reason));
    EXPECT_EQ(reason, "nothing read from the named pipe for 5 seconds");
    EXPECT_EQ(path_state(fifo), (PathState{"fifo", "", 0600, 0}));
}

// Ctrl-C or kill in the middle of a write leaves neither a temporary nor a
// changed file.
TEST_F(FilesWrite, ASignalRemovesTheTemporaries)
{
    const std::string p = file("out", "old", 0644);
    // The signal ends the process that receives it, so the write happens in a child and the parent
    // inspects what is left.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on every path, or it would go on to run the remaining tests
    // as a second copy. Status 3 means that the open failed, 4 that the signal did not end it.
    if (child == 0) {
        FilesOutput out;
        std::string reason;
        if (!files_output_open(&out, p, &reason))
            _exit(3);
        std::fputs("half", out.stream);
        // Pushes the text out of the stdio buffer, so the signal arrives with half the content
        // already written.
        std::fflush(out.stream);
        raise(SIGTERM);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Removing the temporary must not swallow the signal: the parent has to see a death by
    // SIGTERM, not an ordinary exit.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(path_state(p), file_state("old", 0644));
    EXPECT_EQ(names(), std::vector<std::string>{"out"});
}

TEST_F(FilesWrite, AnOutputThatIsAnInputIsRefusedBeforeAnythingHappens)
{
    const std::string source = file("game.asm", "CLS");
    const std::string keys = file("keys", "1+1");
    ASSERT_EQ(symlink("game.asm", path("alias").c_str()), 0);
    ASSERT_EQ(link(source.c_str(), path("hard").c_str()), 0);
    const std::vector<FilesInput> inputs = {{source, "the source file"}, {keys, "the key script"}};
    std::string reason;
    // The same file under four names: its own path, a symbolic link, a hard link and a path with
    // "/./" in it. Comparing the path texts would catch just the first.
    for (const std::string& same : {source, path("alias"), path("hard"), dir.path() + "/./game.asm"}) {
        EXPECT_FALSE(files_check_output(same, inputs, &reason)) << same;
        EXPECT_EQ(reason, "is the source file") << same;
    }
    EXPECT_FALSE(files_check_output(keys, inputs, &reason));
    EXPECT_EQ(reason, "is the key script");
    EXPECT_FALSE(files_check_output(dir.path(), inputs, &reason));
    EXPECT_EQ(reason, "is a directory");
    EXPECT_TRUE(files_check_output(path("other"), inputs, &reason));
    // The folder does not exist, yet this check accepts the path: it looks for clashes with inputs
    // and for directories, while files_write reports the missing folder.
    EXPECT_TRUE(files_check_output(path("no-folder/x"), inputs, &reason));
    // A device that is read and written loses nothing.
    EXPECT_TRUE(files_check_output("/dev/null", {{"/dev/null", "the source file"}}, &reason));
    EXPECT_EQ(path_state(source), file_state("CLS", 0644));
}

}  // namespace
