// The --expect reader on arbitrary bytes.
#include "fuzz_targets.h"

#include "display/display.h"
#include "runner/screen_png.h"

#include <string>
#include <string_view>

namespace {

// The look of vantrel's default window at scale 1.
constexpr ScreenLook look = {1, 0x000000, 0xFFFFFF};

// One 128x64 screen with a few lit cells, made once.
const Display* screen()
{
    static Display d{};
    static bool drawn = false;
    if (!drawn) {
        display_reset(&d);
        static const uint8_t pattern[] = {0xF0, 0x90, 0xF0};
        display_draw_sprite(&d, 10, 5, pattern, 3);
        drawn = true;
    }
    return &d;
}

}  // namespace

int fuzz_expect_png(const uint8_t* data, size_t size)
{
    const std::string_view png(reinterpret_cast<const char*>(data), size);
    int differing = -1;
    std::string error;
    if (screen_png_compare_bytes(screen(), look, png, "fuzz.png", &differing, &error)) {
        if (differing < 0 || differing > 128 * 64)
            fuzz_fault("expect", "a count of cells the screen does not have", std::to_string(differing).c_str());
    } else if (error.rfind("cannot read expected screen 'fuzz.png': ", 0) != 0 &&
               error.rfind("expected screen 'fuzz.png' is ", 0) != 0) {
        fuzz_fault("expect", "a refusal that does not name the picture", error.c_str());
    }
    return 0;
}
