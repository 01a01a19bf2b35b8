// The fuzz harness on known inputs: the seed programs must run to their exit
// instruction, and each saved finding must end the way its file name says
// (regressions/<name>.<exit|undefined|budget|refused>) without tripping the
// harness's checks or a sanitizer.
#include "asm/assembler.h"
#include "fuzz_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SavedInput {
    std::string path;
    FuzzStop expected;
    bool named;  // false: the file name gives no ending
};

std::vector<uint8_t> read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool stop_from_name(const std::string& word, FuzzStop* stop)
{
    static const std::pair<const char*, FuzzStop> names[] = {
        {"exit", FuzzStop::exit_instruction},
        {"undefined", FuzzStop::undefined},
        {"budget", FuzzStop::budget},
        {"refused", FuzzStop::refused},
    };
    for (const auto& [name, value] : names) {
        if (word == name) {
            *stop = value;
            return true;
        }
    }
    return false;
}

std::vector<SavedInput> saved_inputs()
{
    const fs::path root = VANTREL_FUZZ_SOURCE_DIR;
    std::vector<SavedInput> inputs;
    for (const auto& entry : fs::directory_iterator(root / "fuzz" / "corpus")) {
        if (entry.path().extension() == ".ch8")
            inputs.push_back({entry.path().string(), FuzzStop::exit_instruction, true});
    }
    const fs::path regressions = root / "tests" / "fuzz" / "regressions";
    if (fs::is_directory(regressions)) {
        for (const auto& entry : fs::directory_iterator(regressions)) {
            if (!entry.is_regular_file())
                continue;  // the parsers' findings, in a folder for each (fuzz_targets_replay_test)
            FuzzStop stop = FuzzStop::refused;
            const std::string ending = entry.path().extension().string();
            const bool named = ending.size() > 1 && stop_from_name(ending.substr(1), &stop);
            inputs.push_back({entry.path().string(), stop, named});
        }
    }
    std::sort(inputs.begin(), inputs.end(), [](const SavedInput& a, const SavedInput& b) { return a.path < b.path; });
    return inputs;
}

std::string test_name(const testing::TestParamInfo<SavedInput>& info)
{
    const fs::path p = info.param.path;
    std::string name = p.parent_path().filename().string() + "_" + p.stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class FuzzReplay : public testing::TestWithParam<SavedInput> {};

TEST_P(FuzzReplay, EndsAsRecorded)
{
    ASSERT_TRUE(GetParam().named) << GetParam().path << " should end in .exit, .undefined, .budget or .refused";
    const std::vector<uint8_t> bytes = read_bytes(GetParam().path);
    const FuzzRun run = fuzz_run_program(bytes.data(), bytes.size());
    EXPECT_STREQ(fuzz_stop_name(run.stop), fuzz_stop_name(GetParam().expected))
        << "after " << run.steps << " instructions";
}

INSTANTIATE_TEST_SUITE_P(Saved, FuzzReplay, testing::ValuesIn(saved_inputs()), test_name);

// The seeds are committed as bytes, so the fuzzer needs no assembler; they
// must still be what their source says.
TEST(FuzzSeeds, MatchTheirSource)
{
    const fs::path corpus = fs::path(VANTREL_FUZZ_SOURCE_DIR) / "fuzz" / "corpus";
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (entry.path().extension() != ".asm")
            continue;
        ++seeds;
        const std::vector<uint8_t> text = read_bytes(entry.path().string());
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(
            asm_assemble(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), &image, &error))
            << entry.path() << ": " << error;
        fs::path bytes_path = entry.path();
        bytes_path.replace_extension(".ch8");
        EXPECT_EQ(read_bytes(bytes_path.string()), image) << bytes_path << " is stale: reassemble it";
    }
    EXPECT_GT(seeds, 0);
}

std::vector<uint8_t> words(std::initializer_list<uint16_t> list)
{
    std::vector<uint8_t> bytes;
    for (uint16_t w : list) {
        bytes.push_back(w >> 8);
        bytes.push_back(w & 0xFF);
    }
    return bytes;
}

// A program that fills memory to 0xFFF: `first` at 0x200, `last` at 0xFFE.
std::vector<uint8_t> full_program(uint16_t first, uint16_t last)
{
    std::vector<uint8_t> bytes(3584, 0);
    bytes[0] = first >> 8;
    bytes[1] = first & 0xFF;
    bytes[3582] = last >> 8;
    bytes[3583] = last & 0xFF;
    return bytes;
}

// `program` padded with zeros to `size` bytes, the last three of which are
// the settings `settings` and no keys.
std::vector<uint8_t> sized(std::vector<uint8_t> program, size_t size, uint8_t settings)
{
    program.resize(size, 0);
    program[size - 3] = settings;
    return program;
}

// An xo-chip input of `size` bytes that jumps to 0x1000 and ends there.
std::vector<uint8_t> xo_far_exit(size_t size)
{
    std::vector<uint8_t> bytes = sized(words({0x6001, 0xBFFF}), size, 0x38);
    bytes[0x1000 - 0x200] = 0x00;
    bytes[0x1001 - 0x200] = 0xFD;
    return bytes;
}

struct HarnessCase {
    const char* what;
    std::vector<uint8_t> input;
    FuzzStop stop;
    uint32_t steps;
};

// The harness's own rules: size limit, the stop at 00FD with any x, the
// fetch limit at the top of memory and the late keys that end a key wait.
TEST(FuzzHarness, StopsWhereTheProgramWouldEnd)
{
    const HarnessCase cases[] = {
        {"empty file: 0000", {}, FuzzStop::undefined, 1},
        {"3585 bytes", std::vector<uint8_t>(3585, 0x12), FuzzStop::refused, 0},
        {"00FD first", words({0x00FD}), FuzzStop::exit_instruction, 1},
        {"05FD counts as 00FD", words({0x6001, 0x05FD}), FuzzStop::exit_instruction, 2},
        {"endless jump", words({0x1200}), FuzzStop::budget, fuzz_step_budget},
        {"00FD in the last word", full_program(0x1FFE, 0x00FD), FuzzStop::exit_instruction, 2},
        {"fetch at 0xFFF", full_program(0x1FFF, 0x00FD), FuzzStop::undefined, 2},
        {"key wait, no key ever", words({0xF00A, 0x00FD, 0x0000}), FuzzStop::budget, fuzz_step_budget},
        // Settings 0x04: key 0 goes down after fuzz_key_delay_steps waiting steps.
        {"key wait, late key",
         {0xF0, 0x0A, 0x00, 0xFD, 0x04, 0x00, 0x01},
         FuzzStop::exit_instruction,
         fuzz_key_delay_steps + 2},
        // Settings 0x38: xo-chip, with its words and up to 65024 bytes.
        {"xo-chip word elsewhere", {0xF2, 0x01, 0x00, 0xFD, 0x00, 0x00, 0x00}, FuzzStop::undefined, 1},
        {"xo-chip word", {0xF2, 0x01, 0x00, 0xFD, 0x38, 0x00, 0x00}, FuzzStop::exit_instruction, 2},
        {"xo-chip, 3585 bytes", sized(words({0x00FD}), 3585, 0x38), FuzzStop::exit_instruction, 1},
        {"3585 bytes of another profile", sized(words({0x00FD}), 3585, 0x30), FuzzStop::refused, 0},
        {"xo-chip, 65024 bytes", xo_far_exit(65024), FuzzStop::exit_instruction, 3},
        {"xo-chip, 65025 bytes", xo_far_exit(65025), FuzzStop::refused, 0},
    };
    for (const HarnessCase& c : cases) {
        const FuzzRun run = fuzz_run_program(c.input.data(), c.input.size());
        EXPECT_STREQ(fuzz_stop_name(run.stop), fuzz_stop_name(c.stop)) << c.what;
        EXPECT_EQ(run.steps, c.steps) << c.what;
    }
}

}  // namespace
