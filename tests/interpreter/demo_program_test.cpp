// The bundled demo, stepped one instruction at a time with the timers falling
// as they would at the default rate, and its screen checked after every
// instruction: the hints read as they should and never change while the
// scene runs, and the large-font counter always shows three whole digits.
#include "interpreter_fixture.h"

#include "machine/fonts.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// The hints' letters as a reader knows them, four columns of five rows.
const std::map<char, std::vector<std::string>> letters = {
    {'1', {"..#.", ".##.", "..#.", "..#.", ".###"}}, {'=', {"....", "####", "....", "####", "...."}},
    {'/', {"...#", "..#.", "..#.", ".#..", "#..."}}, {' ', {"....", "....", "....", "....", "...."}},
    {'A', {".##.", "#..#", "####", "#..#", "#..#"}}, {'D', {"###.", "#..#", "#..#", "#..#", "###."}},
    {'E', {"####", "#...", "###.", "#...", "####"}}, {'H', {"#..#", "#..#", "####", "#..#", "#..#"}},
    {'I', {".###", "..#.", "..#.", "..#.", ".###"}}, {'L', {"#...", "#...", "#...", "#...", "####"}},
    {'F', {"####", "#...", "###.", "#...", "#..."}}, {'M', {"#..#", "####", "####", "#..#", "#..#"}},
    {'O', {".##.", "#..#", "#..#", "#..#", ".##."}}, {'Q', {".##.", "#..#", "#..#", "#.##", ".###"}},
    {'R', {"###.", "#..#", "###.", "#.#.", "#..#"}}, {'S', {".###", "#...", ".##.", "...#", "###."}},
    {'T', {"####", "..#.", "..#.", "..#.", "..#."}}, {'U', {"#..#", "#..#", "#..#", "#..#", "####"}},
    {'V', {"#..#", "#..#", "#..#", ".##.", ".##."}},
};

constexpr int steps_per_timer_tick = 40;  // 800 instructions a second, timers every 50 ms

class Demo : public InterpreterTest {
protected:
    void SetUp() override
    {
        InterpreterTest::SetUp();
        std::ifstream in(std::string(VANTREL_SOURCE_DIR_BUILT_IN) + "/programs/demo.asm");
        std::stringstream source;
        source << in.rdbuf();
        ASSERT_FALSE(source.str().empty());
        load(source.str());
    }

    // One instruction, with the timers falling by 3 every steps_per_timer_tick instructions.
    void step()
    {
        ASSERT_EQ(machine_step(&m), 0) << "at " << hex(m.PC - 2);
        if (++steps_ % steps_per_timer_tick == 0) {
            m.DT = m.DT > 3 ? m.DT - 3 : 0;
            m.ST = m.ST > 3 ? m.ST - 3 : 0;
        }
    }

    // Steps until `done` holds; fails after `limit` instructions.
    template <typename Done>
    void step_until(Done done, int limit = 20000)
    {
        for (int i = 0; i < limit && !done(); ++i)
            ASSERT_NO_FATAL_FAILURE(step());
        ASSERT_TRUE(done()) << "not reached in " << limit << " instructions";
    }

    // The lit cells of a rectangle of the current mode, row by row.
    std::string region(int x, int y, int w, int h) const
    {
        std::string cells;
        for (int r = y; r < y + h; ++r) {
            for (int c = x; c < x + w; ++c)
                cells += lit(c, r) ? '#' : '.';
            cells += '\n';
        }
        return cells;
    }

    // The text of n characters at (x, y), five pixels a character; '?' where no letter fits.
    std::string read_text(int x, int y, int n) const
    {
        std::string text;
        for (int i = 0; i < n; ++i) {
            char found = '?';
            for (const auto& [letter, rows] : letters) {
                bool same = true;
                for (int r = 0; r < 5 && same; ++r)
                    for (int c = 0; c < 4 && same; ++c)
                        same = (rows[r][c] == '#') == lit(x + 5 * i + c, y + r);
                if (same)
                    found = letter;
            }
            text += found;
        }
        return text;
    }

    // The digit shown by the 8x10 cell at (x, y) in the large font, or -1.
    int large_digit(int x, int y) const
    {
        for (int d = 0; d < 10; ++d) {
            bool same = true;
            for (int r = 0; r < 10 && same; ++r)
                for (int c = 0; c < 8 && same; ++c)
                    same = ((large_font[10 * d + r] >> (7 - c) & 1) != 0) == lit(x + c, y + r);
            if (same)
                return d;
        }
        return -1;
    }

    // The number of the 128x64 scene's counter, or -1 while any digit is not whole.
    int counter() const
    {
        int number = 0;
        for (int x : {51, 60, 69}) {
            int d = large_digit(x, 9);
            if (d < 0)
                return -1;
            number = 10 * number + d;
        }
        return number;
    }

    void hold(int key, bool down) { m.keys[key] = down ? 1 : 0; }

    long steps_ = 0;
};

TEST_F(Demo, LowSceneHintsNameItsKeysAndTheBallNeverCrossesThem)
{
    // Set up once the court's lower line is whole.
    ASSERT_NO_FATAL_FAILURE(step_until([&] { return region(0, 24, 64, 1) == std::string(64, '#') + "\n"; }));
    for (int i = 0; i < 20; ++i)
        step();
    EXPECT_EQ(region(18, 1, 5, 5), "#...#\n#...#\n#.#.#\n#.#.#\n.#.#.\n") << "no W before ASD";
    EXPECT_EQ(read_text(24, 1, 8), "ASD=MOVE");
    EXPECT_EQ(read_text(4, 26, 11), "1=HI V=QUIT");

    const std::string top = region(17, 0, 47, 8);
    const std::string bottom = region(0, 24, 64, 8);
    const std::string court_top_line = region(0, 7, 64, 1);
    std::set<int> ball_rows;
    const std::string first_hits = region(0, 0, 16, 6);
    bool hits_changed = false;

    // Steer the ball up, left, down and right in turn, a few seconds each.
    const int keys[] = {0x5, 0x7, 0x8, 0x9, 0x5, 0x9, 0x8, 0x7};
    for (int key : keys) {
        hold(key, true);
        for (int i = 0; i < 3000; ++i) {
            ASSERT_NO_FATAL_FAILURE(step());
            ASSERT_EQ(m.display.hires, 0u);
            ASSERT_EQ(region(17, 0, 47, 8), top) << "the top hint changed after " << steps_ << " instructions";
            ASSERT_EQ(region(0, 24, 64, 8), bottom) << "the bottom hint changed after " << steps_ << " instructions";
            ASSERT_EQ(region(0, 7, 64, 1), court_top_line);
            for (int r = 8; r < 24; ++r)
                if (region(0, r, 64, 1).find('#') != std::string::npos)
                    ball_rows.insert(r);
            hits_changed = hits_changed || region(0, 0, 16, 6) != first_hits;
        }
        hold(key, false);
    }
    // It went from one side of the court to the other, and hit the walls.
    EXPECT_TRUE(ball_rows.count(8) && ball_rows.count(23));
    EXPECT_TRUE(hits_changed);
}

TEST_F(Demo, HighSceneKeepsItsHintAndShowsTheCounterWholeEveryInstruction)
{
    ASSERT_NO_FATAL_FAILURE(step_until([&] { return region(0, 24, 64, 1) == std::string(64, '#') + "\n"; }));
    // Pressed for a few frames, as a person would; the scene changes on the release.
    hold(0x1, true);
    for (int i = 0; i < 300; ++i)
        ASSERT_NO_FATAL_FAILURE(step());
    hold(0x1, false);
    ASSERT_NO_FATAL_FAILURE(step_until([&] { return m.display.hires == 1; }));
    ASSERT_NO_FATAL_FAILURE(step_until([&] { return counter() == 0; })) << region(40, 0, 50, 22);
    EXPECT_EQ(read_text(11, 2, 21), "1=LO A/D=DRIFT V=QUIT");
    const std::string hint = region(0, 0, 128, 9);

    constexpr int settled = 10;  // instructions a number stays to count as shown
    int last = 0;
    int seen = 0;
    int held = 0;
    int changes = 0;
    std::string sky = region(0, 22, 128, 42);
    int sky_changes = 0;
    // Still, then drifting either way, then still again.
    const int drifts[] = {-1, 0x7, 0x9, -1};
    for (int key : drifts) {
        if (key >= 0)
            hold(key, true);
        for (int i = 0; i < 6000; ++i) {
            ASSERT_NO_FATAL_FAILURE(step());
            ASSERT_EQ(m.display.hires, 1u);
            ASSERT_EQ(region(0, 0, 128, 9), hint) << "the hint changed after " << steps_ << " instructions";
            int shown = counter();
            ASSERT_GE(shown, 0) << "the counter is not three whole digits after " << steps_ << " instructions:\n"
                                << region(51, 9, 26, 10);
            // Digits change one at a time, so a carry shows for a few instructions
            // (009, 000, 010); what stays a while goes up by one each frame.
            held = shown == seen ? held + 1 : 0;
            seen = shown;
            if (held == settled && shown != last) {
                ASSERT_EQ(shown, (last + 1) % 1000) << "the counter jumped";
                last = shown;
                ++changes;
            }
            std::string now = region(0, 22, 128, 42);
            if (now != sky)
                ++sky_changes;
            sky = now;
            ASSERT_EQ(region(0, 9, 51, 13).find('#'), std::string::npos) << "a star reached the counter's rows";
        }
        if (key >= 0)
            hold(key, false);
    }
    // About one frame per 50 ms of machine time, a few hundred frames in all.
    EXPECT_GT(changes, 100);
    EXPECT_GT(sky_changes, 100);
}

}  // namespace
