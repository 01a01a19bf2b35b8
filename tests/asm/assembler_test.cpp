// The assembler as the test programs use it: source text in, image bytes out.
#include "asm/assembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs source text through asm_assemble and compares the whole image or the whole error message
// with what is written here. The tests go through assemble(), which leaves a marker byte in the
// image beforehand, and most expected images are spelled with words(), high byte first. Single
// instructions and faults sit in tables that a loop walks, one assembly per row, so labels,
// constants and profiles cannot carry over from one row to the next. Programs with several lines
// are written out in their own tests, because the addresses of their labels depend on everything
// placed before them.
struct Assembled {
    bool ok;
    std::vector<uint8_t> image;
    std::string error;
};

// Hands asm_assemble an image that is not empty, so a successful run has to replace the bytes and
// not append to them: CLS must give 00 E0, where appending would give AA 00 E0.
Assembled assemble(const std::string& source)
{
    Assembled result{};
    result.image = {0xAA};  // a failed run must not leave bytes behind
    result.ok = asm_assemble(source, &result.image, &result.error);
    return result;
}

// Splits each word high byte first, the order in which instructions lie in memory: 0x1206 becomes
// 0x12, 0x06. Expected images that also hold data bytes are built by inserting those after the
// words.
std::vector<uint8_t> words(std::initializer_list<uint16_t> list)
{
    std::vector<uint8_t> bytes;
    for (uint16_t word : list) {
        bytes.push_back(static_cast<uint8_t>(word >> 8));
        bytes.push_back(static_cast<uint8_t>(word & 0xFF));
    }
    return bytes;
}

// A row holds one statement that makes exactly one word. Instructions of four bytes do not fit
// here and are tested with the XO-CHIP programs below.
struct WordCase {
    const char* source;
    uint16_t word;
};

// One line each, every form of every mnemonic, with the fields set to
// different values so that a field in the wrong place shows.
const WordCase word_cases[] = {
    {"CLS", 0x00E0},
    {"RET", 0x00EE},
    {"SCD 0", 0x00C0},
    {"SCD 15", 0x00CF},
    {"SCR", 0x00FB},
    {"SCL", 0x00FC},
    {"EXIT", 0x00FD},
    {"LOW", 0x00FE},
    {"HIGH", 0x00FF},
    {"JP 0x345", 0x1345},
    {"JP 0xFFF", 0x1FFF},
    {"JP V0, 0x123", 0xB123},
    {"CALL 0x2A8", 0x22A8},
    {"SE V1, 0x42", 0x3142},
    {"SE V1, V2", 0x5120},
    {"SNE VA, 255", 0x4AFF},
    {"SNE VA, VB", 0x9AB0},
    {"LD V3, 0x7F", 0x637F},
    {"LD V3, V4", 0x8340},
    {"LD I, 0xABC", 0xAABC},
    {"LD V5, DT", 0xF507},
    {"LD V5, K", 0xF50A},
    {"LD DT, V6", 0xF615},
    {"LD ST, V6", 0xF618},
    {"LD F, V7", 0xF729},
    {"LD HF, V7", 0xF730},
    {"LD B, V8", 0xF833},
    {"LD [I], V9", 0xF955},
    {"LD V9, [I]", 0xF965},
    {"LD R, V7", 0xF775},
    {"LD V7, R", 0xF785},
    {"ADD V1, 2", 0x7102},
    {"ADD V1, V2", 0x8124},
    {"ADD I, VC", 0xFC1E},
    {"OR V1, V2", 0x8121},
    {"AND V1, V2", 0x8122},
    {"XOR V1, V2", 0x8123},
    {"SUB V1, V2", 0x8125},
    {"SHR V1", 0x8106},
    {"SHR V1, V2", 0x8126},
    {"SUBN V1, V2", 0x8127},
    {"SHL V1", 0x810E},
    {"SHL V1, V2", 0x812E},
    {"RND VD, 0x0F", 0xCD0F},
    {"DRW V1, V2, 5", 0xD125},
    {"DRW VE, VF, 0", 0xDEF0},
    {"SKP VE", 0xEE9E},
    {"SKNP VE", 0xEEA1},
    // Spelling: case, spacing, number bases, negative bytes.
    {"drw va, vb, 0xf", 0xDABF},
    {"ld [ i ], v0", 0xF055},
    {"  LD\tV1 ,  0b1010   ; ten", 0x610A},
    {"LD V1, -1", 0x61FF},
    {"ADD V1, -128", 0x7180},
    {"LD V0, 0", 0x6000},
    {"LD VF, 255", 0x6FFF},
};

TEST(AssemblerWords, EveryFormGivesItsWord)
{
    // A refused row ends the loop, since its image means nothing, while a wrong word is reported
    // and the remaining rows still run.
    for (const WordCase& c : word_cases) {
        Assembled result = assemble(c.source);
        ASSERT_TRUE(result.ok) << c.source << ": " << result.error;
        EXPECT_EQ(result.image, words({c.word})) << c.source;
    }
}

// Instructions take two bytes from 0x200 on, so draw is 0x204, table 0x208 and sprite 0x20A. The
// first CALL therefore needs an address that is known only after later lines have been measured. A
// label alone on its line, like draw, takes the address of whatever comes next.
TEST(AssemblerLabels, ForwardAndBackwardReferencesUseAddressesFrom0x200)
{
    Assembled result = assemble("start:  CALL draw      ; forward\n"
                                "        JP start       ; backward\n"
                                "draw:\n"
                                "        LD I, sprite\n"
                                "        JP V0, table\n"
                                "table:  RET\n"
                                "sprite: DB 0xFF\n");
    ASSERT_TRUE(result.ok) << result.error;
    std::vector<uint8_t> expected = words({0x2204, 0x1200, 0xA20A, 0xB208, 0x00EE});
    expected.push_back(0xFF);
    EXPECT_EQ(result.image, expected);
}

TEST(AssemblerLabels, LabelOnTheSameLineAsItsInstructionAndTwoLabelsAtOnePlace)
{
    // CLS fills 0x200 and 0x201, so both names stand for 0x202 and the two jumps give the same
    // word, although the second jump itself lies at 0x204.
    Assembled result = assemble("CLS\nloop: again: JP loop\nJP again\n");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.image, words({0x00E0, 0x1202, 0x1202}));
}

// Loop is 0x200 and loop is 0x202. If names were folded to one case, the second line would be
// refused as a duplicate label. Mnemonics and registers do ignore case, as the spelling rows of
// word_cases show.
TEST(AssemblerLabels, LabelsAreCaseSensitive)
{
    Assembled result = assemble("Loop: JP Loop\nloop: JP loop\n");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.image, words({0x1200, 0x1202}));
}

TEST(AssemblerData, DbEmitsBytesDwBigEndianWordsAlignPadsToEven)
{
    Assembled result = assemble("DB 1, 0x80, 0b11, -1\n"
                                "DB 7\n"
                                "ALIGN 2        ; 0x205 -> 0x206\n"
                                "even: DW 0xF1FF, even, -2\n"
                                "ALIGN 2        ; already even: nothing\n"
                                "JP even\n");
    ASSERT_TRUE(result.ok) << result.error;
    // The five DB bytes end at 0x204, so ALIGN adds one 0x00 at 0x205 and even becomes 0x206. DW
    // then gives F1 FF, the label's own address as 02 06, and -2 as FF FE. That ends at 0x20B, so
    // the second ALIGN adds nothing and the jump follows directly.
    std::vector<uint8_t> expected = {0x01, 0x80, 0x03, 0xFF, 0x07, 0x00, 0xF1, 0xFF, 0x02, 0x06, 0xFF, 0xFE};
    std::vector<uint8_t> jump = words({0x1206});
    expected.insert(expected.end(), jump.begin(), jump.end());
    EXPECT_EQ(result.image, expected);
}

TEST(AssemblerData, InstructionsAfterAnOddByteStayWhereTheyAre)
{
    // Without ALIGN nothing is padded: the word lands at 0x201, and a label there says so.
    Assembled result = assemble("DB 0xAB\nodd: JP odd\n");
    ASSERT_TRUE(result.ok) << result.error;
    // The jump's two bytes lie at 0x201 and 0x202, and its target is its own odd address: 0x1000
    // with 0x201 gives 12 01.
    EXPECT_EQ(result.image, (std::vector<uint8_t>{0xAB, 0x12, 0x01}));
}

// The four instructions take 0x200 to 0x207, so table is 0x208 and end is 0x20B. From that, size
// is 3, table + 2 is 0x20A, and table - 0x10 is 0x1F8, which is accepted although it lies before
// the program. speed needs step, which is defined after it: 2 + 1 gives 3.
TEST(AssemblerConstants, EquAndSumsOfLabels)
{
    Assembled result = assemble("        LD V1, speed       ; used before it is defined\n"
                                "        LD V2, size\n"
                                "        JP table + 2\n"
                                "        LD I, table - 0x10\n"
                                "speed   EQU step + 1\n"
                                "step    equ 2\n"
                                "size    EQU end - table\n"
                                "table:  DB 1, 2, 3\n"
                                "end:\n");
    ASSERT_TRUE(result.ok) << result.error;
    std::vector<uint8_t> expected = words({0x6103, 0x6203, 0x120A, 0xA1F8});
    expected.insert(expected.end(), {1, 2, 3});
    EXPECT_EQ(result.image, expected);
}

// Each constant defined by the next one, so that working out the first needs
// all the others first: 100 000 deep.
std::string constant_chain(int length, const std::string& last)
{
    std::string source = "LD I, c0 - 0x10000\n";
    for (int n = 0; n + 1 < length; ++n)
        source += "c" + std::to_string(n) + " EQU c" + std::to_string(n + 1) + " + 1\n";
    source += "c" + std::to_string(length - 1) + " EQU " + last + "\n";
    return source;
}

// A resolver that called itself once for each constant would go 100 000 calls deep here and could
// run out of stack, so the depth is part of the test. The last value is -33788; adding 99999 gives
// 0x102A3, and the instruction loads 0x2A3. Values on the way may thus be negative or wider than a
// word, as only the operand's final value has to fit.
TEST(AssemblerConstants, ChainsOfAHundredThousandConstantsAssembleOrFailWithTheirLine)
{
    // c0 = 0x10000 + 0x2A3 - 1 + 1: the chain adds its length less one to the last value.
    Assembled result = assemble(constant_chain(100000, std::to_string(0x10000 + 0x2A3 - 99999)));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.image, words({0xA2A3}));

    result = assemble(constant_chain(100000, "c0"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "line 2: constant 'c0' is defined in terms of itself");

    result = assemble(constant_chain(100000, "0x"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "line 100001: bad number '0x'");
}

TEST(AssemblerSource, EmptySourceAndOnlyCommentsGiveAnEmptyImage)
{
    // Nothing to assemble counts as success, and the image must still be emptied of the marker
    // byte. A label alone takes an address but no bytes.
    for (const char* source : {"", "\n\n", "; nothing here\n   ; nor here", "label:\n"}) {
        Assembled result = assemble(source);
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_TRUE(result.image.empty()) << source;
    }
}

TEST(AssemblerSource, WindowsLineEndingsAndMissingFinalNewline)
{
    // A carriage return left on a line would become part of its last operand or mnemonic. RET has
    // no line end at all, so the end of the text must finish a line too.
    Assembled result = assemble("CLS\r\nJP 0x202\r\nRET");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.image, words({0x00E0, 0x1202, 0x00EE}));
}

TEST(AssemblerSource, FillsMemoryExactlyToItsEnd)
{
    // 3584 bytes end at 0xFFF; a label right after them is 0x1000, which no
    // instruction can reach but which is still a fine size to work with.
    std::string source;
    // 1792 instructions of two bytes make 3584 bytes, which is 0x1000 - 0x200.
    for (int n = 0; n < 1792; ++n)
        source += "CLS\n";
    // Constants are worked out even when nothing uses them, as the error row with nowhere shows,
    // so success here means that end - 0x200 was evaluated, giving 0xE00.
    source += "end:\nsize EQU end - 0x200\n";
    Assembled result = assemble(source);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.image.size(), 3584u);
}

// The message is compared whole, line number and wording included, so a change to any text in the
// assembler has to be made here too.
struct ErrorCase {
    const char* source;
    const char* message;  // the whole of *error
};

// The rows fix more than the wording. Blank and comment lines count as lines. Values are shown in
// hex, negative ones in decimal. A byte may be written signed or unsigned, hence -128 to 0xFF.
// Labels and constants share one set of names, so x EQU 1 and then x: clash. V16 and VG are
// reported as bad registers, while a lone V is a bad operand. ALIGN refuses a name even when its
// constant is already known.
const ErrorCase error_cases[] = {
    {"CLS\n\n; comment\nLDX V1, 2\n", "line 4: unknown mnemonic 'LDX'"},
    {"LD V16, 1", "line 1: bad register 'V16' (V0 to VF)"},
    {"CLS\nADD VG, 1", "line 2: bad register 'VG' (V0 to VF)"},
    {"SKP V", "line 1: bad operands for SKP: 'V', expected SKP Vx"},
    {"LD V1, 256", "line 1: value 0x100 out of range for a byte (-128 to 0xFF)"},
    {"RND V1, -129", "line 1: value -129 out of range for a byte (-128 to 0xFF)"},
    {"JP 0x1000", "line 1: value 0x1000 out of range for an address (0x0 to 0xFFF)"},
    {"LD I, 4096", "line 1: value 0x1000 out of range for an address (0x0 to 0xFFF)"},
    {"JP -1", "line 1: value -1 out of range for an address (0x0 to 0xFFF)"},
    {"DRW V1, V2, 16", "line 1: value 0x10 out of range for a nibble (0x0 to 0xF)"},
    {"SCD 16", "line 1: value 0x10 out of range for a nibble (0x0 to 0xF)"},
    {"DB 1, 300", "line 1: value 0x12C out of range for a byte (-128 to 0xFF)"},
    {"DW 0x10000", "line 1: value 0x10000 out of range for a word (-32768 to 0xFFFF)"},
    {"start: JP start\nCALL finish\n", "line 2: undefined label 'finish'"},
    {"loop: CLS\nJP loop\nloop: RET\n", "line 3: duplicate label 'loop' (first defined on line 1)"},
    {"x EQU 1\nx: CLS\n", "line 2: duplicate label 'x' (first defined on line 1)"},
    {"first EQU second\nsecond EQU first + 1\nLD V0, first\n",
     "line 1: constant 'first' is defined in terms of itself"},
    {"CLS\nbig EQU nowhere\n", "line 2: undefined label 'nowhere'"},
    {"LD V1, 0xZZ", "line 1: bad number '0xZZ'"},
    {"LD V1, 0b102", "line 1: bad number '0b102'"},
    {"LD V1, 0x", "line 1: bad number '0x'"},
    {"LD V1, 12a", "line 1: bad number '12a'"},
    {"LD V1, 0x1FFFFFFFF", "line 1: number too large '0x1FFFFFFFF'"},
    {"LD V1, 1 +", "line 1: missing value"},
    {"LD V1, *3", "line 1: bad value '*3'"},
    {"LD V1,", "line 1: empty operand"},
    {"DRW V1, , 5", "line 1: empty operand"},
    {"OR V1, 5", "line 1: bad operands for OR: 'V1, 5', expected OR Vx, Vy"},
    {"CLS V1", "line 1: bad operands for CLS: 'V1', expected CLS"},
    {"JP", "line 1: bad operands for JP: no operands, expected JP addr | JP V0, addr"},
    {"JP V1, 0x300", "line 1: bad operands for JP: 'V1, 0x300', expected JP addr | JP V0, addr"},
    {"SHR V1, V2, V3", "line 1: bad operands for SHR: 'V1, V2, V3', expected SHR Vx | SHR Vx, Vy"},
    {"LD DT, 5", "line 1: bad operands for LD: 'DT, 5', expected LD Vx, kk | LD Vx, Vy | LD I, addr | "
                 "LD Vx, DT | LD Vx, K | LD DT, Vx | LD ST, Vx | LD F, Vx | LD HF, Vx | LD B, Vx | "
                 "LD [I], Vx | LD Vx, [I] | LD R, Vx | LD Vx, R"},
    {"1st: CLS", "line 1: bad label name '1st'"},
    {": CLS", "line 1: bad label name ''"},
    {"DT: CLS", "line 1: 'DT' is a register or keyword, not a label name"},
    {"v3: CLS", "line 1: 'v3' is a register or keyword, not a label name"},
    {"DB", "line 1: DB needs at least one value"},
    {"DW V1", "line 1: DW takes numbers and labels, not 'V1'"},
    {"ALIGN 3", "line 1: ALIGN takes one number, a power of two from 1 to 256"},
    {"ALIGN", "line 1: ALIGN takes one number, a power of two from 1 to 256"},
    {"two EQU 2\nALIGN two", "line 2: ALIGN takes one number, a power of two from 1 to 256"},
    {"speed EQU", "line 1: EQU needs a value"},
};

TEST(AssemblerErrors, EachFaultIsReportedWithItsLine)
{
    // The checks do not stop the loop, so one run shows all rows that differ. The empty image
    // proves that a failed run clears what was there, bytes from good lines before the fault
    // included.
    for (const ErrorCase& c : error_cases) {
        Assembled result = assemble(c.source);
        EXPECT_FALSE(result.ok) << c.source;
        EXPECT_EQ(result.error, c.message) << c.source;
        EXPECT_TRUE(result.image.empty()) << c.source;
    }
}

TEST(AssemblerErrors, ProgramPastTheEndOfMemoryNamesTheLineThatOverflows)
{
    std::string source;
    for (int n = 0; n < 1792; ++n)
        source += "CLS\n";
    source += "DB 0\n";
    Assembled result = assemble(source);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "line 1793: program does not fit in memory (it passes 0xFFF)");
}

// XO-CHIP's words after PROFILE xo-chip, each with its fields set apart.
TEST(AssemblerXoChip, EveryFormOfTheNewWords)
{
    // PROFILE takes a line but no bytes, so SCU 0 lies at 0x200. Ten instructions of two bytes and
    // three of four put target at 0x220, which makes long target + 1 equal to 0x221.
    Assembled result =
        assemble("PROFILE xo-chip\n"
                 "SCU 0\nSCU 15\nSAVE V1, V2\nSAVE VE, V3\nLOAD V4, V5\nLOAD VF, V0\n"
                 "LD I, LONG 0xABCD\nLD I, LONG 0\nld i, long target + 1\nPLANE 0\nPLANE 3\nAUDIO\nPITCH V7\n"
                 "target: LD I, 0x345\n");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.image, words({0x00D0, 0x00DF, 0x5122, 0x5E32, 0x5453, 0x5F03, 0xF000, 0xABCD, 0xF000, 0x0000,
                                   0xF000, 0x0221, 0xF001, 0xF301, 0xF002, 0xF73A, 0xA345}));
}

// A program may fill memory to 0xFFFF, and labels past 0xFFF reach it through
// LONG; the other forms keep their 12-bit addresses.
TEST(AssemblerXoChip, FillsMemoryTo0xFFFF)
{
    // The load's 4 bytes, 32509 times CLS and two data bytes make 65024, which is 0x10000 - 0x200.
    // That puts last at 0xFFFF, and bytes 2 and 3 of the image are its address as the load's
    // second word.
    std::string source = "PROFILE xo-chip\nLD I, LONG last\n";
    for (int n = 0; n < 32509; ++n)
        source += "CLS\n";
    source += "DB 0x41\nlast: DB 0x42\n";
    Assembled result = assemble(source);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.image.size(), 65024u);
    EXPECT_EQ(result.image[2], 0xFF);
    EXPECT_EQ(result.image[3], 0xFF);

    result = assemble(source + "DB 0\n");
    EXPECT_EQ(result.error, "line 32514: program does not fit in memory (it passes 0xFFFF)");
}

// The first two rows leave out PROFILE: PLANE is then unknown, and LONG is read as part of a
// value. With the profile, the list of LD forms in the message grows by one, JP still stops at
// 0xFFF, and the long address runs from 0 to 0xFFFF with no negative spelling. PROFILE itself must
// come before anything that makes bytes.
const ErrorCase xo_error_cases[] = {
    {"PLANE 1", "line 1: unknown mnemonic 'PLANE'"},
    {"LD I, LONG 0x300", "line 1: bad value 'LONG 0x300'"},
    {"PROFILE xo-chip\nPLANE 4", "line 2: value 0x4 out of range for a plane mask (0x0 to 0x3)"},
    {"PROFILE xo-chip\nLD I, LONG 0x10000", "line 2: value 0x10000 out of range for a long address (0x0 to 0xFFFF)"},
    {"PROFILE xo-chip\nLD I, LONG -1", "line 2: value -1 out of range for a long address (0x0 to 0xFFFF)"},
    {"PROFILE xo-chip\nJP 0x1000", "line 2: value 0x1000 out of range for an address (0x0 to 0xFFF)"},
    {"PROFILE xo-chip\nLD I, LONG", "line 2: missing value"},
    {"PROFILE xo-chip\nLD V1, LONG 3", "line 2: bad operands for LD: 'V1, LONG 3', expected LD Vx, kk | LD Vx, Vy | "
                                       "LD I, addr | LD Vx, DT | LD Vx, K | LD DT, Vx | LD ST, Vx | LD F, Vx | "
                                       "LD HF, Vx | LD B, Vx | LD [I], Vx | LD Vx, [I] | LD R, Vx | LD Vx, R | "
                                       "LD I, LONG addr"},
    {"PROFILE xo-chip\nSAVE V1", "line 2: bad operands for SAVE: 'V1', expected SAVE Vx, Vy"},
    {"CLS\nPROFILE xo-chip", "line 2: PROFILE must come before the first instruction or data"},
    {"PROFILE chip8", "line 1: PROFILE takes xo-chip, the one machine with words of its own, not 'chip8'"},
    {"PROFILE", "line 1: PROFILE takes xo-chip, the one machine with words of its own, not ''"},
};

TEST(AssemblerXoChip, FaultsNameTheirLine)
{
    for (const ErrorCase& c : xo_error_cases) {
        Assembled result = assemble(c.source);
        EXPECT_FALSE(result.ok) << c.source;
        EXPECT_EQ(result.error, c.message) << c.source;
        EXPECT_TRUE(result.image.empty()) << c.source;
    }
}

TEST(AssemblerErrors, LineNumbersCountWindowsLineEndingsOnce)
{
    Assembled result = assemble("CLS\r\n\r\nJP nowhere\r\n");
    EXPECT_EQ(result.error, "line 3: undefined label 'nowhere'");
}

}  // namespace
