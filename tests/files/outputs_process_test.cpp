// The four programs from outside, each given every kind of path where it
// writes (vantrel, which writes nothing, where it reads its program), once in
// a run that succeeds and once in one that fails. After each run the path is
// checked type for type and byte for byte, and the folder for anything left
// beside it.
#include "asm/assembler.h"
#include "child_process.h"
#include "path_state.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

enum class Kind { regular, symlink, read_only, missing_folder, directory, fifo, null_device, full_device, dash, input };

const char* kind_name(Kind k)
{
    switch (k) {
    case Kind::regular: return "regular";
    case Kind::symlink: return "symlink";
    case Kind::read_only: return "read_only";
    case Kind::missing_folder: return "missing_folder";
    case Kind::directory: return "directory";
    case Kind::fifo: return "fifo";
    case Kind::null_device: return "null_device";
    case Kind::full_device: return "full_device";
    case Kind::dash: return "dash";
    case Kind::input: return "input";
    }
    return "";
}

enum class Tool { vantrel, asm_, dis, run_trace, run_screenshot, run_audio };

const char* tool_name(Tool t)
{
    switch (t) {
    case Tool::vantrel: return "vantrel";
    case Tool::asm_: return "asm";
    case Tool::dis: return "dis";
    case Tool::run_trace: return "run_trace";
    case Tool::run_screenshot: return "run_screenshot";
    case Tool::run_audio: return "run_audio";
    }
    return "";
}

struct Case {
    Tool tool;
    Kind kind;
    bool succeeds;  // whether the run would succeed with a plain file there
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << tool_name(c.tool) << " " << kind_name(c.kind) << (c.succeeds ? " success" : " failure");
}

std::string bytes_of(const std::string& source)
{
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(asm_assemble(source, &image, &error)) << error;
    return {image.begin(), image.end()};
}

void write_text(const std::string& path, const std::string& text, unsigned mode)
{
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), mode);
}

class Outputs : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        // Inputs: a source that assembles and one that does not, a program
        // that draws and ends, one too long to load, a key script.
        write_text(path("ok.asm"), "CLS\nLD V0, 5\nLD F, V0\nDRW V0, V0, 5\nEXIT\n", 0644);
        write_text(path("bad.asm"), "CLS\nFOO V1\n", 0644);
        write_text(path("game.ch8"), bytes_of("LD V0, 5\nLD F, V0\nDRW V0, V0, 5\nEXIT\n"), 0644);
        write_text(path("long.ch8"), std::string(3585, '\x12'), 0644);
        write_text(path("keys"), "0.001+1 0.002-1\n", 0644);
    }
    void TearDown() override
    {
        if (reader >= 0)
            close(reader);
    }

    std::string path(const std::string& name) const { return dir.path() + "/" + name; }

    // The command line, with `out` where the program writes.
    std::vector<std::string> args(Tool tool, const std::string& out, bool succeeds) const
    {
        const std::string program = path(succeeds ? "game.ch8" : "long.ch8");
        const std::vector<std::string> fails_late = {"--expect=" + path("missing.png")};
        switch (tool) {
        case Tool::vantrel: return {out};
        case Tool::asm_: return {"-o", out, path(succeeds ? "ok.asm" : "bad.asm")};
        case Tool::dis: return {"-o", out, program};
        case Tool::run_trace:
        case Tool::run_screenshot:
        case Tool::run_audio: {
            const char* option = tool == Tool::run_trace   ? "--trace="
                                 : tool == Tool::run_audio ? "--audio="
                                                           : "--screenshot=";
            std::vector<std::string> a = {"--keys=@" + path("keys"), option + out};
            if (!succeeds)
                a.push_back(fails_late[0]);
            a.push_back(path("game.ch8"));
            return a;
        }
        }
        return {};
    }

    // The input that the input row names as the output, and how the refusal says so.
    std::pair<std::string, std::string> an_input(Tool tool, bool succeeds) const
    {
        switch (tool) {
        case Tool::asm_: return {path(succeeds ? "ok.asm" : "bad.asm"), "is the source file"};
        case Tool::dis: return {path(succeeds ? "game.ch8" : "long.ch8"), "is the program file"};
        case Tool::run_trace: return {path("game.ch8"), "is the program file"};
        case Tool::run_screenshot: return {path("keys"), "is the key script"};
        case Tool::run_audio: return {path("game.ch8"), "is the program file"};
        case Tool::vantrel: break;
        }
        return {};
    }

    ChildResult run(Tool tool, const std::vector<std::string>& a) const
    {
        static const std::string binaries[] = {VANTREL_BINARY_BUILT_IN, VANTREL_ASM_BINARY, VANTREL_DIS_BINARY,
                                               VANTREL_RUN_BINARY,      VANTREL_RUN_BINARY, VANTREL_RUN_BINARY};
        // From inside the folder, so that a file named "-" would show there.
        std::vector<std::string> shell = {"-c", "cd \"$0\" && exec \"$@\"", dir.path(),
                                          binaries[static_cast<int>(tool)]};
        shell.insert(shell.end(), a.begin(), a.end());
        return run_child("/bin/sh", "sh", shell, 60.0);
    }

    // Makes the path of the case's kind; empty when the kind cannot be made here.
    std::string prepare(Kind kind, const std::string& content, const Case& c)
    {
        switch (kind) {
        case Kind::regular: write_text(path("out"), content, 0640); return path("out");
        case Kind::symlink:
            write_text(path("target"), content, 0604);
            EXPECT_EQ(symlink("target", path("link").c_str()), 0);
            return path("link");
        case Kind::read_only: write_text(path("read-only"), content, 0444); return path("read-only");
        case Kind::missing_folder: return path("none/out");
        case Kind::directory: EXPECT_EQ(mkdir(path("folder").c_str(), 0755), 0); return path("folder");
        case Kind::fifo:
            EXPECT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
            reader = open(path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
            EXPECT_GE(reader, 0);
            return path("fifo");
        case Kind::null_device:
        case Kind::full_device: {
            const std::string node = path(kind == Kind::null_device ? "null" : "full");
            if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, kind == Kind::null_device ? 3 : 7)) != 0)
                return "";
            return node;
        }
        case Kind::dash: return "-";
        case Kind::input: return an_input(c.tool, c.succeeds).first;
        }
        return "";
    }

    std::string drain_reader() const
    {
        std::string got;
        char chunk[4096];
        ssize_t n;
        while ((n = read(reader, chunk, sizeof chunk)) > 0)
            got.append(chunk, static_cast<size_t>(n));
        return got;
    }

    ScratchDir dir;
    int reader = -1;
};

TEST_P(Outputs, LeaveThePathAsTheTableSays)
{
    const Case c = GetParam();
    const bool writes = c.tool != Tool::vantrel;
    const bool root = geteuid() == 0;

    // What the run writes, as it writes it to standard output: nothing when
    // it fails, but for the trace, which is written as the run goes on.
    const bool streamed = c.tool == Tool::run_trace && !c.succeeds;
    std::string written;
    if (writes) {
        const ChildResult reference = run(c.tool, args(c.tool, "-", c.succeeds));
        ASSERT_EQ(reference.status, c.succeeds ? 0 : 1) << reference.err;
        written = reference.out;
        ASSERT_EQ(written.empty(), !c.succeeds && !streamed);
    }
    // vantrel's path is its program file: one that ends, or one that stops
    // at an undefined instruction. The others find someone's file there.
    const std::string content =
        writes ? std::string("someone's file\n") : bytes_of(c.succeeds ? "EXIT\n" : "DW 0x5121\n");

    const std::string out = prepare(c.kind, content, c);
    if (out.empty())
        GTEST_SKIP() << "mknod refused: " << strerror(errno);
    const std::string watched = c.kind == Kind::symlink ? path("target") : out;
    const PathState before = path_state(out);
    const PathState watched_before = path_state(watched);
    const std::vector<std::string> names_before = directory_names(dir.path());

    const ChildResult r = run(c.tool, args(c.tool, out, c.succeeds));
    EXPECT_NE(r.status, -1) << "signal " << r.signal;

    // Status, the reason on standard error, and what the path holds now.
    int status = c.succeeds ? 0 : 1;
    std::string reason;
    std::string now = "as before";  // or "written"
    if (!writes) {
        if (c.kind != Kind::regular && c.kind != Kind::symlink && c.kind != Kind::read_only)
            status = 1;
    } else if (c.succeeds) {
        switch (c.kind) {
        case Kind::regular:
        case Kind::symlink:
        case Kind::fifo:
        case Kind::null_device:
        case Kind::dash: now = "written"; break;
        case Kind::read_only:
            if (root) {
                now = "written";
            } else {
                status = 1;
                reason = "Permission denied";
            }
            break;
        case Kind::missing_folder:
            status = 1;
            reason = "No such file or directory";
            break;
        case Kind::directory:
            status = 1;
            reason = "is a directory";
            break;
        case Kind::full_device:
            status = 1;
            reason = "No space left on device";
            break;
        case Kind::input:
            status = 1;
            reason = an_input(c.tool, true).second;
            break;
        }
    } else if (c.kind == Kind::directory) {
        reason = "is a directory";
    } else if (c.kind == Kind::input) {
        reason = an_input(c.tool, false).second;
    }
    EXPECT_EQ(r.status, status) << r.err;
    if (!reason.empty()) {
        EXPECT_NE(r.err.find(": " + reason + "\n"), std::string::npos) << r.err;
    }

    const bool straight = c.kind == Kind::fifo || c.kind == Kind::null_device || c.kind == Kind::dash;
    if (now == "written" && !straight) {
        EXPECT_EQ(path_state(watched), file_state(written, watched_before.mode));
    } else {
        EXPECT_EQ(path_state(watched), watched_before);
    }
    if (watched != out || now != "written" || straight) {
        EXPECT_EQ(path_state(out), before);  // a link stays the same link
    }
    // A FIFO or standard output gets the bytes straight.
    const std::string straight_bytes = now == "written" || streamed ? written : "";
    if (c.kind == Kind::fifo) {
        EXPECT_EQ(drain_reader(), straight_bytes);
    }
    if (c.kind == Kind::dash && writes) {
        EXPECT_EQ(r.out, straight_bytes);
    }
    EXPECT_EQ(directory_names(dir.path()), names_before) << "something was left or removed beside the path";
}

std::vector<Case> all_cases()
{
    std::vector<Case> cases;
    for (Tool tool : {Tool::vantrel, Tool::asm_, Tool::dis, Tool::run_trace, Tool::run_screenshot, Tool::run_audio})
        for (Kind kind : {Kind::regular, Kind::symlink, Kind::read_only, Kind::missing_folder, Kind::directory,
                          Kind::fifo, Kind::null_device, Kind::full_device, Kind::dash, Kind::input})
            for (bool succeeds : {true, false})
                if (!(tool == Tool::vantrel && kind == Kind::input))  // vantrel's path is its input already
                    cases.push_back({tool, kind, succeeds});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, Outputs, testing::ValuesIn(all_cases()), [](const auto& info) {
    return std::string(tool_name(info.param.tool)) + "_" + kind_name(info.param.kind) +
           (info.param.succeeds ? "_success" : "_failure");
});

}  // namespace
