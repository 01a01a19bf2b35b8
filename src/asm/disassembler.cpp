// The disassembler. It follows the program from 0x200 to find which bytes are
// code, names every address that code jumps to, calls or points I at, and then
// writes the file from first byte to last: what was reached as instructions,
// everything else as data, so that the assembler lays every byte out again
// exactly where it was.
#include "disassembler.h"

#include "instructions.h"
#include "machine/machine_decode.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

std::string format(const char* pattern, unsigned value)
{
    char text[24];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The text of an instruction of `form`; `address_text` spells its nnn, or for
// LD I, LONG the word after it.
std::string instruction_text(const AsmForm& form, uint16_t word, const std::string& address_text)
{
    std::string text(form.mnemonic);
    int registers = 0;
    for (size_t n = 0; n < asm_slot_count(form); ++n) {
        text += n == 0 ? " " : ", ";
        switch (form.slots[n]) {
        case AsmKind::reg: text += format("V%X", registers++ == 0 ? machine_word_x(word) : machine_word_y(word)); break;
        case AsmKind::v0: text += "V0"; break;
        case AsmKind::addr: text += address_text; break;
        case AsmKind::byte: text += format("0x%02X", machine_word_kk(word)); break;
        case AsmKind::nibble: text += format("%u", machine_word_n(word)); break;
        case AsmKind::plane: text += format("%u", machine_word_x(word)); break;
        case AsmKind::long_addr: text += "LONG " + address_text; break;
        default: text += asm_keyword_text(form.slots[n]); break;
        }
    }
    return text;
}

std::string number_text(uint16_t address)
{
    return format("0x%03X", address);
}

// What the machine carries out for `word` (under XO-CHIP with `xo`). The
// machine decides group 0 on kk alone, so 0AE0 runs as CLS; such a word has
// no mnemonic of its own and *alias says so.
const AsmForm* runs_as(uint16_t word, bool xo, bool* alias)
{
    const AsmForm* form = asm_form_of(word, xo);
    *alias = false;
    if (form == nullptr && word >> 12 == 0) {
        form = asm_form_of(word & 0xF0FF, xo);
        *alias = form != nullptr;
    }
    return form;
}

bool is_long_load(const AsmForm* form)
{
    return form != nullptr && asm_form_size(*form) == 4;
}

// Why an address gets a name; the strongest reason names it.
enum Reference : uint8_t { called = 1, jumped_to = 2, loaded = 4 };

struct Program {
    std::span<const uint8_t> bytes;
    bool xo;                          // an XO-CHIP program
    uint32_t end;                     // the address after the last byte
    std::vector<bool> reached;        // by offset: an instruction starts here
    std::vector<uint8_t> references;  // by offset: Reference bits

    bool inside(uint32_t address) const { return address >= machine_program_start && address < end; }
    uint16_t word_at(uint32_t address) const
    {
        size_t offset = address - machine_program_start;
        return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
    }
    // The word at `address` as the machine reads it: zero past the file.
    uint16_t word_or_zero(uint32_t address) const { return address + 2 <= end ? word_at(address) : 0; }
    const AsmForm* form_at(uint32_t address, bool* alias) const { return runs_as(word_at(address), xo, alias); }
    // The bytes the instruction at `address` takes in the listing: 4 for
    // LD I, LONG nnnn whose word lies inside the file, else 2.
    uint32_t size_at(uint32_t address) const
    {
        bool alias = false;
        return is_long_load(form_at(address, &alias)) && address + 4 <= end ? 4 : 2;
    }
    uint8_t references_at(uint32_t address) const
    {
        return inside(address) ? references[address - machine_program_start] : 0;
    }
    void refer(uint32_t address, Reference why)
    {
        if (inside(address))
            references[address - machine_program_start] |= why;
    }
};

// Where a skip at `address` lands when it skips: past the next word, or under
// XO-CHIP past both words of an LD I, LONG nnnn.
uint32_t skip_target(const Program& p, uint32_t address)
{
    return p.xo && p.word_or_zero(address + 2) == machine_long_load_word ? address + 6 : address + 4;
}

// Marks every instruction reached from 0x200 through fall-through, jumps,
// calls (and the returns after them) and both ways out of every skip.
void follow(Program* p)
{
    std::vector<uint32_t> pending{machine_program_start};
    while (!pending.empty()) {
        uint32_t address = pending.back();
        pending.pop_back();
        // A last odd byte is not a whole word: the path ends at the file's end.
        if (!p->inside(address) || address + 2 > p->end)
            continue;
        if (p->reached[address - machine_program_start])
            continue;
        p->reached[address - machine_program_start] = true;

        uint16_t word = p->word_at(address);
        bool alias = false;
        const AsmForm* form = p->form_at(address, &alias);
        if (form == nullptr)
            continue;  // undefined: the machine stops here
        uint16_t nnn = machine_word_nnn(word);
        if (is_long_load(form)) {
            // Its word past the file's end reads as 0, and the path ends there.
            if (address + 4 > p->end)
                continue;
            p->refer(p->word_at(address + 2), loaded);
            pending.push_back(address + 4);
            continue;
        }
        switch (form->word) {
        case 0x00EE:  // RET and EXIT end the path; the call's own path
        case 0x00FD:  // goes on after the CALL
            break;
        case 0x1000:
            p->refer(nnn, jumped_to);
            pending.push_back(nnn);
            break;
        case 0xB000:  // where it lands depends on V0
            p->refer(nnn, jumped_to);
            break;
        case 0x2000:
            p->refer(nnn, called);
            pending.push_back(address + 2);
            pending.push_back(nnn);
            break;
        case 0xA000:
            p->refer(nnn, loaded);
            pending.push_back(address + 2);
            break;
        case 0x3000:
        case 0x4000:
        case 0x5000:
        case 0x9000:
        case 0xE09E:
        case 0xE0A1:
            pending.push_back(skip_target(*p, address));
            pending.push_back(address + 2);
            break;
        default: pending.push_back(address + 2); break;
        }
    }
}

std::string label_name(uint32_t address, uint8_t references)
{
    const char* kind = references & called ? "sub_%03X" : references & jumped_to ? "label_%03X" : "data_%03X";
    return format(kind, address);
}

std::string address_text(const Program& p, uint16_t address)
{
    uint8_t references = p.references_at(address);
    return references ? label_name(address, references) : number_text(address);
}

constexpr size_t comment_column = 32;
constexpr size_t data_bytes_per_line = 8;

void add_commented(std::string* out, std::string line, const std::string& comment)
{
    line.append(line.size() < comment_column ? comment_column - line.size() : 1, ' ');
    *out += line + "; " + comment + "\n";
}

void add_line(std::string* out, const std::string& statement, const std::string& comment)
{
    add_commented(out, "        " + statement, comment);
}

void add_label(std::string* out, const Program& p, uint32_t address)
{
    if (!out->ends_with("\n\n"))
        *out += "\n";
    *out += label_name(address, p.references_at(address)) + ":\n";
}

// The text of `word` and the word after it, with XO-CHIP's words when `xo`.
std::string word_text(uint16_t word, bool xo, uint16_t next)
{
    return xo ? asm_disassemble_xo_word(word, next) : asm_disassemble_word(word);
}

// What the machine makes of the word at `address`, for a comment.
std::string effect_text(const Program& p, uint32_t address)
{
    uint16_t word = p.word_at(address);
    bool alias = false;
    const AsmForm* form = p.form_at(address, &alias);
    if (form == nullptr)
        return format("%04X", word) + " is no instruction: the machine stops";
    return word_text(alias ? word & 0xF0FF : word, p.xo, p.word_or_zero(address + 2));
}

// The instruction at `address`, reached as code; a word without a mnemonic of
// its own, and an LD I, LONG whose word lies past the file, are written as data.
void add_instruction(std::string* out, const Program& p, uint32_t address)
{
    uint16_t word = p.word_at(address);
    bool alias = false;
    const AsmForm* form = p.form_at(address, &alias);
    const uint32_t size = p.size_at(address);
    std::string where = format("%03X  ", address) + format("%04X", word);
    if (size == 4) {
        uint16_t target = p.word_at(address + 2);
        add_line(out, instruction_text(*form, word, address_text(p, target)), where + format(" %04X", target));
    } else if (is_long_load(form)) {
        add_line(out, format("DW 0x%04X", word), where + "  runs as LD I, LONG with a word past the file's end");
    } else if (form == nullptr || alias) {
        add_line(
            out, format("DW 0x%04X", word),
            where + (form == nullptr ? "  no instruction: the machine stops" : "  runs as " + effect_text(p, address)));
    } else {
        add_line(out, instruction_text(*form, word, address_text(p, machine_word_nnn(word))), where);
    }
    // A name for a byte inside the instruction cannot go on a line of its own.
    for (uint32_t inner = address + 1; inner < address + size; ++inner) {
        if (!p.references_at(inner))
            continue;
        std::string comment = inner == address + 1 ? "inside the word above" : "inside the instruction above";
        if (inner + 2 <= p.end && p.reached[inner - machine_program_start]) {
            comment += "; from here: " + effect_text(p, inner);
        }
        add_commented(out,
                      label_name(inner, p.references_at(inner)) + " EQU " + number_text(static_cast<uint16_t>(inner)),
                      comment);
    }
}

std::string sprite_row(uint8_t byte)
{
    std::string bits;
    for (int bit = 7; bit >= 0; --bit)
        bits += (byte >> bit & 1) ? '#' : '.';
    return bits;
}

// Bytes from `address` up to the next instruction or name. Bytes that I is
// pointed at are most likely sprites: one a line, with their bits drawn.
void add_data(std::string* out, const Program& p, uint32_t address, uint32_t stop, bool sprite)
{
    while (address < stop) {
        size_t count = sprite ? 1 : std::min<size_t>(data_bytes_per_line, stop - address);
        std::string statement = "DB ";
        for (size_t n = 0; n < count; ++n) {
            statement += (n ? ", " : "") + format("0x%02X", p.bytes[address - machine_program_start + n]);
        }
        std::string comment = format("%03X", address);
        if (sprite)
            comment += "  " + sprite_row(p.bytes[address - machine_program_start]);
        add_line(out, statement, comment);
        address += static_cast<uint32_t>(count);
    }
}

// A file name may hold a line break, which would end the comment and turn the
// rest of the name into source.
std::string comment_safe(std::string_view text)
{
    std::string safe(text);
    for (char& c : safe) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    }
    return safe;
}

}  // namespace

std::string asm_disassemble_word(uint16_t word)
{
    const AsmForm* form = asm_form_of(word);
    if (form == nullptr)
        return format("DW 0x%04X", word);
    return instruction_text(*form, word, number_text(machine_word_nnn(word)));
}

std::string asm_disassemble_xo_word(uint16_t word, uint16_t next)
{
    const AsmForm* form = asm_form_of(word, true);
    if (form == nullptr)
        return format("DW 0x%04X", word);
    return instruction_text(*form, word, number_text(is_long_load(form) ? next : machine_word_nnn(word)));
}

bool asm_disassemble(std::span<const uint8_t> program, std::string_view title, std::string* listing, bool xo)
{
    listing->clear();
    if (program.size() > (xo ? machine_max_xo_program_size : machine_max_program_size))
        return false;
    Program p{program, xo, static_cast<uint32_t>(machine_program_start + program.size()),
              std::vector<bool>(program.size()), std::vector<uint8_t>(program.size())};
    follow(&p);

    std::string out = "; " + comment_safe(title) + ": ";
    if (program.empty()) {
        out += "no bytes\n";
    } else {
        const auto size = static_cast<unsigned>(program.size());
        out += format(size == 1 ? "%u byte, " : "%u bytes, ", size) + number_text(machine_program_start) + " to " +
               number_text(static_cast<uint16_t>(p.end - 1)) + "\n";
    }
    out += "; Code reached from 0x200 is shown as instructions, all else as data.\n\n";
    if (xo)
        add_line(&out, "PROFILE xo-chip", "XO-CHIP's words, and memory up to 0xFFFF");

    bool sprite = false;
    for (uint32_t address = machine_program_start; address < p.end;) {
        uint8_t references = p.references_at(address);
        if (references) {
            add_label(&out, p, address);
            sprite = (references & loaded) != 0;
        }
        if (p.reached[address - machine_program_start]) {
            add_instruction(&out, p, address);
            address += p.size_at(address);
            sprite = false;
            continue;
        }
        uint32_t stop = address + 1;
        while (stop < p.end && !p.reached[stop - machine_program_start] && !p.references_at(stop))
            ++stop;
        add_data(&out, p, address, stop, sprite);
        address = stop;
    }
    *listing = std::move(out);
    return true;
}
