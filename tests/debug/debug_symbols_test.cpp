// The symbol file: its round trip, the faults the reader names by line, the
// writer's refusals, and the lookups address -> name and name -> address.
#include "debug/debug_symbols.h"

#include "debug_fixture.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

using namespace std::string_view_literals;

namespace {

// A failed read is reported with EXPECT_TRUE, since the ASSERT macros can only leave a function
// that returns void. The caller therefore goes on with whatever table the reader left behind.
DebugSymbols read_ok(std::string_view text)
{
    DebugSymbols symbols;
    std::string error;
    EXPECT_TRUE(debug_symbols_read(text, &symbols, &error)) << error;
    return symbols;
}

TEST(DebugSymbolsTest, TheWriterWritesTheFileFormat)
{
    const DebugSymbols symbols = debug_test_symbols();
    std::string text;
    std::string error;
    ASSERT_TRUE(debug_symbols_write(symbols, &text, &error)) << error;
    // The match is exact, so spacing, record order and number format all count: the fixture's
    // table and its text have to change together.
    EXPECT_EQ(text, debug_test_symbols_text);
}

TEST(DebugSymbolsTest, ATableReadsBackAsItWasWritten)
{
    DebugSymbols symbols;
    symbols.end = 0x1000;
    symbols.labels = {{"main", 0x200}, {"start", 0x200}, {"_loop.inner", 0x20A}, {"data", 0xFFE}};
    symbols.files = {"src/game.asm", "src/sprites.asm", "unused file.asm"};
    // A line record in the text carries no file of its own and belongs to the file named before
    // it. With file indexes 0, 1, 0, 1 in address order, the round trip must still give each
    // address its own file. The third file has no lines and must survive too, and 4000000000 lies
    // beyond the signed 32-bit range.
    symbols.lines = {{0x200, 0, 1}, {0x202, 1, 7}, {0x204, 0, 2}, {0x206, 1, 4000000000u}};
    std::string text;
    std::string error;
    ASSERT_TRUE(debug_symbols_write(symbols, &text, &error)) << error;
    EXPECT_EQ(read_ok(text), symbols) << text;

    // text still holds the first table here, so the exact match below also shows that the writer
    // replaces its output instead of appending. A default table gives the header alone, without an
    // end record.
    const DebugSymbols empty;
    ASSERT_TRUE(debug_symbols_write(empty, &text, &error)) << error;
    EXPECT_EQ(text, "vantrel-symbols 1\n");
    EXPECT_EQ(read_ok(text), empty);
}

TEST(DebugSymbolsTest, TheReaderTakesCommentsBlanksTabsAndWindowsLineEnds)
{
    // The header may follow a comment, 512 is the decimal spelling of 0x200, the file name loses
    // its outer blanks but keeps the inner one, and the last record has no line end.
    const DebugSymbols symbols = read_ok("# made by hand\r\n"
                                         "\r\n"
                                         "  vantrel-symbols\t1\r\n"
                                         "label\t512\tstart   \r\n"
                                         "  # a comment between records\n"
                                         "file   my game.asm  \r\n"
                                         "line 0x202 12");
    ASSERT_EQ(symbols.labels.size(), 1u);
    EXPECT_EQ(symbols.labels[0], (DebugLabel{"start", 0x200}));
    ASSERT_EQ(symbols.files.size(), 1u);
    EXPECT_EQ(symbols.files[0], "my game.asm");
    ASSERT_EQ(symbols.lines.size(), 1u);
    EXPECT_EQ(symbols.lines[0], (DebugSourceLine{0x202, 0, 12}));
}

TEST(DebugSymbolsTest, FaultsNameTheirLine)
{
    const std::pair<std::string_view, const char*> cases[] = {
        {"", "line 1: not a symbol file (the first line is 'vantrel-symbols 1')"},
        {"# only a comment\n", "line 1: not a symbol file (the first line is 'vantrel-symbols 1')"},
        {"label 0x200 start\n", "line 1: not a symbol file (the first line is 'vantrel-symbols 1')"},
        {"vantrel-symbols\n", "line 1: not a symbol file (the first line is 'vantrel-symbols 1')"},
        {"vantrel-symbols 2\n", "line 1: symbol file version 2 is not known (only 1)"},
        {"vantrel-symbols 1\nvantrel-symbols 1\n", "line 2: second 'vantrel-symbols'"},
        {"vantrel-symbols 1\nlabels 0x200 a\n", "line 2: unknown record 'labels'"},
        {"vantrel-symbols 1\nlabel\n", "line 2: missing address"},
        {"vantrel-symbols 1\nlabel 0x10000 a\n", "line 2: bad address '0x10000'"},
        {"vantrel-symbols 1\nlabel 0x20G a\n", "line 2: bad address '0x20G'"},
        {"vantrel-symbols 1\nlabel 0x200\n", "line 2: missing label name"},
        {"vantrel-symbols 1\nlabel 0x200 2nd\n", "line 2: bad label name '2nd'"},
        {"vantrel-symbols 1\nlabel 0x200 a-b\n", "line 2: bad label name 'a-b'"},
        {"vantrel-symbols 1\nlabel 0x200 a b\n", "line 2: unexpected 'b'"},
        {"vantrel-symbols 1\n\nlabel 0x200 a\nlabel 0x202 a\n", "line 4: duplicate label 'a' (first on line 3)"},
        {"vantrel-symbols 1\nline 0x200 3\n", "line 2: 'line' before any 'file'"},
        {"vantrel-symbols 1\nfile\n", "line 2: missing file name"},
        {"vantrel-symbols 1\nfile a.asm\nline 0x200\n", "line 3: missing line number"},
        {"vantrel-symbols 1\nfile a.asm\nline 0x200 0\n", "line 3: bad line number '0'"},
        {"vantrel-symbols 1\nfile a.asm\nline 0x200 4294967295\n", "line 3: bad line number '4294967295'"},
        {"vantrel-symbols 1\nfile a.asm\nline 0x200 x\n", "line 3: bad line number 'x'"},
        {"vantrel-symbols 1\nfile a.asm\nline 0x200 3\nfile b.asm\nline 0x200 4\n",
         "line 5: second line for 0x0200 (first on line 3)"},
        {"vantrel-symbols 1\nend 0\n", "line 2: bad address '0'"},
        {"vantrel-symbols 1\nend 0x10001\n", "line 2: bad address '0x10001'"},
        {"vantrel-symbols 1\nend 0x300\nend 0x300\n", "line 3: second 'end' (first on line 2)"},
        {"vantrel-symbols 1\nlabel 0x200 a\0b\n"sv, "line 2: not a symbol file (a zero byte)"},
    };
    for (const auto& [text, message] : cases) {
        DebugSymbols symbols;
        // The stale label gives the last check its force: a failed read must empty the table, not
        // merely leave it unfilled.
        symbols.labels = {{"stale", 1}};
        std::string error;
        EXPECT_FALSE(debug_symbols_read(text, &symbols, &error)) << text;
        EXPECT_EQ(error, message) << text;
        EXPECT_EQ(symbols, DebugSymbols{}) << text;
    }
}

TEST(DebugSymbolsTest, TheWriterRefusesWhatTheReaderWouldNotTake)
{
    struct Case {
        DebugSymbols symbols;
        const char* error;
    };
    // Some of these would change meaning in the text: the reader trims a leading blank, and a line
    // break would split the record in two. File indexes start at 0, so with one file index 1 is
    // the first out of range.
    const Case cases[] = {
        {{.labels = {{"9lives", 0x200}}}, "bad label name '9lives'"},
        {{.labels = {{"", 0x200}}}, "bad label name ''"},
        {{.labels = {{"a", 0x200}, {"a", 0x202}}}, "duplicate label 'a'"},
        {{.files = {" padded.asm"}}, "bad file name ' padded.asm'"},
        {{.files = {"two\nlines"}}, "bad file name 'two\nlines'"},
        {{.files = {"a.asm", "a.asm"}}, "file 'a.asm' twice"},
        {{.files = {"a.asm"}, .lines = {{0x200, 1, 3}}}, "line record of 0x0200 names file 1 of 1"},
        {{.files = {"a.asm"}, .lines = {{0x200, 0, 0}}}, "bad line number 0"},
        {{.files = {"a.asm"}, .lines = {{0x200, 0, 3}, {0x200, 0, 4}}}, "second line for 0x0200"},
        {{.end = 0x10001}, "end 0x10001 is past 0x10000"},
    };
    for (const Case& c : cases) {
        // The old content must be gone after a refusal, so that neither it nor a half-written
        // table can pass for a result.
        std::string text = "old";
        std::string error;
        EXPECT_FALSE(debug_symbols_write(c.symbols, &text, &error)) << c.error;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(text, "");
    }
}

TEST(DebugSymbolsTest, AnAddressIsNamedAfterTheNearestLabelBelowIt)
{
    const DebugSymbols symbols = debug_test_symbols();
    // The offset is decimal and counted from the label: 0x2FF - 0x214 = 0xEB gives draw+235. The
    // end is exclusive, so 0x33F is still named and 0x340 is not.
    const std::pair<uint32_t, const char*> cases[] = {
        {0x000, ""},  // the fonts, below every label
        {0x1FF, ""},         {0x200, "start"},    {0x201, "start+1"}, {0x213, "start+19"},
        {0x214, "draw"},     {0x2FF, "draw+235"}, {0x320, "table"},  // the first of two labels of one address
        {0x33F, "table+31"}, {0x340, ""},                            // past the program's end
        {0xFFF, ""},
    };
    for (const auto& [address, name] : cases)
        EXPECT_EQ(debug_symbols_name(symbols, address), name) << std::hex << address;

    // Without an end record nothing bounds the last label, so it still names 0xFFF, which is 0xFFF
    // - 0x400 = 3071 bytes in.
    const DebugSymbols open_ended = read_ok("vantrel-symbols 1\nlabel 0x200 main\nlabel 0x400 buffer\n");
    EXPECT_EQ(debug_symbols_name(open_ended, 0xFFF), "buffer+3071");
    // A label exactly at the end keeps its name, although the end is otherwise out of range; one
    // byte further nothing is named.
    const DebugSymbols label_at_end = read_ok("vantrel-symbols 1\nend 0x220\nlabel 0x220 free\n");
    EXPECT_EQ(debug_symbols_name(label_at_end, 0x220), "free");
    EXPECT_EQ(debug_symbols_name(label_at_end, 0x221), "");
}

TEST(DebugSymbolsTest, NamesAndLinesGiveAddresses)
{
    const DebugSymbols symbols = debug_test_symbols();
    uint16_t address = 0;
    // The lookup by address reports 0x320 as table, the first label there, but the second one is
    // still found by its name. Case counts, as the next lookup shows.
    ASSERT_TRUE(debug_symbols_find(symbols, "tiles", &address));
    EXPECT_EQ(address, 0x320);
    EXPECT_FALSE(debug_symbols_find(symbols, "Tiles", &address));
    EXPECT_FALSE(debug_symbols_find(symbols, "nowhere", &address));

    // Source lookup wants an exact record, unlike label lookup: the one at 0x202 does not stretch
    // to 0x204.
    EXPECT_EQ(debug_symbols_source(symbols, 0x202), "game.asm:4");
    EXPECT_EQ(debug_symbols_source(symbols, 0x204), "");

    const std::pair<uint32_t, int> lines[] = {{3, 0x200}, {4, 0x202}, {5, 0x214}, {10, 0x214}, {1, 0x200}, {11, -1}};
    for (const auto& [line, expected] : lines) {
        address = 0;
        const bool found = debug_symbols_find_line(symbols, "game.asm", line, &address);
        EXPECT_EQ(found, expected >= 0) << line;
        if (found) {
            EXPECT_EQ(address, expected) << line;
        }
    }
    // A file may be named by the tail of its path, but only from a slash on: game.asm matches
    // src/game.asm and ame.asm does not.
    const DebugSymbols nested = read_ok("vantrel-symbols 1\nfile src/game.asm\nline 0x204 2\n");
    ASSERT_TRUE(debug_symbols_find_line(nested, "game.asm", 2, &address));
    EXPECT_EQ(address, 0x204);
    ASSERT_TRUE(debug_symbols_find_line(nested, "src/game.asm", 2, &address));
    EXPECT_FALSE(debug_symbols_find_line(nested, "ame.asm", 2, &address));
}

TEST(DebugSymbolsTest, LoadingAFileNamesItInItsFaults)
{
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string text(debug_test_symbols_text);
    const std::string good = dir.write("game.sym", std::vector<uint8_t>(text.begin(), text.end()));
    DebugSymbols symbols;
    std::string error;
    ASSERT_TRUE(debug_symbols_load(good.c_str(), &symbols, &error)) << error;
    EXPECT_EQ(symbols, debug_test_symbols());

    // Both labels have the same address, so the repeated name alone is the fault. The loader puts
    // the path in front of the reader's message.
    const std::string bad_text = "vantrel-symbols 1\nlabel 0x200 a\nlabel 0x200 a\n";
    const std::string bad = dir.write("bad.sym", std::vector<uint8_t>(bad_text.begin(), bad_text.end()));
    EXPECT_FALSE(debug_symbols_load(bad.c_str(), &symbols, &error));
    EXPECT_EQ(error, bad + ": line 3: duplicate label 'a' (first on line 2)");

    const std::string missing = dir.path() + "/missing.sym";
    EXPECT_FALSE(debug_symbols_load(missing.c_str(), &symbols, &error));
    EXPECT_EQ(error, "cannot read '" + missing + "': No such file or directory");
    EXPECT_FALSE(debug_symbols_load(dir.path().c_str(), &symbols, &error));
    EXPECT_EQ(error, "cannot read '" + dir.path() + "': is a directory");
}

}  // namespace
