// vantrel-dis as a user runs it: a child process with a program file, options
// and standard input, and the round trip through both tools in a pipe.
#include "asm/disassembler.h"
#include "tool_run.h"

#include <scratch_dir.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the disassembler as a child process on program files made in a scratch directory and
// compares its output, messages and exit status. The listing expected for the small program comes
// from the library in-process, so those tests check how the tool passes on bytes, title and output
// path. Other tests pipe the listing into the assembler and demand the original bytes back, at
// sizes up to the limit of each memory layout. The rest cover refused files, bad command lines,
// and the help and version texts.
const std::string tool = VANTREL_DIS_BINARY;

// CLS, a jump over one byte of data to 0x205, EXIT there, and a last odd byte.
const std::vector<uint8_t> program = {0x00, 0xE0, 0x12, 0x05, 0xAA, 0x00, 0xFD, 0x07};

// The title is part of what is compared: callers pass the name the tool is expected to give its
// input. EXPECT_TRUE is used because the ASSERT macros return without a value and so cannot stand
// in a function that returns a string.
std::string expected_listing(const std::string& title)
{
    std::string listing;
    EXPECT_TRUE(asm_disassemble(program, title, &listing));
    return listing;
}

class DisTool : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        game = dir.write("game.ch8", program);
    }
    std::string path(const std::string& name) const { return dir.path() + "/" + name; }

    // Each test gets a new fixture object and with it its own directory member, so no test relies
    // on files written by another.
    ScratchDir dir;
    std::string game;
};

TEST_F(DisTool, WritesTheListingToStandardOutputOrToTheOutputFile)
{
    ChildResult run = run_tool(tool, {game});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected_listing(game));
    // This text is written out by hand because a comparison with the library alone would accept a
    // fault that both share. It shows that the jump target at the odd address 0x205 is decoded as
    // an instruction after the single data byte at 0x204.
    EXPECT_NE(run.out.find("label_205:\n        EXIT "), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");

    for (const std::vector<std::string>& args : {std::vector<std::string>{"-o", path("game.asm"), game},
                                                 std::vector<std::string>{game, "--output=" + path("game.asm")}}) {
        // The old listing is removed so that the second pass cannot succeed on the file written by
        // the first.
        std::remove(path("game.asm").c_str());
        run = run_tool(tool, args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(read_file(path("game.asm")), expected_listing(game));
    }
}

TEST_F(DisTool, DashReadsTheProgramFromStandardInput)
{
    ChildResult run = run_tool(tool, {"-"}, game);
    EXPECT_EQ(run.status, 0) << run.err;
    // Input from a pipe or redirection has no file name, so the title is this fixed phrase.
    EXPECT_EQ(run.out, expected_listing("standard input"));
}

TEST_F(DisTool, BothToolsInAPipeGiveTheFileBack)
{
    // The sizes cover an empty file, a lone byte, one whole word, and the two at the upper limit:
    // 0x200 + 3584 is 0x1000, the end of the 4096-byte memory.
    for (size_t size : {0u, 1u, 2u, 3583u, 3584u}) {
        std::vector<uint8_t> bytes(size);
        // Since 37 is odd, each full block of 256 bytes holds every byte value once, and n / 256
        // shifts the next block by one: n = 0 gives 0, n = 256 gives 1. A block that was lost or
        // repeated would therefore show.
        for (size_t n = 0; n < size; ++n)
            bytes[n] = static_cast<uint8_t>(n * 37 + n / 256);
        const std::string input = dir.write("pipe.ch8", bytes);
        const std::string output = path("back.ch8");
        // The second "sh" becomes $0, so the tools and files are $1 to $4, quoted to survive
        // spaces in paths. The status is that of the assembler, last in the pipe; the
        // disassembler's own status is lost, so the comparison of the bytes has to speak for its
        // half.
        ChildResult run =
            run_child("/bin/sh", "sh",
                      {"-c", "\"$1\" \"$3\" | \"$2\" - > \"$4\"", "sh", tool, VANTREL_ASM_BINARY, input, output});
        EXPECT_EQ(run.status, 0) << size << ": " << run.err;
        EXPECT_EQ(read_file(output), std::string(bytes.begin(), bytes.end())) << size << " bytes";
    }
}

// An XO-CHIP program of any size up to 65024 bytes, through both tools, and
// the same file under another profile, whose limit stays 3584 bytes.
TEST_F(DisTool, XoChipProgramsOfUpTo65024BytesGoThroughBothTools)
{
    // 3585 is one byte more than the other profile accepts, and 65024 is 0x10000 - 0x200, the most
    // that fits above the load address.
    for (size_t size : {3585u, 40000u, 65024u}) {
        std::vector<uint8_t> bytes(size);
        for (size_t n = 0; n < size; ++n)
            bytes[n] = static_cast<uint8_t>(n * 151 + n / 256);
        // Even the smallest program reaches the address loaded here: 3585 bytes from 0x200 end
        // exactly at 0x1000.
        bytes[0] = 0xF0;  // LD I, LONG 0x1000 first, so the listing names what it loads
        bytes[1] = 0x00;
        bytes[2] = 0x10;
        bytes[3] = 0x00;
        const std::string input = dir.write("xo.ch8", bytes);
        const std::string output = path("back.ch8");
        // Only the disassembler is given the profile. The assembler gets nothing but the listing,
        // which carries its own PROFILE line.
        ChildResult run = run_child("/bin/sh", "sh",
                                    {"-c", "\"$1\" --profile=xo-chip \"$3\" | \"$2\" - > \"$4\"", "sh", tool,
                                     VANTREL_ASM_BINARY, input, output});
        EXPECT_EQ(run.status, 0) << size << ": " << run.err;
        EXPECT_EQ(read_file(output), std::string(bytes.begin(), bytes.end())) << size << " bytes";

        // The pipe consumed the listing, so the tool runs again to look at the text, this time
        // with the profile's name as a separate word.
        run = run_tool(tool, {"--profile", "xo-chip", input});
        EXPECT_NE(run.out.find("        PROFILE xo-chip "), std::string::npos);
        EXPECT_NE(run.out.find("        LD I, LONG data_1000 "), std::string::npos) << run.out.substr(0, 600);

        run = run_tool(tool, {"--profile=schip-modern", input});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "vantrel-dis: cannot read program file '" + input +
                               "': is longer than 3584 bytes, the most that fits in memory\n");
    }
    // One byte past the limit is refused whole, with nothing on standard output, instead of being
    // cut to fit.
    const std::string too_long = dir.write("long.ch8", std::vector<uint8_t>(65025, 0x12));
    ChildResult run = run_tool(tool, {"--profile=xo-chip", too_long});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vantrel-dis: cannot read program file '" + too_long +
                           "': is longer than 65024 bytes, the most that fits in memory\n");
}

// /dev/zero never ends, so the tool must stop reading once the limit is passed; reading to the end
// before checking the size would hang this test.
TEST_F(DisTool, RefusesWhatIsNoProgramFileWithTheReason)
{
    const std::string too_long = dir.write("long.ch8", std::vector<uint8_t>(3585, 0x12));
    const std::string missing = path("missing.ch8");
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {missing, "No such file or directory"},
        {dir.path(), "is a directory"},
        {too_long, "is longer than 3584 bytes, the most that fits in memory"},
        {"/dev/zero", "is longer than 3584 bytes, the most that fits in memory"},
    };
    for (const auto& c : cases) {
        // Rewritten before each run, so that each case is judged on an untouched file.
        write_file(path("kept.asm"), "someone's source");
        ChildResult run = run_tool(tool, {"-o", path("kept.asm"), c.file});
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vantrel-dis: cannot read program file '" + c.file + "': " + c.reason + "\n");
        EXPECT_EQ(read_file(path("kept.asm")), "someone's source") << "a refused file must not touch the output";
    }
}

TEST_F(DisTool, UnwritableOutputExitsOne)
{
    const std::string unwritable = path("no-such-directory/game.asm");
    ChildResult run = run_tool(tool, {"-o", unwritable, game});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vantrel-dis: cannot write '" + unwritable + "': No such file or directory\n");
}

TEST_F(DisTool, WrongCommandLinesExitOneWithTheUsage)
{
    const std::string usage = "usage: vantrel-dis [-o FILE] [--profile=NAME] <program.ch8>\n"
                              "Use 'vantrel-dis --help' for more information.\n";
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "no program file given"},
        {{"a.ch8", "b.ch8"}, "give one program file only"},
        {{"a.ch8", "-o"}, "option '-o' needs a file name"},
        {{"--scale=2", "a.ch8"}, "unknown option '--scale=2'"},
        {{"--profile", "xo-chip"}, "no program file given"},
        {{"a.ch8", "--profile="}, "option '--profile' needs a profile's name"},
        {{"--profile=xochip", "a.ch8"},
         "unknown profile 'xochip'; the profiles are vantrel, chip8, schip-legacy, schip-modern, chip8-modern, chip48, "
         "schip-1.0, xo-chip"},
    };
    // In the case of --profile followed by xo-chip, the second word is taken as the option's
    // value, which leaves no program file. The whole of standard error is compared: usage goes
    // there after a mistake, but to standard output for --help.
    for (const auto& c : cases) {
        ChildResult run = run_tool(tool, c.args);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(run.err, "vantrel-dis: " + std::string(c.message) + "\n" + usage);
    }
}

TEST_F(DisTool, HelpAndVersionGoToStandardOutputWithStatusZero)
{
    ChildResult run = run_tool(tool, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: vantrel-dis [-o FILE] [--profile=NAME] <program.ch8>\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("  --version "), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");

    run = run_tool(tool, {"--version"});
    EXPECT_EQ(run.status, 0);
    // The adjacent literals are joined at compile time, so VANTREL_VERSION has to be a string
    // literal.
    EXPECT_EQ(run.out, "vantrel-dis " VANTREL_VERSION "\n");
}

}  // namespace
