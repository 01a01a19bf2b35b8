// The debugger fuzzer's check on the saved inputs: its seeds and every input
// that once broke it (tests/debug/regressions), in the plain and the
// sanitizer build. The check aborts on a fault, which fails the test.
#include "debug_fuzz_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> saved_inputs()
{
    const fs::path root = VANTREL_SOURCE_DIR_BUILT_IN;
    std::vector<fs::path> inputs;
    for (const fs::path& folder : {root / "fuzz" / "corpus-debug", root / "tests" / "debug" / "regressions"}) {
        if (!fs::is_directory(folder))
            continue;
        for (const auto& entry : fs::directory_iterator(folder))
            inputs.push_back(entry.path());
    }
    return inputs;
}

TEST(DebugFuzzReplayTest, EverySavedInputPassesTheCheck)
{
    const std::vector<fs::path> inputs = saved_inputs();
    ASSERT_GE(inputs.size(), 3u) << "the seeds are missing";
    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        SCOPED_TRACE(path.string());
        debug_fuzz_check(bytes.data(), bytes.size());
    }
}

}  // namespace
