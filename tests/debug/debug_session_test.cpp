// The session in-process, on programs of our own: its history under a small
// budget, the record replayed instead of the front end's keys, a change in the
// past, the profile of an earlier point, continue from a breakpoint,
// reverse-continue across snapshots, and the front end's stop and quit.
#include "debug/debug_session.h"

#include "debug_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Random dots, a delay timer and key 5 counted into V3 (as programs/game.asm).
const char* const game_program = R"(
start:  LD V6, 3
        LD DT, V6
loop:   RND V0, 0x3F
        RND V1, 0x1F
        LD I, dot
        DRW V0, V1, 1
        LD V2, 5
        SKNP V2
        ADD V3, 1
        LD V4, DT
        SE V4, 0
        JP loop
        ADD V7, 1
        LD DT, V6
        JP loop
dot:    DB 0x80
)";

// A loop that calls a subroutine, as programs/calls.asm.
const char* const calls_program = R"(
main:   LD V0, 0
again:  CALL draw
        ADD V0, 8
        SE V0, 32
        JP again
        EXIT
draw:   LD I, block
        DRW V0, V1, 4
        CALL count
        RET
count:  ADD V2, 1
        RET
block:  DB 0xF0, 0x90, 0x90, 0xF0
)";

// A front end of the test's own: keys as a function of the emulated time,
// and a stop or a quit after so many waits.
struct TestLive {
    // Bit k of the result is key k; by default no key is held.
    std::function<uint16_t(uint64_t)> keys_at = [](uint64_t) { return uint16_t{0}; };
    // waits is counted up before it is compared, so -1 matches no wait and means go on without
    // stopping.
    int stop_after_waits = -1;
    int quit_after_waits = -1;
    int waits = 0;
    DebugLive live;

    // live.context keeps the address of this object, so a TestLive must stay where it was built:
    // the callbacks of a copy would still work on the first one.
    TestLive()
    {
        live.context = this;
        live.wait = [](void* c, uint64_t) {
            auto* t = static_cast<TestLive*>(c);
            // The count runs on from one command to the next, so limits set later have to be
            // relative to it.
            ++t->waits;
            // Quit is looked at first and wins if both limits fall on the same wait.
            if (t->waits == t->quit_after_waits)
                return DebugLiveAnswer::quit;
            return t->waits == t->stop_after_waits ? DebugLiveAnswer::stop : DebugLiveAnswer::go;
        };
        live.keys = [](void* c, uint64_t ms, std::array<uint8_t, 16>* keys) {
            const uint16_t bits = static_cast<TestLive*>(c)->keys_at(ms);
            // Spreads the sixteen bits over the key array, one byte of 0 or 1 for each key.
            for (unsigned k = 0; k < 16; ++k)
                (*keys)[k] = (bits >> k) & 1;
        };
    }
};

// Everything of the machine that a run can change.
void expect_same_machine(const Machine& a, const Machine& b, const std::string& where)
{
    EXPECT_EQ(a.V, b.V) << where;
    EXPECT_EQ(a.I, b.I) << where;
    EXPECT_EQ(a.PC, b.PC) << where;
    EXPECT_EQ(a.SP, b.SP) << where;
    EXPECT_EQ(a.DT, b.DT) << where;
    EXPECT_EQ(a.ST, b.ST) << where;
    EXPECT_EQ(a.stack, b.stack) << where;
    // Compared with == inside EXPECT_TRUE, so a failure does not print the whole of both memories.
    EXPECT_TRUE(a.memory == b.memory) << where;
    EXPECT_TRUE(a.display.cells == b.display.cells) << where;
    EXPECT_EQ(a.display.hires, b.display.hires) << where;
    EXPECT_EQ(a.keys, b.keys) << where;
    // Equal random states mean the two machines will also draw the same numbers from here on.
    EXPECT_EQ(a.random_state, b.random_state) << where;
    EXPECT_EQ(a.key_wait, b.key_wait) << where;
}

// A machine under a session with its front end. The session is given the address of machine, so
// the object must not be moved after construction.
struct Debugged {
    Machine machine;
    std::unique_ptr<DebugSession> session = std::make_unique<DebugSession>();
    TestLive front;

    explicit Debugged(const char* source, DebugSettings settings = {}) : machine(debug_test_machine(source))
    {
        // Runs in the body, when machine, session and front have all been built.
        debug_session_start(session.get(), &machine, settings, &front.live);
    }

    // For commands that must succeed: an error in the reply fails the test, with the line that
    // caused it.
    DebugReply command(const std::string& line)
    {
        DebugReply reply = debug_session_command(session.get(), line, &front.live);
        EXPECT_EQ(reply.error, "") << line;
        return reply;
    }
};

// Key 5 held from 0.2 s to 0.45 s and from 0.6 s to 1.1 s.
uint16_t script_keys(uint64_t ms)
{
    // The end of each span is not part of it: at 450 ms the key is already up. 1 << 5 is the bit
    // of key 5.
    return (ms >= 200 && ms < 450) || (ms >= 600 && ms < 1100) ? 1u << 5 : 0u;
}

TEST(DebugSession, UnderASmallBudgetTheHistoryThinsAndStillGoesBackExactly)
{
    DebugSettings tight;
    // Room for twelve snapshots, while 20000 steps at one in 16 would ask for about 1250, so the
    // session has to widen its interval.
    tight.history_bytes = 12 * sizeof(DebugSnapshot);
    tight.snapshot_interval = 16;
    Debugged d(game_program, tight);
    d.front.keys_at = script_keys;
    d.command("step 20000");
    const DebugSession& s = *d.session;
    EXPECT_LE(s.snapshots.size(), 12u);
    // 64 is six doublings of the first interval, from 16 to 1024 steps.
    EXPECT_GE(s.interval, 16u * 64) << "thinned at least six times";
    EXPECT_EQ(debug_session_oldest(s), 0u) << "the history reaches back to the start";
    EXPECT_LE(debug_session_history_bytes(s), tight.history_bytes);

    // The targets take in one step back, the very start and points between, in no order, so each
    // return begins afresh from the end.
    for (uint64_t target : {19999u, 12345u, 7000u, 321u, 0u, 15000u}) {
        // s refers to the live session, so s.steps is the present count: 20000 - 19999 goes back
        // by 1.
        d.command("reverse-step " + std::to_string(s.steps - target));
        // The standard to compare with is a session under default settings that ran straight to
        // the target.
        Debugged fresh(game_program);
        fresh.front.keys_at = script_keys;
        // At target 0 the fresh session already stands there.
        if (target > 0)
            fresh.command("step " + std::to_string(target));
        const std::string where = "at step " + std::to_string(target);
        ASSERT_EQ(s.steps, target);
        expect_same_machine(d.machine, fresh.machine, where);
        EXPECT_EQ(s.now_ms, fresh.session->now_ms) << where;
        EXPECT_EQ(d.command("profile").out, fresh.command("profile").out) << where;
        // Returns to step 20000 for the next target, which also sends the run over its thinned
        // history again.
        d.command("step " + std::to_string(20000 - target));
    }
}

TEST(DebugSession, ForwardFromThePastReplaysTheRecordNotTheKeysHeldNow)
{
    Debugged d(game_program);
    uint16_t held = 0;
    // held is captured by reference, so assigning it below changes what the front end answers from
    // then on.
    d.front.keys_at = [&](uint64_t) { return held; };
    d.command("step 500");
    held = 1u << 5;
    d.command("step 500");
    held = 0;
    d.command("step 500");
    const Machine then = d.machine;
    // Without a count here the comparison after the replay could pass with no key recorded at all.
    ASSERT_GT(then.V[3], 0) << "key 5 was counted while it was held";

    // From 1500 back to 300, which is before the key went down at step 500.
    d.command("reverse-step 1200");
    held = 1u << 5;  // held now, through the replay
    d.command("step 1200");
    Machine replayed = d.machine;
    EXPECT_EQ(replayed.V[3], then.V[3]) << "the record's keys, not today's";
    EXPECT_EQ(replayed.keys[5], 1) << "where the record ends, the keys held now count";
    // The keys are the one difference expected at the end of the record, so they are evened out
    // before the rest is compared.
    replayed.keys = then.keys;
    expect_same_machine(replayed, then, "at step 1500");
}

TEST(DebugSession, AChangeInThePastDropsTheRecordAfterItAndIsRecordedItself)
{
    Debugged d(game_program);
    d.command("step 4000");
    const Machine first = d.machine;
    d.command("reverse-step 3000");
    const uint8_t before = d.machine.V[7];
    // Made at step 1000 with 3000 recorded steps ahead, which belong to a run without this change.
    d.command("set V7 = 0x55");
    d.command("step 3000");
    const Machine second = d.machine;
    EXPECT_NE(second.V[7], first.V[7]) << "the run after the change is another";

    // Back and forth again: the run after the change, with the change in it.
    d.command("reverse-step 1500");
    // Replays from 2500 to 4000, all after the change, so it must match the second run and not the
    // first.
    d.command("step 1500");
    expect_same_machine(d.machine, second, "forward again");
    d.command("reverse-step 3000");
    // Back at step 1000 the state is the one after the set: the change belongs to the point where
    // it was made.
    EXPECT_EQ(d.machine.V[7], 0x55) << "where the change was made";
    d.command("reverse-step 1");
    // At step 999 the set has not happened yet, so V7 has the value read before it.
    EXPECT_EQ(d.machine.V[7], before) << "just before it";
}

TEST(DebugSession, TheProfileOfAnEarlierPointComesBackWithIt)
{
    Debugged d(calls_program);
    // Eleven steps are one whole pass of the loop, from LD V0 through both subroutines to JP
    // again.
    d.command("step 11");
    const std::string at_11 = d.command("profile").out;
    // The shares are of 11 instructions: 5 / 11 is 45.5 percent. There are no symbols, so
    // subroutines go by address.
    EXPECT_EQ(at_11, "instructions       %   calls  subroutine\n"
                     "           5   45.5       -  0x0200  (top level)\n"
                     "           4   36.4       1  0x020C\n"
                     "           2   18.2       1  0x0214\n")
        << "the top level's call, draw's four, count's two, and the loop's three";
    d.command("continue");
    // However long the run to EXIT was, this lands on step 11, and the counts must have gone back
    // with the machine.
    d.command("reverse-step " + std::to_string(d.session->steps - 11));
    EXPECT_EQ(d.command("profile").out, at_11);
}

TEST(DebugSession, ContinueLeavesTheBreakpointItStandsOnAndReverseContinueFindsEachHitAgain)
{
    DebugSettings small;
    small.snapshot_interval = 8;  // hits in several stretches between snapshots
    Debugged d(game_program, small);
    d.front.keys_at = script_keys;
    // 0x208 is the instruction after both RND, so V0 is freshly drawn; with the mask 0x3F, it is 5
    // about once in 64 rounds.
    d.command("break 0x208 if V0 == 5");  // after a random column 5
    std::vector<Machine> hits;
    std::vector<uint64_t> at;
    for (int n = 0; n < 4; ++n) {
        EXPECT_NE(d.command("continue").out.find("(breakpoint 1)"), std::string::npos);
        hits.push_back(d.machine);
        at.push_back(d.session->steps);
    }
    // Equal steps would mean that continue had stopped again on the breakpoint it was leaving.
    EXPECT_LT(at[0], at[1]);
    EXPECT_LT(at[2], at[3]);
    // The session stands on the fourth hit, index 3, so the first one found going back is index 2.
    for (int n = 2; n >= 0; --n) {
        const std::string out = d.command("reverse-continue").out;
        EXPECT_NE(out.find("(breakpoint 1)"), std::string::npos) << out;
        EXPECT_EQ(d.session->steps, at[static_cast<size_t>(n)]);
        expect_same_machine(d.machine, hits[static_cast<size_t>(n)], "hit " + std::to_string(n));
    }
    EXPECT_NE(d.command("reverse-continue").out.find("(no more history)"), std::string::npos);
    // With no earlier hit, going back ends at the start of the history instead of failing.
    EXPECT_EQ(d.session->steps, 0u);
    // Four, from the four forward runs; the three hits found again going back are not added.
    EXPECT_NE(d.command("info breakpoints").out.find("keep  4 "), std::string::npos) << "going back counts no hits";
}

TEST(DebugSession, TheFrontEndStopsARunBeforeAnInstructionOrEndsTheSession)
{
    Debugged d(game_program);
    d.front.stop_after_waits = 5;  // the run's start, then four of the scheduler's sleeps
    const DebugReply stopped = d.command("continue");
    EXPECT_NE(stopped.out.find("(interrupted)"), std::string::npos) << stopped.out;
    EXPECT_FALSE(stopped.quit);
    EXPECT_EQ(d.session->now_ms, 20u) << "four batches of 5 ms";
    // 800 a second is 4 in 5 ms, and four batches make 16. The fifth wait answered stop before
    // another batch ran.
    EXPECT_EQ(d.session->steps, 16u) << "four instructions each at 800 a second";
    // Added to the waits already counted, because the counter is not reset. The stop limit of 5
    // has passed and cannot match again.
    d.front.quit_after_waits = d.front.waits + 3;
    EXPECT_TRUE(d.command("continue").quit);
}

}  // namespace
