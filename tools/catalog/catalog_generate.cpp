// catalog_generate <database directory> <output.cpp> [<programs directory>]
//
// Turns the CHIP-8 program database's JSON files into the C++ table of
// catalog_table.h. It keeps, per program file, the SHA-1, the title, the year,
// the platforms, the quirky platforms' quirks, the tick rate and the first two
// colours, and nothing else (no descriptions, authors or pictures). Anything
// in the files that the table cannot hold as the database means it (an
// unknown platform or quirk, a malformed colour, a file listed under the wrong
// program) stops the build with one line saying where.
//
// A programs directory holds a programs.json and a sha1-hashes.json of more
// program files, on the database's platforms and quirks, to add to the
// table: the tests' own programs, so that the programs can be tried on files
// that the database knows.
#include "catalog/catalog_platform.h"
#include "catalog/catalog_sha1.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Keeps 60 x tickrate, the instruction rate, within 32 bits.
constexpr uint64_t max_tickrate = UINT32_MAX / 60;

struct GeneratorError {
    std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& what)
{
    throw GeneratorError{where + ": " + what};
}

Json read_json(const std::string& directory, const std::string& name)
{
    std::ifstream in(directory + "/" + name);
    if (!in)
        fail(name, "cannot be read");
    try {
        return Json::parse(in);
    } catch (const Json::parse_error& e) {
        fail(name, e.what());
    }
}

const Json& member(const Json& object, const char* key, const std::string& where)
{
    if (!object.is_object() || !object.contains(key))
        fail(where, std::string("has no \"") + key + "\"");
    return object.at(key);
}

std::string string_of(const Json& value, const std::string& where)
{
    if (!value.is_string())
        fail(where, "is not a string");
    return value.get<std::string>();
}

CatalogPlatform platform_of(const Json& id, const std::string& where)
{
    const std::optional<CatalogPlatform> platform = catalog_platform_from_id(string_of(id, where));
    if (!platform)
        fail(where, "unknown platform \"" + id.get<std::string>() + "\"");
    return *platform;
}

// The quirks an object names, as a set.
CatalogQuirkSet quirks_of(const Json& object, const std::string& where)
{
    if (!object.is_object())
        fail(where, "is not an object of quirks");
    CatalogQuirkSet set{0, 0};
    for (const auto& [id, value] : object.items()) {
        const std::optional<CatalogQuirk> quirk = catalog_quirk_from_id(id);
        if (!quirk)
            fail(where, "unknown quirk \"" + id + "\"");
        if (!value.is_boolean())
            fail(where + "." + id, "is not true or false");
        set.given |= catalog_quirk_bit(*quirk);
        if (value.get<bool>())
            set.on |= catalog_quirk_bit(*quirk);
    }
    return set;
}

uint32_t tickrate_of(const Json& value, const std::string& where)
{
    if (!value.is_number_integer() || value.get<int64_t>() < 1 ||
        static_cast<uint64_t>(value.get<int64_t>()) > max_tickrate)
        fail(where, "is not a tick rate from 1 to " + std::to_string(max_tickrate));
    return static_cast<uint32_t>(value.get<int64_t>());
}

// "#rrggbb" as 0xRRGGBB.
uint32_t colour_of(const Json& value, const std::string& where)
{
    const std::string text = string_of(value, where);
    const bool hex = text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), [](char c) {
                         return std::isxdigit(static_cast<unsigned char>(c));
                     });
    if (!hex)
        fail(where, "\"" + text + "\" is not a colour #rrggbb");
    return static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

// The year of a release date ("2014-09-01", "2014", "199x", "19xx").
std::string year_of(const Json& value, const std::string& where)
{
    const std::string text = string_of(value, where);
    const auto year_digit = [&](size_t i) {
        return std::isdigit(static_cast<unsigned char>(text[i])) || (i >= 2 && text[i] == 'x');
    };
    const bool year = text.size() >= 4 && (text.size() == 4 || text[4] == '-') &&
                      std::isdigit(static_cast<unsigned char>(text[0])) &&
                      std::isdigit(static_cast<unsigned char>(text[1])) && year_digit(2) && year_digit(3) &&
                      (text[2] != 'x' || text[3] == 'x');
    if (!year)
        fail(where, "\"" + text + "\" does not begin with a year");
    return text.substr(0, 4);
}

struct Platform {
    bool seen = false;
    uint32_t tickrate = 0;
    uint8_t quirks = 0;
};

struct Quirky {
    CatalogPlatform platform;
    CatalogQuirkSet quirks;
};

struct Entry {
    CatalogSha1 sha1;
    std::string title;
    std::string year;
    std::vector<CatalogPlatform> platforms;
    std::vector<Quirky> quirky;
    uint32_t tickrate = 0;
    bool has_colours = false;
    uint32_t background = 0;
    uint32_t foreground = 0;
};

// The quirks that a platform leaves unnamed hold their database default.
uint8_t quirk_defaults(const Json& quirks)
{
    if (!quirks.is_array())
        fail("quirks.json", "is not an array");
    uint8_t named = 0, on = 0;
    for (const Json& quirk : quirks) {
        const std::string id = string_of(member(quirk, "id", "quirks.json"), "quirks.json id");
        const std::optional<CatalogQuirk> known = catalog_quirk_from_id(id);
        if (!known)
            fail("quirks.json", "unknown quirk \"" + id + "\"");
        const Json& by_default = member(quirk, "default", "quirks.json " + id);
        if (!by_default.is_boolean())
            fail("quirks.json " + id + ".default", "is not true or false");
        named |= catalog_quirk_bit(*known);
        if (by_default.get<bool>())
            on |= catalog_quirk_bit(*known);
    }
    if (named != catalog_quirks_all)
        fail("quirks.json", "does not define every quirk");
    return on;
}

std::array<Platform, catalog_platform_count> read_platforms(const Json& platforms, uint8_t defaults)
{
    if (!platforms.is_array())
        fail("platforms.json", "is not an array");
    std::array<Platform, catalog_platform_count> table{};
    for (const Json& p : platforms) {
        const CatalogPlatform id = platform_of(member(p, "id", "platforms.json"), "platforms.json id");
        const std::string where = "platforms.json " + std::string(catalog_platform_name(id).id);
        Platform& row = table[static_cast<size_t>(id)];
        if (row.seen)
            fail(where, "is given twice");
        row.seen = true;
        row.tickrate = tickrate_of(member(p, "defaultTickrate", where), where + ".defaultTickrate");
        const CatalogQuirkSet set = quirks_of(member(p, "quirks", where), where + ".quirks");
        row.quirks = static_cast<uint8_t>((defaults & ~set.given) | set.on);
    }
    for (const CatalogPlatformName& name : catalog_platform_names)
        if (!table[static_cast<size_t>(name.platform)].seen)
            fail("platforms.json", "has no platform \"" + std::string(name.id) + "\"");
    return table;
}

Entry read_rom(const std::string& hex, const Json& program, const Json& rom)
{
    const std::string where = "programs.json rom " + hex;
    Entry entry;
    entry.sha1 = *catalog_sha1_from_hex(hex);
    entry.title = string_of(member(program, "title", where), where + " title");
    if (entry.title.empty())
        fail(where, "has an empty title");
    // A file's own release date is more exact than its program's.
    if (rom.contains("release"))
        entry.year = year_of(rom.at("release"), where + ".release");
    else if (program.contains("release"))
        entry.year = year_of(program.at("release"), where + " program release");

    const Json& platforms = member(rom, "platforms", where);
    if (!platforms.is_array())
        fail(where + ".platforms", "is not an array");
    for (const Json& p : platforms) {
        const CatalogPlatform platform = platform_of(p, where + ".platforms");
        if (std::find(entry.platforms.begin(), entry.platforms.end(), platform) != entry.platforms.end())
            fail(where + ".platforms", "names a platform twice");
        entry.platforms.push_back(platform);
    }
    if (rom.contains("quirkyPlatforms")) {
        const Json& quirky = rom.at("quirkyPlatforms");
        if (!quirky.is_object())
            fail(where + ".quirkyPlatforms", "is not an object");
        for (const auto& [id, quirks] : quirky.items()) {
            const CatalogPlatform platform = platform_of(Json(id), where + ".quirkyPlatforms");
            entry.quirky.push_back({platform, quirks_of(quirks, where + ".quirkyPlatforms." + id)});
        }
    }
    if (entry.platforms.empty() && entry.quirky.empty())
        fail(where, "names no platform");
    if (rom.contains("tickrate"))
        entry.tickrate = tickrate_of(rom.at("tickrate"), where + ".tickrate");
    if (rom.contains("colors")) {
        const Json& pixels = member(rom.at("colors"), "pixels", where + ".colors");
        if (!pixels.is_array() || pixels.size() < 2)
            fail(where + ".colors.pixels", "has fewer than two colours");
        entry.has_colours = true;
        entry.background = colour_of(pixels[0], where + ".colors.pixels[0]");
        entry.foreground = colour_of(pixels[1], where + ".colors.pixels[1]");
    }
    return entry;
}

std::vector<Entry> read_entries(const Json& programs, const Json& hashes)
{
    if (!programs.is_array())
        fail("programs.json", "is not an array");
    if (!hashes.is_object())
        fail("sha1-hashes.json", "is not an object");
    std::vector<Entry> entries;
    for (const auto& [hex, index] : hashes.items()) {
        const std::string where = "sha1-hashes.json " + hex;
        if (hex.size() != 40 || !catalog_sha1_from_hex(hex) ||
            std::any_of(hex.begin(), hex.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); }))
            fail(where, "is not a SHA-1 in lower-case hexadecimal");
        if (!index.is_number_unsigned() || index.get<uint64_t>() >= programs.size())
            fail(where, "is not the index of a program");
        const Json& program = programs[index.get<size_t>()];
        const Json& roms = member(program, "roms", "programs.json " + index.dump());
        if (!roms.is_object() || !roms.contains(hex))
            fail(where, "names program " + index.dump() + ", which has no such file");
        entries.push_back(read_rom(hex, program, roms.at(hex)));
    }
    // Every file of every program is in the index too; one that is not could never be found.
    size_t roms = 0;
    for (const Json& program : programs)
        roms += member(program, "roms", "programs.json").size();
    if (roms != entries.size())
        fail("sha1-hashes.json",
             "lists " + std::to_string(entries.size()) + " files, programs.json " + std::to_string(roms));
    return entries;
}

void sort_entries(std::vector<Entry>* entries)
{
    std::sort(entries->begin(), entries->end(), [](const Entry& a, const Entry& b) { return a.sha1 < b.sha1; });
    for (size_t i = 1; i < entries->size(); ++i)
        if ((*entries)[i - 1].sha1 == (*entries)[i].sha1)
            fail("sha1-hashes.json", "lists " + catalog_sha1_hex((*entries)[i].sha1) + " twice");
}

// A C++ string literal of the bytes: anything outside printable ASCII, and
// the quote and backslash, as three-digit octal escapes, which cannot run on
// into a following digit the way hexadecimal ones can.
std::string literal(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            out += escape;
        }
    }
    return out + "\"";
}

std::string enumerator(CatalogPlatform platform)
{
    static constexpr std::array<std::string_view, catalog_platform_count> names = {
        "original_chip8", "hybrid_vip", "modern_chip8", "chip8x", "chip48",
        "superchip1",     "superchip",  "megachip8",    "xochip",
    };
    return "CatalogPlatform::" + std::string(names[static_cast<size_t>(platform)]);
}

std::string hex_byte(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", value);
    return text;
}

std::string hex_colour(uint32_t value)
{
    char text[12];
    std::snprintf(text, sizeof text, "0x%06x", static_cast<unsigned>(value));
    return text;
}

std::string table_source(const std::array<Platform, catalog_platform_count>& platforms,
                         const std::vector<Entry>& entries)
{
    std::ostringstream lists, quirky, rows;
    size_t list_size = 0, quirky_size = 0;
    for (const Entry& e : entries) {
        for (const CatalogPlatform p : e.platforms)
            lists << "    " << enumerator(p) << ",\n";
        for (const Quirky& q : e.quirky)
            quirky << "    {" << enumerator(q.platform) << ", {" << hex_byte(q.quirks.given) << ", "
                   << hex_byte(q.quirks.on) << "}},\n";
        rows << "    {{";
        for (size_t i = 0; i < e.sha1.size(); ++i)
            rows << (i ? "," : "") << hex_byte(e.sha1[i]);
        rows << "},\n     " << literal(e.title) << ", " << literal(e.year) << ",\n"
             << "     {platform_lists.data() + " << list_size << ", " << e.platforms.size() << "}, "
             << "{quirky_lists.data() + " << quirky_size << ", " << e.quirky.size() << "},\n"
             << "     " << e.tickrate << ", " << (e.has_colours ? "true" : "false") << ", " << hex_colour(e.background)
             << ", " << hex_colour(e.foreground) << "},\n";
        list_size += e.platforms.size();
        quirky_size += e.quirky.size();
    }

    std::ostringstream out;
    out << "// Generated by tools/catalog/catalog_generate from third_party/chip-8-database; do not edit.\n"
        << "#include \"catalog/catalog_table.h\"\n\n"
        << "#include <array>\n\n"
        << "namespace {\n\n"
        << "constexpr std::array<CatalogPlatform, " << list_size << "> platform_lists = {{\n"
        << lists.str() << "}};\n\n"
        << "constexpr std::array<CatalogQuirkyPlatform, " << quirky_size << "> quirky_lists = {{\n"
        << quirky.str() << "}};\n\n"
        << "constexpr std::array<CatalogEntry, " << entries.size() << "> entries = {{\n"
        << rows.str() << "}};\n\n"
        << "constexpr std::array<CatalogPlatformDefaults, " << catalog_platform_count << "> platform_defaults = {{\n";
    for (const Platform& p : platforms)
        out << "    {" << p.tickrate << ", " << hex_byte(p.quirks) << "},\n";
    out << "}};\n\n"
        << "}  // namespace\n\n"
        << "std::span<const CatalogEntry> catalog_entries()\n{\n    return entries;\n}\n\n"
        << "const CatalogPlatformDefaults& catalog_platform_defaults(CatalogPlatform platform)\n{\n"
        << "    return platform_defaults[static_cast<size_t>(platform)];\n}\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: catalog_generate <database directory> <output.cpp> [<programs directory>]\n");
        return 2;
    }
    const std::string directory = argv[1];
    const std::string output = argv[2];
    try {
        const uint8_t defaults = quirk_defaults(read_json(directory, "quirks.json"));
        const auto platforms = read_platforms(read_json(directory, "platforms.json"), defaults);
        std::vector<Entry> entries =
            read_entries(read_json(directory, "programs.json"), read_json(directory, "sha1-hashes.json"));
        if (argc == 4) {
            const std::string more = argv[3];
            const std::vector<Entry> added =
                read_entries(read_json(more, "programs.json"), read_json(more, "sha1-hashes.json"));
            entries.insert(entries.end(), added.begin(), added.end());
        }
        sort_entries(&entries);
        const std::string source = table_source(platforms, entries);

        // Written aside and renamed, so that a failed run leaves no table that looks finished.
        const std::string partial = output + ".partial";
        {
            std::ofstream out(partial, std::ios::binary);
            out << source;
            if (!out.flush())
                fail(partial, "cannot be written");
        }
        if (std::rename(partial.c_str(), output.c_str()) != 0)
            fail(output, "cannot be written");
    } catch (const GeneratorError& e) {
        std::fprintf(stderr, "catalog_generate: %s\n", e.message.c_str());
        return 1;
    } catch (const Json::exception& e) {
        std::fprintf(stderr, "catalog_generate: %s\n", e.what());
        return 1;
    }
    return 0;
}
