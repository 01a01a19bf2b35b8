// The disassembler's listing: which bytes it shows as code, what it names,
// how data looks, and one whole listing against a golden file.
#include "asm/assembler.h"
#include "asm/disassembler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns short sources into bytes with the assembler, disassembles those bytes and checks the text
// that comes out. The tables of programs compare bare statements, taken out of the listing by
// statements(), so that a row is about which bytes count as code and how places are named. They
// then assemble the full listing again, which must give the same bytes. Column layout, comments
// and bit pictures have tests of their own, and the golden file compares one listing character by
// character.
std::vector<uint8_t> assembled(const std::string& source)
{
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(asm_assemble(source, &image, &error)) << error << "\n" << source;
    return image;
}

// Disassembles without the XO-CHIP flag. Tests that need the flag call asm_disassemble themselves.
std::string listing_of(const std::vector<uint8_t>& image, std::string_view title = "test.ch8")
{
    std::string listing;
    EXPECT_TRUE(asm_disassemble(image, title, &listing));
    return listing;
}

// The statements of a listing, one a line as written, without comments,
// blank lines and the indentation.
std::string statements(const std::string& listing)
{
    std::istringstream lines(listing);
    std::string result;
    for (std::string line; std::getline(lines, line);) {
        // Without a semicolon, find gives npos and the whole line is kept. Cutting at the first
        // one is enough as long as no statement holds a semicolon of its own.
        line = line.substr(0, line.find(';'));
        size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        // The blanks that pad a statement up to its comment column go as well, so an indented CLS
        // with its address comment comes out as CLS alone.
        size_t last = line.find_last_not_of(' ');
        result += line.substr(first, last - first + 1) + "\n";
    }
    return result;
}

// The expected text is the disassembler's own spelling, not the source's: SE V1, 2 comes back as
// SE V1, 0x02, and an address inside the file comes back as a name made from it.
struct FollowCase {
    const char* what;
    const char* source;    // assembled at 0x200
    const char* expected;  // the statements of its listing
};

// A called place is named sub_, a jumped-to one label_ and a loaded one data_, the call being the
// strongest. In the row with CALL 0x208, that place is called, loaded and jumped to and becomes
// sub_208, while 0x20A is loaded and jumped to and becomes label_20A. In the row that jumps into a
// word, the bytes are 61 12 12 01: from 0x201 the machine reads 1212, which the listing cannot
// show as a line of its own, so an EQU names the place.
const FollowCase follow_cases[] = {
    {"bytes after a jump are data, and the jump's target is code", "JP 0x206\n DB 0x60, 0x01, 0x00, 0xE0\n CLS\n",
     "JP label_206\nDB 0x60, 0x01, 0x00, 0xE0\nlabel_206:\nCLS\n"},
    {"both ways out of a skip are code", "SE V1, 2\n JP 0x200\n RET\n", "label_200:\nSE V1, 0x02\nJP label_200\nRET\n"},
    {"a skip over the last word: the path that skips it runs off the end", "SKP V3\n EXIT\n", "SKP V3\nEXIT\n"},
    {"a call's target and the word after the call are code; after RET is data",
     "CALL 0x206\n EXIT\n DB 0x00, 0xE0\n RET\n DB 0x00, 0xE0\n",
     "CALL sub_206\nEXIT\nDB 0x00, 0xE0\nsub_206:\nRET\nDB 0x00, 0xE0\n"},
    {"EXIT ends the path", "EXIT\n DB 0x00, 0xE0\n", "EXIT\nDB 0x00, 0xE0\n"},
    {"JP V0 ends the path: its target depends on V0; its base still gets a name",
     "JP V0, 0x204\n DB 0x00, 0xE0\n DB 0x00, 0xEE\n", "JP V0, label_204\nDB 0x00, 0xE0\nlabel_204:\nDB 0x00, 0xEE\n"},
    {"an undefined word is reached and ends the path", "LD V1, 1\n DW 0x5121\n DB 0x00, 0xE0\n",
     "LD V1, 0x01\nDW 0x5121\nDB 0x00, 0xE0\n"},
    {"a word whose group-0 x is not 0 runs as its x = 0 twin, so the path goes on",
     "DW 0x0AE0\n CLS\n DW 0x03EE\n CLS\n", "DW 0x0AE0\nCLS\nDW 0x03EE\nDB 0x00, 0xE0\n"},
    {"code at an odd address, reached by a jump over one byte", "JP 0x203\n DB 0xAB\n LD V1, 2\n EXIT\n",
     "JP label_203\nDB 0xAB\nlabel_203:\nLD V1, 0x02\nEXIT\n"},
    {"a jump into the middle of a word names it with EQU; what runs from there is hidden in the word",
     "LD V1, 0x12\n JP 0x201\n", "LD V1, 0x12\nlabel_201 EQU 0x201\nJP label_201\n"},
    {"a last odd byte cannot start an instruction: running into it ends the path", "JP 0x202\n DB 0x12\n",
     "JP label_202\nlabel_202:\nDB 0x12\n"},
    {"addresses outside the file stay numbers", "LD I, 0x050\n CALL 0x800\n JP 0x1FE\n",
     "LD I, 0x050\nCALL 0x800\nJP 0x1FE\n"},
    {"an address right past the last byte is outside the file", "LD I, 0x202\n", "LD I, 0x202\n"},
    {"the strongest reason names a place: a call over a jump over a load",
     "CALL 0x208\n LD I, 0x208\n LD I, 0x20A\n JP 0x20A\n RET\n JP 0x208\n",
     "CALL sub_208\nLD I, sub_208\nLD I, label_20A\nJP label_20A\nsub_208:\nRET\nlabel_20A:\nJP sub_208\n"},
    {"data is at most eight bytes a line, and a name starts a new line",
     "LD I, 0x20D\n EXIT\n DB 1, 2, 3, 4, 5, 6, 7, 8, 9\n DB 0xF0, 0x90\n",
     "LD I, data_20D\nEXIT\nDB 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08\nDB 0x09\ndata_20D:\nDB 0xF0\n"
     "DB 0x90\n"},
    {"an empty file gives a listing with no statements", "", ""},
};

TEST(DisassembleListing, FollowsThePathsThatTheMachineCanTake)
{
    for (const FollowCase& c : follow_cases) {
        std::vector<uint8_t> image = assembled(c.source);
        std::string listing = listing_of(image);
        EXPECT_EQ(statements(listing), c.expected) << c.what << "\n" << listing;
        std::vector<uint8_t> again;
        std::string error;
        // The listing goes back in whole, with its comments. A listing that does not assemble ends
        // the test, since there are no bytes to compare.
        ASSERT_TRUE(asm_assemble(listing, &again, &error)) << c.what << ": " << error << "\n" << listing;
        EXPECT_EQ(again, image) << c.what;
    }
}

TEST(DisassembleListing, BytesLoadedThroughIHaveTheirBitsDrawn)
{
    // The data starts at 0x204, after two instructions. The highest bit is drawn leftmost: 0x81 is
    // 1000 0001, so both ends are set. The byte at 0x205 gets its picture too, although the load
    // names only 0x204.
    std::string listing = listing_of(assembled("LD I, 0x204\n EXIT\n DB 0x81, 0x3C\n"));
    EXPECT_NE(listing.find("        DB 0x81                 ; 204  #......#\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("        DB 0x3C                 ; 205  ..####..\n"), std::string::npos) << listing;
    // Data that nothing loads has no picture.
    std::string plain = listing_of(assembled("EXIT\n DB 0x81, 0x3C\n"));
    // Looking for a single # is enough, because neither the title nor the address comments contain
    // one.
    EXPECT_EQ(plain.find('#'), std::string::npos) << plain;
}

TEST(DisassembleListing, InstructionsCarryTheirAddressAndWordInAComment)
{
    // One byte is the smallest file that has a range: the count is singular, and first and last
    // address are the same.
    std::string listing = listing_of(assembled("DB 0xAB\n"), "one.ch8");
    EXPECT_EQ(listing.substr(0, listing.find('\n')), "; one.ch8: 1 byte, 0x200 to 0x200");
    // 0x0AE0 runs as CLS but stays a DW, because writing CLS would assemble to 0x00E0 and lose the
    // A. The comment says what it does instead.
    listing = listing_of(assembled("LD V1, 0x20\n DW 0x0AE0\n DW 0xF1FF\n"));
    EXPECT_NE(listing.find("        LD V1, 0x20             ; 200  6120\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("        DW 0x0AE0               ; 202  0AE0  runs as CLS\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("        DW 0xF1FF               ; 204  F1FF  no instruction: the machine stops\n"),
              std::string::npos)
        << listing;
}

TEST(DisassembleListing, ATitleWithALineBreakStaysInsideTheComment)
{
    std::vector<uint8_t> image = {0x00, 0xE0};
    // Copied as it is, the title would end the comment early, and JP 0x200 would become a
    // statement that adds two bytes. Both \n and \r must turn into a question mark.
    std::string listing = listing_of(image, "game\nJP 0x200\r.ch8");
    EXPECT_EQ(listing.substr(0, listing.find('\n')), "; game?JP 0x200?.ch8: 2 bytes, 0x200 to 0x201");
    std::vector<uint8_t> again;
    std::string error;
    ASSERT_TRUE(asm_assemble(listing, &again, &error)) << error;
    EXPECT_EQ(again, image);
}

TEST(DisassembleListing, RefusesMoreThanAProgramFileHolds)
{
    std::string listing = "left over";
    // The room from 0x200 to 0xFFF is 3584 bytes, so 3585 is the first size refused. The old text
    // in listing must be gone after a refusal, so that a caller cannot take it for a result.
    EXPECT_FALSE(asm_disassemble(std::vector<uint8_t>(3585, 0x12), "big.ch8", &listing));
    EXPECT_EQ(listing, "");
    EXPECT_TRUE(asm_disassemble(std::vector<uint8_t>(3584, 0x12), "full.ch8", &listing));
    EXPECT_NE(listing.find("; full.ch8: 3584 bytes, 0x200 to 0xFFF\n"), std::string::npos);
}

// XO-CHIP programs: the listing starts with PROFILE xo-chip and knows the
// four-byte load, the skips over it and the new words.
const FollowCase xo_follow_cases[] = {
    {"the four-byte load is one instruction, and its word names what it loads",
     "PROFILE xo-chip\n LD I, LONG 0x206\n EXIT\n DB 0x81\n",
     "PROFILE xo-chip\nLD I, LONG data_206\nEXIT\ndata_206:\nDB 0x81\n"},
    {"a skip over the four-byte load lands past all four bytes, not on its word (which would run as a jump)",
     "PROFILE xo-chip\n SE V1, 0\n LD I, LONG 0x1208\n EXIT\n DB 0x81\n",
     "PROFILE xo-chip\nSE V1, 0x00\nLD I, LONG 0x1208\nEXIT\nDB 0x81\n"},
    {"XO-CHIP's words by their names",
     "PROFILE xo-chip\n PLANE 3\n SAVE V1, V4\n LOAD V4, V1\n AUDIO\n PITCH V2\n SCU 5\n SCU 0\n EXIT\n",
     "PROFILE xo-chip\nPLANE 3\nSAVE V1, V4\nLOAD V4, V1\nAUDIO\nPITCH V2\nSCU 5\nSCU 0\nEXIT\n"},
    {"a plane mask past 3 is no instruction and ends the path", "PROFILE xo-chip\n DW 0xF401\n DB 0x00, 0xE0\n",
     "PROFILE xo-chip\nDW 0xF401\nDB 0x00, 0xE0\n"},
    {"a four-byte load whose word lies past the file's end is data", "PROFILE xo-chip\n DW 0xF000\n DB 0x12\n",
     "PROFILE xo-chip\nDW 0xF000\nDB 0x12\n"},
    {"a jump into the load's word names it with EQU", "PROFILE xo-chip\n LD I, LONG 0x00E0\n JP 0x202\n",
     "PROFILE xo-chip\nLD I, LONG 0x0E0\nlabel_202 EQU 0x202\nJP label_202\n"},
    {"a group-0 twin of SCU runs as SCU", "PROFILE xo-chip\n DW 0x05D2\n EXIT\n", "PROFILE xo-chip\nDW 0x05D2\nEXIT\n"},
};

TEST(DisassembleListing, FollowsXoChipProgramsAsTheirMachineRunsThem)
{
    // The flag tells the disassembler which machine to follow, while the assembler learns it from
    // the PROFILE line in the listing. In the row with the skip, the load takes 0x202 to 0x205. A
    // skip of two bytes would land on its word 1208, follow it as a jump and name 0x208 a label;
    // the right one lands on EXIT at 0x206.
    for (const FollowCase& c : xo_follow_cases) {
        std::vector<uint8_t> image = assembled(c.source);
        std::string listing;
        ASSERT_TRUE(asm_disassemble(image, "xo.ch8", &listing, true)) << c.what;
        EXPECT_EQ(statements(listing), c.expected) << c.what << "\n" << listing;
        std::vector<uint8_t> again;
        std::string error;
        ASSERT_TRUE(asm_assemble(listing, &again, &error)) << c.what << ": " << error << "\n" << listing;
        EXPECT_EQ(again, image) << c.what;
    }
    // The same bytes without the profile: XO-CHIP's words are no instructions.
    std::string listing = listing_of(assembled("PROFILE xo-chip\n PLANE 1\n EXIT\n"));
    // PLANE 1 is F101, which ends the path on the plain machine, so the EXIT after it is never
    // reached and its bytes 00 FD are shown as data.
    EXPECT_EQ(statements(listing), "DW 0xF101\nDB 0x00, 0xFD\n") << listing;
}

TEST(DisassembleListing, XoChipListingsShowTheLoadWithItsWordAndReach65024Bytes)
{
    std::string listing;
    ASSERT_TRUE(asm_disassemble(assembled("PROFILE xo-chip\n LD I, LONG 0x1234\n"), "xo.ch8", &listing, true));
    // The comment column holds both words of the load, since its four bytes make one line.
    EXPECT_NE(listing.find("        LD I, LONG 0x1234       ; 200  F000 1234\n"), std::string::npos) << listing;
    // With the flag, memory reaches to 0xFFFF, and 0x10000 - 0x200 is 65024 bytes. One more is
    // refused and clears the text, as for the smaller machine.
    EXPECT_FALSE(asm_disassemble(std::vector<uint8_t>(65025, 0x12), "big.ch8", &listing, true));
    EXPECT_EQ(listing, "");
    EXPECT_TRUE(asm_disassemble(std::vector<uint8_t>(65024, 0x12), "big.ch8", &listing, true));
    EXPECT_NE(listing.find("; big.ch8: 65024 bytes, 0x200 to 0xFFFF\n"), std::string::npos);
}

// Binary mode keeps line ends as they are, so the golden text is compared byte for byte. A file
// that cannot be opened is reported by its path and read as empty text.
std::string read_text(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A hand-written program and the listing it must give, labels, sprite
// pictures and unreached code as data included.
TEST(DisassembleListing, GoldenListing)
{
    const std::string fixtures = std::string(VANTREL_SOURCE_DIR_BUILT_IN) + "/tests/asm/fixtures/";
    std::vector<uint8_t> image = assembled(read_text(fixtures + "tour.asm"));
    // This compares comments and spacing too, so a change in the layout of listings needs a new
    // tour.listing. The title passed here stands in the listing's first line and has to match the
    // one in that file.
    EXPECT_EQ(listing_of(image, "tour.ch8"), read_text(fixtures + "tour.listing"));
}

}  // namespace
