// The table generator as the build runs it: a database it cannot represent as
// the database means it stops the build with one line saying where, and
// leaves no table behind.
#include "child_process.h"

#include <scratch_dir.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// The real database in the source tree; the slash at the end matters, as file names are appended
// directly.
const std::string database = std::string(VANTREL_SOURCE_DIR_BUILT_IN) + "/third_party/chip-8-database/";
// Two distinct keys in the form the generator asks of a SHA-1, lower-case hexadecimal. The second
// is for cases that need another file.
const std::string file_a = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
const std::string file_b = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

// A missing or malformed file makes parse throw, which fails the test that was building its
// Database. The ordered type keeps the keys in the order they were read.
Json read_json(const std::string& path)
{
    std::ifstream in(path);
    return Json::parse(in);
}

// The database's own platforms and quirks, and one program with one file.
struct Database {
    // These initializers run for each new Database, so every one starts from fresh copies and a
    // change made to one never reaches the next.
    Json quirks = read_json(database + "quirks.json");
    Json platforms = read_json(database + "platforms.json");
    Json programs = Json::parse(R"([{"title": "Ours", "release": "2026-01-02",
        "roms": {")" + file_a + R"(": {"file": "ours.ch8", "platforms": ["modernChip8"], "tickrate": 9,
                 "colors": {"pixels": ["#000000", "#ffffff"]}}}}])");
    // Maps each file's digest to the index of its program in programs; the two must agree in
    // number and in place.
    Json hashes = Json::parse(R"({")" + file_a + R"(": 0})");
    // A Json value always dumps as well-formed JSON, so broken text has to be supplied as a
    // string.
    std::string programs_text;  // written instead of `programs` when not empty

    // The reference points into programs, and a push_back there may move the elements: call this
    // again afterwards instead of keeping the result.
    Json& rom() { return programs[0]["roms"][file_a]; }
};

struct Generation {
    ChildResult result;
    bool table_written;
    bool partial_left;
};

// Writes the four JSON files into a directory of its own, runs the generator on it and records
// what it left. Both existence checks come after the child has ended and before dir goes out of
// scope.
Generation generate(const Database& db)
{
    ScratchDir dir;
    const std::string in = dir.path() + "/";
    // Each temporary stream closes at its semicolon, so the child finds complete files.
    std::ofstream(in + "quirks.json") << db.quirks.dump();
    std::ofstream(in + "platforms.json") << db.platforms.dump();
    std::ofstream(in + "programs.json") << (db.programs_text.empty() ? db.programs.dump() : db.programs_text);
    std::ofstream(in + "sha1-hashes.json") << db.hashes.dump();
    const std::string table = in + "table.cpp";
    Generation run{run_child(CATALOG_GENERATE_BINARY, "catalog_generate", {dir.path(), table}), false, false};
    run.table_written = std::filesystem::exists(table);
    run.partial_left = std::filesystem::exists(table + ".partial");
    return run;
}

// The baseline for the cases below: the unchanged Database is accepted, so a refusal there comes
// from the one change made.
TEST(CatalogGenerate, WritesATableOfAGoodDatabase)
{
    const Generation run = generate(Database{});
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.result.err, "");
    EXPECT_TRUE(run.table_written);
    EXPECT_FALSE(run.partial_left);
}

TEST(CatalogGenerate, StopsOnWhatTheTableCannotHold)
{
    struct Case {
        const char* what;
        std::function<void(Database&)> change;
        std::string message;
    };
    // Each change is kept narrow so that the intended check is the one that stops the build. For
    // the file under another program the index also gains an entry, making 2 files on both sides,
    // so the counts agree and only the program number is wrong. The capitals go into both the
    // program and the index for the same reason. The tick rate 71582789 times 60 is 4294967340,
    // just past 4294967295, while 71582788 would still fit. Dropping the first character of the
    // dump removes the opening bracket.
    const std::vector<Case> cases = {
        {"unknown platform",
         [](Database& db) {
             db.rom()["platforms"] = {"modernChip8", "cosmacVIP"};
         },
         "programs.json rom " + file_a + ".platforms: unknown platform \"cosmacVIP\""},
        {"unknown quirk",
         [](Database& db) {
             db.rom()["quirkyPlatforms"] = {{"modernChip8", {{"clipping", true}}}};
         },
         "programs.json rom " + file_a + ".quirkyPlatforms.modernChip8: unknown quirk \"clipping\""},
        {"quirk not a boolean",
         [](Database& db) {
             db.rom()["quirkyPlatforms"] = {{"modernChip8", {{"wrap", 1}}}};
         },
         ".quirkyPlatforms.modernChip8.wrap: is not true or false"},
        {"no platform at all", [](Database& db) { db.rom()["platforms"] = Json::array(); }, "names no platform"},
        {"malformed colour",
         [](Database& db) {
             db.rom()["colors"]["pixels"] = {"#12345", "#ffffff"};
         },
         ".colors.pixels[0]: \"#12345\" is not a colour #rrggbb"},
        {"one colour only", [](Database& db) { db.rom()["colors"]["pixels"] = {"#123456"}; },
         "has fewer than two colours"},
        {"tick rate 0", [](Database& db) { db.rom()["tickrate"] = 0; }, ".tickrate: is not a tick rate"},
        {"tick rate past 32 bits once times 60", [](Database& db) { db.rom()["tickrate"] = 71582789; },
         ".tickrate: is not a tick rate"},
        {"release without a year", [](Database& db) { db.programs[0]["release"] = "soon"; },
         "\"soon\" does not begin with a year"},
        {"file listed under another program",
         [](Database& db) {
             db.programs.push_back(db.programs[0]);
             db.programs[1]["roms"] = {{file_b, db.rom()}};
             db.hashes[file_b] = 0;
         },
         "sha1-hashes.json " + file_b + ": names program 0, which has no such file"},
        {"file missing from the index", [](Database& db) { db.programs[0]["roms"][file_b] = db.rom(); },
         "sha1-hashes.json: lists 1 files, programs.json 2"},
        {"digest in capitals",
         [](Database& db) {
             db.programs[0]["roms"] = {{"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", db.rom()}};
             db.hashes = {{"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 0}};
         },
         "is not a SHA-1 in lower-case hexadecimal"},
        {"platform missing", [](Database& db) { db.platforms.erase(db.platforms.size() - 1); },
         "platforms.json: has no platform \"xochip\""},
        {"platform without its tick rate", [](Database& db) { db.platforms[0].erase("defaultTickrate"); },
         "platforms.json originalChip8: has no \"defaultTickrate\""},
        {"quirk the platforms do not know",
         [](Database& db) {
             db.quirks.push_back({{"id", "colours"}, {"default", false}});
         },
         "quirks.json: unknown quirk \"colours\""},
        {"index not an object", [](Database& db) { db.hashes = Json::array(); }, "sha1-hashes.json: is not an object"},
        {"not JSON", [](Database& db) { db.programs_text = db.programs.dump().substr(1); }, "programs.json: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database db;
        c.change(db);
        const Generation run = generate(db);
        EXPECT_EQ(run.result.status, 1);
        EXPECT_EQ(run.result.err.rfind("catalog_generate: ", 0), 0u) << run.result.err;
        // The message may stand anywhere in the line, so a case can give just the part that tells
        // its error apart, such as the end of a path.
        EXPECT_NE(run.result.err.find(c.message), std::string::npos) << run.result.err;
        // Exactly one newline: a second complaint or a stray line of output would fail here.
        EXPECT_EQ(std::count(run.result.err.begin(), run.result.err.end(), '\n'), 1) << run.result.err;
        EXPECT_FALSE(run.table_written);
        // Neither the table nor its .partial file may remain, or a later build step could take an
        // unfinished table for a good one.
        EXPECT_FALSE(run.partial_left);
    }
}

}  // namespace
