// The assembler's labels and source lines, in-process and as vantrel-asm
// --symbols=FILE writes them for the debugger.
#include "asm/assembler.h"
#include "debug/debug_symbols.h"

#include "tool_run.h"

#include <scratch_dir.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the symbols of one small source at two levels: first as the assembler library fills them
// in, then as the command-line tool writes them. The fixture puts that source into a scratch
// directory, and its tests run the tool there as a child process. What the tool writes is parsed
// by the debugger's own symbol reader, so writer and reader are held to the same format. The
// remaining tests cover failed runs, which must leave existing files alone, and command lines that
// give the symbols no usable destination.
const std::string tool = VANTREL_ASM_BINARY;

// Lines 2 to 11; two labels at 0x206, a constant, data and a label at the end.
const std::string source_text = "; game\n"
                                "start:  LD V0, speed\n"  // 0x200, line 2
                                "        CALL draw\n"     // 0x202
                                "        JP start\n"      // 0x204
                                "speed   EQU 3\n"
                                "draw:\n"
                                "sprite_draw: LD I, data\n"  // 0x206, line 7
                                "        RET\n"              // 0x208
                                "data:   DB 1, 2, 3\n"       // 0x20A
                                "        ALIGN 2\n"
                                "finish:\n";  // 0x20E

TEST(AsmSymbols, LabelsInSourceOrderTheLinesOfInstructionsAndTheEnd)
{
    std::vector<uint8_t> image;
    std::string error;
    AsmSymbols symbols;
    ASSERT_TRUE(asm_assemble(source_text, &image, &error, &symbols)) << error;
    const std::vector<AsmLabel> labels = {
        {"start", 0x200}, {"draw", 0x206}, {"sprite_draw", 0x206}, {"data", 0x20A}, {"finish", 0x20E}};
    EXPECT_EQ(symbols.labels, labels);
    const std::vector<AsmSourceLine> lines = {{0x200, 2}, {0x202, 3}, {0x204, 4}, {0x206, 7}, {0x208, 8}};
    EXPECT_EQ(symbols.lines, lines);
    EXPECT_EQ(symbols.end, 0x20Eu);
    // The three data bytes end at 0x20D and ALIGN 2 pads one more, so the image runs from 0x200 up
    // to 0x20E, which is 14 bytes.
    EXPECT_EQ(image.size(), 14u);

    // A fault leaves nothing behind.
    EXPECT_FALSE(asm_assemble("start: LD V0, 1\nJP nowhere\n", &image, &error, &symbols));
    // The same object still held the first run's results when the second call began, so these
    // checks show that a failed call clears it. The label start was defined before the fault and
    // must not remain either.
    EXPECT_TRUE(symbols.labels.empty());
    EXPECT_TRUE(symbols.lines.empty());
}

class AsmSymbolsTool : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running. With an empty directory name,
        // path() would give names directly under the root.
        ASSERT_FALSE(dir.path().empty());
        source = path("game.asm");
        write_file(source, source_text);
    }
    std::string path(const std::string& name) const { return dir.path() + "/" + name; }

    ScratchDir dir;
    std::string source;
};

TEST_F(AsmSymbolsTool, WritesASymbolFileTheDebuggerReadsBack)
{
    const std::string program = path("game.ch8");
    const std::string sym = path("game.sym");
    // Both spellings of the option are tried, joined with '=' and as a separate word, along with
    // both ways of naming the program file.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--symbols=" + sym, source, program}, {"--symbols", sym, "-o", program, source}}) {
        // Without this the second pass could read the file left by the first and pass even if it
        // wrote nothing.
        std::remove(sym.c_str());
        const ChildResult run = run_tool(tool, args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");

        DebugSymbols symbols;
        std::string error;
        ASSERT_TRUE(debug_symbols_load(sym.c_str(), &symbols, &error)) << error;
        // Two labels share 0x206. The name expected is built on draw, the earlier one in the
        // source, plus the distance of 2.
        EXPECT_EQ(debug_symbols_name(symbols, 0x208), "draw+2");
        EXPECT_EQ(debug_symbols_name(symbols, 0x20B), "data+1");
        EXPECT_EQ(debug_symbols_source(symbols, 0x206), source + ":7") << "the source as the command line names it";
        uint16_t address = 0;
        ASSERT_TRUE(debug_symbols_find(symbols, "sprite_draw", &address));
        EXPECT_EQ(address, 0x206);
        // The lookup gets the bare file name although the symbols record the source with its
        // directory.
        ASSERT_TRUE(debug_symbols_find_line(symbols, "game.asm", 5, &address));
        EXPECT_EQ(address, 0x206) << "line 5 holds no code: the next line that does";
        EXPECT_EQ(symbols.end, 0x20Eu);
    }
    // The program itself is the same as without symbols.
    const ChildResult plain = run_tool(tool, {source});
    // The plain run names no output, so its image arrives on standard output, while the file still
    // holds the image from the loop's last pass.
    EXPECT_EQ(read_file(program), plain.out);
}

// The two outputs stand or fall together: a fault in the source, or a symbol path that cannot be
// opened, must change neither of them.
TEST_F(AsmSymbolsTool, AFaultLeavesBothPathsAsTheyWere)
{
    const std::string bad = path("bad.asm");
    write_file(bad, "LD V0, 1\nJP nowhere\n");
    const std::string program = path("bad.ch8");
    const std::string sym = path("bad.sym");
    write_file(sym, "old symbols");
    ChildResult run = run_tool(tool, {"--symbols=" + sym, bad, program});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vantrel-asm: " + bad + ": line 2: undefined label 'nowhere'\n");
    EXPECT_FALSE(file_exists(program));
    EXPECT_EQ(read_file(sym), "old symbols");

    // Symbols that cannot be written leave the program file as it was, too.
    write_file(program, "old program");
    run = run_tool(tool, {"--symbols=" + path("no-such-dir/game.sym"), source, program});
    EXPECT_EQ(run.status, 1);
    // rfind with position 0 tests for a prefix, so the system's reason after the colon is left
    // unchecked.
    EXPECT_EQ(run.err.rfind("vantrel-asm: cannot write " + path("no-such-dir/game.sym") + ": ", 0), 0u) << run.err;
    EXPECT_EQ(read_file(program), "old program");
}

TEST_F(AsmSymbolsTool, TheSymbolsNeedAPlaceOfTheirOwn)
{
    const std::string program = path("game.ch8");
    struct Case {
        std::vector<std::string> args;
        std::string symbols;
    };
    // Three clashes: the symbols on the program file, both on standard output because no program
    // file is named, and the symbols over the source itself.
    for (const Case& c : {Case{{"--symbols=" + program, source, program}, program}, Case{{"--symbols=-", source}, "-"},
                          Case{{"--symbols=" + source, source, program}, source}}) {
        const ChildResult run = run_tool(tool, c.args);
        EXPECT_EQ(run.status, 1);
        // Only the first line of standard error is compared.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
                  "vantrel-asm: the symbols need a file of their own (--symbols=" + c.symbols + ")");
    }
    EXPECT_EQ(read_file(source), source_text);

    const ChildResult missing = run_tool(tool, {source, "--symbols"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err.substr(0, missing.err.find('\n')), "vantrel-asm: option '--symbols' needs a file name");

    // The disassembler writes no symbols and says so.
    const ChildResult dis = run_tool(VANTREL_DIS_BINARY, {"--symbols=x.sym", program});
    EXPECT_EQ(dis.status, 1);
    EXPECT_EQ(dis.err.substr(0, dis.err.find('\n')), "vantrel-dis: unknown option '--symbols=x.sym'");
}

TEST_F(AsmSymbolsTool, SymbolsGoToStandardOutputWhenTheProgramGoesToAFile)
{
    const ChildResult run = run_tool(tool, {"--symbols=-", "-o", path("game.ch8"), source});
    ASSERT_EQ(run.status, 0) << run.err;
    DebugSymbols symbols;
    std::string error;
    ASSERT_TRUE(debug_symbols_read(run.out, &symbols, &error)) << error;
    // The five are start, draw, sprite_draw, data and finish. Parsing standard output directly
    // also shows that no program bytes are mixed into it.
    EXPECT_EQ(symbols.labels.size(), 5u);
}

}  // namespace
