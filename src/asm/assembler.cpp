// The assembler. Pass one splits each line into labels, a mnemonic and
// operands, picks the instruction form that the operands fit and lays out the
// addresses; pass two works out the operand values, now that every label is
// known, checks their ranges and emits the bytes.
#include "assembler.h"

#include "instructions.h"
#include "machine/machine_memory.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <span>

namespace {

using Kind = AsmKind;
using Form = AsmForm;
using enum AsmKind;
using asm_table::forms;
using asm_table::keywords;
using asm_table::xo_forms;

// A classified operand. `text` is a view into the source passed to asm_assemble, so operands,
// statements and constant expressions are usable only while that source is alive.
struct Operand {
    Kind kind;
    uint8_t reg;            // for reg
    // Also set for registers and keywords, where it keeps the word as written for error messages.
    // For a LONG operand it is the expression after the word LONG.
    std::string_view text;  // for value: the expression
};

enum class Directive : uint8_t { instruction, db, dw, align };

// Pass one's result for one line. Size and address are fixed here before any operand value is
// known, so emit must append exactly `size` bytes or every later label would be wrong.
struct Statement {
    int line;
    uint32_t address;  // where it starts
    Directive directive;
    // Null for DB, DW and ALIGN.
    const Form* form;  // for instructions
    std::vector<Operand> operands;
    uint32_t size;  // bytes it takes in the image
};

// Labels and constants share one map, so a constant cannot reuse a label's name. A label's value
// is final when it is defined, which is why evaluate tests `constant` before it looks at
// `resolved`.
struct Symbol {
    int line;
    bool constant;
    int64_t value;                // a label's address, or a constant's value once worked out
    std::string_view expression;  // constants
    bool resolved;                // constants: value holds the result
    bool resolving;               // constants: being worked out, so a second visit is a loop
};

using Symbols = std::map<std::string, Symbol, std::less<>>;

// Both ends are inclusive.
struct Range {
    const char* what;
    int64_t low;
    int64_t high;
};

constexpr Range address_range{"an address", 0, 0xFFF};
constexpr Range long_address_range{"a long address", 0, 0xFFFF};
constexpr Range plane_range{"a plane mask", 0, 3};
constexpr Range byte_range{"a byte", -128, 0xFF};  // -1 is written for 0xFF
constexpr Range nibble_range{"a nibble", 0, 0xF};
constexpr Range word_range{"a word", -32768, 0xFFFF};
// The limit is checked after each digit and each term, so the largest intermediate results are
// about 16 times this value in parse_number and twice it in evaluate, far within 64 bits.
constexpr int64_t number_limit = 0xFFFFFFFF;  // keeps sums far from overflow

std::string upper(std::string_view text)
{
    std::string result(text);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Returns a narrower view of the same characters and copies nothing. Text that is all white space
// becomes empty. A carriage return counts as space, so lines ending in CR LF parse like the
// others.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Negative values are written in decimal and the rest in hex, so the limits of a byte read "-128
// to 0xFF".
std::string hex(int64_t value)
{
    char text[24];
    if (value < 0) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    } else {
        std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    }
    return text;
}

bool fail(std::string* error, int line, const std::string& message)
{
    *error = "line " + std::to_string(line) + ": " + message;
    // Returning false lets a caller report and give up in one statement, `return fail(...)`.
    return false;
}

// A name cannot start with a digit. evaluate relies on this: the first character of a term alone
// tells it whether to read a number or look up a name.
bool is_identifier(std::string_view text)
{
    if (text.empty())
        return false;
    auto start = static_cast<unsigned char>(text[0]);
    if (!std::isalpha(start) && start != '_' && start != '.')
        return false;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && u != '_' && u != '.')
            return false;
    }
    return true;
}

// V0..VF give 0..15; other words that look like a register ("VG", "V16") give
// -2, so that they are reported as bad registers rather than unknown labels;
// everything else gives -1.
int register_number(std::string_view text)
{
    std::string word = upper(text);
    // A lone "V" is no register and stays free as a label name.
    if (word.size() < 2 || word[0] != 'V')
        return -1;
    if (word.size() == 2) {
        char c = word[1];
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return std::isalnum(static_cast<unsigned char>(c)) ? -2 : -1;
    }
    // Longer words count as bad registers only when everything after the V is a digit: "V16" gives
    // -2, while "VALUE" and "V1A" give -1 and can be labels.
    for (size_t n = 1; n < word.size(); ++n) {
        if (!std::isdigit(static_cast<unsigned char>(word[n])))
            return -1;
    }
    return -2;
}

bool is_reserved(std::string_view name)
{
    // Bad registers such as V16 (-2) are reserved too, since classify would reject them wherever
    // they were used as an operand.
    if (register_number(name) != -1)
        return true;
    std::string word = upper(name);
    for (const AsmKeyword& keyword : keywords) {
        if (keyword.text == word)
            return true;
    }
    return false;
}

// "LONG value", the operand of XO-CHIP's four-byte load.
bool is_long(std::string_view text, std::string_view* value)
{
    // The word must end after LONG, so "LONGER" is left to be an ordinary name. "LONG" with
    // nothing after it is accepted here with an empty value, which evaluate later reports as a
    // missing value.
    if (text.size() < 4 || upper(text.substr(0, 4)) != "LONG")
        return false;
    if (text.size() > 4 && !std::isspace(static_cast<unsigned char>(text[4])))
        return false;
    *value = trim(text.substr(4));
    return true;
}

// Tries LONG, then registers, then keywords, and takes whatever is left as an expression. That
// expression is not checked here: a misspelt name or stray character is found in pass two, when
// evaluate reads it.
bool classify(std::string_view text, int line, bool xo, Operand* operand, std::string* error)
{
    std::string_view long_value;
    if (xo && is_long(text, &long_value)) {
        *operand = {long_addr, 0, long_value};
        return true;
    }
    int number = register_number(text);
    if (number >= 0) {
        *operand = {reg, static_cast<uint8_t>(number), text};
        return true;
    }
    if (number == -2)
        return fail(error, line, "bad register '" + std::string(text) + "' (V0 to VF)");
    // Spaces are dropped only in this copy, which is used for the comparison; the operand keeps
    // the text as written.
    std::string word;
    for (char c : upper(text)) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            word += c;  // "[ I ]" is "[I]"
    }
    for (const AsmKeyword& keyword : keywords) {
        if (keyword.text == word) {
            *operand = {keyword.kind, 0, text};
            return true;
        }
    }
    *operand = {value, 0, text};
    return true;
}

// An expression fits any numeric slot, because its value is not known in pass one. A number too
// large for the slot therefore still selects the form, and value_in reports it in pass two. V0
// fits both a general register slot and the V0 slot.
bool fits(Kind slot, const Operand& operand)
{
    switch (slot) {
    case reg: return operand.kind == reg;
    case v0: return operand.kind == reg && operand.reg == 0;
    case addr:
    case byte:
    case nibble:
    case plane: return operand.kind == value;
    default: return operand.kind == slot;
    }
}

// Writes a form the way a user would type it, for the "expected" part of an error. The first
// register slot is shown as Vx and a later one as Vy, matching the order in which encode fills
// them.
std::string describe(const Form& form)
{
    std::string text(form.mnemonic);
    int registers = 0;
    for (size_t n = 0; n < asm_slot_count(form); ++n) {
        text += n == 0 ? " " : ", ";
        switch (form.slots[n]) {
        case reg: text += registers++ == 0 ? "Vx" : "Vy"; break;
        case v0: text += "V0"; break;
        case addr: text += "addr"; break;
        case byte: text += "kk"; break;
        case nibble:
        case plane: text += "n"; break;
        case long_addr: text += "LONG addr"; break;
        default: text += asm_keyword_text(form.slots[n]); break;
        }
    }
    return text;
}

// Picks the form of `mnemonic` that the operands fit, from XO-CHIP's words
// too when `xo`.
bool choose_form(const std::string& mnemonic, std::string_view operand_text, bool xo, Statement* statement,
                 std::string* error)
{
    // Gathers every form with this mnemonic that did not fit, over both tables, so the message can
    // list the alternatives.
    std::string expected;
    auto try_table = [&](std::span<const Form> table) {
        // The first form that fits wins, so where two forms accept the same operands, their order
        // in the table decides.
        for (const Form& form : table) {
            if (form.mnemonic != mnemonic)
                continue;
            size_t count = asm_slot_count(form);
            // With a different operand count the loop below does not run, so it cannot index past
            // the operands.
            bool match = count == statement->operands.size();
            for (size_t n = 0; match && n < count; ++n)
                match = fits(form.slots[n], statement->operands[n]);
            if (match) {
                statement->form = &form;
                statement->size = asm_form_size(form);
                return true;
            }
            expected += (expected.empty() ? "" : " | ") + describe(form);
        }
        return false;
    };
    // The XO-CHIP table is searched only under the profile. Without it, a mnemonic found only
    // there adds nothing to `expected` and is reported as unknown.
    if (try_table(forms) || (xo && try_table(xo_forms)))
        return true;
    if (expected.empty())
        return fail(error, statement->line, "unknown mnemonic '" + mnemonic + "'");
    std::string written = "no operands";
    if (!operand_text.empty()) {
        written = "'";
        written.append(operand_text).append("'");
    }
    return fail(error, statement->line, "bad operands for " + mnemonic + ": " + written + ", expected " + expected);
}

bool parse_number(std::string_view text, int line, int64_t* result, std::string* error)
{
    int base = 10;
    std::string_view digits = text;
    // A prefix needs at least two characters, so "0" is read as decimal. "0x" alone loses its
    // prefix here and fails below for having no digits.
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'b' || text[1] == 'B')) {
        base = 2;
        digits.remove_prefix(2);
    }
    int64_t value = 0;
    for (char c : digits) {
        // A character that is no digit at all gets the value `base`, so the single test below
        // rejects it along with digits too high for the base, such as the 2 in "0b12" or the A in
        // "1A".
        int digit = std::isdigit(static_cast<unsigned char>(c))    ? c - '0'
                    : std::isxdigit(static_cast<unsigned char>(c)) ? std::toupper(c) - 'A' + 10
                                                                   : base;
        if (digit >= base)
            return fail(error, line, "bad number '" + std::string(text) + "'");
        // For "0x1F" the value goes 1, then 1 * 16 + 15 = 31.
        value = value * base + digit;
        if (value > number_limit)
            return fail(error, line, "number too large '" + std::string(text) + "'");
    }
    if (digits.empty())
        return fail(error, line, "bad number '" + std::string(text) + "'");
    *result = value;
    return true;
}

// One expression being worked out, term (+|- term)*, with an optional sign in
// front of the first term: the terms not yet added and the sum so far.
struct Evaluation {
    Symbol* constant;             // whose expression this is; null for an operand
    std::string_view expression;  // the whole, for the message
    std::string_view rest;
    int line;
    bool negative;  // the sign of the next term
    int64_t total;
};

// Takes a leading sign off, so that the loop in evaluate meets only signs between terms. "-5 + 3"
// starts with `negative` set and "5 + 3" left to read; a lone "-" leaves nothing, which evaluate
// reports as a missing value.
Evaluation start_evaluation(Symbol* constant, std::string_view expression, int line)
{
    Evaluation e{constant, trim(expression), trim(expression), line, false, 0};
    if (!e.rest.empty() && (e.rest[0] == '-' || e.rest[0] == '+')) {
        e.negative = e.rest[0] == '-';
        e.rest = trim(e.rest.substr(1));
    }
    return e;
}

// Works out `expression`, and on the way every constant it needs that is not
// known yet. A constant's expression is worked out on a stack of its own, not
// by recursion, so however long a chain of constants the source holds, it
// takes memory, never the call stack. Constants are visited depth first and
// terms left to right, so the first fault found is the one a reader would find.
bool evaluate(std::string_view expression, int line, Symbols* symbols, int64_t* result, std::string* error)
{
    std::vector<Evaluation> stack = {start_evaluation(nullptr, expression, line)};
    while (true) {
        // This reference dies when the stack grows or shrinks, so after each push or pop the loop
        // goes round and takes it afresh.
        Evaluation& e = stack.back();
        // A term runs up to the next sign. Two signs in a row, as in "3 - -2", leave an empty term
        // between them and are refused, as is a trailing sign.
        const size_t end = e.rest.find_first_of("+-");
        const std::string_view term = trim(e.rest.substr(0, end));
        int64_t value = 0;
        if (term.empty())
            return fail(error, e.line, "missing value");
        if (std::isdigit(static_cast<unsigned char>(term[0]))) {
            if (!parse_number(term, e.line, &value, error))
                return false;
        } else {
            if (!is_identifier(term))
                return fail(error, e.line, "bad value '" + std::string(term) + "'");
            auto found = symbols->find(term);
            if (found == symbols->end())
                return fail(error, e.line, "undefined label '" + std::string(term) + "'");
            Symbol& symbol = found->second;
            if (symbol.constant && !symbol.resolved) {
                // With "A EQU B" and "B EQU A", reading A pushes A's expression, then B's, which
                // needs A again while it is still marked. The fault is reported on the line that
                // defines A, not on the line that used it.
                if (symbol.resolving) {
                    return fail(error, symbol.line,
                                "constant '" + std::string(term) + "' is defined in terms of itself");
                }
                // The same term is read again once the constant is known.
                symbol.resolving = true;
                // The current evaluation has not advanced its `rest`, so when the pushed one is
                // done the same term is looked up again and now finds a value.
                stack.push_back(start_evaluation(&symbol, symbol.expression, symbol.line));
                continue;
            }
            value = symbol.value;
        }
        // For "10 - 3 + 1" the total goes 10, 7, 8: the sign stored at the end of one round
        // applies to the term read in the next.
        e.total += e.negative ? -value : value;
        if (e.total > number_limit || e.total < -number_limit) {
            return fail(error, e.line, "value too large '" + std::string(e.expression) + "'");
        }
        if (end != std::string_view::npos) {
            e.negative = e.rest[end] == '-';
            e.rest = trim(e.rest.substr(end + 1));
            continue;
        }
        // Only the bottom entry has no constant. Reaching its end means the whole expression is
        // done.
        if (e.constant == nullptr) {
            *result = e.total;
            return true;
        }
        // The result is kept in the symbol, so a constant used many times is worked out once.
        // These writes go through `e` and must come before the pop that destroys it.
        e.constant->value = e.total;
        e.constant->resolving = false;
        e.constant->resolved = true;
        stack.pop_back();
    }
}

// Constants keep their unlimited sums, and the range is applied only where a value is used. A
// constant of 0x300 is thus valid in itself but fails as a DB value.
bool value_in(const Operand& operand, Range range, int line, Symbols* symbols, int64_t* result, std::string* error)
{
    if (!evaluate(operand.text, line, symbols, result, error))
        return false;
    if (*result < range.low || *result > range.high) {
        return fail(error, line,
                    "value " + hex(*result) + " out of range for " + range.what + " (" + hex(range.low) + " to " +
                        hex(range.high) + ")");
    }
    return true;
}

// Adds a label or constant. Reserved words are refused because classify matches registers and
// keywords before names, so such a label could never be used as an operand by itself.
bool define(Symbols* symbols, std::string_view name, Symbol symbol, std::string* error)
{
    const std::string quoted = std::string("'").append(name).append("'");
    if (!is_identifier(name))
        return fail(error, symbol.line, "bad label name " + quoted);
    if (is_reserved(name))
        return fail(error, symbol.line, quoted + " is a register or keyword, not a label name");
    // try_emplace leaves an existing entry untouched, so on a duplicate `place` is the first
    // definition and supplies its line number.
    auto [place, added] = symbols->try_emplace(std::string(name), symbol);
    if (!added) {
        return fail(error, symbol.line,
                    "duplicate label '" + std::string(name) + "' (first defined on line " +
                        std::to_string(place->second.line) + ")");
    }
    return true;
}

// Empty text gives no operands, but an empty place between or after commas gives an empty part:
// "a,,b" has three and "a," has two. parse_line relies on this to report the empty operand.
std::vector<std::string_view> split_operands(std::string_view text)
{
    std::vector<std::string_view> parts;
    if (text.empty())
        return parts;
    while (true) {
        size_t comma = text.find(',');
        parts.push_back(trim(text.substr(0, comma)));
        if (comma == std::string_view::npos)
            break;
        text = text.substr(comma + 1);
    }
    return parts;
}

bool lay_out_data(const std::string& mnemonic, Statement* statement, std::string* error)
{
    statement->directive = mnemonic == "DB" ? Directive::db : Directive::dw;
    if (statement->operands.empty())
        return fail(error, statement->line, mnemonic + " needs at least one value");
    // Registers and keywords are refused here, since emit would otherwise try to evaluate their
    // text as an expression.
    for (const Operand& operand : statement->operands) {
        if (operand.kind != value) {
            return fail(error, statement->line,
                        mnemonic + " takes numbers and labels, not '" + std::string(operand.text) + "'");
        }
    }
    // The size depends only on the number of operands, so names defined later can be used: DW with
    // three values takes 6 bytes.
    uint32_t unit = statement->directive == Directive::db ? 1 : 2;
    statement->size = unit * static_cast<uint32_t>(statement->operands.size());
    return true;
}

// The boundary moves every later label, so it must be a plain number, known in pass one.
bool lay_out_align(uint32_t address, Statement* statement, std::string* error)
{
    statement->directive = Directive::align;
    int64_t boundary = 0;
    // The tests run in order: the operand must exist before it is parsed, and be parsed before its
    // value is tested. A power of two shares no bit with its predecessor: 8 & 7 is 0, but 6 & 5 is
    // 4. Any message from parse_number is replaced by the one below.
    if (statement->operands.size() != 1 || statement->operands[0].kind != value ||
        !parse_number(statement->operands[0].text, statement->line, &boundary, error) || boundary < 1 ||
        boundary > 256 || (boundary & (boundary - 1)) != 0) {
        return fail(error, statement->line, "ALIGN takes one number, a power of two from 1 to 256");
    }
    // At 0x203 with a boundary of 4 the remainder is 3 and one byte is needed. At 0x204 the
    // subtraction gives 4, and the outer remainder turns that into 0, so an aligned address gets
    // no padding.
    statement->size = static_cast<uint32_t>((boundary - address % boundary) % boundary);
    return true;
}

// PROFILE xo-chip: XO-CHIP's words from here on, and 64 KiB to fill. It
// changes what the lines mean, so it comes before all of them.
bool set_profile(std::string_view name, int line, const std::vector<Statement>& statements, bool* xo,
                 std::string* error)
{
    // Only statements count. Labels, constants and blank lines may come first, as they take no
    // bytes.
    if (!statements.empty())
        return fail(error, line, "PROFILE must come before the first instruction or data");
    // Unlike the word PROFILE itself, the name is compared exactly, in lower case.
    if (name != "xo-chip") {
        return fail(error, line,
                    "PROFILE takes xo-chip, the one machine with words of its own, not '" + std::string(name) + "'");
    }
    *xo = true;
    return true;
}

// Pass one for one line: labels, constants, the statement and its size.
bool parse_line(std::string_view text, int line, uint32_t* address, bool* xo, Symbols* symbols,
                std::vector<std::string_view>* constants, std::vector<Statement>* statements,
                std::vector<std::string_view>* labels, std::string* error)
{
    // The comment goes first, so that a colon or comma inside it is not taken as syntax.
    text = trim(text.substr(0, text.find(';')));
    // One line may carry several labels, all with the address reached before its statement. A
    // label on an ALIGN line therefore names the start of the padding, not the aligned address
    // after it.
    for (size_t colon; (colon = text.find(':')) != std::string_view::npos;) {
        Symbol label{line, false, *address, {}, false, false};
        if (!define(symbols, trim(text.substr(0, colon)), label, error))
            return false;
        labels->push_back(trim(text.substr(0, colon)));
        text = trim(text.substr(colon + 1));
    }
    if (text.empty())
        return true;

    size_t space = text.find_first_of(" \t");
    std::string_view first = text.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? std::string_view{} : trim(text.substr(space));
    size_t second_end = rest.find_first_of(" \t");
    // EQU is recognised as the second word, so this test must come before the first word is taken
    // for a mnemonic. The first word keeps its case, because constant names are case-sensitive.
    if (upper(rest.substr(0, second_end)) == "EQU") {
        std::string_view expression = second_end == std::string_view::npos ? "" : trim(rest.substr(second_end));
        if (expression.empty())
            return fail(error, line, "EQU needs a value");
        constants->push_back(first);
        // The expression is stored unread, with `resolved` false. It is worked out after pass one,
        // so it may use labels and constants defined further down.
        return define(symbols, first, {line, true, 0, expression, false, false}, error);
    }

    std::string mnemonic = upper(first);
    if (mnemonic == "PROFILE")
        return set_profile(rest, line, *statements, xo, error);

    // The size of 2 is a placeholder; whichever layout function succeeds below sets the real one.
    Statement statement{line, *address, Directive::instruction, nullptr, {}, 2};
    for (std::string_view part : split_operands(rest)) {
        if (part.empty())
            return fail(error, line, "empty operand");
        Operand operand{};
        if (!classify(part, line, *xo, &operand, error))
            return false;
        statement.operands.push_back(operand);
    }

    bool laid_out = mnemonic == "DB" || mnemonic == "DW" ? lay_out_data(mnemonic, &statement, error)
                    : mnemonic == "ALIGN"                ? lay_out_align(*address, &statement, error)
                                                         : choose_form(mnemonic, rest, *xo, &statement, error);
    if (!laid_out)
        return false;
    *address += statement.size;
    // The address is now one past the statement, so a program that fills memory to its last byte
    // still passes. ALIGN padding counts as well.
    if (!*xo && *address > machine_classic_memory_size) {
        return fail(error, line, "program does not fit in memory (it passes 0xFFF)");
    }
    if (*address > machine_memory_size)
        return fail(error, line, "program does not fit in memory (it passes 0xFFFF)");
    statements->push_back(std::move(statement));
    return true;
}

// Pass two for one instruction: fill the fields of its word.
bool encode(const Statement& statement, Symbols* symbols, uint16_t* word, std::string* error)
{
    const Form& form = *statement.form;
    *word = form.word;
    // Counts register slots, not positions: the first register goes to bits 8 to 11 and the second
    // to bits 4 to 7. Registers 1 and 2 with a nibble of 5 put 0x125 into the form's word.
    int registers = 0;
    for (size_t n = 0; n < asm_slot_count(form); ++n) {
        // Safe to index by slot, because choose_form accepted the form only when the counts were
        // equal.
        const Operand& operand = statement.operands[n];
        int64_t field = 0;
        switch (form.slots[n]) {
        case reg: *word |= static_cast<uint16_t>(operand.reg << (registers++ == 0 ? 8 : 4)); break;
        case addr:
            if (!value_in(operand, address_range, statement.line, symbols, &field, error))
                return false;
            *word |= static_cast<uint16_t>(field);
            break;
        case byte:
            if (!value_in(operand, byte_range, statement.line, symbols, &field, error))
                return false;
            *word |= static_cast<uint16_t>(field & 0xFF);
            break;
        case nibble:
            if (!value_in(operand, nibble_range, statement.line, symbols, &field, error))
                return false;
            *word |= static_cast<uint16_t>(field);
            break;
        case plane:
            if (!value_in(operand, plane_range, statement.line, symbols, &field, error))
                return false;
            *word |= static_cast<uint16_t>(field << 8);
            // The mask sits where a first register would: 3 becomes 0x300.
            break;
        default: break;  // V0, the keywords and LONG's word are not fields of this word
        }
    }
    return true;
}

// The word after F000 in LD I, LONG nnnn.
bool encode_long(const Statement& statement, Symbols* symbols, uint16_t* word, std::string* error)
{
    for (size_t n = 0; n < asm_slot_count(*statement.form); ++n) {
        if (statement.form->slots[n] != long_addr)
            continue;
        int64_t field = 0;
        if (!value_in(statement.operands[n], long_address_range, statement.line, symbols, &field, error))
            return false;
        *word = static_cast<uint16_t>(field);
    }
    return true;
}

// Appends one statement's bytes, in the order of the source. On failure, bytes already appended
// stay in `out`, and asm_assemble clears them.
bool emit(const Statement& statement, Symbols* symbols, std::vector<uint8_t>* out, std::string* error)
{
    int64_t value = 0;
    uint16_t word = 0;
    switch (statement.directive) {
    case Directive::instruction:
        if (!encode(statement, symbols, &word, error))
            return false;
        // Words are stored high byte first.
        out->push_back(static_cast<uint8_t>(word >> 8));
        out->push_back(static_cast<uint8_t>(word & 0xFF));
        if (statement.size == 4) {
            // Replaces `word`, whose first value has already been written out.
            if (!encode_long(statement, symbols, &word, error))
                return false;
            out->push_back(static_cast<uint8_t>(word >> 8));
            out->push_back(static_cast<uint8_t>(word & 0xFF));
        }
        return true;
    case Directive::db:
        for (const Operand& operand : statement.operands) {
            if (!value_in(operand, byte_range, statement.line, symbols, &value, error))
                return false;
            out->push_back(static_cast<uint8_t>(value & 0xFF));
        }
        return true;
    case Directive::dw:
        for (const Operand& operand : statement.operands) {
            if (!value_in(operand, word_range, statement.line, symbols, &value, error))
                return false;
            // Negative words come out in two's complement: -2 gives 0xFF, 0xFE.
            out->push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
            out->push_back(static_cast<uint8_t>(value & 0xFF));
        }
        return true;
    case Directive::align: out->insert(out->end(), statement.size, 0); return true;
    }
    return true;
}

}  // namespace

bool asm_assemble(std::string_view source, std::vector<uint8_t>* out, std::string* error)
{
    return asm_assemble(source, out, error, nullptr);
}

bool asm_assemble(std::string_view source, std::vector<uint8_t>* out, std::string* error, AsmSymbols* listing)
{
    // Outputs are emptied before any parsing, so a fault in pass one can return at once.
    out->clear();
    if (listing)
        *listing = {};
    Symbols symbols;
    std::vector<std::string_view> constants;
    std::vector<Statement> statements;
    std::vector<std::string_view> labels;
    uint32_t address = machine_program_start;
    bool xo = false;
    int line = 1;
    // `<=` lets the text after the last newline, even if empty, be read as a line. When no newline
    // is left, `start` becomes one more than the size and the loop ends.
    for (size_t start = 0; start <= source.size(); ++line) {
        size_t end = source.find('\n', start);
        if (end == std::string_view::npos)
            end = source.size();
        std::string_view text = source.substr(start, end - start);
        if (!parse_line(text, line, &address, &xo, &symbols, &constants, &statements, &labels, error))
            return false;
        start = end + 1;
    }

    // Constants are worked out even when nothing uses them, so that a faulty
    // one is reported on its own line.
    for (std::string_view name : constants) {
        int64_t unused = 0;
        // The name itself is evaluated as an expression, which resolves the symbol and stores its
        // value as a side effect. The lookup cannot fail, since each listed name was defined in
        // pass one.
        if (!evaluate(name, symbols.find(name)->second.line, &symbols, &unused, error))
            return false;
    }
    for (const Statement& statement : statements) {
        if (!emit(statement, &symbols, out, error)) {
            out->clear();
            return false;
        }
    }
    if (listing) {
        for (std::string_view name : labels) {
            // A label after the last byte of a full memory has no address to name.
            const int64_t value = symbols.find(name)->second.value;
            // 0x10000 would become 0 in the 16-bit field, so such a label is left out.
            if (value <= 0xFFFF)
                listing->labels.push_back({std::string(name), static_cast<uint16_t>(value)});
        }
        for (const Statement& statement : statements) {
            // Data and padding get no line entry. Statements are in source order and their
            // addresses never decrease, so the entries come out sorted by address.
            if (statement.directive == Directive::instruction) {
                listing->lines.push_back(
                    {static_cast<uint16_t>(statement.address), static_cast<uint32_t>(statement.line)});
            }
        }
        listing->end = address;
    }
    return true;
}
