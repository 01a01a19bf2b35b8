// Addresses, values, operands and conditions.
#include "debug/debug_expression.h"

#include "cli/cli_number.h"
#include "debug/debug_text.h"
#include "machine/machine.h"

#include <cstdio>

namespace {

// Turns command text into addresses, operands, values and conditions, then evaluates them against
// a machine or prints them back. A condition is split at its comparison sign: the left side
// becomes an operand first, because the range allowed on the right depends on it. Plain addresses
// and values share one reader of sums, while text with a colon is looked up as a source line. The
// parsers write their result only on success; on failure they put a message in *error and return
// false. Nothing is kept between calls.
constexpr uint32_t value_limit = 0xFFFF;

// Changes ASCII letters alone, so the result does not depend on the locale and a negative char
// passes through unchanged.
char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Folds only `text`; `upper_word` must already be in capitals or it can never match.
bool same_word(std::string_view text, std::string_view upper_word)
{
    if (text.size() != upper_word.size())
        return false;
    for (size_t n = 0; n < text.size(); ++n) {
        if (upper(text[n]) != upper_word[n])
            return false;
    }
    return true;
}

// V0..VF, I, PC, SP, DT, ST, without memory.
bool register_operand(std::string_view text, DebugOperand* operand)
{
    // Exactly two characters, so "V10" is no register. "vb" gives 'B' - 'A' + 10 = index 11.
    if (text.size() == 2 && upper(text[0]) == 'V') {
        const char c = upper(text[1]);
        if (c >= '0' && c <= '9')
            *operand = {DebugPlace::v, static_cast<uint16_t>(c - '0')};
        else if (c >= 'A' && c <= 'F')
            *operand = {DebugPlace::v, static_cast<uint16_t>(c - 'A' + 10)};
        else
            return false;
        return true;
    }
    static constexpr std::pair<std::string_view, DebugPlace> names[] = {
        {"I", DebugPlace::i},   {"PC", DebugPlace::pc}, {"SP", DebugPlace::sp},
        {"DT", DebugPlace::dt}, {"ST", DebugPlace::st},
    };
    // These places have no number, so index stays 0 and two operands for the same register compare
    // equal.
    for (const auto& [name, place] : names) {
        if (same_word(text, name)) {
            *operand = {place, 0};
            return true;
        }
    }
    return false;
}

// FILE:LINE; `colon` is the last ':' of the text.
bool source_address(std::string_view text, size_t colon, const DebugContext& context, uint16_t* address,
                    std::string* error)
{
    const std::string_view file = debug_trim(text.substr(0, colon));
    const std::string_view line_text = debug_trim(text.substr(colon + 1));
    uint32_t line = 0;
    // Line numbers start at 1, so 0 is refused. The upper bound is tested here as well, whatever
    // the reader does with a number that is too large.
    if (file.empty() || !cli_read_number(line_text, 0xFFFFFFFE, &line) || line == 0 || line > 0xFFFFFFFE) {
        *error = "bad address " + debug_quoted(text);
        return false;
    }
    uint16_t found = 0;
    // Without symbols a source line cannot be resolved, which gives the same message as a line
    // that has no code.
    if (!context.symbols || !debug_symbols_find_line(*context.symbols, file, line, &found)) {
        *error = "no code at " + debug_quoted(text);
        return false;
    }
    // The symbol table may name an address beyond the memory in the context, so a found address
    // still has to pass the range check.
    if (found >= context.memory_size) {
        *error = "bad address " + debug_quoted(text);
        return false;
    }
    *address = found;
    return true;
}

// A sum of numbers and labels, each at most `limit`; `what` names the kind
// of text for the message ("address", "value").
bool sum(std::string_view text, const DebugContext& context, uint32_t limit, const char* what, int64_t* result,
         std::string* error)
{
    auto bad = [&] {
        *error = std::string("bad ") + what + " " + debug_quoted(text);
        return false;
    };
    std::string_view rest = debug_trim(text);
    if (rest.empty()) {
        *error = std::string("missing ") + what;
        return false;
    }
    // Signed and 64 bits wide, so a sum may go below zero or above 0xFFFF on the way: "0xFFFF + 1
    // - 1" still gives 0xFFFF. Callers check the final range.
    int64_t total = 0;
    int sign = 1;
    // Each round reads one term and then the sign before the next. For "table + 2 - 1" with table
    // at 0x0300, total goes 0x0300, 0x0302, 0x0301, and the loop ends when nothing is left after a
    // term.
    while (true) {
        size_t end = 0;
        while (end < rest.size() && !debug_is_blank(rest[end]) && rest[end] != '+' && rest[end] != '-')
            ++end;
        const std::string_view term = rest.substr(0, end);
        // An empty term means a sign stands where a term should, as in "+5" or "4++1", or that the
        // text ends in a sign, as in "draw+".
        if (term.empty())
            return bad();
        uint32_t number = 0;
        uint16_t label = 0;
        // A leading digit decides for a number, so "12ab" is never looked up as a label.
        if (term[0] >= '0' && term[0] <= '9') {
            if (!cli_read_number(term, limit, &number) || number > limit)
                return bad();
            total += sign * static_cast<int64_t>(number);
        } else if (debug_is_label_name(term)) {
            if (!context.symbols || !debug_symbols_find(*context.symbols, term, &label)) {
                *error = "no label " + debug_quoted(term);
                return false;
            }
            total += sign * static_cast<int64_t>(label);
        } else {
            return bad();
        }
        rest = debug_trim(rest.substr(end));
        if (rest.empty())
            break;
        // Two terms with just a blank between them, such as "draw 6", are refused, not added.
        if (rest[0] != '+' && rest[0] != '-')
            return bad();
        sign = rest[0] == '+' ? 1 : -1;
        rest = debug_trim(rest.substr(1));
    }
    *result = total;
    return true;
}

// The spellings must stay those debug_parse_condition accepts, or a printed condition would not
// read back.
const char* compare_text(DebugCompare compare)
{
    switch (compare) {
    case DebugCompare::equal: return "==";
    case DebugCompare::not_equal: return "!=";
    case DebugCompare::less: return "<";
    case DebugCompare::less_equal: return "<=";
    case DebugCompare::greater: return ">";
    case DebugCompare::greater_equal: return ">=";
    }
    return "==";
}

}  // namespace

bool debug_parse_address(std::string_view text, const DebugContext& context, uint16_t* address, std::string* error)
{
    text = debug_trim(text);
    // The last colon separates file from line, so a path that contains a colon itself, as with a
    // drive letter, stays whole.
    const size_t colon = text.rfind(':');
    if (colon != std::string_view::npos)
        return source_address(text, colon, context, address, error);
    int64_t value = 0;
    // Register names are not special here: "I" or "V3" is looked up as a label.
    if (!sum(text, context, value_limit, "address", &value, error))
        return false;
    // Checked on the finished sum while it is still signed; after the cast to 16 bits, -1 would
    // look like 0xFFFF.
    if (value < 0 || value >= static_cast<int64_t>(context.memory_size)) {
        *error = "bad address " + debug_quoted(text);
        return false;
    }
    *address = static_cast<uint16_t>(value);
    return true;
}

bool debug_parse_operand(std::string_view text, const DebugContext& context, DebugOperand* operand, std::string* error)
{
    text = debug_trim(text);
    if (!text.empty() && text.front() == '[') {
        // A lone "[" fails here too, since its last character is that same bracket. Past this test
        // the text has at least two characters, so size() - 2 below cannot wrap.
        if (text.back() != ']') {
            *error = "bad operand " + debug_quoted(text) + " (no ']')";
            return false;
        }
        uint16_t address = 0;
        // The inside may be whatever an address may be, including FILE:LINE. "[]" passes an empty
        // text on and fails as a missing address.
        if (!debug_parse_address(text.substr(1, text.size() - 2), context, &address, error))
            return false;
        *operand = {DebugPlace::memory, address};
        return true;
    }
    if (text.empty()) {
        *error = "missing operand (V0..VF, I, PC, SP, DT, ST or [ADDR])";
        return false;
    }
    if (!register_operand(text, operand)) {
        *error = "bad operand " + debug_quoted(text) + " (V0..VF, I, PC, SP, DT, ST or [ADDR])";
        return false;
    }
    return true;
}

// `operand` must already be parsed: it sets the upper bound and is named in the error message.
bool debug_parse_value(std::string_view text, const DebugContext& context, const DebugOperand& operand, uint16_t* value,
                       std::string* error)
{
    text = debug_trim(text);
    DebugOperand other;
    // Must come before sum(), which would take "V3" or "I" for a label. A label spelled like a
    // register therefore cannot stand alone as a value, though it can within a sum such as "I+0".
    if (register_operand(text, &other) || (!text.empty() && text.front() == '[')) {
        *error = "want a number, not " + debug_quoted(text);
        return false;
    }
    int64_t number = 0;
    if (!sum(text, context, value_limit, "value", &number, error))
        return false;
    // Single terms may reach 0xFFFF whatever the operand; the operand's own limit applies to the
    // total. For V3, "0x100 - 1" is accepted as 255 and "0x100" is refused.
    const uint16_t limit = debug_operand_limit(operand);
    if (number < 0 || number > limit) {
        char range[32];
        std::snprintf(range, sizeof range, " (0 to %s)", limit == 0xFF ? "255" : "0xFFFF");
        *error = "bad value " + debug_quoted(text) + " for " + debug_operand_text(operand) + range;
        return false;
    }
    *value = static_cast<uint16_t>(number);
    return true;
}

bool debug_parse_condition(std::string_view text, const DebugContext& context, DebugCondition* condition,
                           std::string* error)
{
    text = debug_trim(text);
    auto bad = [&] {
        *error = "bad condition " + debug_quoted(text) + " (compare with ==, !=, <, <=, >, >=)";
        return false;
    };
    if (text.empty()) {
        *error = "missing condition, as in 'V3 == 5'";
        return false;
    }
    // The first comparison character splits the text; what comes before it is the operand.
    const size_t at = text.find_first_of("=!<>");
    if (at == std::string_view::npos)
        return bad();
    const char first = text[at];
    // The size test comes first, so a sign at the very end of the text reads nothing past it.
    const bool equals_next = at + 1 < text.size() && text[at + 1] == '=';
    DebugCompare compare;
    if (first == '=' && equals_next)
        compare = DebugCompare::equal;
    else if (first == '!' && equals_next)
        compare = DebugCompare::not_equal;
    else if (first == '<')
        compare = equals_next ? DebugCompare::less_equal : DebugCompare::less;
    else if (first == '>')
        compare = equals_next ? DebugCompare::greater_equal : DebugCompare::greater;
    else
        return bad();
    // "V3 < 5" skips one character and "V3 <= 5" two, so the right side starts just after the
    // sign.
    const size_t width = (first == '<' || first == '>') && !equals_next ? 1 : 2;
    const std::string_view left = debug_trim(text.substr(0, at));
    const std::string_view right = debug_trim(text.substr(at + width));
    // A further comparison character on the right means a malformed sign or a chain: "V3 === 5"
    // leaves "= 5", and "1 < V3 < 5" leaves "V3 < 5".
    if (left.empty() || right.empty() || right.find_first_of("=!<>") != std::string_view::npos)
        return bad();
    // Built in a local, so the caller's condition stays as it was if either side fails.
    DebugCondition parsed;
    parsed.compare = compare;
    if (!debug_parse_operand(left, context, &parsed.left, error))
        return false;
    if (!debug_parse_value(right, context, parsed.left, &parsed.value, error))
        return false;
    *condition = parsed;
    return true;
}

// Also decides the notation: operands with the 0xFFFF limit are shown in hex by the condition and
// print texts.
uint16_t debug_operand_limit(const DebugOperand& operand)
{
    return operand.place == DebugPlace::i || operand.place == DebugPlace::pc ? 0xFFFF : 0xFF;
}

uint16_t debug_operand_value(const DebugOperand& operand, const Machine& m)
{
    switch (operand.place) {
    // The mask keeps the index within V0 to VF even for an operand that was not made by the
    // parser.
    case DebugPlace::v: return m.V[operand.index & 0xF];
    case DebugPlace::i: return m.I;
    case DebugPlace::pc: return m.PC;
    case DebugPlace::sp: return m.SP;
    case DebugPlace::dt: return m.DT;
    case DebugPlace::st: return m.ST;
    // The bound is that of this machine, which may differ from the memory size the address was
    // parsed with, so the index is tested again before the read.
    case DebugPlace::memory: return operand.index < machine_reachable_memory(m) ? m.memory[operand.index] : 0;
    }
    return 0;
}

// Reads the operand afresh at each call. Both sides are unsigned 16-bit values, so 0xFFFF is the
// largest and never counts as -1.
bool debug_condition_holds(const DebugCondition& condition, const Machine& m)
{
    const uint16_t value = debug_operand_value(condition.left, m);
    switch (condition.compare) {
    case DebugCompare::equal: return value == condition.value;
    case DebugCompare::not_equal: return value != condition.value;
    case DebugCompare::less: return value < condition.value;
    case DebugCompare::less_equal: return value <= condition.value;
    case DebugCompare::greater: return value > condition.value;
    case DebugCompare::greater_equal: return value >= condition.value;
    }
    return false;
}

std::string debug_operand_text(const DebugOperand& operand)
{
    switch (operand.place) {
    case DebugPlace::v: {
        // The zeros after the two characters end the string when it is converted on return.
        char text[4] = {'V', "0123456789ABCDEF"[operand.index & 0xF], 0, 0};
        return text;
    }
    case DebugPlace::i: return "I";
    case DebugPlace::pc: return "PC";
    case DebugPlace::sp: return "SP";
    case DebugPlace::dt: return "DT";
    case DebugPlace::st: return "ST";
    case DebugPlace::memory: {
        // Appended, not "[" + ...: g++ 12 at -O3 takes that for an overlapping copy (-Wrestrict).
        std::string text = "[";
        text += debug_hex4(operand.index);
        text += ']';
        return text;
    }
    }
    return "?";
}

std::string debug_condition_text(const DebugCondition& condition)
{
    const std::string value =
        debug_operand_limit(condition.left) == 0xFFFF ? debug_hex4(condition.value) : std::to_string(condition.value);
    return debug_operand_text(condition.left) + " " + compare_text(condition.compare) + " " + value;
}
