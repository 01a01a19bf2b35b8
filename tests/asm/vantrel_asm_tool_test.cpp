// vantrel-asm as the build and a user run it: a child process with file
// names, options and standard input.
#include "tool_run.h"

#include <scratch_dir.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string tool = VANTREL_ASM_BINARY;

// "loop: LD V1, 0x0A / JP loop / DB 0" and its image.
const std::string source_text = "loop: LD V1, 0x0A\nJP loop\nDB 0\n";
const std::string image_bytes = std::string("\x61\x0A\x12\x00\x00", 5);

class AsmTool : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        source = dir.path() + "/ok.asm";
        write_file(source, source_text);
    }
    std::string path(const std::string& name) const { return dir.path() + "/" + name; }

    ScratchDir dir;
    std::string source;
};

TEST_F(AsmTool, EveryWayOfNamingTheOutputWritesTheSameImageAndSaysNothing)
{
    const std::string out = path("out.ch8");
    const std::vector<std::vector<std::string>> ways = {
        {source, out},  // as the build runs it
        {"-o", out, source},
        {source, "-o", out},
        {"-o" + out, source},
        {"--output=" + out, source},
        {"--output", out, "--", source},
    };
    for (const auto& args : ways) {
        std::remove(out.c_str());
        ChildResult run = run_tool(tool, args);
        EXPECT_EQ(run.status, 0) << args[0] << " " << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(read_file(out), image_bytes) << args[0];
    }
}

TEST_F(AsmTool, WithoutAnOutputFileTheImageGoesToStandardOutput)
{
    ChildResult run = run_tool(tool, {source});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, image_bytes);

    run = run_tool(tool, {"-o", "-", source});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, image_bytes);
}

// A program file is no text: on a terminal it would garble the screen.
TEST_F(AsmTool, RefusesToWriteTheImageToATerminal)
{
    ChildResult run = run_child("/usr/bin/script", "script", {"-qec", tool + " " + source, "/dev/null"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("vantrel-asm: will not write a program file to a terminal; use -o FILE"), std::string::npos)
        << run.out;
}

TEST_F(AsmTool, DashReadsTheSourceFromStandardInput)
{
    ChildResult run = run_tool(tool, {"-o", path("stdin.ch8"), "-"}, source);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(path("stdin.ch8")), image_bytes);

    write_file(path("bad.asm"), "CLS\nFOO V1\n");
    run = run_tool(tool, {"-"}, path("bad.asm"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vantrel-asm: standard input: line 2: unknown mnemonic 'FOO'\n");
    EXPECT_EQ(run.out, "");
}

// A failed run leaves the output as it was: the build sees the old image as
// older than its source and runs the assembler again.
TEST_F(AsmTool, FaultPrintsFileAndLineOnStandardErrorAndLeavesTheOutputAsItWas)
{
    const std::string bad = path("bad.asm");
    write_file(bad, "CLS\nFOO V1\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{bad, path("bad.ch8")}, std::vector<std::string>{"-o", path("bad.ch8"), bad}}) {
        write_file(path("bad.ch8"), "an image from an earlier build");
        ChildResult run = run_tool(tool, args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vantrel-asm: " + bad + ": line 2: unknown mnemonic 'FOO'\n");
        EXPECT_EQ(read_file(path("bad.ch8")), "an image from an earlier build");
    }
    std::remove(path("bad.ch8").c_str());
    EXPECT_EQ(run_tool(tool, {bad, path("bad.ch8")}).status, 1);
    EXPECT_FALSE(file_exists(path("bad.ch8")));
}

// A NUL in the source is shown as \0 and the rest of the line kept; other
// control characters as \xNN, so that a message cannot drive the terminal.
TEST_F(AsmTool, ControlCharactersInTheSourceAreShownInTheMessage)
{
    write_file(path("nul.asm"), std::string("CLS\0X V1\n", 9));
    ChildResult run = run_tool(tool, {path("nul.asm"), path("nul.ch8")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vantrel-asm: " + path("nul.asm") + ": line 1: unknown mnemonic 'CLS\\0X'\n");

    write_file(path("esc.asm"), "LD\x1b[2J V1, 1\n");
    run = run_tool(tool, {path("esc.asm"), path("esc.ch8")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vantrel-asm: " + path("esc.asm") + ": line 1: unknown mnemonic 'LD\\x1B[2J'\n");
}

TEST_F(AsmTool, UnreadableInputAndUnwritableOutputExitOne)
{
    const std::string missing = path("missing.asm");
    ChildResult run = run_tool(tool, {missing, path("missing.ch8")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vantrel-asm: cannot read " + missing + ": No such file or directory\n");

    run = run_tool(tool, {"-o", path("x.ch8"), dir.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vantrel-asm: cannot read " + dir.path() + ": is a directory\n");

    const std::string unwritable = path("no-such-directory/out.ch8");
    run = run_tool(tool, {source, unwritable});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vantrel-asm: cannot write " + unwritable + ": No such file or directory\n");
}

// 100 000 constants, each defined by the next: 1.5 MB of source that once
// took the evaluator's recursion past the end of the stack.
TEST_F(AsmTool, ALongChainOfConstantsAssembles)
{
    std::string chain = "LD I, c0\n";
    for (int n = 0; n < 99999; ++n)
        chain += "c" + std::to_string(n) + " EQU c" + std::to_string(n + 1) + " + 0\n";
    chain += "c99999 EQU 0x2A3\n";
    write_file(path("chain.asm"), chain);
    ChildResult run = run_tool(tool, {path("chain.asm"), path("chain.ch8")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(read_file(path("chain.ch8")), "\xA2\xA3");
}

TEST_F(AsmTool, WrongCommandLinesExitOneWithTheUsage)
{
    const std::string usage = "usage: vantrel-asm [-o FILE] [--symbols=FILE] <source.asm>\n"
                              "       vantrel-asm [--symbols=FILE] <source.asm> <program.ch8>\n"
                              "Use 'vantrel-asm --help' for more information.\n";
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "no source file given"},
        {{"a.asm", "b.ch8", "c"}, "give one source file and at most one output file"},
        {{"-o", "x.ch8", "a.asm", "b.ch8"}, "give one source file and at most one output file"},
        {{"-o"}, "option '-o' needs a file name"},
        {{"--output="}, "option '-o' needs a file name"},
        {{"-x", "a.asm"}, "unknown option '-x'"},
        {{"--verbose", "a.asm"}, "unknown option '--verbose'"},
    };
    for (const auto& c : cases) {
        ChildResult run = run_tool(tool, c.args);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(run.err, "vantrel-asm: " + std::string(c.message) + "\n" + usage);
    }
}

TEST_F(AsmTool, HelpAndVersionGoToStandardOutputWithStatusZero)
{
    ChildResult run = run_tool(tool, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: vantrel-asm [-o FILE] [--symbols=FILE] <source.asm>\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("  -o FILE "), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");

    run = run_tool(tool, {"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "vantrel-asm " VANTREL_VERSION "\n");
}

// The build assembled fixtures/hello.asm through vantrel_assemble(); the file
// it produced is what the image of the same source must be.
TEST(AsmToolBuild, BuildRuleAssemblesFixture)
{
    EXPECT_EQ(read_file(VANTREL_ASM_FIXTURE), std::string("\x00\xE0\xA2\x06\x12\x04\xF0\x90", 8));
}

}  // namespace
