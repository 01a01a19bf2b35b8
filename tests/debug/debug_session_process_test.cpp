// vantrel-run --debug as a user and a script run it: scripted sessions on our
// own programs against goldens (sessions/<name>.cmd in, sessions/<name>.out
// the whole of what came out, standard error in its place), going back
// compared with runs stopped there, and the terminal with line editing,
// history and Ctrl-C.
//
// VANTREL_UPDATE_GOLDENS=1 rewrites the goldens from the current binary; read
// every changed one against its script and program before committing it.
#include "child_process.h"
#include "pty_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

std::string program(const std::string& name)
{
    return std::string(DEBUG_PROGRAM_DIR) + "/" + name + ".ch8";
}

std::string symbols(const std::string& name)
{
    return std::string(DEBUG_PROGRAM_DIR) + "/" + name + ".sym";
}

std::string read_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// vantrel-run with standard input from `input`, and standard error into
// standard output when `merged`, so that each error stands where it was said.
ChildResult run_with_input(const std::vector<std::string>& args, const std::string& input, bool merged = true)
{
    std::vector<std::string> shell = {
        "-c", merged ? "in=$1; shift; exec \"$@\" < \"$in\" 2>&1" : "in=$1; shift; exec \"$@\" < \"$in\"", "sh", input,
        VANTREL_RUN_BINARY};
    shell.insert(shell.end(), args.begin(), args.end());
    return run_child("/bin/sh", "sh", shell, 60.0, "no-such-driver");
}

// Standard input as a file of its own for run_with_input.
std::string script_file(const std::string& name, const std::string& text)
{
    const std::string path = std::string(DEBUG_SCRATCH_DIR) + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct SessionCase {
    const char* name;  // sessions/<name>.cmd and .out
    const char* program;
    std::vector<std::string> args;
    int status;
};

void PrintTo(const SessionCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<SessionCase> session_cases = {
    // bt, finish, next over a call, x, print, dis, profile, the end and going back from it.
    {"calls", "calls", {}, 0},
    // A conditional breakpoint, until, a temporary breakpoint, step N, set and its record.
    {"loop", "loop", {"--state"}, 0},
    // A watchpoint on the bytes a store rewrites names the store; the rewritten instruction runs.
    {"store", "store", {}, 0},
    // Bad input to every command: one line each, and the session goes on as it was.
    {"errors", "calls", {}, 0},
    // --seconds as the end of the run, a key script and press on top of it, watch Vx and I.
    {"limits", "game", {"--seconds=0.3", "--keys=0.1+5 0.2-5"}, 0},
    // An undefined instruction ends the run with status 1 even after going back and forth.
    {"undefined", "store", {"--poke=0x20E=0x51"}, 1},
};

class DebugSessionGolden : public ::testing::TestWithParam<SessionCase> {};

TEST_P(DebugSessionGolden, PrintsTheGolden)
{
    const SessionCase& c = GetParam();
    const std::string dir = std::string(DEBUG_SESSION_DIR) + "/" + c.name;
    std::vector<std::string> args = {"--debug", "--symbols=" + symbols(c.program)};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(program(c.program));
    const ChildResult r = run_with_input(args, dir + ".cmd");
    const char* update = std::getenv("VANTREL_UPDATE_GOLDENS");
    if (update && *update == '1')
        std::ofstream(dir + ".out", std::ios::binary) << r.out;
    EXPECT_EQ(r.out, read_file(dir + ".out"));
    EXPECT_EQ(r.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Sessions, DebugSessionGolden, ::testing::ValuesIn(session_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --state without the word that says how the run ended, which differs
// between a session's quit and a run's step limit.
std::string state_of(const std::string& out)
{
    const size_t at = out.find("{\"ended\":");
    if (at == std::string::npos)
        return "no state in: " + out;
    const size_t comma = out.find(',', at);
    return out.substr(comma + 1, out.find('\n', at) - comma - 1);
}

struct Back {
    uint64_t forward;
    uint64_t back;
    const char* profile;
    const char* quirks = "";
};

TEST(DebugReverse, GoingBackGivesTheStateOfARunStoppedThere)
{
    const std::vector<std::string> keys = {"--keys=0.2+5 0.45-5 0.5+5 1.3-5", "--seed=7"};
    for (const Back& b :
         {Back{2000, 1, "vantrel"}, Back{2000, 1999, "vantrel"}, Back{5000, 2345, "vantrel"}, Back{700, 700, "vantrel"},
          Back{3000, 1, "chip8"}, Back{3000, 1234, "schip-modern"}, Back{3000, 2000, "schip-legacy"},
          // Step 1996 is a sprite's: the display wait holds the next one back.
          Back{3000, 1004, "vantrel", "+display-wait"}, Back{3000, 1003, "vantrel", "+display-wait"}}) {
        const std::string where = std::to_string(b.forward) + " back " + std::to_string(b.back) + " " + b.profile;
        std::vector<std::string> args = keys;
        args.insert(args.end(), {"--profile=" + std::string(b.profile), "--screen", "--state"});
        if (*b.quirks)
            args.push_back("--quirks=" + std::string(b.quirks));
        std::vector<std::string> session = args;
        session.insert(session.end(), {"--debug", program("game")});
        const std::string script = script_file("back.cmd", "step " + std::to_string(b.forward) + "\nreverse-step " +
                                                               std::to_string(b.back) + "\n");
        const ChildResult debugged = run_with_input(session, script, false);
        ASSERT_EQ(debugged.status, 0) << where << debugged.out;

        std::vector<std::string> straight = args;
        straight.insert(straight.end(), {"--steps=" + std::to_string(b.forward - b.back), program("game")});
        const ChildResult stopped = run_child(VANTREL_RUN_BINARY, "vantrel-run", straight, 60.0, "no-such-driver");
        ASSERT_EQ(stopped.status, 0) << where << stopped.err;
        EXPECT_EQ(state_of(debugged.out), state_of(stopped.out)) << where;
        // The screen: the 64 lines before the state.
        const size_t screen = debugged.out.find("\n", debugged.out.rfind("(step)")) + 1;
        EXPECT_EQ(debugged.out.substr(screen, 64 * 129), stopped.out.substr(0, 64 * 129)) << where;
    }
}

TEST(DebugReverse, GoingForwardAgainRepeatsThePastWithItsKeys)
{
    // Forward, back over key changes, and forward again past them: the same
    // as going forward once.
    const std::vector<std::string> args = {"--keys=0.2+5 0.45-5", "--state", "--debug", program("game")};
    const ChildResult once = run_with_input(args, script_file("once.cmd", "step 4000\n"));
    const ChildResult twice =
        run_with_input(args, script_file("twice.cmd", "step 4000\nreverse-step 3500\nstep 1000\nstep 2500\n"));
    ASSERT_EQ(once.status, 0) << once.out;
    EXPECT_EQ(state_of(twice.out), state_of(once.out));
}

// The terminal: line editing with history, and Ctrl-C.
class DebugTerminalSession : public ::testing::Test {
protected:
    std::vector<std::string> environment() const { return environment_with("TERM", "xterm"); }
};

TEST_F(DebugTerminalSession, HistoryBringsBackACommandAndCtrlCStopsARunNotTheSession)
{
    PtySession s(VANTREL_RUN_BINARY,
                 {"vantrel-run", "--debug", "--symbols=" + symbols("game"), "--freq=1000000", program("game")},
                 environment());
    ASSERT_TRUE(s.ok());
    EXPECT_NE(s.wait_for("(vantrel-run) ", 20s).find("stopped at 0x0200 <start>: LD V6, 0x03  (start)"),
              std::string::npos);

    ASSERT_TRUE(s.type("print V6\r"));
    EXPECT_NE(s.wait_for("(vantrel-run) ", 20s).find("V6 = 0x00 (0)"), std::string::npos);
    ASSERT_TRUE(s.type("step\r"));
    s.wait_for("(vantrel-run) ", 20s);
    // Up twice, past "step": "print V6" again.
    ASSERT_TRUE(s.type("\x1b[A\x1b[A\r"));
    EXPECT_NE(s.wait_for("(vantrel-run) ", 20s).find("V6 = 0x03 (3)"), std::string::npos) << s.transcript();

    // The game never ends: Ctrl-C stops it, and the session goes on.
    ASSERT_TRUE(s.type("continue\r"));
    s.wait_for("continue", 20s);
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(s.type("\x03"));
    const std::string stop = s.wait_for("(vantrel-run) ", 20s);
    EXPECT_NE(stop.find("(interrupted)"), std::string::npos) << stop;
    ASSERT_TRUE(s.type("print V6\r"));
    EXPECT_NE(s.wait_for("(vantrel-run) ", 20s).find("V6 = 0x03 (3)"), std::string::npos);

    // Ctrl-C at the prompt drops the line being typed.
    ASSERT_TRUE(s.type("print V"));
    s.wait_for("print V", 20s);
    ASSERT_TRUE(s.type("\x03"));
    s.wait_for("(vantrel-run) ", 20s);
    ASSERT_TRUE(s.type("quit\r"));
    EXPECT_EQ(s.wait_exit(20s), 0) << s.transcript();
    EXPECT_EQ(s.transcript().find("unknown command"), std::string::npos) << s.transcript();
    EXPECT_NE(s.transcript().find("vantrel-run: ended by quit after"), std::string::npos);
}

TEST_F(DebugTerminalSession, CtrlDEndsTheSessionAsQuit)
{
    PtySession s(VANTREL_RUN_BINARY, {"vantrel-run", "--debug", "--state", program("calls")}, environment());
    ASSERT_TRUE(s.ok());
    s.wait_for("(vantrel-run) ", 20s);
    ASSERT_TRUE(s.type("step 3\r"));
    s.wait_for("(vantrel-run) ", 20s);
    ASSERT_TRUE(s.type("\x04"));
    EXPECT_EQ(s.wait_exit(20s), 0);
    EXPECT_NE(s.transcript().find("{\"ended\":\"quit\",\"steps\":3,"), std::string::npos) << s.transcript();
}

}  // namespace
