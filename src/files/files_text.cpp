// Reasons and the input's own text in messages.
#include "files/files.h"

#include <cstring>

std::string files_error_text(int error)
{
    // errno 0 is a fault that the system did not name; "Success" would be a lie.
    return error == 0 ? "failed, and the system gave no reason" : std::strerror(error);
}

std::string files_printable(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0) {
            shown += "\\0";
        } else if (u < 0x20 || u == 0x7F) {
            static constexpr char digits[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += digits[u >> 4];
            shown += digits[u & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}
