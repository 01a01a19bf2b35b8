// The symbol table of a program: its labels with their addresses and, where
// the assembler gives them, the source line of each instruction address.
// `vantrel-asm --symbols=FILE` writes it beside the program file, and the
// debugger reads it to show labels wherever it prints an address and to take
// them wherever it reads one.
//
// The file is text, one record a line; blank lines and lines starting with
// '#' are ignored, and words are separated by spaces or tabs:
//
//   vantrel-symbols 1           first line: the format and its version
//   end 0x0246                  the first address past the program (optional)
//   label 0x0200 start          a label and its address
//   label 0x0214 draw
//   file game.asm               the source file of the line records after it
//   line 0x0200 3               the instruction at 0x0200 is line 3 of it
//
// Addresses are 0x0000 to 0xFFFF, decimal or 0x hex; label names are the
// assembler's (a letter, '_' or '.', then letters, digits, '_' and '.'), each
// defined once; a file name is the rest of its line; a line number is 1 or
// more, and each address has at most one. Labels may share an address.
//
// An address is named after the nearest label at or below it, "draw+6": the
// label defined first when several share that address. A label names the
// addresses from itself up to the program's end (the `end` record); an address
// at or past the end is named only by a label exactly there, and without an
// `end` record a label names everything above it. Addresses below the first
// label (the fonts) have no name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DebugLabel {
    std::string name;
    uint16_t address;
    bool operator==(const DebugLabel&) const = default;
};

struct DebugSourceLine {
    uint16_t address;
    uint16_t file;  // index into DebugSymbols::files
    uint32_t line;  // from 1
    bool operator==(const DebugSourceLine&) const = default;
};

struct DebugSymbols {
    std::vector<DebugLabel> labels = {};  // in the order of the file
    std::vector<std::string> files = {};
    std::vector<DebugSourceLine> lines = {};  // in the order of the file
    uint32_t end = 0;                         // the first address past the program; 0 = not known
    bool operator==(const DebugSymbols&) const = default;
};

inline constexpr uint32_t debug_symbols_version = 1;

// Reads the text of a symbol file into *symbols. On a fault returns false,
// leaves *symbols empty and sets *error to one line, "line 4: bad address
// '0x10000'".
bool debug_symbols_read(std::string_view text, DebugSymbols* symbols, std::string* error);

// Reads the file at `path`; a file that cannot be read gives "cannot read
// 'game.sym': No such file or directory", a fault in it "game.sym: line 4: ...".
bool debug_symbols_load(const char* path, DebugSymbols* symbols, std::string* error);

// The text of a symbol file holding *symbols, which debug_symbols_read turns
// back into the same table. Returns false with *error set when the table
// breaks the file's rules (a bad or doubled name, a file index out of range).
bool debug_symbols_write(const DebugSymbols& symbols, std::string* text, std::string* error);

// The address of `name`; false when there is no such label.
bool debug_symbols_find(const DebugSymbols& symbols, std::string_view name, uint16_t* address);

// The name of `address` as described above, "draw+6", "draw" for the label
// itself; empty when no label names it.
std::string debug_symbols_name(const DebugSymbols& symbols, uint32_t address);

// "game.asm:12" for an address with a line record; empty otherwise.
std::string debug_symbols_source(const DebugSymbols& symbols, uint32_t address);

// The address of line `line` of `file` (the name as recorded, or its last
// path component), or of the next line after it that has an instruction, as a
// debugger places a breakpoint on a line without code. False when none.
bool debug_symbols_find_line(const DebugSymbols& symbols, std::string_view file, uint32_t line, uint16_t* address);
