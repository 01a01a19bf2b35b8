// vantrel in a window and vantrel-run without one show the same pictures: the
// final screens of programs that draw and then idle, cell for cell, and at
// the same moment, with a wide margin on the wall clock.
#include "e2e_fixture.h"

#include "child_process.h"

namespace e2e {
namespace {

// The 64 lines that vantrel-run prints for `program` with these options.
std::vector<std::string> runner_screen(const std::string& program, const std::vector<std::string>& options)
{
    std::vector<std::string> args = options;
    args.push_back("--screen");
    args.push_back(program_path(program));
    const ChildResult r = run_child(VANTREL_RUN_BINARY, "vantrel-run", args, 60.0);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(r.out.substr(at, end - at));
    EXPECT_EQ(lines.size(), 64u);
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

TEST_F(E2E, BothFrontEndsShowTheSameFinalScreen)
{
    for (const char* program : {"sprites", "wrap", "hires", "scroll"}) {
        SCOPED_TRACE(program);
        const std::vector<std::string> expected = runner_screen(program, {"--until-idle"});
        Process p = run(program);
        unsigned long w = window_of(p);
        ASSERT_NE(w, 0u);
        std::vector<std::string> shown;
        x.capture_until(w, [&](const Picture& picture) {
            shown = screen_from(picture, default_scale, true, white, black).lines;
            return shown == expected;
        });
        EXPECT_EQ(joined(shown), joined(expected));
    }
}

// The count of the rate program, read from the top row of the 128x64 grid:
// bit b of the count is the cell at column 4b (a 64x32 pixel at 2b).
int count_shown(const std::vector<std::string>& lines)
{
    int count = 0;
    for (int bit = 0; bit < 8; ++bit)
        count = count * 2 + (lines[0][static_cast<size_t>(4 * bit)] == '#');
    return count;
}

TEST_F(E2E, BothFrontEndsCountTheSameInstructionsInOneSecondOfTheDelayTimer)
{
    for (const char* freq : {"--freq=399", "--freq=999"}) {
        SCOPED_TRACE(freq);
        const std::vector<std::string> emulated = runner_screen("rate", {freq, "--until-idle"});
        const int expected = count_shown(emulated);
        Process p = run("rate", {freq});
        unsigned long w = window_of(p);
        ASSERT_NE(w, 0u);
        std::vector<std::string> shown;
        x.capture_until(w, [&](const Picture& picture) {
            shown = screen_from(picture, default_scale, true, white, black).lines;
            return shown[4] == emulated[4];  // the bar that says the count is complete
        });
        ASSERT_EQ(shown[4], emulated[4]) << "the count was not shown";
        // A stall on a busy machine catches up missed timer steps faster than
        // missed instructions, so the window may count somewhat less.
        const int counted = count_shown(shown);
        EXPECT_GE(counted, expected * 80 / 100) << "emulated count " << expected;
        EXPECT_LE(counted, expected * 105 / 100) << "emulated count " << expected;
    }
}

}  // namespace
}  // namespace e2e
