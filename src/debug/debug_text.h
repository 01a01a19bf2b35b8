// The small pieces of text reading that the symbol file and the command line
// share: blanks, words, numbers and label names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Spaces, tabs and a carriage return (a file written on Windows).
inline bool debug_is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

inline std::string_view debug_trim(std::string_view text)
{
    while (!text.empty() && debug_is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && debug_is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Takes the first word off *text (which is left trimmed) and returns it.
inline std::string_view debug_next_word(std::string_view* text)
{
    std::string_view rest = debug_trim(*text);
    size_t end = 0;
    while (end < rest.size() && !debug_is_blank(rest[end]))
        ++end;
    const std::string_view word = rest.substr(0, end);
    *text = debug_trim(rest.substr(end));
    return word;
}

// A label name as the assembler accepts it: a letter, '_' or '.', then
// letters, digits, '_' and '.'.
bool debug_is_label_name(std::string_view text);

// "'text'", for error messages.
std::string debug_quoted(std::string_view text);

// 0x%04X, the way the debugger writes every address.
std::string debug_hex4(uint32_t value);
