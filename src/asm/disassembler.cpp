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

std::string format(const char* pattern, unsigned value) {
    char text[24];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The text of an instruction of `form`; `address_text` spells its nnn.
std::string instruction_text(const AsmForm& form, uint16_t word, const std::string& address_text) {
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
        default: text += asm_keyword_text(form.slots[n]); break;
        }
    }
    return text;
}

std::string number_text(uint16_t address) { return format("0x%03X", address); }

// What the machine carries out for `word`. The machine decides group 0 on kk
// alone, so 0AE0 runs as CLS; such a word has no mnemonic of its own and
// *alias says so.
const AsmForm* runs_as(uint16_t word, bool* alias) {
    const AsmForm* form = asm_form_of(word);
    *alias = false;
    if (form == nullptr && word >> 12 == 0) {
        form = asm_form_of(word & 0xF0FF);
        *alias = form != nullptr;
    }
    return form;
}

// Why an address gets a name; the strongest reason names it.
enum Reference : uint8_t { called = 1, jumped_to = 2, loaded = 4 };

struct Program {
    std::span<const uint8_t> bytes;
    uint32_t end;                      // the address after the last byte
    std::vector<bool> reached;         // by offset: an instruction starts here
    std::vector<uint8_t> references;   // by offset: Reference bits

    bool inside(uint32_t address) const { return address >= machine_program_start && address < end; }
    uint16_t word_at(uint32_t address) const {
        size_t offset = address - machine_program_start;
        return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
    }
    uint8_t references_at(uint32_t address) const {
        return inside(address) ? references[address - machine_program_start] : 0;
    }
    void refer(uint32_t address, Reference why) {
        if (inside(address)) references[address - machine_program_start] |= why;
    }
};

// Marks every instruction reached from 0x200 through fall-through, jumps,
// calls (and the returns after them) and both ways out of every skip.
void follow(Program* p) {
    std::vector<uint32_t> pending{machine_program_start};
    while (!pending.empty()) {
        uint32_t address = pending.back();
        pending.pop_back();
        // A last odd byte is not a whole word: the path ends at the file's end.
        if (!p->inside(address) || address + 2 > p->end) continue;
        if (p->reached[address - machine_program_start]) continue;
        p->reached[address - machine_program_start] = true;

        uint16_t word = p->word_at(address);
        bool alias = false;
        const AsmForm* form = runs_as(word, &alias);
        if (form == nullptr) continue;  // undefined: the machine stops here
        uint16_t nnn = machine_word_nnn(word);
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
        case 0x3000: case 0x4000: case 0x5000: case 0x9000: case 0xE09E: case 0xE0A1:
            pending.push_back(address + 4);
            pending.push_back(address + 2);
            break;
        default:
            pending.push_back(address + 2);
            break;
        }
    }
}

std::string label_name(uint32_t address, uint8_t references) {
    const char* kind = references & called ? "sub_%03X" : references & jumped_to ? "label_%03X" : "data_%03X";
    return format(kind, address);
}

std::string address_text(const Program& p, uint16_t address) {
    uint8_t references = p.references_at(address);
    return references ? label_name(address, references) : number_text(address);
}

constexpr size_t comment_column = 32;
constexpr size_t data_bytes_per_line = 8;

void add_commented(std::string* out, std::string line, const std::string& comment) {
    line.append(line.size() < comment_column ? comment_column - line.size() : 1, ' ');
    *out += line + "; " + comment + "\n";
}

void add_line(std::string* out, const std::string& statement, const std::string& comment) {
    add_commented(out, "        " + statement, comment);
}

void add_label(std::string* out, const Program& p, uint32_t address) {
    if (!out->ends_with("\n\n")) *out += "\n";
    *out += label_name(address, p.references_at(address)) + ":\n";
}

// What the machine makes of `word`, for a comment.
std::string effect_text(uint16_t word) {
    bool alias = false;
    const AsmForm* form = runs_as(word, &alias);
    if (form == nullptr) return format("%04X", word) + " is no instruction: the machine stops";
    return asm_disassemble_word(alias ? word & 0xF0FF : word);
}

// The instruction at `address`, reached as code; a word without a mnemonic of
// its own is written as data.
void add_instruction(std::string* out, const Program& p, uint32_t address) {
    uint16_t word = p.word_at(address);
    bool alias = false;
    const AsmForm* form = runs_as(word, &alias);
    std::string where = format("%03X  ", address) + format("%04X", word);
    if (form == nullptr || alias) {
        add_line(out, format("DW 0x%04X", word),
                 where + (form == nullptr ? "  no instruction: the machine stops" : "  runs as " + effect_text(word)));
    } else {
        add_line(out, instruction_text(*form, word, address_text(p, machine_word_nnn(word))), where);
    }
    // A name for the word's second byte cannot go on a line of its own.
    uint32_t inner = address + 1;
    if (p.references_at(inner)) {
        std::string comment = "inside the word above";
        if (inner + 2 <= p.end && p.reached[inner - machine_program_start]) {
            comment += "; from here: " + effect_text(p.word_at(inner));
        }
        add_commented(out, label_name(inner, p.references_at(inner)) + " EQU " + number_text(static_cast<uint16_t>(inner)),
                      comment);
    }
}

std::string sprite_row(uint8_t byte) {
    std::string bits;
    for (int bit = 7; bit >= 0; --bit) bits += (byte >> bit & 1) ? '#' : '.';
    return bits;
}

// Bytes from `address` up to the next instruction or name. Bytes that I is
// pointed at are most likely sprites: one a line, with their bits drawn.
void add_data(std::string* out, const Program& p, uint32_t address, uint32_t stop, bool sprite) {
    while (address < stop) {
        size_t count = sprite ? 1 : std::min<size_t>(data_bytes_per_line, stop - address);
        std::string statement = "DB ";
        for (size_t n = 0; n < count; ++n) {
            statement += (n ? ", " : "") + format("0x%02X", p.bytes[address - machine_program_start + n]);
        }
        std::string comment = format("%03X", address);
        if (sprite) comment += "  " + sprite_row(p.bytes[address - machine_program_start]);
        add_line(out, statement, comment);
        address += static_cast<uint32_t>(count);
    }
}

// A file name may hold a line break, which would end the comment and turn the
// rest of the name into source.
std::string comment_safe(std::string_view text) {
    std::string safe(text);
    for (char& c : safe) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return safe;
}

}  // namespace

std::string asm_disassemble_word(uint16_t word) {
    const AsmForm* form = asm_form_of(word);
    if (form == nullptr) return format("DW 0x%04X", word);
    return instruction_text(*form, word, number_text(machine_word_nnn(word)));
}

bool asm_disassemble(std::span<const uint8_t> program, std::string_view title, std::string* listing) {
    listing->clear();
    if (program.size() > machine_max_program_size) return false;
    Program p{program, static_cast<uint32_t>(machine_program_start + program.size()),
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

    bool sprite = false;
    for (uint32_t address = machine_program_start; address < p.end;) {
        uint8_t references = p.references_at(address);
        if (references) {
            add_label(&out, p, address);
            sprite = (references & loaded) != 0;
        }
        if (p.reached[address - machine_program_start]) {
            add_instruction(&out, p, address);
            address += 2;
            sprite = false;
            continue;
        }
        uint32_t stop = address + 1;
        while (stop < p.end && !p.reached[stop - machine_program_start] && !p.references_at(stop)) ++stop;
        add_data(&out, p, address, stop, sprite);
        address = stop;
    }
    *listing = std::move(out);
    return true;
}
