// Keys typed into the window, and the ways a user ends a run.
#include "e2e_fixture.h"

#include <thread>

namespace e2e {
namespace {

struct KeyCase {
    const char* key;  // X key name
    const std::vector<std::string>* glyph;
};

TEST_F(E2E, WaitForKeyShowsTheCHIP8NumberOfEachKeyPressed)
{
    Process p = run("key_digit");
    unsigned long w = window_of(p);
    // window_of has already reported a missing window; stopping here keeps id 0 from the tools.
    ASSERT_NE(w, 0u);
    // Nothing is drawn until a key goes down.
    std::this_thread::sleep_for(500ms);
    // The pause before this matters because wait_for_screen accepts the first match, and a fresh
    // blank screen matches at once.
    ASSERT_EQ(wait_for_screen(w, {}), "");

    const KeyCase cases[] = {{"w", &glyph_5}, {"v", &glyph_f}, {"x", &glyph_0}, {"1", &glyph_1}};
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(x.key_down(w, c.key));
        // The whole screen is compared and the four glyphs differ, so the glyph left by the key
        // before cannot pass.
        EXPECT_EQ(wait_for_screen(w, {{0, 0, *c.glyph}}), "");
        ASSERT_TRUE(x.key_up(w, c.key));
    }
    EXPECT_TRUE(p.running());
}

TEST_F(E2E, HeldAndReleasedKeysAreSeenBySkipInstructions)
{
    Process p = run("key_held");
    unsigned long w = window_of(p);
    ASSERT_NE(w, 0u);

    // Another key is not the one polled for.
    ASSERT_TRUE(x.key_down(w, "w"));
    // A blank screen matches at once, so a late reaction to the wrong key only shows after this
    // pause.
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(wait_for_screen(w, {}), "");
    ASSERT_TRUE(x.key_up(w, "w"));

    ASSERT_TRUE(x.key_down(w, "e"));
    EXPECT_EQ(wait_for_screen(w, {{0, 0, {"########"}}}), "");
    // Gives a program that ends on the press time to exit, so that the next check sees it.
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(p.running()) << "exited while the key was still held";
    ASSERT_TRUE(x.key_up(w, "e"));
    EXPECT_EQ(p.wait(exit_timeout), 0);
}

TEST_F(E2E, EscapeQuitsOnReleaseNotOnPress)
{
    Process p = run("idle");
    unsigned long w = window_of(p);
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(x.key_down(w, "Escape"));
    // Held for a second, so that a quit on the press would have ended the process before the
    // check.
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(p.running()) << "quit while Escape was held";
    ASSERT_TRUE(x.key_up(w, "Escape"));
    EXPECT_EQ(p.wait(exit_timeout), 0);
    EXPECT_EQ(p.output(), "");
}

TEST_F(E2E, ClosingTheWindowQuitsWithStatus0)
{
    Process p = run("idle");
    unsigned long w = window_of(p);
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(x.close_window(w));
    EXPECT_EQ(p.wait(exit_timeout), 0);
    EXPECT_EQ(p.output(), "");
}

}  // namespace
}  // namespace e2e
