// Started where no display server runs: vantrel refuses to run a game nobody
// could see, unless SDL_VIDEODRIVER asks for a driver without a window.
#include "child_process.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

// A display number that no X server holds: neither its lock file nor its socket exists.
std::string free_display()
{
    for (int n = 917; n < 1017; ++n) {
        std::string number = std::to_string(n);
        if (access(("/tmp/.X" + number + "-lock").c_str(), F_OK) != 0 &&
            access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) != 0)
            return ":" + number;
    }
    return "";
}

struct NoDisplayCase {
    const char* what;
    std::string video_driver;              // "" leaves SDL_VIDEODRIVER unset
    std::vector<std::string> environment;  // changes on top of the test's own
    int status;
    std::string out_starts;  // "" for no output at all
    std::string out_mentions;
};

constexpr const char* refusal = "vantrel: cannot open the window: ";

TEST(NoDisplay, RefusedWithOneLineUnlessAWindowlessDriverWasAskedFor)
{
    const std::string free = free_display();
    ASSERT_FALSE(free.empty());
    ScratchDir scratch;
    ASSERT_FALSE(scratch.path().empty());
    // EXIT (00FD) first: a run that starts at all ends with status 0.
    const std::string program = scratch.write("exit.ch8", {0x00, 0xFD});

    const NoDisplayCase cases[] = {
        {"DISPLAY unset", "", {"DISPLAY", "WAYLAND_DISPLAY"}, 1, refusal, "DISPLAY is not set"},
        {"DISPLAY names a free display", "", {"DISPLAY=" + free, "WAYLAND_DISPLAY"}, 1, refusal, "DISPLAY=" + free},
        {"dummy driver asked for", "dummy", {"DISPLAY", "WAYLAND_DISPLAY"}, 0, "", ""},
        {"offscreen driver asked for", "offscreen", {"DISPLAY", "WAYLAND_DISPLAY"}, 0, "", ""},
    };
    for (const NoDisplayCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChildResult r =
            run_child(vantrel_binary(), "renamed-interpreter", {program}, 10.0, c.video_driver, c.environment);
        ASSERT_FALSE(r.timed_out) << "still running: " << r.out;
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        if (c.out_starts.empty()) {
            EXPECT_EQ(r.out, "");
            continue;
        }
        EXPECT_TRUE(r.out.starts_with(c.out_starts)) << r.out;
        EXPECT_NE(r.out.find(c.out_mentions), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("SDL_VIDEODRIVER=dummy"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line expected: " << r.out;
    }
}

}  // namespace
