// The platforms in the window: each profile's picture of a program written
// to tell them apart is the one vantrel-run gives for that profile, and no
// two profiles give the same; the frame-based profiles count their timers at
// 60 a second of real time.
#include "e2e_fixture.h"

#include "child_process.h"

#include <set>
#include <thread>

namespace e2e {
namespace {

const char* const every_platform[] = {"vantrel",   "chip8",        "chip8-modern", "chip48",
                                      "schip-1.0", "schip-legacy", "schip-modern"};

std::string runner_screen(const std::string& program, const std::vector<std::string>& options)
{
    std::vector<std::string> args = options;
    args.push_back("--until-idle");
    args.push_back("--screen");
    args.push_back(program_path(program));
    const ChildResult r = run_child(VANTREL_RUN_BINARY, "vantrel-run", args, 60.0);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

TEST_F(E2E, EachPlatformShowsThePictureTheRunnerGivesForIt)
{
    std::set<std::string> pictures;
    for (const char* profile : every_platform) {
        SCOPED_TRACE(profile);
        const std::string option = std::string("--profile=") + profile;
        const std::string expected = runner_screen("platforms", {option});
        ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 64) << expected;
        pictures.insert(expected);

        Process p = run("platforms", {option});
        unsigned long w = window_of(p);
        ASSERT_NE(w, 0u);
        std::string shown;
        x.capture_until(w, [&](const Picture& picture) {
            shown = joined(screen_from(picture, default_scale, true, white, black).lines);
            return shown == expected;
        });
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(p.running()) << "the program rests on a jump to itself";
    }
    EXPECT_EQ(pictures.size(), std::size(every_platform)) << "two platforms drew the same picture";
}

// The delay program waits for a key, then for 240 counts of the delay timer:
// four seconds at 60 a second. Where Fx0A waits for the key to be let go, the
// count starts at the release; 00FD ends it, an undefined word on the
// platforms without SUPER-CHIP's (status 1) and the exit on the others.
TEST_F(E2E, FramePlatformsCountTheirTimers60ASecondOfRealTime)
{
    struct Case {
        const char* profile;
        int status;
    };
    for (const Case& c : {Case{"chip8-modern", 1}, Case{"schip-1.0", 0}}) {
        SCOPED_TRACE(c.profile);
        Process p = run("delay", {std::string("--profile=") + c.profile});
        unsigned long w = window_of(p);
        ASSERT_NE(w, 0u);
        // Held for longer than a frame, so that a poll sees it down: a press
        // and release drained together leave no trace.
        ASSERT_TRUE(x.key_down(w, "x"));
        std::this_thread::sleep_for(200ms);
        ASSERT_TRUE(x.key_up(w, "x"));
        const auto released = Clock::now();
        ASSERT_EQ(p.wait(exit_timeout), c.status);
        const double seconds = std::chrono::duration<double>(Clock::now() - released).count();
        EXPECT_GT(seconds, 3.6);
        EXPECT_LT(seconds, 5.0);
    }
}

}  // namespace
}  // namespace e2e
