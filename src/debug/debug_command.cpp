// The command parser: the name table, each command's arguments, the
// canonical text of a record and gdb's repeat on an empty line.
#include "debug/debug_command.h"

#include "cli/cli_number.h"
#include "debug/debug_text.h"

#include <array>
#include <cstdio>

namespace {

using Kind = DebugCommandKind;

// One spelling of a command. Rows may share a kind, which is how bt, backtrace and where become
// the same command.
struct Name {
    std::string_view name;
    Kind kind;
    // False for where and the short forms, so "w" still means watch alone and "whe" is unknown. An
    // exact match ignores this flag.
    bool by_beginning;  // a beginning of the name stands for it
};

// Primary names first, in the order of the manual; then the other names.
constexpr std::array names = {
    Name{"break", Kind::break_, true},
    Name{"tbreak", Kind::tbreak, true},
    Name{"delete", Kind::delete_, true},
    Name{"info", Kind::info_breakpoints, true},
    Name{"watch", Kind::watch, true},
    Name{"step", Kind::step, true},
    Name{"next", Kind::next, true},
    Name{"finish", Kind::finish, true},
    Name{"until", Kind::until, true},
    Name{"continue", Kind::continue_, true},
    Name{"reverse-step", Kind::reverse_step, true},
    Name{"reverse-continue", Kind::reverse_continue, true},
    Name{"regs", Kind::regs, true},
    Name{"print", Kind::print, true},
    Name{"x", Kind::examine, true},
    Name{"bt", Kind::backtrace, true},
    Name{"dis", Kind::disassemble, true},
    Name{"screen", Kind::screen, true},
    Name{"set", Kind::set, true},
    Name{"press", Kind::press, true},
    Name{"release", Kind::release, true},
    Name{"profile", Kind::profile, true},
    Name{"help", Kind::help, true},
    Name{"quit", Kind::quit, true},
    Name{"backtrace", Kind::backtrace, true},
    Name{"disassemble", Kind::disassemble, true},
    Name{"where", Kind::backtrace, false},
    Name{"b", Kind::break_, false},
    Name{"d", Kind::delete_, false},
    Name{"i", Kind::info_breakpoints, false},
    Name{"s", Kind::step, false},
    Name{"n", Kind::next, false},
    Name{"u", Kind::until, false},
    Name{"c", Kind::continue_, false},
    Name{"rs", Kind::reverse_step, false},
    Name{"rc", Kind::reverse_continue, false},
    Name{"p", Kind::print, false},
    Name{"h", Kind::help, false},
    Name{"q", Kind::quit, false},
};

// Has to equal the number of rows from break to quit. If a primary name were added without raising
// it, quit would fall outside the search in debug_command_name and get an empty name.
constexpr size_t primary_names = 24;

// Folds A to Z only, whatever the locale; other bytes pass unchanged. The table is in lower case,
// so folding the typed word is enough for a comparison in any case.
std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Always returns false, so a caller can set the message and give up in one statement.
bool fail(std::string* error, const std::string& what)
{
    *error = what;
    return false;
}

// The command `word` names: exactly, or as the beginning of the names of one
// command only.
bool resolve(std::string_view word, Kind* kind, std::string* error)
{
    const std::string name = lower(word);
    // Exact names go first, over the whole table. Otherwise "s" would be ambiguous between step,
    // screen and set, though it has a row of its own.
    for (const Name& entry : names) {
        if (entry.name == name) {
            *kind = entry.kind;
            return true;
        }
    }
    // Collects distinct kinds, not rows, and has room for the whole table, so count cannot run
    // past its end.
    std::array<Kind, names.size()> found{};
    size_t count = 0;
    for (const Name& entry : names) {
        if (!entry.by_beginning || !entry.name.starts_with(name))
            continue;
        // "di" begins both dis and disassemble, but they are one kind and count once, so it
        // resolves. "pr" begins print, press and profile, three kinds, and is refused.
        bool known = false;
        for (size_t n = 0; n < count; ++n)
            known = known || found[n] == entry.kind;
        if (!known)
            found[count++] = entry.kind;
    }
    if (count == 1) {
        *kind = found[0];
        return true;
    }
    if (count == 0)
        return fail(error, "unknown command " + debug_quoted(word));
    // The candidates are listed by primary name in table order, whatever spelling matched: "pr"
    // lists print, press, profile.
    std::string list;
    for (size_t n = 0; n < count; ++n)
        list += (n > 0 ? ", " : "") + std::string(debug_command_name(found[n]));
    return fail(error, "ambiguous command " + debug_quoted(word) + ": " + list);
}

// The message uses the primary name, so "c 5" is refused as unexpected text after continue.
bool no_arguments(Kind kind, std::string_view rest, std::string* error)
{
    if (rest.empty())
        return true;
    return fail(error, "unexpected " + debug_quoted(rest) + " after " + std::string(debug_command_name(kind)));
}

// Accepts 1 to `limit`, both included. *count is written only on success, so callers can store a
// default in it first.
bool count_argument(std::string_view text, uint32_t limit, const char* what, uint32_t* count, std::string* error)
{
    uint32_t value = 0;
    if (!cli_read_number(text, limit, &value) || value == 0 || value > limit)
        return fail(error, std::string("bad ") + what + " " + debug_quoted(text));
    *count = value;
    return true;
}

// Where `if` stands as a word of its own in `text`, or npos.
size_t find_if_word(std::string_view text)
{
    // A blank or an end of the text is needed on both sides, so the "if" inside a label such as
    // "diff" does not split it. In "0x214 if V3 == 5" the result is 6.
    for (size_t at = 0; at + 2 <= text.size(); ++at) {
        const bool starts = at == 0 || debug_is_blank(text[at - 1]);
        const bool ends = at + 2 == text.size() || debug_is_blank(text[at + 2]);
        if (starts && ends && lower(text.substr(at, 2)) == "if")
            return at;
    }
    return std::string_view::npos;
}

bool parse_break(std::string_view rest, const DebugContext& context, DebugCommand* command, std::string* error)
{
    const size_t at = find_if_word(rest);
    // Without an `if`, `at` is npos and substr takes the whole text as the address. In "break if
    // V3 == 5" this part is empty, has_address stays false and the breakpoint is at PC.
    const std::string_view where = debug_trim(rest.substr(0, at));
    if (!where.empty()) {
        if (!debug_parse_address(where, context, &command->address, error))
            return false;
        command->has_address = true;
    }
    if (at != std::string_view::npos) {
        if (!debug_parse_condition(rest.substr(at + 2), context, &command->condition, error))
            return false;
        command->has_condition = true;
    }
    return true;
}

bool parse_watch(std::string_view rest, const DebugContext& context, DebugCommand* command, std::string* error)
{
    if (rest.empty())
        return fail(error, "watch needs an address, Vx or I");
    DebugOperand operand;
    // A failure to read an operand is no fault yet: the text may still be an address or a range,
    // so this message is dropped and the address reader gives its own.
    std::string ignored;
    // Brackets skip the operand reader, because [ADDR] is an operand too and would end in the
    // "cannot watch" refusal below instead of becoming a memory watch.
    if (rest.front() != '[' && debug_parse_operand(rest, context, &operand, &ignored)) {
        if (operand.place == DebugPlace::v) {
            command->watch = {DebugWatchKind::v, operand.index, 0};
            return true;
        }
        if (operand.place == DebugPlace::i) {
            command->watch = {DebugWatchKind::i, 0, 0};
            return true;
        }
        // Text that did read as an operand, such as PC, is refused here and not tried again as an
        // address.
        return fail(error, "cannot watch " + debug_operand_text(operand) + " (an address, Vx or I)");
    }
    std::string_view place = rest;
    if (place.front() == '[') {
        if (place.back() != ']')
            return fail(error, "bad address " + debug_quoted(rest) + " (no ']')");
        // A lone "[" has already failed the test for ']', so there are at least two characters and
        // the length cannot wrap around.
        place = place.substr(1, place.size() - 2);
    }
    const size_t dots = place.find("..");
    uint16_t first = 0;
    uint16_t last = 0;
    if (!debug_parse_address(place.substr(0, dots), context, &first, error))
        return false;
    // A single address is a range of one byte. "0x300..0x30F" sets last to 0x30F and watches 16
    // bytes, as the end is included.
    last = first;
    if (dots != std::string_view::npos) {
        if (!debug_parse_address(place.substr(dots + 2), context, &last, error))
            return false;
        if (last < first)
            return fail(error, "bad range " + debug_quoted(rest) + " (the end is before the start)");
    }
    command->watch = {DebugWatchKind::memory, first, last};
    return true;
}

// "ADDR [N]": the last word is N when there is more before it and that does
// not end in + or -, which would make the number part of the address.
void split_address_count(std::string_view rest, std::string_view* address, std::string_view* count)
{
    // Walks back to the start of the last word. "0x300 8" splits into 0x300 and 8, and "loop + 4
    // 8" into "loop + 4" and 8. "loop + 4" and "loop +4" stay whole, since the sign ties the
    // number to the address.
    size_t start = rest.size();
    while (start > 0 && !debug_is_blank(rest[start - 1]))
        --start;
    const std::string_view before = debug_trim(rest.substr(0, start));
    const char sign = start < rest.size() ? rest[start] : '\0';
    if (before.empty() || before.back() == '+' || before.back() == '-' || sign == '+' || sign == '-') {
        *address = rest;
        *count = {};
        return;
    }
    *address = before;
    *count = rest.substr(start);
}

bool parse_examine(std::string_view rest, const DebugContext& context, DebugCommand* command, std::string* error)
{
    if (rest.empty())
        return fail(error, "x needs an address");
    std::string_view address;
    std::string_view count;
    split_address_count(rest, &address, &count);
    if (!debug_parse_address(address, context, &command->address, error))
        return false;
    // Stands when no length follows: "x 0x300" reads 8 bytes, "x 0x300 16" reads 16.
    command->count = debug_examine_length;
    return count.empty() || count_argument(count, context.memory_size, "length", &command->count, error);
}

bool parse_disassemble(std::string_view rest, const DebugContext& context, DebugCommand* command, std::string* error)
{
    // Set before the early return, so a bare dis carries the default count with has_address false,
    // which means around PC. A single argument is the address: "dis 5" starts at 5 and does not
    // ask for 5 instructions.
    command->count = debug_disassemble_count;
    if (rest.empty())
        return true;
    std::string_view address;
    std::string_view count;
    split_address_count(rest, &address, &count);
    if (!debug_parse_address(address, context, &command->address, error))
        return false;
    command->has_address = true;
    // An instruction takes two bytes, hence half the memory size. This also keeps twice a written
    // count within the memory size when debug_reader_next steps past the listing.
    return count.empty() || count_argument(count, context.memory_size / 2, "count", &command->count, error);
}

bool parse_set(std::string_view rest, const DebugContext& context, DebugCommand* command, std::string* error)
{
    const size_t equals = rest.find('=');
    if (rest.empty() || equals == std::string_view::npos)
        return fail(error, "set needs OPERAND = VALUE, as in 'set V3 = 5'");
    if (!debug_parse_operand(rest.substr(0, equals), context, &command->operand, error))
        return false;
    // SP can be read as an operand, for print, so it has to be turned away here.
    if (command->operand.place == DebugPlace::sp)
        return fail(error, "cannot set SP");
    // The operand must be read first, because it is handed on to the reading of the value.
    return debug_parse_value(rest.substr(equals + 1), context, command->operand, &command->value, error);
}

bool parse_key(Kind kind, std::string_view rest, DebugCommand* command, std::string* error)
{
    const std::string name(debug_command_name(kind));
    if (rest.empty())
        return fail(error, name + " needs a key (0 to F)");
    std::string_view digit = rest;
    // Strips the prefix only from a three-character key, so "A" and "0xA" both come down to one
    // digit, while "10" keeps two and is refused.
    if (digit.size() == 3 && digit[0] == '0' && (digit[1] == 'x' || digit[1] == 'X'))
        digit.remove_prefix(2);
    uint32_t key = 0;
    // The prefix goes back on so that the digit is read as hexadecimal: "A" becomes "0xA", which
    // is 10.
    if (digit.size() != 1 || !cli_read_number(std::string("0x") + digit[0], 15, &key))
        return fail(error, "bad key " + debug_quoted(rest) + " (0 to F)");
    command->key = static_cast<uint8_t>(key);
    return true;
}

bool parse_info(std::string_view rest, DebugCommand* command, std::string* error)
{
    std::string_view tail = rest;
    const std::string what = lower(debug_next_word(&tail));
    // Every string starts with the empty one, so without this test a bare info would pass the
    // comparison below and list the breakpoints.
    if (what.empty())
        return fail(error, "info needs 'breakpoints' or 'registers'");
    // One letter is enough, as the two words share no beginning: "info b" and "info r".
    if (std::string_view("breakpoints").starts_with(what))
        command->kind = Kind::info_breakpoints;
    else if (std::string_view("registers").starts_with(what))
        command->kind = Kind::regs;
    else
        return fail(error, "unknown info command " + debug_quoted(what) + " (breakpoints, registers)");
    // By now the kind may have become regs, so "info registers" gives the same record as the
    // command regs.
    return no_arguments(command->kind, tail, error);
}

bool parse_arguments(Kind kind, std::string_view rest, const DebugContext& context, DebugCommand* command,
                     std::string* error)
{
    // Set before the arguments are read, because parse_info may replace it.
    command->kind = kind;
    const std::string name(debug_command_name(kind));
    switch (kind) {
    case Kind::break_:
    case Kind::tbreak: return parse_break(rest, context, command, error);
    case Kind::delete_:
        // Without a number, count stays 0, which means all of them. count_argument refuses 0, so
        // "delete 0" is an error and cannot delete everything.
        return rest.empty() || count_argument(rest, 0x7FFFFFFF, "breakpoint number", &command->count, error);
    case Kind::info_breakpoints: return parse_info(rest, command, error);
    case Kind::watch: return parse_watch(rest, context, command, error);
    case Kind::step:
    case Kind::next:
    case Kind::reverse_step:
        // Stored in the record even when no count was typed, so "step" and "step 1" give equal
        // records.
        command->count = 1;
        return rest.empty() || count_argument(rest, 0xFFFFFFFF, "count", &command->count, error);
    case Kind::until:
        if (rest.empty())
            return fail(error, "until needs an address");
        return debug_parse_address(rest, context, &command->address, error);
    case Kind::print: return debug_parse_operand(rest, context, &command->operand, error);
    case Kind::examine: return parse_examine(rest, context, command, error);
    case Kind::disassemble: return parse_disassemble(rest, context, command, error);
    case Kind::set: return parse_set(rest, context, command, error);
    case Kind::press:
    case Kind::release: return parse_key(kind, rest, command, error);
    case Kind::help:
        if (rest.empty())
            return true;
        {
            std::string_view tail = rest;
            const std::string_view word = debug_next_word(&tail);
            // The topic is looked up like a command word, so short forms and beginnings work:
            // "help s" is about step.
            if (!resolve(word, &command->topic, error))
                return false;
            return no_arguments(kind, tail, error);
        }
    default: return no_arguments(kind, rest, error);
    }
}

// Decides what debug_reader_next keeps for an empty line. A new kind lands in the default and is
// not repeated until it is listed here.
bool repeats(Kind kind)
{
    switch (kind) {
    case Kind::step:
    case Kind::next:
    case Kind::finish:
    case Kind::until:
    case Kind::continue_:
    case Kind::reverse_step:
    case Kind::reverse_continue:
    case Kind::regs:
    case Kind::print:
    case Kind::examine:
    case Kind::backtrace:
    case Kind::disassemble:
    case Kind::screen:
    case Kind::info_breakpoints:
    case Kind::profile: return true;
    default: return false;
    }
}

}  // namespace

std::string_view debug_command_name(DebugCommandKind kind)
{
    // The table holds just "info", which parse_info refuses without a second word, so the name
    // that can be read back is spelled out here.
    if (kind == Kind::info_breakpoints)
        return "info breakpoints";
    // The primary row of a kind comes first, so backtrace is named "bt" and disassemble "dis".
    for (size_t n = 0; n < primary_names; ++n) {
        if (names[n].kind == kind)
            return names[n].name;
    }
    return "";
}

bool debug_parse_command(std::string_view line, const DebugContext& context, DebugCommand* command, std::string* error)
{
    std::string_view rest = debug_trim(line);
    if (rest.empty() || rest.front() == '#') {
        *command = {};
        return true;
    }
    // The length is given because a string_view made from the literal alone would stop before the
    // NUL and look for the newline only.
    if (rest.find_first_of(std::string_view("\n\0", 2)) != std::string_view::npos)
        return fail(error, "a command is one line of text");
    const std::string_view word = debug_next_word(&rest);
    Kind kind = Kind::nothing;
    if (!resolve(word, &kind, error))
        return false;
    // Parsing fills a fresh record, so a fault halfway through the arguments leaves *command
    // untouched and no field of an earlier command lingers in a good one.
    DebugCommand parsed;
    if (!parse_arguments(kind, rest, context, &parsed, error))
        return false;
    *command = parsed;
    return true;
}

std::string debug_command_text(const DebugCommand& command)
{
    std::string text(debug_command_name(command.kind));
    // Appended piece by piece: g++ 12 at -O3 takes " " + a temporary for an overlapping copy (-Wrestrict).
    auto add = [&text](const std::string& word) {
        text += ' ';
        text += word;
    };
    // Each case writes what its parser reads, with defaults spelled out: "step" becomes "step 1".
    // Kinds in the default consist of their name alone.
    switch (command.kind) {
    case Kind::break_:
    case Kind::tbreak:
        if (command.has_address)
            add(debug_hex4(command.address));
        if (command.has_condition) {
            add("if");
            add(debug_condition_text(command.condition));
        }
        break;
    case Kind::delete_:
        // 0 stands for all and would be refused as a number, so it is left out.
        if (command.count != 0)
            add(std::to_string(command.count));
        break;
    case Kind::watch:
        // `first` holds the register's number here, so V3 is kept as 3.
        if (command.watch.kind == DebugWatchKind::v)
            add(debug_operand_text({DebugPlace::v, command.watch.first}));
        else if (command.watch.kind == DebugWatchKind::i)
            text += " I";
        else if (command.watch.first == command.watch.last)
            add(debug_hex4(command.watch.first));
        else
            add(debug_hex4(command.watch.first) + ".." + debug_hex4(command.watch.last));
        break;
    case Kind::step:
    case Kind::next:
    case Kind::reverse_step: add(std::to_string(command.count)); break;
    case Kind::until: add(debug_hex4(command.address)); break;
    case Kind::print: add(debug_operand_text(command.operand)); break;
    case Kind::examine:
        add(debug_hex4(command.address));
        add(std::to_string(command.count));
        break;
    case Kind::disassemble:
        // Without an address the count is left out too, since a lone number would be read back as
        // the address.
        if (command.has_address) {
            add(debug_hex4(command.address));
            add(std::to_string(command.count));
        }
        break;
    case Kind::set:
        add(debug_operand_text(command.operand));
        add("=");
        // Operands with a limit of 0xFFFF show their value as four hex digits, the narrower ones
        // in decimal.
        add(debug_operand_limit(command.operand) == 0xFFFF ? debug_hex4(command.value) : std::to_string(command.value));
        break;
    case Kind::press:
    case Kind::release:
        text += " ";
        text += "0123456789ABCDEF"[command.key & 0xF];
        break;
    case Kind::help:
        // The full name, "info breakpoints", has two words, and help refuses a second one, so only
        // "info" is written.
        if (command.topic == Kind::info_breakpoints)
            text += " info";
        else if (command.topic != Kind::nothing)
            add(std::string(debug_command_name(command.topic)));
        break;
    default: break;
    }
    return text;
}

bool debug_reader_next(DebugReader* reader, std::string_view line, const DebugContext& context, DebugCommand* command,
                       std::string* error)
{
    const std::string_view text = debug_trim(line);
    if (text.empty()) {
        // With nothing to repeat, this is a record of kind nothing, which is passed on as a
        // success.
        DebugCommand again = reader->last;
        const uint32_t end = context.memory_size;
        // A bare dis is left out: it has no address to advance, so it is repeated as it stands.
        if (again.kind == Kind::examine || (again.kind == Kind::disassemble && again.has_address)) {
            // After "x 0x0300 8" the next address is 0x0308; after "dis 0x0300 10" it is 0x0314,
            // two bytes an instruction. The sum is 32 bits wide, so it can pass the end of memory
            // and be caught below before it is narrowed to 16.
            const uint32_t next = again.address + (again.kind == Kind::examine ? again.count : 2 * again.count);
            if (next >= end) {
                // The repeat is forgotten at the end of memory, so a further empty line does
                // nothing instead of giving the same error again.
                reader->last = {};
                return fail(error, "no memory past " + debug_hex4(end - 1));
            }
            again.address = static_cast<uint16_t>(next);
        }
        // The advanced address is stored, so each further empty line goes on from there.
        reader->last = again;
        *command = again;
        return true;
    }
    if (!debug_parse_command(line, context, command, error)) {
        reader->last = {};
        return false;
    }
    // A comment has kind nothing and leaves the memory alone: after "step" and then a comment, an
    // empty line still steps. A command that does not repeat clears it.
    if (command->kind != Kind::nothing)
        reader->last = repeats(command->kind) ? *command : DebugCommand{};
    return true;
}
