// The round trip: for any file of 0 to 3584 bytes, and as an XO-CHIP program
// for any file of 0 to 65024 bytes, assembling the disassembler's listing
// gives back the file byte for byte. Checked on the programs we ship and test
// with, and on generated files.
#include "asm/assembler.h"
#include "asm/disassembler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Disassembles an image, assembles the listing and compares the bytes; round_trip_fault() does
// this for every test here and returns the reason as text, so that a test just expects an empty
// string. The images come from source files and saved binaries in the folders below this
// directory, from plain random bytes, and from two generators that build programs with crossing
// paths. The generators and random tests start from fixed seeds, so a failure comes back on the
// next run.
const fs::path source_dir = VANTREL_SOURCE_DIR_BUILT_IN;

// Returns "" when the bytes come back, else what went wrong.
std::string round_trip_fault(const std::vector<uint8_t>& image, bool xo = false)
{
    std::string listing;
    // A refusal counts as a fault, so callers must keep within the size limit: 3584 bytes, or
    // 65024 with xo set.
    if (!asm_disassemble(image, "test.ch8", &listing, xo))
        return "refused";
    std::vector<uint8_t> again;
    std::string error;
    // The listing goes into the message because the assembler's line number refers to it.
    if (!asm_assemble(listing, &again, &error))
        return "does not assemble: " + error + "\n" + listing;
    if (again != image) {
        // When one image is only the beginning of the other, at stops at the shorter length. The
        // two sizes in the message then show that bytes are missing or added.
        size_t at = 0;
        while (at < again.size() && at < image.size() && again[at] == image[at])
            ++at;
        return "differs from offset " + std::to_string(at) + " (" + std::to_string(again.size()) + " bytes for " +
               std::to_string(image.size()) + ")\n" + listing;
    }
    return "";
}

// Binary mode matters here, since an image may hold bytes that text mode would change on some
// platforms, such as 0x0D followed by 0x0A.
std::vector<uint8_t> read_bytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A missing directory gives an empty list, where directory_iterator would throw. Callers that need
// files check the count themselves. An empty extension takes every regular file, subfolders are
// not searched, and the order is whatever the file system gives.
std::vector<fs::path> files_in(const fs::path& directory, const std::string& extension)
{
    std::vector<fs::path> files;
    if (!fs::is_directory(directory))
        return files;
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension)) {
            files.push_back(entry.path());
        }
    }
    return files;
}

TEST(DisassembleRoundTrip, ProgramsWeShipAndTestWith)
{
    const struct {
        fs::path directory;
        size_t at_least;  // so that a moved folder cannot make the test pass on nothing
    } sources[] = {
        {source_dir / "programs", 1},
        {source_dir / "tests" / "e2e" / "programs", 5},
        {source_dir / "tests" / "asm" / "fixtures", 2},
        {source_dir / "fuzz" / "corpus", 5},
    };
    for (const auto& [directory, at_least] : sources) {
        std::vector<fs::path> files = files_in(directory, ".asm");
        EXPECT_GE(files.size(), at_least) << directory;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::vector<uint8_t> image;
            std::string error;
            ASSERT_TRUE(asm_assemble(source, &image, &error)) << file << ": " << error;
            // PROFILE makes no bytes, so the image does not tell which machine it is for, and the
            // source text has to be searched instead.
            const bool xo = source.find("PROFILE xo-chip") != std::string::npos;
            EXPECT_EQ(round_trip_fault(image, xo), "") << file;
        }
    }
}

TEST(DisassembleRoundTrip, FuzzSeedsAndSavedFindings)
{
    std::vector<fs::path> files = files_in(source_dir / "fuzz" / "corpus", ".ch8");
    EXPECT_GE(files.size(), 5u);
    // No least number is asked of this folder, so it may be empty or absent.
    for (const fs::path& file : files_in(source_dir / "tests" / "fuzz" / "regressions", ""))
        files.push_back(file);
    for (const fs::path& file : files) {
        std::vector<uint8_t> image = read_bytes(file);
        // The size decides which checks apply: up to 3584 bytes a file is tried both ways, from
        // 3585 to 65024 as XO-CHIP alone, and a longer one is passed over, because the
        // disassembler would refuse it.
        if (image.size() <= 3584) {
            EXPECT_EQ(round_trip_fault(image), "") << file;
        }
        if (image.size() <= 65024) {
            EXPECT_EQ(round_trip_fault(image, true), "") << file << " as XO-CHIP";
        }
    }
}

TEST(DisassembleRoundTrip, RandomBytesOfEveryLength)
{
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<size_t> length(0, 3584);
    // The shortest and longest files are named outright, odd lengths among them, because a word
    // can be cut off at the end there and random lengths would seldom hit them.
    std::vector<size_t> lengths = {0, 1, 2, 3, 4, 5, 3582, 3583, 3584};
    for (int n = 0; n < 300; ++n)
        lengths.push_back(length(random));
    for (size_t size : lengths) {
        std::vector<uint8_t> image(size);
        for (uint8_t& b : image)
            b = static_cast<uint8_t>(byte(random));
        ASSERT_EQ(round_trip_fault(image), "") << size << " random bytes";
    }
}

// XO-CHIP programs of random bytes, of any length up to 65024: every word
// XO-CHIP defines occurs in them, F000 among them about once in 64 KiB.
TEST(DisassembleRoundTrip, RandomXoChipFilesUpTo64KiB)
{
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<size_t> length(0, 65024);
    // 3585 is the first length that the smaller machine refuses. The full size comes three times,
    // with different bytes each time.
    std::vector<size_t> lengths = {0, 1, 2, 3, 3585, 65022, 65023, 65024, 65024, 65024};
    for (int n = 0; n < 12; ++n)
        lengths.push_back(length(random));
    for (size_t size : lengths) {
        std::vector<uint8_t> image(size);
        for (uint8_t& b : image)
            b = static_cast<uint8_t>(byte(random));
        ASSERT_EQ(round_trip_fault(image, true), "") << size << " random bytes";
    }
}

// Programs whose jumps, calls, skips and loads aim at any byte of the file,
// odd addresses and data among them, between stretches of data of odd lengths,
// so that the followed paths cross and overlap.
std::vector<uint8_t> tangled_program(std::mt19937* random)
{
    std::uniform_int_distribution<int> piece(0, 9);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> pieces(1, 400);
    // The kinds are drawn before any bytes are made, because a jump near the start may aim at the
    // end and so needs the total size.
    std::vector<int> kinds(static_cast<size_t>(pieces(*random)));
    size_t size = 0;
    for (int& kind : kinds) {
        kind = piece(*random);
        size += kind == 9 ? 3 : 2;  // 9: three bytes of data, the rest one word
    }
    // There is at least one piece, so the range is never empty. 400 pieces of three bytes reach
    // 0x6AF at most, which fits the 12 address bits of an instruction.
    std::uniform_int_distribution<uint32_t> inside(0x200, static_cast<uint32_t>(0x200 + size - 1));
    std::uniform_int_distribution<uint32_t> anywhere(0, 0xFFF);
    constexpr uint16_t control[] = {0x1000, 0x2000, 0xA000, 0xB000};
    constexpr uint16_t skips[] = {0x3000, 0x4000, 0x5000, 0x9000, 0xE09E, 0xE0A1};
    std::vector<uint8_t> image;
    for (int kind : kinds) {
        uint16_t word = static_cast<uint16_t>(byte(*random) << 8 | byte(*random));
        if (kind <= 3) {
            // About one target in eleven (24 of 256) may fall outside the file, where the listing
            // has to keep a number instead of a name.
            uint32_t target = byte(*random) < 24 ? anywhere(*random) : inside(*random);
            word = static_cast<uint16_t>(control[kind] | target);
        } else if (kind == 4) {
            // The mask keeps the register in the second digit and leaves the others to the skip:
            // 0x3000 with a random 0x7A5C gives 0x3A00.
            word = static_cast<uint16_t>(skips[byte(*random) % 6] | (word & 0x0F00));
        } else if (kind == 5) {
            word = byte(*random) < 128 ? 0x00EE : 0x00FD;
        } else if (kind == 9) {
            // One extra byte in front of the word moves the pieces after it between even and odd
            // addresses. Kinds 6 to 8 keep their random word unchanged.
            image.push_back(static_cast<uint8_t>(byte(*random)));
        }
        image.push_back(static_cast<uint8_t>(word >> 8));
        image.push_back(static_cast<uint8_t>(word & 0xFF));
    }
    return image;
}

// The same for XO-CHIP, past 0xFFF: four-byte loads of any address, skips
// in front of them, and XO-CHIP's words, in programs of up to 64 KiB.
std::vector<uint8_t> tangled_xo_program(std::mt19937* random)
{
    std::uniform_int_distribution<int> piece(0, 11);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> pieces(1, 16000);
    std::vector<int> kinds(static_cast<size_t>(pieces(*random)));
    size_t size = 0;
    for (int& kind : kinds) {
        kind = piece(*random);
        size += kind == 9 ? 3 : kind >= 10 ? 4 : 2;  // 9: three bytes of data; 10, 11: a load or a skip and a load
    }
    // 16000 pieces of at most four bytes end at 0xFBFF or before, so a target inside the file fits
    // the 16-bit word of a long load.
    std::uniform_int_distribution<uint32_t> inside(0x200, static_cast<uint32_t>(0x200 + size - 1));
    std::uniform_int_distribution<uint32_t> anywhere(0, 0xFFFF);
    constexpr uint16_t control[] = {0x1000, 0x2000, 0xA000, 0xB000};
    constexpr uint16_t skips[] = {0x3000, 0x4000, 0x5000, 0x9000, 0xE09E, 0xE0A1};
    constexpr uint16_t xo_words[] = {0x5002, 0x5003, 0xF001, 0xF301, 0xF002, 0xF03A, 0x00D0};
    std::vector<uint8_t> image;
    auto push = [&](uint16_t word) {
        image.push_back(static_cast<uint8_t>(word >> 8));
        image.push_back(static_cast<uint8_t>(word & 0xFF));
    };
    for (int kind : kinds) {
        uint16_t word = static_cast<uint16_t>(byte(*random) << 8 | byte(*random));
        const uint32_t target = byte(*random) < 24 ? anywhere(*random) : inside(*random);
        if (kind <= 3) {
            // Targets here can pass 0xFFF, and without the mask their top digit would change the
            // instruction: 0x1000 with 0x2345 would become 0x3345, a skip. Masked, it is a jump to
            // 0x345.
            push(static_cast<uint16_t>(control[kind] | (target & 0xFFF)));
        } else if (kind == 4) {
            push(static_cast<uint16_t>(skips[byte(*random) % 6] | (word & 0x0F00)));
        } else if (kind == 5) {
            push(byte(*random) < 128 ? 0x00EE : 0x00FD);
        } else if (kind == 6) {
            // Two random digits go in the middle, so 0x5002 can become 0x5122, SAVE V1, V2. The
            // same step also makes undefined words, such as 0xF401 with its plane mask past 3.
            push(static_cast<uint16_t>(xo_words[byte(*random) % 7] | (word & 0x0FF0)));
        } else if (kind == 9) {
            image.push_back(static_cast<uint8_t>(byte(*random)));
            push(word);
        } else if (kind == 10) {
            push(0xF000);
            push(static_cast<uint16_t>(target));
        } else if (kind == 11) {
            // A skip and the first half of a long load. Its address word is whatever two bytes the
            // next piece begins with, and as the last piece it leaves a load cut off by the end of
            // the file.
            push(static_cast<uint16_t>(skips[byte(*random) % 6] | (word & 0x0F00)));
            push(0xF000);
        } else {
            push(word);
        }
    }
    if (image.size() > 65024)
        image.resize(65024);
    return image;
}

TEST(DisassembleRoundTrip, XoChipProgramsThatLoadSkipAndJumpAnywhere)
{
    std::mt19937 random(2323);
    for (int n = 0; n < 40; ++n) {
        std::vector<uint8_t> image = tangled_xo_program(&random);
        ASSERT_EQ(round_trip_fault(image, true), "") << "program " << n;
    }
}

TEST(DisassembleRoundTrip, ProgramsThatJumpIntoOddAddressesAndData)
{
    std::mt19937 random(77);
    for (int n = 0; n < 400; ++n) {
        std::vector<uint8_t> image = tangled_program(&random);
        // Confirms that the generator stays within the size limit, so that a refusal cannot be
        // mistaken for a fault in the listing.
        ASSERT_LE(image.size(), 3584u);
        ASSERT_EQ(round_trip_fault(image), "") << "program " << n;
    }
}

}  // namespace
