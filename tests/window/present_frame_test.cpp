// The frame around every present: lock only when SDL asks, unlock before the
// push, exactly one push (of one rectangle, or of a wrapped box's pieces);
// after a refused lock nothing is drawn or pushed, and the next present draws
// what was left together with its own change.
#include "screen.h"

#include <functional>
#include <tuple>

namespace {

enum class Pushes { whole, box, pieces };  // the whole surface, one box, a wrapped box's pieces

struct Operation {
    const char* name;
    std::function<void(Display*)> run;
    Pushes pushes;
};

const uint8_t kSprite[] = {0xF0, 0x90, 0x90, 0x90, 0xF0};

const std::vector<Operation> kOperations = {
    {"Clear", [](Display* d) { display_clear(d); }, Pushes::whole},
    {"Draw", [](Display* d) { display_draw_sprite(d, 10, 5, kSprite, 5); }, Pushes::box},
    {"DrawWrapping", [](Display* d) { display_draw_sprite(d, 126, 62, kSprite, 5); }, Pushes::pieces},
    {"ScrollDown", [](Display* d) { display_scroll_down(d, 3); }, Pushes::whole},
    {"ScrollLeft", [](Display* d) { display_scroll_left(d); }, Pushes::whole},
    {"ScrollRight", [](Display* d) { display_scroll_right(d); }, Pushes::whole},
};

// A fine pattern on the grid, shown, which every operation changes.
void stripes(TestScreen& t)
{
    for (int y = 0; y < display_height; ++y)
        for (int x = 0; x < display_width; ++x)
            t.d.cells[static_cast<unsigned>(y * display_width + x)] = (x / 3 + y) % 2;
    window_present(&t.p, t.d, {1, {display_whole_screen}});
    seam::reset();
}

class FrameTable : public ::testing::TestWithParam<std::tuple<int, uint8_t, Operation>> {};

TEST_P(FrameTable, NoLockWhenSdlDoesNotAskForOne)
{
    const auto& [scale, hires, op] = GetParam();
    TestScreen t(scale, hires, 1);
    stripes(t);
    op.run(&t.d);
    EXPECT_EQ(t.present(), 0);
    EXPECT_EQ(seam::calls, "P");
    EXPECT_TRUE(surface_shows_grid(t));
}

TEST_P(FrameTable, LocksAndUnlocksBeforeThePush)
{
    const auto& [scale, hires, op] = GetParam();
    for (bool by_offset : {false, true}) {
        TestScreen t(scale, hires, 1);
        stripes(t);
        const auto before = t.snapshot();
        t.require_lock(by_offset, 0);
        op.run(&t.d);
        EXPECT_EQ(t.present(), 0);
        EXPECT_EQ(seam::calls, "LUP") << (by_offset ? "offset" : "flags");
        EXPECT_FALSE(t.snapshot() == before) << "the present drew nothing";
        EXPECT_TRUE(surface_shows_grid(t));
        if (op.pushes == Pushes::pieces) {
            // (126, 62) is (62, 30) in 64x32 mode: in either mode the 8x5 box
            // crosses the right and the bottom edge.
            EXPECT_EQ(seam::updates.size(), 4u);
            for (const seam::Update& u : seam::updates)
                EXPECT_LT(u.w, static_cast<Uint32>(t.w()));
            continue;
        }
        ASSERT_EQ(seam::updates.size(), 1u);
        if (op.pushes == Pushes::whole)
            EXPECT_EQ(seam::updates[0],
                      (seam::Update{t.surface, 0, 0, static_cast<Uint32>(t.w()), static_cast<Uint32>(t.h())}));
        else
            EXPECT_LT(seam::updates[0].w, static_cast<Uint32>(t.w()));
    }
}

// The machine's picture changes whatever the surface does; a refused lock
// only puts off showing it.
TEST_P(FrameTable, RefusedLockDrawsNothingUntilTheNextPresent)
{
    const auto& [scale, hires, op] = GetParam();
    for (bool by_offset : {false, true}) {
        TestScreen t(scale, hires, 1);
        stripes(t);
        const auto before = t.snapshot();
        t.require_lock(by_offset, -1);
        op.run(&t.d);
        const std::vector<DisplayBox> boxes(t.d.change.boxes.begin(), t.d.change.boxes.begin() + t.d.change.count);
        EXPECT_EQ(t.present(), -1);
        EXPECT_EQ(seam::calls, "L") << "no unlock, no push after a refused lock";
        EXPECT_TRUE(t.snapshot() == before) << "the surface changed";

        // The lock is granted again: a present with nothing new of its own
        // draws and pushes what was left, as one box around it.
        seam::lock_result = 0;
        seam::calls.clear();
        EXPECT_EQ(window_present(&t.p, t.d, DisplayChange{}), 0);
        EXPECT_EQ(seam::calls, "LUP");
        EXPECT_TRUE(surface_shows_grid(t));
        ASSERT_EQ(seam::updates.size(), 1u);
        const seam::Update& u = seam::updates[0];
        for (const DisplayBox& b : boxes) {
            EXPECT_LE(u.x, b.x * scale);
            EXPECT_LE(u.y, b.y * scale);
            EXPECT_GE(u.x + static_cast<int>(u.w), (b.x + b.w) * scale);
            EXPECT_GE(u.y + static_cast<int>(u.h), (b.y + b.h) * scale);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Present, FrameTable,
                         ::testing::Combine(::testing::Values(1, 2, 4), ::testing::Values(uint8_t{0}, uint8_t{1}),
                                            ::testing::ValuesIn(kOperations)),
                         [](const auto& info) {
                             return std::string(std::get<2>(info.param).name) + "_Scale" +
                                    std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_High" : "_Low");
                         });

// What a refused lock left is drawn with the next change, in the same push.
TEST(PresentFrame, LeftOverBoxGoesOutWithTheNextChange)
{
    TestScreen t(2, 1);
    const uint8_t dot = 0x80;
    t.require_lock(false, -1);
    display_draw_sprite(&t.d, 100, 40, &dot, 1);
    EXPECT_EQ(t.present(), -1);
    seam::lock_result = 0;
    seam::calls.clear();
    display_draw_sprite(&t.d, 3, 4, &dot, 1);
    EXPECT_EQ(t.present(), 0);
    EXPECT_EQ(seam::calls, "LUP");
    EXPECT_EQ(seam::updates, (std::vector<seam::Update>{{t.surface, 200, 80, 16, 2}, {t.surface, 6, 8, 16, 2}}));
    EXPECT_TRUE(surface_shows_grid(t));
}

}  // namespace
