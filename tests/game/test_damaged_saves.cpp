// Damaged save files: whatever is found in the documents directory, start-up never crashes, the
// player's data is never destroyed without a copy, and the game can be played afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json goodRecord() {
    json r = json::object();
    r["item"] = json::array();
    for (int i = 0; i < 35; ++i) r["item"].push_back(0);
    return r;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

enum class Kind { Text, Directory, Unreadable };

struct Damage {
    const char* label;
    const char* file;  // which record is damaged
    Kind kind;
    std::string content;
};

std::string huge() {
    std::string s = "{\"item\":[";
    for (int i = 0; i < 100'000; ++i) s += "0,";
    return s + "0], \"x\": \"" + std::string(4'000'000, 'a') + "\"}";
}
std::string binary() {
    std::string s;
    for (int i = 0; i < 4096; ++i) s.push_back(static_cast<char>((i * 131 + 7) & 0xff));
    return s;
}
std::string withItems(int n, const std::string& value = "0") {
    std::string s = "{\"game_start\":1,\"item\":[";
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + value;
    return s + "]}";
}

void PrintTo(const Damage& d, std::ostream* os) { *os << d.label; }

class DamagedSave : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedSave, StartUpSurvivesKeepsTheDataAndStaysPlayable) {
    const Damage& d = GetParam();
    test::Harness h({.boot = false});
    // A complete set of records first, then the damage.
    h.writeSave("isFirstAccess", json::object());
    h.writeSave("gameSelect", json{{"game", 1}, {"sorvel_clear", 0}, {"mirrash_clear", 0}});
    h.writeSave("kormathData", goodRecord());
    fs::path target = h.savePath(d.file);
    fs::remove(target);
    switch (d.kind) {
        case Kind::Text: h.writeSaveText(d.file, d.content); break;
        case Kind::Directory:
            fs::create_directories(target / "inner");
            std::ofstream(target / "inner" / "keep") << "player data";
            break;
        case Kind::Unreadable:
            h.writeSaveText(d.file, d.content);
            chmod(target.c_str(), 0);
            break;
    }

    ASSERT_NO_THROW(h.boot());
    json dump = h.run("wait 2000\ndump");
    EXPECT_EQ(dump["scene"], "Opening") << d.label;

    // Nothing destroyed silently: either the damaged thing is still where it was, untouched, or a
    // copy of it sits beside it under a "damaged" name.
    bool stillThere = false, keptAside = false;
    if (d.kind == Kind::Directory) {
        stillThere = fs::exists(target / "inner" / "keep");
        for (auto& e : fs::directory_iterator(h.saveDir()))
            if (e.path().filename().string().rfind(std::string(d.file) + ".damaged-", 0) == 0 &&
                fs::exists(e.path() / "inner" / "keep"))
                keptAside = true;
    } else {
        chmod(target.c_str(), 0644);
        stillThere = fs::is_regular_file(target) && slurp(target) == d.content;
        for (auto& e : fs::directory_iterator(h.saveDir()))
            if (e.path().filename().string().rfind(std::string(d.file) + ".damaged-", 0) == 0 &&
                slurp(e.path()) == d.content)
                keptAside = true;
    }
    // An empty record holds nothing of the player's, so replacing it without a copy is fine.
    bool emptyRecord = d.kind == Kind::Text && (d.content == "{}" || d.content == "[]");
    EXPECT_TRUE(stillThere || keptAside || emptyRecord) << d.label << ": the damaged " << d.file << " was destroyed";

    // Playable: start a game (answering the question if a game seems to be in progress), reach the
    // room, pick up the oiler, come back: the save then holds a sound record.
    dump = h.run("tap 55 233\nwait 200\ndump");
    if (!dump["alert"].is_null()) dump = h.run("alert 1\nwait 200\ndump");
    dump = h.run("wait 2700\ndump");
    ASSERT_EQ(dump["scene"], "main_a") << d.label;
    // (the second tap on the same spot waits out the double-tap time, or it would count as a double tap)
    h.run("tap 95 230\nwait 100\ntap 180 130\nwait 400\ntap 180 130\nwait 400\ntap 25 237\nwait 100");
    auto saved = h.readSave("kormathData");
    ASSERT_TRUE(saved.has_value()) << d.label;
    ASSERT_TRUE((*saved)["item"].is_array()) << d.label;
    EXPECT_EQ((*saved)["item"][2], 1) << d.label << ": the oiler should be held";
    EXPECT_EQ((*saved)["game_start"], 1) << d.label;
}

const Damage kDamages[] = {
    {"empty file", "kormathData", Kind::Text, ""},
    {"truncated JSON", "kormathData", Kind::Text, R"({"item":[0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"game_st)"},
    {"binary garbage", "kormathData", Kind::Text, binary()},
    {"huge file", "kormathData", Kind::Text, huge()},
    {"item is a text", "kormathData", Kind::Text, R"({"item":"lots","game_start":1})"},
    {"flags are texts and lists", "kormathData", Kind::Text, R"({"item":[],"game_start":"1","main_a_stone":[2],"tubo_water":{"a":1}})"},
    {"item of 34 entries", "kormathData", Kind::Text, withItems(34)},
    {"item of 36 entries", "kormathData", Kind::Text, withItems(36)},
    {"negative values", "kormathData", Kind::Text, withItems(35, "-1")},
    {"fractional values", "kormathData", Kind::Text, withItems(35, "0.5")},
    {"nested junk", "kormathData", Kind::Text, R"({"item":[[[[[]]]]],"a":{"b":{"c":{"d":[1,{"e":null}]}}},"game_start":null})"},
    {"a JSON number", "kormathData", Kind::Text, "42"},
    {"empty object", "kormathData", Kind::Text, "{}"},
    {"empty list", "kormathData", Kind::Text, "[]"},
    {"unreadable record", "kormathData", Kind::Unreadable, withItems(35)},
    {"directory in place of the record", "kormathData", Kind::Directory, ""},
    {"gameSelect garbage", "gameSelect", Kind::Text, "\x01\x02 not json"},
    {"gameSelect empty object", "gameSelect", Kind::Text, "{}"},
    {"isFirstAccess garbage", "isFirstAccess", Kind::Text, "{{{{"},
    {"isFirstAccess is a directory", "isFirstAccess", Kind::Directory, ""},
};

INSTANTIATE_TEST_SUITE_P(Files, DamagedSave, ::testing::ValuesIn(kDamages), [](const auto& info) {
    std::string n = info.param.label;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

}  // namespace
