// What every end-to-end test starts from: its own X server, and vantrel
// started in it with a test program.
#pragma once

#include "harness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

inline constexpr uint32_t black = 0x000000;
inline constexpr uint32_t white = 0xFFFFFF;
inline constexpr int default_scale = 4;

class E2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.ok()) << x.failure(); }

    // Starts vantrel on `program` (a test program's name, or a path when it
    // holds a '/') with extra options before it.
    Process run(const std::string& program, const std::vector<std::string>& options = {}) const
    {
        std::vector<std::string> args = options;
        args.push_back(program.find('/') == std::string::npos ? program_path(program) : program);
        return x.start_vantrel(args);
    }

    // The window of a started vantrel, or 0 after a failed expectation.
    unsigned long window_of(Process& p) const
    {
        std::optional<unsigned long> w = x.find_window(p);
        EXPECT_TRUE(w.has_value()) << "no window appeared; output: " << p.output() << p.errors();
        return w.value_or(0);
    }

    // Waits until the window shows exactly `patches` on an unlit screen and
    // returns "" then, else what the screen showed last.
    std::string wait_for_screen(unsigned long window, const std::vector<Patch>& patches, bool hires = false,
                                int scale = default_scale, uint32_t fg = white, uint32_t bg = black) const
    {
        std::string mismatch = "no picture could be taken";
        x.capture_until(window, [&](const Picture& picture) {
            mismatch = screen_mismatch(screen_from(picture, scale, hires, fg, bg), patches);
            return mismatch.empty();
        });
        return mismatch;
    }

    XServer x;
};

// Glyphs of the small font, as a user reads them.
inline const std::vector<std::string> glyph_0 = {"####", "#..#", "#..#", "#..#", "####"};
inline const std::vector<std::string> glyph_1 = {"..#.", ".##.", "..#.", "..#.", ".###"};
inline const std::vector<std::string> glyph_5 = {"####", "#...", "####", "...#", "####"};
inline const std::vector<std::string> glyph_a = {"####", "#..#", "####", "#..#", "#..#"};
inline const std::vector<std::string> glyph_f = {"####", "#...", "####", "#...", "#..."};

}  // namespace e2e
