// The frame around every pixel operation: lock only when SDL asks, unlock
// before the push, exactly one push (of one rectangle, or of a wrapped box's
// pieces), and nothing at all after a refused lock.
#include "screen.h"

#include <functional>
#include <tuple>

namespace {

enum class Pushes { whole, box, pieces };  // the whole surface, one box, a wrapped box's pieces

struct Operation {
    const char* name;
    std::function<int(Display*)> run;
    Pushes pushes;
};

const uint8_t kSprite[] = {0xF0, 0x90, 0x90, 0x90, 0xF0};

const std::vector<Operation> kOperations = {
    {"Clear", [](Display* d) { return display_clear(d); }, Pushes::whole},
    {"Draw", [](Display* d) { return display_draw_sprite(d, 10, 5, kSprite, 5); }, Pushes::box},
    {"DrawWrapping", [](Display* d) { return display_draw_sprite(d, 126, 62, kSprite, 5); }, Pushes::pieces},
    {"ScrollDown", [](Display* d) { return display_scroll_down(d, 3); }, Pushes::whole},
    {"ScrollLeft", [](Display* d) { return display_scroll_left(d); }, Pushes::whole},
    {"ScrollRight", [](Display* d) { return display_scroll_right(d); }, Pushes::whole},
};

// A fine pattern of both colours, which every operation changes.
void stripes(TestScreen& t)
{
    for (int y = 0; y < t.h(); ++y)
        for (int x = 0; x < t.w(); ++x)
            t.at(x, y) = (x / 3 + y) % 2 ? t.d.fg_pixel : t.d.bg_pixel;
}

class FrameTable : public ::testing::TestWithParam<std::tuple<int, uint32_t, Operation>> {};

TEST_P(FrameTable, NoLockWhenSdlDoesNotAskForOne)
{
    const auto& [scale, hires, op] = GetParam();
    TestScreen t(scale, hires, 1);
    stripes(t);
    op.run(&t.d);
    EXPECT_EQ(seam::calls, "P");
}

TEST_P(FrameTable, LocksAndUnlocksBeforeThePush)
{
    const auto& [scale, hires, op] = GetParam();
    for (bool by_offset : {false, true}) {
        TestScreen t(scale, hires, 1);
        stripes(t);
        const auto before = t.snapshot();
        t.require_lock(by_offset, 0);
        EXPECT_GE(op.run(&t.d), 0);
        EXPECT_EQ(seam::calls, "LUP") << (by_offset ? "offset" : "flags");
        EXPECT_FALSE(t.snapshot() == before) << "the operation did nothing";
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
            EXPECT_EQ(seam::updates[0], (seam::Update{t.surface, 0, 0, static_cast<Uint32>(t.w()),
                                                      static_cast<Uint32>(t.h())}));
        else
            EXPECT_LT(seam::updates[0].w, static_cast<Uint32>(t.w()));
    }
}

TEST_P(FrameTable, RefusedLockChangesAndPushesNothing)
{
    const auto& [scale, hires, op] = GetParam();
    for (bool by_offset : {false, true}) {
        TestScreen t(scale, hires, 1);
        stripes(t);
        const auto before = t.snapshot();
        t.require_lock(by_offset, -1);
        EXPECT_EQ(op.run(&t.d), -1);
        EXPECT_EQ(seam::calls, "L") << "no unlock, no push after a refused lock";
        EXPECT_TRUE(t.snapshot() == before) << "the picture changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Display, FrameTable,
                         ::testing::Combine(::testing::Values(1, 2, 4), ::testing::Values(0u, 1u),
                                            ::testing::ValuesIn(kOperations)),
                         [](const auto& info) {
                             return std::string(std::get<2>(info.param).name) + "_Scale" +
                                    std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_High" : "_Low");
                         });

}  // namespace
