// vantrel --debug driven through a pseudo-terminal while its window shows
// the game: stopped at a breakpoint the window still takes keys and draws its
// picture again, Ctrl-C in the terminal stops the program and not vantrel,
// continue goes on, and the window's close button still quits.
#include "e2e_fixture.h"
#include "child_process.h"
#include "pty_session.h"

#include <thread>

namespace e2e {
namespace {

class E2EDebug : public E2E {
protected:
    std::unique_ptr<PtySession> start_debugger(const std::string& program)
    {
        std::vector<std::string> env = x.environment();
        env.push_back("TERM=xterm");
        return std::make_unique<PtySession>(::vantrel_binary(),
                                            std::vector<std::string>{"vantrel", "--debug", program_path(program)}, env);
    }

    unsigned long window_of_pid(pid_t pid) const
    {
        std::optional<unsigned long> window;
        poll_until(
            [&] {
                ToolResult r = x.run_tool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)});
                if (r.status == 0 && !r.output.empty())
                    window = std::stoul(r.output);
                return window.has_value();
            },
            start_timeout, 50ms);
        return window.value_or(0);
    }

    // Sends a command and returns what came up to the next prompt.
    std::string command(PtySession& s, const std::string& line)
    {
        EXPECT_TRUE(s.type(line + "\r"));
        return s.wait_for("(vantrel) ", 20s);
    }

    const std::vector<std::string> bar = {"########"};
    const std::vector<std::string> block = {"####", "####", "####", "####"};
};

TEST_F(E2EDebug, StoppedTheWindowAnswersCtrlCStopsTheProgramAndContinueGoesOn)
{
    auto s = start_debugger("debug_window");
    ASSERT_TRUE(s->ok());
    const std::string start = s->wait_for("(vantrel) ", start_timeout);
    EXPECT_NE(start.find("stopped at 0x0200: LD I, 0x21C  (start)"), std::string::npos) << start;
    const unsigned long w = window_of_pid(s->pid());
    ASSERT_NE(w, 0u) << s->transcript();

    EXPECT_NE(command(*s, "break 0x206").find("breakpoint 1 at 0x0206"), std::string::npos);
    const std::string hit = command(*s, "continue");
    EXPECT_NE(hit.find("stopped at 0x0206: LD V0, 0x05  (breakpoint 1)"), std::string::npos) << hit;
    EXPECT_EQ(wait_for_screen(w, {{0, 0, bar}}), "");

    // Stopped: the window is unmapped and mapped again and draws its picture
    // anew, and takes key 5 (W) for the program.
    ASSERT_EQ(x.run_tool({"xdotool", "windowunmap", "--sync", std::to_string(w)}).status, 0);
    ASSERT_EQ(x.run_tool({"xdotool", "windowmap", "--sync", std::to_string(w)}).status, 0);
    EXPECT_EQ(wait_for_screen(w, {{0, 0, bar}}), "") << "the picture after the window came back";
    ASSERT_TRUE(x.key_down(w, "w"));
    std::this_thread::sleep_for(300ms);
    EXPECT_NE(command(*s, "step 3").find("stopped at 0x020E: LD V2, 0x10  (step)"), std::string::npos)
        << "the key held while stopped is seen by SKP" << s->transcript();

    // It loops while W is held; Ctrl-C stops it there, and vantrel stays.
    ASSERT_TRUE(s->type("continue\r"));
    EXPECT_EQ(wait_for_screen(w, {{0, 0, bar}, {16, 0, block}}), "");
    ASSERT_TRUE(s->type("\x03"));
    const std::string stop = s->wait_for("(vantrel) ", 20s);
    EXPECT_NE(stop.find("(interrupted)"), std::string::npos) << stop;
    EXPECT_TRUE(stop.find("stopped at 0x0212: SKNP V0") != std::string::npos ||
                stop.find("stopped at 0x0214: JP 0x212") != std::string::npos)
        << stop;

    // W let go while stopped; continue goes on to the second block.
    ASSERT_TRUE(x.key_up(w, "w"));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(s->type("continue\r"));
    EXPECT_EQ(wait_for_screen(w, {{0, 0, bar}, {16, 0, block}, {32, 0, block}}), "");
    ASSERT_TRUE(s->type("\x03"));
    EXPECT_NE(s->wait_for("(vantrel) ", 20s).find("stopped at 0x021A: JP 0x21A  (interrupted)"), std::string::npos);
    EXPECT_NE(command(*s, "print V2").find("V2 = 0x20 (32)"), std::string::npos);
    ASSERT_TRUE(s->type("quit\r"));
    EXPECT_EQ(s->wait_exit(exit_timeout), 0) << s->transcript();
}

TEST_F(E2EDebug, TheWindowsCloseButtonEndsAStoppedSession)
{
    auto s = start_debugger("debug_window");
    ASSERT_TRUE(s->ok());
    s->wait_for("(vantrel) ", start_timeout);
    const unsigned long w = window_of_pid(s->pid());
    ASSERT_NE(w, 0u) << s->transcript();
    EXPECT_NE(command(*s, "step 3").find("(step)"), std::string::npos);
    EXPECT_EQ(wait_for_screen(w, {{0, 0, bar}}), "");
    ASSERT_TRUE(x.close_window(w));
    EXPECT_EQ(s->wait_exit(exit_timeout), 0) << s->transcript();
}

}  // namespace
}  // namespace e2e
