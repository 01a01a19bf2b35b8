// The X server going away under a running vantrel: it crashes, or it shuts
// down as at the end of a desktop session. vantrel must end by itself, say
// why, and report a failure.
#include "e2e_fixture.h"

#include <signal.h>

namespace e2e {
namespace {

struct LostCase {
    const char* what;
    const char* program;
    int signal;               // how the server is stopped
    bool terminated = false;  // vantrel gets SIGTERM as well, as at the end of a session
};

// The wanted bound is a second; this one also holds for the sanitizer build on
// a busy machine, and a spin or a hang still overruns it by far.
constexpr Millis lost_timeout = 10s;
constexpr int runs_per_case = 3;

TEST_F(E2E, LostDisplayEndsWithOneLineAndStatus1)
{
    const LostCase cases[] = {
        {"drawing, server crashes", "draw_forever", SIGKILL},
        {"drawing, server shuts down", "draw_forever", SIGTERM},
        {"looping, server crashes", "idle", SIGKILL},
        {"looping, server shuts down", "idle", SIGTERM},
        // Held still until both have happened, so that the request to quit is
        // waiting when vantrel finds the server gone: still a failure.
        {"drawing, server shuts down and vantrel is told to stop", "draw_forever", SIGTERM, true},
    };
    for (const LostCase& c : cases) {
        for (int run = 1; run <= runs_per_case; ++run) {
            SCOPED_TRACE(std::string(c.what) + ", run " + std::to_string(run));
            XServer server;
            ASSERT_TRUE(server.ok()) << server.failure();
            Process p = server.start_vantrel({program_path(c.program)});
            ASSERT_TRUE(server.find_window(p).has_value()) << p.output() << p.errors();
            ASSERT_TRUE(p.running()) << p.output();

            if (c.terminated)
                kill(p.pid(), SIGSTOP);
            ASSERT_TRUE(server.stop_now(c.signal));
            if (c.terminated) {
                kill(p.pid(), SIGTERM);
                kill(p.pid(), SIGCONT);
            }
            std::optional<int> status = p.wait(lost_timeout);
            ASSERT_TRUE(status.has_value()) << "still running " << lost_timeout.count() << " ms after";
            EXPECT_EQ(*status, 1) << p.output() << p.errors();
            EXPECT_EQ(p.output(), "vantrel: lost the connection to the display " + server.display() + "\n");
            EXPECT_FALSE(p.group_alive()) << "a process vantrel started outlived it";
        }
    }
}

}  // namespace
}  // namespace e2e
