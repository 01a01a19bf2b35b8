// The machine's starting state: registers, the two fonts and the program file.
#include "machine/machine.h"
#include "machine/machine_decode.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// The 4x5 digits 0..F as pictures, left to right; each row is a byte, bit 7 leftmost.
const char* const small_font_picture[] = {
    // 0   1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "#### ..#. #### #### #..# #### #### #### #### #### #### ###. #### ###. #### ####",
    "#..# .##. ...# ...# #..# #... #... ...# #..# #..# #..# #..# #... #..# #... #...",
    "#..# ..#. #### #### #### #### #### ..#. #### #### #### ###. #... #..# #### ####",
    "#..# ..#. #... ...# ...# ...# #..# .#.. #..# ...# #..# #..# #... #..# #... #...",
    "#### .### #### #### ...# #### #### .#.. #### #### #..# ###. #### ###. #### #...",
};

// The 8x10 digits, at most seven pixels wide: 0..7, then 8..F.
const char* const large_font_picture[] = {
    // 0       1       2       3       4       5       6       7
    "..###.. ...#... ..###.. ####### .....#. ####### ..####. #######",
    ".#...#. ..##... .#...#. ......# ....##. #...... .#..... ......#",
    "#.....# .#.#... #.....# .....#. ...#.#. #...... #...... .....#.",
    "#.....# #..#... ......# ....#.. ..#..#. #...... #...... .....#.",
    "#.....# ...#... .....#. ...##.. .#...#. #####.. #.###.. ....#..",
    "#.....# ...#... ....#.. .....#. #....#. .....#. ##...#. ....#..",
    "#.....# ...#... ...#... ......# ####### ......# #.....# ...#...",
    "#.....# ...#... ..#.... ......# .....#. ......# #.....# ...#...",
    ".#...#. ...#... .#..... #....#. .....#. #....#. .#...#. ...#...",
    "..###.. ####### ####### .####.. .....#. .####.. ..###.. ...#...",
    // 8       9       A       B       C       D       E       F
    "..###.. ..###.. ...#... #####.. ..####. #####.. ####### #######",
    ".#...#. .#...#. ..#.#.. #....#. .#....# #....#. #...... #......",
    "#.....# #.....# ..#.#.. #.....# #...... #.....# #...... #......",
    ".#...#. #.....# ..#.#.. #....#. #...... #.....# #...... #......",
    "..###.. .#...## .#...#. #####.. #...... #.....# #####.. #####..",
    ".#...#. ..###.# .#####. #....#. #...... #.....# #...... #......",
    "#.....# ......# .#...#. #.....# #...... #.....# #...... #......",
    "#.....# ......# #.....# #.....# #...... #.....# #...... #......",
    ".#...#. .....#. #.....# #....#. .#....# #....#. #...... #......",
    "..###.. .####.. #.....# #####.. ..####. #####.. ####### #......",
};

// The bytes of one digit, read from a font picture: rows of `width`-pixel
// glyphs, one space apart, `per_block` digits in a block of `height` rows.
std::vector<uint8_t> glyph(const char* const* picture, int width, int height, int per_block, int digit)
{
    const char* const* block = picture + (digit / per_block) * height;
    const size_t column = static_cast<size_t>(digit % per_block) * (width + 1);
    std::vector<uint8_t> bytes;
    for (int row = 0; row < height; ++row) {
        uint8_t byte = 0;
        for (int x = 0; x < width; ++x)
            byte |= (block[row][column + x] == '#') << (7 - x);
        bytes.push_back(byte);
    }
    return bytes;
}

std::vector<uint8_t> small_glyph(int digit)
{
    return glyph(small_font_picture, 4, 5, 16, digit);
}
std::vector<uint8_t> large_glyph(int digit)
{
    return glyph(large_font_picture, 7, 10, 8, digit);
}

// What memory must hold right after machine_reset: digit d of the small font at
// 5*d, of the large font at 0x100 + 10*d, zero everywhere else.
MachineMemory expected_start_image()
{
    MachineMemory image{};
    for (int d = 0; d < 16; ++d) {
        const std::vector<uint8_t> small = small_glyph(d);
        const std::vector<uint8_t> large = large_glyph(d);
        std::copy(small.begin(), small.end(), image.begin() + 5 * d);
        std::copy(large.begin(), large.end(), image.begin() + 0x100 + 10 * d);
    }
    return image;
}

// Reports the first differing address, which says far more than a dump of memory.
testing::AssertionResult same_memory(const MachineMemory& actual, const MachineMemory& expected)
{
    for (size_t a = 0; a < actual.size(); ++a)
        if (actual[a] != expected[a])
            return testing::AssertionFailure() << "memory differs first at 0x" << std::hex << a << ": 0x"
                                               << int{actual[a]} << " instead of 0x" << int{expected[a]};
    return testing::AssertionSuccess();
}

class MachineStart : public testing::Test {
protected:
    void SetUp() override
    {
        machine = std::make_unique<Machine>();
        // Garbage everywhere first, so whatever machine_reset forgets to reset shows.
        std::memset(static_cast<void*>(machine.get()), 0xA5, sizeof(Machine));
        machine_reset(machine.get(), 1234);

        ASSERT_FALSE(scratch.path().empty());
        dir = scratch.path();
    }

    std::string write_file(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        return scratch.write(name, bytes);
    }

    // Fills the program area with a marker, loads `path` and expects a refusal
    // that left every byte of memory as it was.
    void expect_refused(const std::string& path)
    {
        std::fill(machine->memory.begin() + 0x200, machine->memory.end(), 0x5A);
        const auto before = machine->memory;
        const char* reason = nullptr;
        EXPECT_EQ(machine_load_rom(machine.get(), path.c_str(), &reason), 1) << path;
        ASSERT_NE(reason, nullptr);
        EXPECT_STRNE(reason, "");
        EXPECT_TRUE(same_memory(machine->memory, before)) << path;
    }

    std::unique_ptr<Machine> machine;
    ScratchDir scratch;
    std::string dir;
};

TEST_F(MachineStart, RegistersStackKeysAndFlagsStartClear)
{
    const Machine& m = *machine;
    EXPECT_EQ(m.PC, 0x200);
    EXPECT_EQ(m.I, 0);
    EXPECT_EQ(m.SP, 0);
    EXPECT_EQ(m.DT, 0);
    EXPECT_EQ(m.ST, 0);
    for (size_t i = 0; i < m.V.size(); ++i)
        EXPECT_EQ(m.V[i], 0) << "V" << std::hex << i;
    for (size_t i = 0; i < m.stack.size(); ++i)
        EXPECT_EQ(m.stack[i], 0) << "stack entry " << i;
    for (size_t i = 0; i < m.keys.size(); ++i)
        EXPECT_EQ(m.keys[i], 0) << "key " << std::hex << i;
    for (size_t i = 0; i < m.user_flags.size(); ++i)
        EXPECT_EQ(m.user_flags[i], 0) << "user flag " << i;
    EXPECT_EQ(m.instructions_per_second, 1234);
    EXPECT_EQ(m.display.hires, 0u);
    for (size_t i = 0; i < m.display.cells.size(); ++i)
        ASSERT_EQ(m.display.cells[i], 0) << "screen cell " << i;
}

TEST_F(MachineStart, MemoryHoldsBothFontsAndNothingElse)
{
    EXPECT_TRUE(same_memory(machine->memory, expected_start_image()));
}

TEST_F(MachineStart, FontInstructionsFindTheirGlyphs)
{
    // Fx29 points I at 5*digit and Fx30 at 0x100 + 10*digit.
    const auto& mem = machine->memory;
    const std::vector<uint8_t> small_b = small_glyph(0xB);
    const std::vector<uint8_t> large_a = large_glyph(0xA);
    EXPECT_TRUE(std::equal(small_b.begin(), small_b.end(), mem.begin() + 0x037));
    EXPECT_TRUE(std::equal(large_a.begin(), large_a.end(), mem.begin() + 0x164));
}

TEST_F(MachineStart, FileThatFillsMemoryIsLoadedToTheLastByte)
{
    std::vector<uint8_t> bytes(3584);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    const auto display_before = machine->display;

    EXPECT_EQ(machine_load_rom(machine.get(), write_file("full.ch8", bytes).c_str()), 0);

    auto expected = expected_start_image();
    std::copy(bytes.begin(), bytes.end(), expected.begin() + 0x200);
    EXPECT_TRUE(same_memory(machine->memory, expected));
    EXPECT_EQ(machine->memory[0xFFF], bytes.back());
    // The record past memory is untouched.
    EXPECT_EQ(std::memcmp(&machine->display, &display_before, sizeof(Display)), 0);
    EXPECT_EQ(machine->PC, 0x200);
}

TEST_F(MachineStart, ShortFileIsLoadedByteForByte)
{
    const std::vector<uint8_t> bytes = {0x00, 0xE0, 0xA2, 0x2A, 0xFF};
    EXPECT_EQ(machine_load_rom(machine.get(), write_file("short.ch8", bytes).c_str()), 0);
    auto expected = expected_start_image();
    std::copy(bytes.begin(), bytes.end(), expected.begin() + 0x200);
    EXPECT_TRUE(same_memory(machine->memory, expected));
}

TEST_F(MachineStart, EmptyFileLoadsAndLeavesTheProgramAreaZero)
{
    EXPECT_EQ(machine_load_rom(machine.get(), write_file("empty.ch8", {}).c_str()), 0);
    EXPECT_TRUE(same_memory(machine->memory, expected_start_image()));
}

TEST_F(MachineStart, MissingFileIsRefusedAndMemoryStaysAsStarted)
{
    const char* reason = nullptr;
    EXPECT_EQ(machine_load_rom(machine.get(), (dir + "/absent.ch8").c_str(), &reason), 1);
    EXPECT_STREQ(reason, "No such file or directory");
    EXPECT_TRUE(same_memory(machine->memory, expected_start_image()));
}

TEST_F(MachineStart, FileOneByteTooLongIsRefusedWithoutTouchingMemory)
{
    expect_refused(write_file("3585.ch8", std::vector<uint8_t>(3585, 0x11)));
}

TEST_F(MachineStart, FilesThatAreNoProgramAreRefusedWithoutTouchingMemory)
{
    expect_refused(dir);
    expect_refused("/dev/zero");
    std::string pipe = dir + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    expect_refused(pipe);
}

}  // namespace

namespace {

// What a file holds, read to its end here, whatever size the file system reports.
std::vector<uint8_t> readable_content(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct KernelFileCase {
    const char* path;
    bool fits;  // whether what it holds fits in the 3584 bytes from 0x200
};

// Files under /proc report a size of 0 and those under /sys 4096; what counts is
// what reading them gives.
TEST_F(MachineStart, KernelFilesLoadAsTheirReadableContentSays)
{
    const KernelFileCase cases[] = {
        {"/proc/version", true},
        {"/sys/devices/system/cpu/possible", true},
        {"/sys/kernel/mm/transparent_hugepage/enabled", true},
        {"/proc/self/maps", false},  // a process with SDL and GoogleTest maps far more than 3584 bytes
    };
    for (const KernelFileCase& c : cases) {
        SCOPED_TRACE(c.path);
        if (access(c.path, R_OK) != 0)
            continue;  // not every kernel or container offers every file
        struct stat st;
        ASSERT_EQ(stat(c.path, &st), 0);
        ASSERT_TRUE(S_ISREG(st.st_mode));
        const std::vector<uint8_t> content = readable_content(c.path);
        ASSERT_FALSE(content.empty());
        ASSERT_NE(static_cast<size_t>(st.st_size), content.size()) << "the reported size tells the truth here";
        if (!c.fits) {
            ASSERT_GT(content.size(), 3584u + 512u);
            expect_refused(c.path);
            const char* reason = "";
            machine_load_rom(machine.get(), c.path, &reason);
            EXPECT_STREQ(reason, "is longer than 3584 bytes, the most that fits in memory");
            continue;
        }
        ASSERT_LE(content.size(), 3584u);
        std::fill(machine->memory.begin() + 0x200, machine->memory.end(), 0);
        const char* reason = "";
        EXPECT_EQ(machine_load_rom(machine.get(), c.path, &reason), 0) << reason;
        auto expected = expected_start_image();
        std::copy(content.begin(), content.end(), expected.begin() + 0x200);
        EXPECT_TRUE(same_memory(machine->memory, expected));
    }
}

}  // namespace
