// The symbol file's reader and writer, and the lookups in its table.
#include "debug/debug_symbols.h"

#include "cli/cli_number.h"
#include "debug/debug_text.h"
#include "files/files.h"

#include <unordered_map>
#include <unordered_set>

namespace {

constexpr uint32_t last_address = 0xFFFF;
// The end is the address after the last one covered, so it may be one more than any 16-bit
// address; this is why it is held in 32 bits.
constexpr uint32_t last_end = 0x10000;
constexpr uint32_t last_line = 0xFFFFFFFE;
constexpr size_t file_limit = 16 * 1024 * 1024;  // far more than 3584 bytes of program can need
const std::string_view header_word = "vantrel-symbols";

// Carries what one line must know of those before it: the current file, and where each name or
// address was first defined. Records go straight into symbols as they are read, so a failure
// leaves the table half filled and debug_symbols_read has to empty it.
struct Reader {
    DebugSymbols* symbols = nullptr;
    std::string* error = nullptr;
    size_t line_number = 0;
    bool has_header = false;
    bool has_file = false;
    uint16_t file = 0;
    // 0 means that no 'end' has been read, which works because line numbers start at 1.
    size_t end_line = 0;
    std::unordered_map<std::string, size_t> label_lines;     // name -> the line that defines it
    std::unordered_map<std::string, uint16_t> file_numbers;  // name -> its index in files
    std::unordered_map<uint16_t, size_t> source_lines;       // address -> the line of its line record

    // The result is false every time, so that a check can report and leave in one statement.
    bool fail(const std::string& what)
    {
        *error = "line " + std::to_string(line_number) + ": " + what;
        return false;
    }

    bool address(std::string_view word, uint32_t limit, uint32_t* value)
    {
        if (word.empty())
            return fail("missing address");
        // The value is held to the limit here whatever the number reader does with it, so callers
        // that pass last_address can cast to uint16_t without losing bits.
        if (!cli_read_number(word, limit, value) || *value > limit)
            return fail("bad address " + debug_quoted(word));
        return true;
    }

    // The message is made only when something is left over, because || stops at an empty rest.
    bool no_more(std::string_view rest) { return rest.empty() || fail("unexpected " + debug_quoted(rest)); }

    bool header(std::string_view rest)
    {
        const std::string_view version = debug_next_word(&rest);
        uint32_t number = 0;
        // A version followed by further words is turned away here as no symbol file; a lone number
        // that reads but is not the known version gets the more exact message below.
        if (!cli_read_number(version, 1000, &number) || !rest.empty())
            return fail("not a symbol file (the first line is 'vantrel-symbols 1')");
        if (number != debug_symbols_version)
            return fail("symbol file version " + std::string(version) + " is not known (only " +
                        std::to_string(debug_symbols_version) + ")");
        has_header = true;
        return true;
    }

    // Only names must be unique. Several labels may share an address, and they stay in the order
    // of the file, which decides which of them debug_symbols_name gives.
    bool label(std::string_view rest)
    {
        uint32_t at = 0;
        if (!address(debug_next_word(&rest), last_address, &at))
            return false;
        const std::string_view name = debug_next_word(&rest);
        if (name.empty())
            return fail("missing label name");
        if (!debug_is_label_name(name))
            return fail("bad label name " + debug_quoted(name));
        if (!no_more(rest))
            return false;
        // On a duplicate, try_emplace leaves the first entry alone, so `first` still holds the
        // line of the original definition for the message.
        const auto [first, added] = label_lines.try_emplace(std::string(name), line_number);
        if (!added)
            return fail("duplicate label " + debug_quoted(name) + " (first on line " + std::to_string(first->second) +
                        ")");
        symbols->labels.push_back({std::string(name), static_cast<uint16_t>(at)});
        return true;
    }

    bool source_file(std::string_view rest)
    {
        // The whole rest of the record is the name, so a file name may have spaces inside it.
        if (rest.empty())
            return fail("missing file name");
        // A name seen before selects its old index instead of adding an entry: the records a, b, a
        // give the indexes 0, 1, 0 and two files. debug_symbols_write relies on this to switch
        // between files.
        const auto known = file_numbers.find(std::string(rest));
        if (known == file_numbers.end()) {
            // The index has 16 bits. With 65535 files the next one still gets 0xFFFF; with 65536
            // there is no index left.
            if (symbols->files.size() > 0xFFFF)
                return fail("more than 65536 files");
            file = static_cast<uint16_t>(symbols->files.size());
            symbols->files.emplace_back(rest);
            file_numbers.emplace(std::string(rest), file);
        } else {
            file = known->second;
        }
        has_file = true;
        return true;
    }

    bool source_line(std::string_view rest)
    {
        // A line record does not name its file but belongs to the latest 'file' record, so one
        // must have come first.
        if (!has_file)
            return fail("'line' before any 'file'");
        uint32_t at = 0;
        if (!address(debug_next_word(&rest), last_address, &at))
            return false;
        const std::string_view number_text = debug_next_word(&rest);
        uint32_t number = 0;
        if (number_text.empty())
            return fail("missing line number");
        if (!cli_read_number(number_text, last_line, &number) || number == 0 || number > last_line)
            return fail("bad line number " + debug_quoted(number_text));
        if (!no_more(rest))
            return false;
        // An address has at most one source line, whatever the file, so debug_symbols_source can
        // stop at its first match.
        const auto [first, added] = source_lines.try_emplace(static_cast<uint16_t>(at), line_number);
        if (!added)
            return fail("second line for " + debug_hex4(at) + " (first on line " + std::to_string(first->second) + ")");
        symbols->lines.push_back({static_cast<uint16_t>(at), file, number});
        return true;
    }

    bool end(std::string_view rest)
    {
        if (end_line != 0)
            return fail("second 'end' (first on line " + std::to_string(end_line) + ")");
        uint32_t at = 0;
        const std::string_view word = debug_next_word(&rest);
        if (!address(word, last_end, &at))
            return false;
        // An end of 0 in the table means that none is known, so a file may not state it.
        if (at == 0)
            return fail("bad address " + debug_quoted(word));
        if (!no_more(rest))
            return false;
        symbols->end = at;
        end_line = line_number;
        return true;
    }

    bool record(std::string_view text)
    {
        std::string_view rest = text;
        const std::string_view word = debug_next_word(&rest);
        // Until the header has been read no other record is accepted, so the records below can
        // count on a known version.
        if (!has_header) {
            if (word != header_word)
                return fail("not a symbol file (the first line is 'vantrel-symbols 1')");
            return header(rest);
        }
        if (word == "label")
            return label(rest);
        if (word == "line")
            return source_line(rest);
        if (word == "file")
            return source_file(rest);
        if (word == "end")
            return end(rest);
        if (word == header_word)
            return fail("second 'vantrel-symbols'");
        return fail("unknown record " + debug_quoted(word));
    }
};

// Accepts just the names that come back unchanged from the reader, which splits at line ends,
// refuses zero bytes and trims each line.
bool file_name_fits(const std::string& name)
{
    return !name.empty() && name.find('\n') == std::string::npos && name.find('\0') == std::string::npos &&
           debug_trim(name) == name;
}

}  // namespace

bool debug_symbols_read(std::string_view text, DebugSymbols* symbols, std::string* error)
{
    *symbols = {};
    Reader reader;
    reader.symbols = symbols;
    reader.error = error;
    while (!text.empty() || !reader.has_header) {
        const size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        // A last line without a line end is still read, and a line end at the very end does not
        // add an empty line after it.
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        ++reader.line_number;
        const std::string_view record = debug_trim(line);
        // Tested before comments are skipped, so a zero byte inside a comment is refused as well.
        if (record.find('\0') != std::string_view::npos) {
            reader.fail("not a symbol file (a zero byte)");
            *symbols = {};
            return false;
        }
        // Blank lines and comments are passed over, even ahead of the header, but they have been
        // counted, so the line numbers in errors match the file.
        if (!record.empty() && record.front() != '#' && !reader.record(record)) {
            *symbols = {};
            return false;
        }
        // Reached when the text held nothing but blank lines and comments.
        if (text.empty() && !reader.has_header) {
            reader.fail("not a symbol file (the first line is 'vantrel-symbols 1')");
            *symbols = {};
            return false;
        }
    }
    return true;
}

bool debug_symbols_load(const char* path, DebugSymbols* symbols, std::string* error)
{
    *symbols = {};
    std::string text;
    std::string reason;
    bool too_long = false;
    // A FIFO or device that gives nothing is given up on, as every input of ours is.
    if (!files_read(path, file_limit, &text, &reason, &too_long)) {
        *error = "cannot read " + debug_quoted(path) + ": " + (too_long ? "longer than 16 MiB" : reason);
        return false;
    }
    if (!debug_symbols_read(text, symbols, error)) {
        *error = std::string(path) + ": " + *error;
        return false;
    }
    return true;
}

// Checks the whole table before writing any of it, by the rules the reader applies, so that what
// is written can be read back. On failure text is left empty and error says why.
bool debug_symbols_write(const DebugSymbols& symbols, std::string* text, std::string* error)
{
    text->clear();
    auto refuse = [&](const std::string& what) {
        text->clear();
        *error = what;
        return false;
    };
    if (symbols.end > last_end)
        return refuse("end " + debug_hex4(symbols.end) + " is past 0x10000");
    // The set holds views of the names inside symbols, not copies; they stay good because the
    // table is not changed here.
    std::unordered_set<std::string_view> names;
    for (const DebugLabel& label : symbols.labels) {
        if (!debug_is_label_name(label.name))
            return refuse("bad label name " + debug_quoted(label.name));
        if (!names.insert(label.name).second)
            return refuse("duplicate label " + debug_quoted(label.name));
    }
    // 65536 files are allowed, since their indexes 0 to 0xFFFF just fit.
    if (symbols.files.size() > 0x10000)
        return refuse("more than 65536 files");
    std::unordered_set<std::string_view> files;
    for (const std::string& file : symbols.files) {
        if (!file_name_fits(file))
            return refuse("bad file name " + debug_quoted(file));
        if (!files.insert(file).second)
            return refuse("file " + debug_quoted(file) + " twice");
    }
    std::vector<bool> has_line(last_address + 1);
    for (const DebugSourceLine& line : symbols.lines) {
        // Checked before the index is used to fetch the file's name further down.
        if (line.file >= symbols.files.size())
            return refuse("line record of " + debug_hex4(line.address) + " names file " + std::to_string(line.file) +
                          " of " + std::to_string(symbols.files.size()));
        if (line.line == 0 || line.line > last_line)
            return refuse("bad line number " + std::to_string(line.line));
        if (has_line[line.address])
            return refuse("second line for " + debug_hex4(line.address));
        has_line[line.address] = true;
    }

    std::string out = std::string(header_word) + " " + std::to_string(debug_symbols_version) + "\n";
    if (symbols.end != 0)
        out += "end " + debug_hex4(symbols.end) + "\n";
    for (const DebugLabel& label : symbols.labels)
        out += "label " + debug_hex4(label.address) + " " + label.name + "\n";
    // Every file first, in their order, so that the reader numbers them alike.
    for (const std::string& file : symbols.files)
        out += "file " + file + "\n";
    // After the list above, the reader's current file is the last one, so lines of that file need
    // no new record. With files a and b and lines in b, a, a, only the second line gets a "file a"
    // before it. Without files this wraps, but then there are no lines either: each would have
    // failed the index check.
    size_t current = symbols.files.size() - 1;
    for (const DebugSourceLine& line : symbols.lines) {
        if (line.file != current) {
            out += "file " + symbols.files[line.file] + "\n";
            current = line.file;
        }
        out += "line " + debug_hex4(line.address) + " " + std::to_string(line.line) + "\n";
    }
    *text = std::move(out);
    return true;
}

// Names are compared exactly, case included. When none matches, address is left as it was.
bool debug_symbols_find(const DebugSymbols& symbols, std::string_view name, uint16_t* address)
{
    for (const DebugLabel& label : symbols.labels) {
        if (label.name == name) {
            *address = label.address;
            return true;
        }
    }
    return false;
}

// Finds the nearest label at or below the address. With main at 0x0200, loop at 0x0210 and the end
// at 0x0220, 0x0214 gives "loop+4", while 0x01FE and 0x0220 give nothing.
std::string debug_symbols_name(const DebugSymbols& symbols, uint32_t address)
{
    const DebugLabel* best = nullptr;
    for (const DebugLabel& label : symbols.labels) {
        // The strict comparison keeps the first of several labels at one address.
        if (label.address <= address && (!best || label.address > best->address))
            best = &label;
    }
    if (!best)
        return {};
    // Comes before the test of the end, so a label placed at or past the end is still given at its
    // own address.
    if (best->address == address)
        return best->name;
    if (symbols.end != 0 && address >= symbols.end)
        return {};
    return best->name + "+" + std::to_string(address - best->address);
}

std::string debug_symbols_source(const DebugSymbols& symbols, uint32_t address)
{
    for (const DebugSourceLine& line : symbols.lines) {
        // Only the exact address counts: one between two records has no source line. The index is
        // checked because a table need not have come from the reader.
        if (line.address == address && line.file < symbols.files.size())
            return symbols.files[line.file] + ":" + std::to_string(line.line);
    }
    return {};
}

bool debug_symbols_find_line(const DebugSymbols& symbols, std::string_view file, uint32_t line, uint16_t* address)
{
    // A file matches by its full recorded name or by the part after its last slash: "src/a.asm"
    // answers to "a.asm" too. Files in different directories that share that part are searched
    // together.
    auto names = [&](const std::string& recorded) {
        if (recorded == file)
            return true;
        const size_t slash = recorded.rfind('/');
        return slash != std::string::npos && std::string_view(recorded).substr(slash + 1) == file;
    };
    const DebugSourceLine* best = nullptr;
    for (const DebugSourceLine& record : symbols.lines) {
        if (record.line < line || record.file >= symbols.files.size() || !names(symbols.files[record.file]))
            continue;
        // One source line may have records at several addresses; the lowest wins, whatever their
        // order in the table.
        if (!best || record.line < best->line || (record.line == best->line && record.address < best->address))
            best = &record;
    }
    if (!best)
        return false;
    *address = best->address;
    return true;
}
