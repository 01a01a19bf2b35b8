// Key flags and quitting, driven by events pushed into SDL's own queue.
#include "exit_guard.h"
#include "window/window_input.h"
#include "window/window_surface.h"
#include "machine/machine.h"
#include "sdl_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using Keys = std::array<uint8_t, 16>;

// Indexed by keypad number, so these compare directly with m.keys: element 0 is key 0 and element
// 15 is key F.
constexpr Keys none_held = {};
constexpr Keys all_held = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

void push_down(SDLKey sym)
{
    push_key(SDL_KEYDOWN, sym);
}
void push_up(SDLKey sym)
{
    push_key(SDL_KEYUP, sym);
}

// A failed assertion here returns from this helper only; the calling test is marked failed but
// goes on to its next line.
void push_quit()
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

// The index is not range-checked, so the key must be below 16. For example, only(0x4) sets the
// fifth element and leaves the other fifteen at 0.
Keys only(uint8_t key)
{
    Keys k{};
    k[key] = 1;
    return k;
}

// Each test pushes events, calls window_poll_input, then reads the flags in m. GoogleTest builds a
// new fixture for each test, but SDL's queue belongs to the whole process, so SetUp has to empty
// it or leftovers would be handled in the test's first poll.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        exit_guard_arm();
        machine_reset(&m, 800);
        // This must come before the window is opened, since SDL reads the variable when it starts
        // video. The last argument, 0, keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(window_open(&picture, 1, display_palette(0x000000, 0xFFFFFF)), 0) << SDL_GetError();
        // Opening the window may queue activation and exposure events of its own.
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        // The bytes after the key flags are set, so a read past the sixteenth
        // flag would show up as a held key.
        m.user_flags.fill(1);
    }

    void TearDown() override { exit_guard_disarm(); }

    // Sets all sixteen flags in one poll, as the starting point for tests that look for a flag
    // cleared or read wrongly.
    void hold_all()
    {
        for (SDLKey sym : {SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_q, SDLK_w, SDLK_e, SDLK_r, SDLK_a, SDLK_s, SDLK_d,
                           SDLK_f, SDLK_z, SDLK_x, SDLK_c, SDLK_v})
            push_down(sym);
        window_poll_input(&input, &m);
        ASSERT_EQ(m.keys, all_held);
    }

    Machine m;
    WindowPresenter picture{};
    WindowInput input;
};

// One keyboard key and the keypad number whose flag it must drive; the name only labels failures.
struct MapCase {
    SDLKey sym;
    const char* name;
    uint8_t key;
};

// Keyboard block 1234/QWER/ASDF/ZXCV on keypad 123C/456D/789E/A0BF.
constexpr MapCase key_map[] = {
    {SDLK_1, "1", 0x1}, {SDLK_2, "2", 0x2}, {SDLK_3, "3", 0x3}, {SDLK_4, "4", 0xC},
    {SDLK_q, "Q", 0x4}, {SDLK_w, "W", 0x5}, {SDLK_e, "E", 0x6}, {SDLK_r, "R", 0xD},
    {SDLK_a, "A", 0x7}, {SDLK_s, "S", 0x8}, {SDLK_d, "D", 0x9}, {SDLK_f, "F", 0xE},
    {SDLK_z, "Z", 0xA}, {SDLK_x, "X", 0x0}, {SDLK_c, "C", 0xB}, {SDLK_v, "V", 0xF},
};

TEST_F(InputTest, EachMappedKeySetsAndClearsItsOwnFlag)
{
    // Each round ends with nothing held, so comparing the whole array shows that a key touched its
    // own flag and no other. For Q, the press gives flag 4 and first held key 4, and the release
    // brings back 255, the answer for no key.
    for (const MapCase& c : key_map) {
        SCOPED_TRACE(c.name);
        push_down(c.sym);
        window_poll_input(&input, &m);
        EXPECT_EQ(m.keys, only(c.key));
        EXPECT_EQ(machine_key_held(&m, c.key), 1);
        EXPECT_EQ(machine_first_held_key(&m), c.key);

        push_up(c.sym);
        window_poll_input(&input, &m);
        EXPECT_EQ(m.keys, none_held);
        EXPECT_EQ(machine_key_held(&m, c.key), 0);
        EXPECT_EQ(machine_first_held_key(&m), 255);
    }
}

TEST_F(InputTest, OnePollHandlesEveryWaitingEventInOrder)
{
    struct Case {
        const char* name;
        std::vector<std::pair<Uint8, SDLKey>> events;
        Keys expected;
    };
    // In the third case X, 4 and V are keypad keys 0, 0xC and 0xF, hence ones at indexes 0, 12 and
    // 15.
    const Case cases[] = {
        {"press and release between polls leave no trace", {{SDL_KEYDOWN, SDLK_q}, {SDL_KEYUP, SDLK_q}}, none_held},
        {"a later press overrides a release",
         {{SDL_KEYDOWN, SDLK_q}, {SDL_KEYUP, SDLK_q}, {SDL_KEYDOWN, SDLK_q}},
         only(0x4)},
        {"several keys in one poll",
         {{SDL_KEYDOWN, SDLK_x}, {SDL_KEYDOWN, SDLK_4}, {SDL_KEYDOWN, SDLK_v}},
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1}},
        {"release of one key leaves the others held",
         {{SDL_KEYDOWN, SDLK_1}, {SDL_KEYDOWN, SDLK_w}, {SDL_KEYUP, SDLK_1}},
         only(0x5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases end with keys still held, such as Q in the second, so the flags are cleared
        // directly before the next case.
        m.keys.fill(0);
        for (auto [type, sym] : c.events)
            push_key(type, sym);
        window_poll_input(&input, &m);
        EXPECT_EQ(m.keys, c.expected);
        SDL_Event left;
        EXPECT_EQ(SDL_PollEvent(&left), 0) << "events left in the queue";
    }
}

TEST_F(InputTest, AHeldKeyStaysHeldUntilItsRelease)
{
    push_down(SDLK_e);
    window_poll_input(&input, &m);
    // These polls find no new key events; a flag must change on an event, not lapse because a poll
    // brought nothing.
    for (int i = 0; i < 100; ++i)
        window_poll_input(&input, &m);
    EXPECT_EQ(m.keys, only(0x6));
    push_up(SDLK_e);
    window_poll_input(&input, &m);
    EXPECT_EQ(m.keys, none_held);
}

TEST_F(InputTest, ModifiersDoNotChangeTheMapping)
{
    const struct {
        const char* name;
        SDLMod mod;
    } cases[] = {
        {"Shift+Q", KMOD_LSHIFT},
        {"right Shift+Q", KMOD_RSHIFT},
        {"Q with Caps Lock", KMOD_CAPS},
        {"Ctrl+Alt+Q", static_cast<SDLMod>(KMOD_LCTRL | KMOD_LALT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The key symbol stays SDLK_q while the modifier and the character differ from a plain
        // press. The release carries them too, since a release that went unrecognised would leave
        // the key stuck down.
        push_key(SDL_KEYDOWN, SDLK_q, c.mod, 'Q');
        window_poll_input(&input, &m);
        EXPECT_EQ(m.keys, only(0x4));
        push_key(SDL_KEYUP, SDLK_q, c.mod, 'Q');
        window_poll_input(&input, &m);
        EXPECT_EQ(m.keys, none_held);
    }
}

// Digits 5 to 9 and 0, the letters outside the block, arrows, the numeric
// keypad and a few others, Escape's press included.
const std::vector<SDLKey>& unmapped_keys()
{
    // Built once, on the first call, and shared by reference afterwards.
    static const std::vector<SDLKey> keys = [] {
        std::vector<SDLKey> v = {SDLK_0,     SDLK_5,      SDLK_6,      SDLK_7,        SDLK_8,    SDLK_9,
                                 SDLK_b,     SDLK_g,      SDLK_h,      SDLK_i,        SDLK_j,    SDLK_k,
                                 SDLK_l,     SDLK_m,      SDLK_n,      SDLK_o,        SDLK_p,    SDLK_t,
                                 SDLK_u,     SDLK_y,      SDLK_UP,     SDLK_DOWN,     SDLK_LEFT, SDLK_RIGHT,
                                 SDLK_SPACE, SDLK_RETURN, SDLK_LSHIFT, SDLK_CAPSLOCK, SDLK_F1};
        // SDL numbers the numeric keypad's symbols consecutively, so this range takes in its
        // digits, operators, Enter and equals. They are distinct from the main digits: SDLK_KP1 is
        // not SDLK_1.
        for (int sym = SDLK_KP0; sym <= SDLK_KP_EQUALS; ++sym)
            v.push_back(static_cast<SDLKey>(sym));
        return v;
    }();
    return keys;
}

// Presses are tried with nothing held, where a wrongly set flag shows, and releases with
// everything held, where a wrongly cleared one shows.
TEST_F(InputTest, UnmappedKeysChangeNoFlag)
{
    for (SDLKey sym : unmapped_keys()) {
        SCOPED_TRACE(SDL_GetKeyName(sym));
        push_down(sym);
        window_poll_input(&input, &m);
        EXPECT_EQ(m.keys, none_held);
    }
    // Only the press is tried here, because Escape's release makes the poll report a quit.
    push_down(SDLK_ESCAPE);
    window_poll_input(&input, &m);
    EXPECT_EQ(m.keys, none_held);

    hold_all();
    for (SDLKey sym : unmapped_keys()) {
        SCOPED_TRACE(SDL_GetKeyName(sym));
        push_up(sym);
        window_poll_input(&input, &m);
        EXPECT_EQ(m.keys, all_held);
    }
}

TEST_F(InputTest, OtherEventsAreDropped)
{
    // With every flag set, an event that wrongly cleared one would be noticed, including the loss
    // of input focus below.
    hold_all();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
    // SDL_Event is a union, so it is zeroed between events to keep the previous one's fields out
    // of the next.
    e = {};
    e.type = SDL_ACTIVEEVENT;
    e.active.type = SDL_ACTIVEEVENT;
    e.active.gain = 0;
    e.active.state = SDL_APPINPUTFOCUS;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
    e = {};
    e.type = SDL_VIDEOEXPOSE;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
    window_poll_input(&input, &m);
    EXPECT_EQ(m.keys, all_held);
    SDL_Event left;
    // Ignored events must still be taken off the queue, not left waiting for the next poll.
    EXPECT_EQ(SDL_PollEvent(&left), 0);
}

TEST_F(InputTest, FirstHeldKeyIsTheLowestNumber)
{
    EXPECT_EQ(machine_first_held_key(&m), 255);

    // W (key 5) pressed before 1 (key 1): the lower number still wins.
    push_down(SDLK_w);
    push_down(SDLK_1);
    window_poll_input(&input, &m);
    EXPECT_EQ(machine_first_held_key(&m), 1);

    push_up(SDLK_1);
    window_poll_input(&input, &m);
    EXPECT_EQ(machine_first_held_key(&m), 5);

    // X is key 0, so 0 is a real answer here and can't double as "none held"; that is what 255 is
    // for.
    push_down(SDLK_x);
    window_poll_input(&input, &m);
    EXPECT_EQ(machine_first_held_key(&m), 0);

    push_up(SDLK_x);
    push_up(SDLK_w);
    window_poll_input(&input, &m);
    EXPECT_EQ(machine_first_held_key(&m), 255);

    // V is key 0xF, the last one, which checks that the search reaches the end of the keypad.
    push_down(SDLK_v);
    window_poll_input(&input, &m);
    EXPECT_EQ(machine_first_held_key(&m), 0xF);
}

// With all sixteen keys held, a number cut down to its low four bits would also be caught: 16
// would become key 0 and read as held.
TEST_F(InputTest, KeyNumbersPastTheKeypadAreNeverHeld)
{
    hold_all();
    for (int key = 0; key < 16; ++key)
        EXPECT_EQ(machine_key_held(&m, static_cast<uint8_t>(key)), 1) << key;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int key = 16; key <= 255; ++key)
        EXPECT_EQ(machine_key_held(&m, static_cast<uint8_t>(key)), 0) << key;
}

// A quit is the poll's answer; the events before it in the queue still count.
TEST_F(InputTest, EscapePressKeepsRunningAndReleaseQuits)
{
    push_down(SDLK_ESCAPE);
    push_down(SDLK_q);
    EXPECT_TRUE(window_poll_input(&input, &m));
    EXPECT_EQ(m.keys, only(0x4));

    // The poll returns false to quit, yet Q stays held: quitting doesn't clear the flags.
    push_up(SDLK_ESCAPE);
    EXPECT_FALSE(window_poll_input(&input, &m));
    EXPECT_EQ(m.keys, only(0x4));
}

TEST_F(InputTest, CloseButtonQuitsWhateverIsHeld)
{
    const struct {
        const char* name;
        std::vector<SDLKey> held;
    } cases[] = {
        {"nothing held", {}},
        {"Escape held", {SDLK_ESCAPE}},
        {"every key held",
         {SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_q, SDLK_w, SDLK_e, SDLK_r, SDLK_a, SDLK_s, SDLK_d, SDLK_f, SDLK_z,
          SDLK_x, SDLK_c, SDLK_v}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (SDLKey sym : c.held)
            push_down(sym);
        // This poll handles the presses first and must return true, so the false that follows
        // comes from the close event, even with Escape down.
        EXPECT_TRUE(window_poll_input(&input, &m));
        push_quit();
        EXPECT_FALSE(window_poll_input(&input, &m));
        for (SDLKey sym : c.held)
            push_up(sym);
        // The result is ignored because releasing Escape makes this poll return false as well; it
        // is here to clear the keys before the next case.
        window_poll_input(&input, &m);
    }
}

}  // namespace
