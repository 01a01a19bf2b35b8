// Every seed and every kept finding of the parsers' fuzz targets, run through
// the same checks as the fuzzer, in the plain and the sanitizer build: a
// finding that comes back aborts its test.
#include "fuzz_targets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Target {
    const char* name;    // regressions/<name>/ holds its findings
    const char* seeds;   // the folder of its seeds under fuzz/
    const char* ending;  // the seeds it takes there, by file name ending; "" for all
    int (*check)(const uint8_t*, size_t);
};

const Target targets[] = {
    {"keys", "corpus-keys", "", fuzz_key_script},
    {"options", "corpus-options", "", fuzz_options},
    {"asm", "corpus", ".asm", fuzz_assembler},
    {"png", "corpus-png", "", fuzz_expect_png},
    {"args", "corpus-args", "", fuzz_vantrel_args},
    {"run_args", "corpus-run_args", "", fuzz_run_args},
    {"tool_args", "corpus-tool_args", "", fuzz_tool_args},
};

struct Input {
    const Target* target;
    std::string path;
};

void PrintTo(const Input& in, std::ostream* os)
{
    *os << in.target->name << " " << in.path;
}

std::vector<Input> files_in(const Target& t, const fs::path& folder, const std::string& ending)
{
    std::vector<Input> inputs;
    if (!fs::is_directory(folder))
        return inputs;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() >= ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            inputs.push_back({&t, entry.path().string()});
    }
    return inputs;
}

std::vector<Input> all_inputs()
{
    const fs::path root = VANTREL_FUZZ_SOURCE_DIR;
    std::vector<Input> inputs;
    for (const Target& t : targets) {
        for (auto& in : files_in(t, root / "fuzz" / t.seeds, t.ending))
            inputs.push_back(in);
        for (auto& in : files_in(t, root / "tests" / "fuzz" / "regressions" / t.name, ""))
            inputs.push_back(in);
    }
    std::sort(inputs.begin(), inputs.end(), [](const Input& a, const Input& b) { return a.path < b.path; });
    return inputs;
}

std::string test_name(const testing::TestParamInfo<Input>& info)
{
    const fs::path p = info.param.path;
    std::string name =
        std::string(info.param.target->name) + "_" + p.parent_path().filename().string() + "_" + p.filename().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class FuzzTargetReplay : public testing::TestWithParam<Input> {};

TEST_P(FuzzTargetReplay, PassesTheTargetsChecks)
{
    std::ifstream in(GetParam().path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fuzz_targets_start();
    EXPECT_EQ(GetParam().target->check(bytes.data(), bytes.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(Saved, FuzzTargetReplay, testing::ValuesIn(all_inputs()), test_name);

// Each target has seeds to start from.
TEST(FuzzTargetSeeds, EveryTargetHasSome)
{
    const fs::path root = VANTREL_FUZZ_SOURCE_DIR;
    for (const Target& t : targets)
        EXPECT_FALSE(files_in(t, root / "fuzz" / t.seeds, t.ending).empty()) << t.name;
}

}  // namespace
