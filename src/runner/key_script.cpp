// The key-script reader.
#include "runner/key_script.h"

#include "files/files.h"

#include <algorithm>

namespace {

bool is_separator(char c)
{
    return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r';
}
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

int hex_value(char c)
{
    if (is_digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Walks the text and knows where it is, for the fault's position.
struct Reader {
    // A view, not a copy: the caller's text must outlive the reader.
    std::string_view text;
    size_t pos = 0;
    bool several_lines = false;

    bool at_end() const { return pos >= text.size(); }
    // The '\0' at the end is no digit, sign or separator, so the parsing code can test the next
    // character without checking for the end first.
    char peek() const { return at_end() ? '\0' : text[pos]; }

    std::string where(size_t at) const
    {
        size_t line = 1;
        size_t line_start = 0;
        for (size_t i = 0; i < at && i < text.size(); ++i)
            if (text[i] == '\n') {
                ++line;
                line_start = i + 1;
            }
        std::string column = "column " + std::to_string(at - line_start + 1);
        return several_lines ? "line " + std::to_string(line) + ", " + column : column;
    }

    // Shows the character found, or says that the event was cut short.
    std::string found() const
    {
        if (at_end() || is_separator(peek()) || peek() == '#')
            return "the event ends there";
        return std::string("found '") + peek() + "'";
    }

    void skip_blanks_and_comments()
    {
        while (!at_end()) {
            // A comment stops at its newline, which the next round passes as a separator.
            if (is_separator(peek()))
                ++pos;
            else if (peek() == '#')
                while (!at_end() && peek() != '\n')
                    ++pos;
            else
                break;
        }
    }
};

bool fail(const Reader& r, size_t at, const std::string& what, std::string* error)
{
    *error = r.where(at) + ": " + what;
    return false;
}

// Seconds with up to three decimals, as whole milliseconds.
bool read_time(Reader& r, uint32_t* ms, std::string* error)
{
    const size_t start = r.pos;
    uint64_t whole = 0;
    bool any_digit = false;
    while (is_digit(r.peek())) {
        whole = whole * 10 + static_cast<uint64_t>(r.peek() - '0');
        // Tested after each digit, so a number of any length is refused long before it could
        // overflow.
        if (whole > key_script_max_ms / 1000)
            return fail(r, start, "time too large (at most " + std::to_string(key_script_max_ms / 1000) + " seconds)",
                        error);
        any_digit = true;
        ++r.pos;
    }
    uint64_t fraction = 0;
    if (r.peek() == '.') {
        ++r.pos;
        int decimals = 0;
        while (is_digit(r.peek())) {
            // A fourth decimal is refused before pos moves, so the fault points at that digit.
            if (++decimals > 3)
                return fail(r, r.pos, "more than three decimals in a time (the clock counts milliseconds)", error);
            fraction = fraction * 10 + static_cast<uint64_t>(r.peek() - '0');
            any_digit = true;
            ++r.pos;
        }
        // Scales the decimals read to thousandths: in "1.25" the fraction 25 becomes 250, for a
        // total of 1250 ms.
        for (; decimals < 3; ++decimals)
            fraction *= 10;
    }
    // Both ".5" and "5." pass; a lone "." does not. Going back to the start lets the message quote
    // the "." itself instead of what follows it.
    if (!any_digit) {
        r.pos = start;
        return fail(r, start, "expected a time in seconds, " + r.found(), error);
    }
    const uint64_t total = whole * 1000 + fraction;
    // Whole seconds at the limit pass the earlier test, and their fraction can still exceed it.
    if (total > key_script_max_ms)
        return fail(r, start, "time too large (at most " + std::to_string(key_script_max_ms / 1000) + " seconds)",
                    error);
    *ms = static_cast<uint32_t>(total);
    return true;
}

bool read_event(Reader& r, KeyEvent* event, std::string* error)
{
    if (!read_time(r, &event->ms, error))
        return false;
    const char sign = r.peek();
    if (sign != '+' && sign != '-')
        return fail(r, r.pos, "expected '+' (press) or '-' (release) after the time, " + r.found(), error);
    event->down = sign == '+';
    ++r.pos;
    const int key = hex_value(r.peek());
    if (key < 0)
        return fail(r, r.pos, "expected a key, one hexadecimal digit 0 to F, " + r.found(), error);
    event->key = static_cast<uint8_t>(key);
    ++r.pos;
    // Keeps a second digit from being taken for the start of the next event: "1+AB" fails at the
    // B.
    if (!r.at_end() && !is_separator(r.peek()) && r.peek() != '#')
        return fail(r, r.pos, "expected a space or a comma after the key, " + r.found(), error);
    return true;
}

bool parse(std::string_view text, bool several_lines, std::vector<KeyEvent>* events, std::string* error)
{
    Reader r{text};
    r.several_lines = several_lines;
    // Gathered locally, so a fault in a later event leaves the caller's list untouched.
    std::vector<KeyEvent> parsed;
    for (r.skip_blanks_and_comments(); !r.at_end(); r.skip_blanks_and_comments()) {
        KeyEvent e{};
        if (!read_event(r, &e, error))
            return false;
        parsed.push_back(e);
    }
    // Events may be written in any order of time. The sort must be stable: "1+A 1-A" has two
    // events at 1000 ms, and the press has to stay ahead of the release.
    std::stable_sort(parsed.begin(), parsed.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.ms < b.ms; });
    *events = std::move(parsed);
    return true;
}

}  // namespace

bool key_script_parse(std::string_view text, std::vector<KeyEvent>* events, std::string* error)
{
    // A trailing line end does not make a one-line script one of several lines.
    std::string_view body = text;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
        body.remove_suffix(1);
    // The shortened body serves only this test; the whole text is parsed, so positions stay those
    // of the input.
    return parse(text, body.find('\n') != std::string_view::npos, events, error);
}

bool key_script_load(const std::string& argument, std::vector<KeyEvent>* events, std::string* error)
{
    // Without a leading '@' the argument is the script itself, and an empty one gives no events.
    if (argument.empty() || argument[0] != '@')
        return key_script_parse(argument, events, error);

    const std::string path = argument.substr(1);
    std::string text;
    std::string reason;
    // "@-" names a file called "-", as it always has, not standard input.
    if (!files_read(path == "-" ? "./-" : path, key_script_max_file_size, &text, &reason)) {
        *error = "cannot read key script '" + path + "': " + reason;
        return false;
    }
    // Faults in a file name their line even when it has only one, and the path goes in front.
    if (!parse(text, true, events, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}
