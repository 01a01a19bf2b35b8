// The reasons and the input's text as messages show them.
#include "files/files.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(FilesText, ShowsControlCharactersAndKeepsTheRest)
{
    // The strings with a zero byte are given their length, or they would be cut there. The two
    // bytes of the accented letter must pass through unescaped although both are above 0x7F.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {std::string("CLS\0X", 5), "CLS\\0X"},
        {std::string("\0", 1), "\\0"},
        {"tab\there", "tab\\x09here"},
        {"\x1b[2J", "\\x1B[2J"},
        {"\x7f", "\\x7F"},
        {"caf\xc3\xa9 0x1FF", "caf\xc3\xa9 0x1FF"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files_printable(c.text), c.shown);
}

TEST(FilesText, AnErrorIsNeverASuccess)
{
    EXPECT_EQ(files_error_text(ENOSPC), "No space left on device");
    // The system's text for error 0 can read as a success, so this case needs wording of its own.
    EXPECT_EQ(files_error_text(0), "failed, and the system gave no reason");
}

}  // namespace
