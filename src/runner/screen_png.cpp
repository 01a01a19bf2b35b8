// PNG pictures of the screen, through libpng's simplified interface.
#include "runner/screen_png.h"

#include "files/files.h"
#include "runner/screen_text.h"

#include <png.h>

#include <algorithm>
#include <vector>

namespace {

// Renders the screen to packed RGB rows and either encodes them as a PNG or checks them against
// one. screen_rgb feeds both directions, so a picture written from a screen matches that screen
// again under the same look. Writing encodes in memory first and then stores the bytes; comparing
// loads the bytes, checks the dimensions, decodes to the same layout and counts cells. Failures
// return false with the reason in *error.
constexpr int channels = 3;

// The screen as RGB bytes, row by row, in the colours the window shows.
std::vector<uint8_t> screen_rgb(const Display* d, const ScreenLook& look)
{
    const size_t scale = static_cast<size_t>(look.scale);
    const size_t w = screen_columns * scale;
    std::vector<uint8_t> rgb(w * screen_rows * scale * channels);
    uint8_t* out = rgb.data();
    for (int row = 0; row < screen_rows; ++row) {
        uint8_t* first = out;
        for (int column = 0; column < screen_columns; ++column) {
            // The mask keeps the palette index within 0 to 3. Each cast below keeps the low eight
            // bits, so 0x123456 goes out as the bytes 12, 34, 56.
            const int32_t colour = look.palette[display_cell(*d, column, row) & 3];
            for (size_t k = 0; k < scale; ++k) {
                out[0] = static_cast<uint8_t>(colour >> 16);
                out[1] = static_cast<uint8_t>(colour >> 8);
                out[2] = static_cast<uint8_t>(colour);
                out += channels;
            }
        }
        // The cells' first pixel row is already in place, so k starts at 1: at scale 3 it is
        // copied twice more, leaving out at the start of the next cell row.
        for (size_t k = 1; k < scale; ++k) {
            std::copy_n(first, w * channels, out);
            out += w * channels;
        }
    }
    return rgb;
}

}  // namespace

bool screen_png_encode(const Display* d, const ScreenLook& look, std::string* png, std::string* error)
{
    const std::vector<uint8_t> rgb = screen_rgb(d, look);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(screen_columns * look.scale);
    image.height = static_cast<png_uint_32>(screen_rows * look.scale);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer this call only measures, leaving the bytes needed in size. Stride 0 means
    // rows without padding, as screen_rgb lays them out.
    bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) != 0;
    if (ok) {
        png->resize(size);
        ok = png_image_write_to_memory(&image, png->data(), &size, 0, rgb.data(), 0, nullptr) != 0;
        // The second call sets size to the bytes it wrote, and the string is cut to match.
        png->resize(size);
    }
    if (!ok) {
        *error = image.message;
        png_image_free(&image);
        png->clear();
    }
    return ok;
}

bool screen_png_write(const Display* d, const ScreenLook& look, const std::string& path, std::string* error)
{
    std::string png;
    std::string reason;
    // The picture is complete in memory before the path is touched, so a failed encoding never
    // reaches files_write.
    if (!screen_png_encode(d, look, &png, &reason) || !files_write(path, png, &reason)) {
        *error = "cannot write screenshot '" + path + "': " + reason;
        return false;
    }
    return true;
}

bool screen_png_compare(const Display* d, const ScreenLook& look, const std::string& path, int* differing,
                        std::string* error)
{
    std::string png;
    std::string reason;
    // "-" is a file of that name, as it always has been, not standard input.
    if (!files_read(path == "-" ? "./-" : path, screen_png_max_file_size, &png, &reason)) {
        *error = "cannot read expected screen '" + path + "': " + reason;
        return false;
    }
    return screen_png_compare_bytes(d, look, png, path, differing, error);
}

bool screen_png_compare_bytes(const Display* d, const ScreenLook& look, std::string_view png, const std::string& path,
                              int* differing, std::string* error)
{
    if (png.empty()) {
        *error = "cannot read expected screen '" + path + "': is empty";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        *error = "cannot read expected screen '" + path + "': " + image.message;
        png_image_free(&image);
        return false;
    }
    const int w = screen_columns * look.scale;
    const int h = screen_rows * look.scale;
    // Checked before the pixel buffer is allocated, so a header with huge dimensions is refused
    // without reserving memory for them.
    if (image.width != static_cast<png_uint_32>(w) || image.height != static_cast<png_uint_32>(h)) {
        *error = "expected screen '" + path + "' is " + std::to_string(image.width) + "x" +
                 std::to_string(image.height) + ", the screen is " + std::to_string(w) + "x" + std::to_string(h) +
                 " (--scale=" + std::to_string(look.scale) + ")";
        png_image_free(&image);
        return false;
    }
    // Set before PNG_IMAGE_SIZE, which depends on it; until here the format is the one libpng
    // found in the file.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> expected(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, expected.data(), 0, nullptr)) {
        *error = "cannot read expected screen '" + path + "': " + image.message;
        png_image_free(&image);
        return false;
    }

    const std::vector<uint8_t> actual = screen_rgb(d, look);
    const size_t row_bytes = static_cast<size_t>(w) * channels;
    const int cell = look.scale;
    int count = 0;
    for (int row = 0; row < screen_rows; ++row)
        for (int column = 0; column < screen_columns; ++column) {
            bool same = true;
            for (int dy = 0; dy < cell && same; ++dy) {
                // At scale 2, row 1, column 3 and dy 1 this is 3 * 768 + 6 * 3 = 2322, and the six
                // bytes from there are the cell's two pixels in that row.
                const size_t at =
                    static_cast<size_t>(row * cell + dy) * row_bytes + static_cast<size_t>(column * cell) * channels;
                for (size_t i = 0; i < static_cast<size_t>(cell) * channels; ++i)
                    if (actual[at + i] != expected[at + i]) {
                        same = false;
                        break;
                    }
            }
            count += same ? 0 : 1;
        }
    *differing = count;
    return true;
}
