// The key-path store: whole records, key paths, the numeric rule and the fixed error messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/system.h"
#include "game/lib/birdBox.h"
#include "support/harness.h"

namespace {

using game::BirdBox;
using game::BirdBoxError;
using game::Json;

// Gives each test a temporary directory of its own, so that files written by one test are never
// seen by another.
class BirdBoxTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test::makeTempDir("kormath-birdbox-"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string dir_;
    // Only a placeholder: the directory is not known until SetUp has run, so files() puts the real
    // object here on first use.
    eng::Files files_{""};
    eng::Files& files() {
        if (!made_) {
            files_ = eng::Files(dir_);
            made_ = true;
        }
        // Returned by reference, so a test that writes raw text through files() works in the same
        // directory as the store made by box().
        return files_;
    }
    BirdBox box() { return BirdBox(files()); }
    // Set after the first call of files(), so that later calls keep the same object.
    bool made_ = false;

    // A record holding the item list 1..35 and a few other shapes.
    Json sample() {
        // Each value is ten times its position counted from 1, so a value cannot be mistaken for
        // its index: position 3 holds 30 and position 35 holds 350.
        Json items = Json::array();
        for (int i = 1; i <= 35; ++i) items.push_back(i * 10);
        // The JSON library turns a braced list of pairs that start with a text into an object and
        // other braced lists into arrays. So "nested" is an object holding an object and a list,
        // while "grid" is a list of two lists.
        return Json{{"item", items},
                    {"tubo_water", 0},
                    {"0", "zero"},
                    {"nested", {{"a", {{"b", 7}}}, {"list", {1, 2, 3}}}},
                    {"grid", {{1, 2}, {3, 4}}}};
    }

    // Returns the message of a BirdBoxError, or a marker that equals none of the expected
    // messages. An exception of another type is not caught and fails the test.
    std::string errorOf(const std::function<void()>& fn) {
        try {
            fn();
        } catch (const BirdBoxError& e) {
            return e.what();
        }
        return "(no error)";
    }
};

TEST_F(BirdBoxTest, WholeRecordsReadBackAsWritten) {
    auto b = box();
    EXPECT_EQ(b.getValue("neverWritten"), std::nullopt);

    // Both empty shapes are included because an empty object and an empty list are easily confused
    // in storage; the type comparison below tells them apart.
    for (const Json& rec : {sample(), Json::object(), Json::array(), Json::array({1, 2, 3})}) {
        b.setFile("r", rec);
        auto back = b.getValue("r");
        ASSERT_TRUE(back.has_value()) << rec.dump();
        EXPECT_EQ(*back, rec);
        // An empty record stays what it was written as.
        EXPECT_EQ(back->type(), rec.type());
    }
    // Each write replaces the file whole; nothing is cached.
    b.setFile("r", Json{{"x", 1}});
    // Reading back just "y" shows that the second write did not merge with the first.
    b.setFile("r", Json{{"y", 2}});
    EXPECT_EQ(*b.getValue("r"), (Json{{"y", 2}}));
}

TEST_F(BirdBoxTest, FileThatIsNotJsonReadsAsNothing) {
    auto b = box();
    // An empty file, a cut-off object, a bare word, a trailing comma and bytes that are not UTF-8.
    // Each must read as nothing, with or without a key path, and must not throw.
    for (const char* text : {"", "{", "garbage", "{\"a\":1,}", "\xff\xfe"}) {
        ASSERT_TRUE(files().writeWhole("r", text));
        EXPECT_EQ(b.getValue("r"), std::nullopt) << text;
        EXPECT_EQ(b.getValue("r", "a"), std::nullopt) << text;
    }
    // A directory under the record's name makes the read itself fail, not the parsing, and the
    // answer is the same.
    std::filesystem::create_directory(std::filesystem::path(dir_) / "adir");
    EXPECT_EQ(b.getValue("adir"), std::nullopt);
}

struct PathCase {
    const char* path;
    std::optional<Json> expected;  // nullopt = nothing
};

// Shows how far a lookup falls back. With two components, a second one that finds nothing gives
// the first element whole, so "item!99" returns all 35 entries. With three, a missing last one
// gives nothing, as "nested!a!zz" does, but a missing middle one again gives the first element, as
// "nested!zz!b" does.
TEST_F(BirdBoxTest, GetValueByKeyPath) {
    auto b = box();
    Json rec = sample();
    b.setFile("r", rec);
    const Json& items = rec["item"];
    const PathCase cases[] = {
        {"item!3", Json(30)},  // lists count from 1
        {"item!35", Json(350)},
        {"item", items},      // a plain key returns the whole list
        {"item!0", items},    // "0" is a text key that finds nothing in a list
        {"item!03", items},   // so is "03"
        {"item!99", items},   // past the end: the whole list
        {"item!x1", items},   // a text key
        {"item!1a", items},   // no key at all: finds nothing at the second level
        {"item!1.5", items},  // a number, but no position
        {"tubo_water", Json(0)},
        {"tubo_water!3", Json(0)},  // further components of a plain value are not used
        {"0", Json("zero")},        // a text key at the first level
        {"1a", std::nullopt},       // no key: nothing
        {"missing", std::nullopt},
        {"missing!1", std::nullopt},
        {"nested!a!b", Json(7)},
        {"nested!a!zz", std::nullopt},  // three components: the element itself or nothing
        {"nested!list!2", Json(2)},
        {"nested!list!2!x", std::nullopt},  // third component "2!x" is no key: nothing
        {"nested!zz!b", rec["nested"]},     // nothing under the second: the first whole
        {"grid!2!1", Json(3)},
        {"grid!1", Json::array({1, 2})},
        {"grid!1!5", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(b.getValue("r", c.path), c.expected) << c.path;
    }
}

// A path is cut at its first two separators only, so "a!b!c!d" means "a", then "b", then the key
// "c!d". The neighbouring key "c" is there to show that the longer path neither reads nor
// overwrites it.
TEST_F(BirdBoxTest, ThirdComponentKeepsFurtherSeparators) {
    auto b = box();
    b.setFile("r", Json{{"a", {{"b", {{"c!d", "deep"}, {"c", "shallow"}}}}}});
    EXPECT_EQ(b.getValue("r", "a!b!c!d"), Json("deep"));
    b.save("r", "a!b!c!d", Json(5));
    EXPECT_EQ(b.getValue("r", "a!b!c!d"), Json(5));
    EXPECT_EQ(b.getValue("r", "a!b!c"), Json("shallow"));
}

// A save can succeed, throw, or do nothing without a word; this test covers the first and the
// last. A number is not written over a whole list, and a number saved through a longer path that
// meets a plain value is dropped. A list value in the same place replaces the element named by the
// first component.
TEST_F(BirdBoxTest, SaveByKeyPath) {
    struct SaveCase {
        const char* name;
        const char* path;
        Json value;
        // Edits a copy of the sample using C++ indexes, which count from 0, so the path "item!3"
        // corresponds to index 2 here.
        std::function<void(Json&)> expect;  // what the save does to the record (nothing: no change)
    };
    const SaveCase cases[] = {
        {"list entry", "item!3", Json(1), [](Json& r) { r["item"][2] = 1; }},
        {"number under plain key", "tubo_water", Json(1), [](Json& r) { r["tubo_water"] = 1; }},
        {"text value under plain key", "tubo_water", Json("on"), [](Json& r) { r["tubo_water"] = "on"; }},
        {"plain key naming a list, number value", "item", Json(1), nullptr},
        {"plain key naming a list, list value", "item", Json::array({9, 9}),
         [](Json& r) {
             r["item"] = Json::array({9, 9});
         }},
        {"plain key naming a record, record value", "nested", Json{{"k", 1}},
         [](Json& r) {
             r["nested"] = Json{{"k", 1}};
         }},
        {"longer path through a number, number value", "tubo_water!2", Json(5), nullptr},
        {"longer path through a number, list value", "tubo_water!2", Json::array({5}),
         [](Json& r) { r["tubo_water"] = Json::array({5}); }},
        {"three components", "nested!a!b", Json(8), [](Json& r) { r["nested"]["a"]["b"] = 8; }},
        {"three components in a list of lists", "grid!2!2", Json(40), [](Json& r) { r["grid"][1][1] = 40; }},
        {"text key at first level", "0", Json("one"), [](Json& r) { r["0"] = "one"; }},
    };
    for (const auto& c : cases) {
        auto b = box();
        // The sample is written anew for each case, so a save cannot influence the cases after it.
        b.setFile("r", sample());
        b.save("r", c.path, c.value);
        Json expected = sample();
        if (c.expect) c.expect(expected);
        EXPECT_EQ(*b.getValue("r"), expected) << c.name;
    }
}

// Saving is stricter than reading: "item!99" reads as the whole list, but a save there throws.
// Likewise "item!2!1", which has to pass through a number, throws, while the two-component
// "tubo_water!2" in the test above is ignored.
TEST_F(BirdBoxTest, ErrorsCarryTheFixedMessages) {
    auto b = box();
    b.setFile("r", sample());
    // Kept in variables because the overloads that accept a missing argument take pointers, with
    // null for the missing one. The values also show up in the expected messages, where a missing
    // argument is printed as "nil".
    const std::string f = "r", k = "item!3";
    const Json v = 1;
    struct ErrCase {
        const char* what;
        std::function<void()> call;
        std::string message;
    };
    const ErrCase cases[] = {
        {"setFile without name", [&] { b.setFile(nullptr, &v); }, "birdBox: No Parameter!!"},
        {"setFile without record", [&] { b.setFile(&f, nullptr); }, "birdBox: No Parameter!!"},
        {"setFile of a number", [&] { b.setFile("r", Json(5)); }, "birdBox: Parameter is no Table data!!"},
        {"setFile of a text", [&] { b.setFile("r", Json("x")); }, "birdBox: Parameter is no Table data!!"},
        {"getValue without name", [&] { b.getValue(nullptr, &k); }, "birdBox.getValue: No Parameter!!"},
        {"save without name", [&] { b.save(nullptr, &k, &v); },
         "birdBox.save:Error fileName:nil rawKey item!3 rawValue 1"},
        {"save without key", [&] { b.save(&f, nullptr, &v); },
         "birdBox.save:Error fileName:r rawKey nil rawValue 1"},
        {"save without value", [&] { b.save(&f, &k, nullptr); },
         "birdBox.save:Error fileName:r rawKey item!3 rawValue nil"},
        {"save to a missing file", [&] { b.save("nofile", "item!3", Json(1)); },
         "birdBox.save: nofile is not Found!!"},
        {"save under a missing key", [&] { b.save("r", "absent", Json(1)); },
         "birdBox.save: Key is Nothing!"},
        {"save under no key", [&] { b.save("r", "1a", Json(1)); }, "birdBox.save: Key is Nothing!"},
        {"save past the end of a list", [&] { b.save("r", "item!99", Json(1)); },
         "birdBox.save: element is nil"},
        {"save under a text key of a list", [&] { b.save("r", "item!0", Json(1)); },
         "birdBox.save: element is nil"},
        {"save three deep, missing", [&] { b.save("r", "nested!a!zz", Json(1)); },
         "birdBox.save: element is nil"},
        {"save three deep through a number", [&] { b.save("r", "item!2!1", Json(1)); },
         "birdBox.save: element is nil"},
    };
    for (const auto& c : cases) {
        // Read again for every case, so a refused call that did change the file is reported under
        // its own name and not under the next one.
        Json before = *b.getValue("r");
        EXPECT_EQ(errorOf(c.call), c.message) << c.what;
        // A refused save leaves the file as it was.
        EXPECT_EQ(*b.getValue("r"), before) << c.what;
    }
}

// The second write goes over an existing, longer file, so both creating and replacing are
// exercised.
TEST_F(BirdBoxTest, SetFileReplacesAtomicallyAndLeavesNoLitter) {
    auto b = box();
    b.setFile("kormathData", sample());
    b.setFile("kormathData", Json{{"a", 1}});
    std::vector<std::string> names;
    // Lists everything in the directory; a temporary file left by either write would appear as an
    // extra name.
    for (auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"kormathData"});
    // The file is one JSON document.
    auto text = files().readWhole("kormathData");
    ASSERT_TRUE(text);
    // The parser throws on text after the first value, so remains of the longer first record would
    // be noticed here.
    EXPECT_EQ(Json::parse(*text), (Json{{"a", 1}}));
}

}  // namespace
