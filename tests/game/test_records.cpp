// The save records: what a fresh install writes, what later launches leave alone or rewrite, how
// damaged records are kept aside, and the record helpers' tolerance of a malformed stage record.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/data/initSaveDataT.h"
#include "game/record.h"
#include "support/harness.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The 62 number fields of the stage record, all 0 at first. The order matters: with "item" put in
// front, the list is compared element by element with game::kormathFieldNames().
const std::vector<std::string> kFlags = {"item_nipper",
                                         "item_harigane",
                                         "item_oiler",
                                         "item_kobin",
                                         "item_kobin_water",
                                         "item_door_knob",
                                         "item_syarin",
                                         "item_metal",
                                         "item_book",
                                         "item_dennkyuu",
                                         "item_memo",
                                         "item_spoon",
                                         "item_oil_can",
                                         "item_huta",
                                         "item_kobin_huta",
                                         "item_driver_saki",
                                         "item_nuno",
                                         "item_hamaki",
                                         "item_book_key",
                                         "item_desk_key",
                                         "item_shelf_key",
                                         "item_home_key",
                                         "item_valve",
                                         "item_wood",
                                         "item_wood_cloth",
                                         "item_wood_cloth_oil",
                                         "item_wood_cloth_oil_fire",
                                         "item_match",
                                         "item_kobin_huta_box",
                                         "item_kobin_box",
                                         "item_box",
                                         "item_driver_e",
                                         "item_driver",
                                         "item_last_key",
                                         "item_mirror",
                                         "main_d_woodbox",
                                         "main_d_shelf_harigane",
                                         "tubo_water",
                                         "main_b_door_knob",
                                         "main_d_syarin",
                                         "main_a_stone",
                                         "main_c_dennkyuu",
                                         "main_h_dennkyuu",
                                         "window_metal",
                                         "home_denki",
                                         "valve",
                                         "main_e_spring_kobin",
                                         "post_driver_saki",
                                         "main_g_shelf_key",
                                         "main_f_desk_key",
                                         "shelf_key",
                                         "metalbox_key",
                                         "home_key",
                                         "bank_oil",
                                         "valve_tyakudatu",
                                         "main_h_switch",
                                         "from_d",
                                         "kobin_huta_tyakudatu",
                                         "kobin_in",
                                         "lastbox_neji",
                                         "last_door",
                                         "game_start"};

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper; the
// calling test carries on.
void expectInitialStageRecord(const json& r) {
    ASSERT_TRUE(r.is_object());
    // "item" plus the 62 flags. With each of those names checked below, the count rules out any
    // further field.
    EXPECT_EQ(r.size(), 63u);
    ASSERT_TRUE(r.contains("item"));
    // The parentheses matter: vector(35, 0) is thirty-five zeros, while braces would make a list
    // of the two numbers 35 and 0.
    EXPECT_EQ(r["item"], json(std::vector<int>(35, 0)));
    for (const auto& f : kFlags) {
        ASSERT_TRUE(r.contains(f)) << f;
        EXPECT_EQ(r[f], 0) << f;
    }
    // This field does not belong to a fresh record. SecondLaunchLeavesThemUntouched adds it to
    // saved progress to see that a launch keeps a field outside the standard set.
    EXPECT_FALSE(r.contains("spring_fire"));
}

// Lists the copies set aside for one record, matching only the fixed start of the name, such as
// "kormathData.damaged-", and leaving the rest open.
std::vector<std::string> damagedCopies(const test::Harness& h, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& f : h.saveFiles())
        if (f.rfind(name + ".damaged-", 0) == 0) out.push_back(f);
    return out;
}

TEST(SaveRecords, FieldNamesAreTheSixtyThreeInOrder) {
    std::vector<std::string> expected = {"item"};
    expected.insert(expected.end(), kFlags.begin(), kFlags.end());
    EXPECT_EQ(game::kormathFieldNames(), expected);
    expectInitialStageRecord(game::initialKormathData());
}

TEST(SaveRecords, FreshInstallWritesAllThreeBeforeTheFirstScene) {
    // Without booting, the harness offers an empty save directory, so whatever appears after
    // boot() was written by start-up.
    test::Harness h({.boot = false});
    EXPECT_TRUE(h.saveFiles().empty());
    h.boot();
    // Start-up itself wrote them: no scene exists yet.
    EXPECT_EQ(h.engine().scenes().currentName(), "");
    // An empty object is all this record ever holds here; what counts is that the file exists, as
    // the "isFirstAccess deleted" case shows.
    EXPECT_EQ(h.readSave("isFirstAccess"), json::object());
    EXPECT_EQ(h.readSave("gameSelect"), (json{{"game", 1}, {"sorvel_clear", 0}, {"mirrash_clear", 0}}));
    auto stage = h.readSave("kormathData");
    ASSERT_TRUE(stage);
    expectInitialStageRecord(*stage);
    // Comparing the full directory also proves that a first start leaves no damaged or replaced
    // copies.
    EXPECT_EQ(h.saveFiles(), (std::vector<std::string>{"gameSelect", "isFirstAccess", "kormathData"}));
}

TEST(SaveRecords, SecondLaunchLeavesThemUntouched) {
    // Two harnesses use this directory one after the other, so the test makes it itself and
    // removes it at the end.
    const std::string dir = test::makeTempDir();
    json progress = game::initialKormathData();
    progress["game_start"] = 1;
    progress["tubo_water"] = 1;
    progress["spring_fire"] = 1;
    progress["item"][4] = 1;
    {
        // This harness boots as usual and so creates all three records; two are then overwritten
        // with progress. The block ends its life before the second launch begins.
        test::Harness first({.saveDir = dir});
        first.writeSave("kormathData", progress);
        first.writeSave("gameSelect", json{{"game", 2}, {"sorvel_clear", 1}, {"mirrash_clear", 0}});
    }
    std::string stageText, selectText;
    {
        test::Harness h({.saveDir = dir, .boot = false});
        // The raw text is taken before booting, because comparing parsed JSON would miss a rewrite
        // that changed only the formatting or key order.
        stageText = *h.readSaveText("kormathData");
        selectText = *h.readSaveText("gameSelect");
        h.boot();
        // Lets the game run on past start-up, so a late write would be caught too.
        h.run("wait 600");
        EXPECT_EQ(*h.readSaveText("kormathData"), stageText);
        EXPECT_EQ(*h.readSaveText("gameSelect"), selectText);
        EXPECT_EQ(h.readSave("kormathData"), progress);
    }
    fs::remove_all(dir);
}

// One way of spoiling a single file among three good ones. Whichever file it is, all three records
// must come back in their initial state; the rows differ only in which old content is kept.
struct Rewrite {
    const char* label;
    const char* file;
    bool remove;        // delete the file instead of writing text
    const char* text;   // what the file holds
    bool keptAside;     // the old content must survive beside it
    bool progressKept;  // the game in progress is copied aside before the rewrite
};

class StartUpRewrite : public ::testing::TestWithParam<Rewrite> {};

TEST_P(StartUpRewrite, RewritesAllThreeAndKeepsDamagedDataAside) {
    const Rewrite& c = GetParam();
    test::Harness h({.boot = false});
    // Two values differ from a fresh record, so a reset is visible and a copy of this progress can
    // be told from a copy of initial data.
    json progress = game::initialKormathData();
    progress["game_start"] = 1;
    progress["item"][2] = 1;
    h.writeSave("isFirstAccess", json::object());
    h.writeSave("gameSelect", json{{"game", 3}, {"sorvel_clear", 1}, {"mirrash_clear", 1}});
    h.writeSave("kormathData", progress);
    // The good set is written first and one file is spoiled afterwards, so that file is the only
    // cause of the rewrite.
    if (c.remove)
        fs::remove(h.savePath(c.file));
    else
        h.writeSaveText(c.file, c.text);

    h.boot();

    EXPECT_EQ(h.readSave("isFirstAccess"), json::object()) << c.label;
    // The good gameSelect held game 3 with both clears set. It goes back to 1, 0, 0 even when
    // another file was the spoiled one.
    EXPECT_EQ(h.readSave("gameSelect"), (json{{"game", 1}, {"sorvel_clear", 0}, {"mirrash_clear", 0}}))
        << c.label;
    auto stage = h.readSave("kormathData");
    ASSERT_TRUE(stage) << c.label;
    expectInitialStageRecord(*stage);

    // Only the spoiled file's name is searched. The copy must hold the old text exactly, not a
    // parsed and rewritten form of it; the size is asserted first because copies[0] is read next.
    auto copies = damagedCopies(h, c.file);
    if (c.keptAside) {
        ASSERT_EQ(copies.size(), 1u) << c.label;
        EXPECT_EQ(h.readSaveText(copies[0]), std::string(c.text)) << c.label;
    } else {
        EXPECT_TRUE(copies.empty()) << c.label;
    }

    // Separate from the damaged copies: a stage record that is still readable but about to be
    // reset is saved under the name "kormathData.replaced-" with a suffix.
    std::vector<std::string> replaced;
    for (const auto& f : h.saveFiles())
        if (f.rfind("kormathData.replaced-", 0) == 0) replaced.push_back(f);
    if (c.progressKept) {
        ASSERT_EQ(replaced.size(), 1u) << c.label;
        EXPECT_EQ(h.readSave(replaced[0]), progress) << c.label;
    } else {
        EXPECT_TRUE(replaced.empty()) << c.label;
    }
}

// A deleted or empty file ({} or []) has nothing worth keeping, so no damaged copy is expected;
// any other unusable content is kept aside. Progress is copied only when the spoiled file is not
// kormathData itself. "gameSelect garbage" meets both conditions and so expects both copies.
const Rewrite kRewrites[] = {
    {"gameSelect deleted", "gameSelect", true, "", false, true},
    {"kormathData deleted", "kormathData", true, "", false, false},
    {"isFirstAccess deleted", "isFirstAccess", true, "", false, true},
    {"kormathData empty object", "kormathData", false, "{}", false, false},
    {"kormathData empty list", "kormathData", false, "[]", false, false},
    {"gameSelect empty object", "gameSelect", false, "{}", false, true},
    {"kormathData garbage", "kormathData", false, "{\"item\":[0,0,1", true, false},
    {"kormathData binary", "kormathData", false, "\x01\x02\xff", true, false},
    {"kormathData a number", "kormathData", false, "42", true, false},
    {"gameSelect garbage", "gameSelect", false, "not json", true, true},
};

// GoogleTest accepts only letters, digits and underscores in these names, so "gameSelect deleted"
// becomes "gameSelect_deleted". Labels must stay distinct after that. The cast is needed because
// isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Cases, StartUpRewrite, ::testing::ValuesIn(kRewrites), [](const auto& info) {
    std::string n = info.param.label;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// The same {} that forces a rewrite in gameSelect or kormathData must not do so here, or each
// launch would wipe the progress.
TEST(SaveRecords, EmptyIsFirstAccessIsItsNormalState) {
    test::Harness h({.boot = false});
    json progress = game::initialKormathData();
    progress["game_start"] = 1;
    h.writeSave("isFirstAccess", json::object());
    h.writeSave("gameSelect", json{{"game", 1}, {"sorvel_clear", 0}, {"mirrash_clear", 0}});
    h.writeSave("kormathData", progress);
    h.boot();
    EXPECT_EQ(h.readSave("kormathData"), progress);
}

TEST(SaveRecords, ADirectoryInPlaceOfARecordIsMovedAsideWhole) {
    test::Harness h({.boot = false});
    // The inner directory gives the obstacle some content, so the check below can tell a move of
    // the whole tree from a fresh empty directory.
    fs::create_directories(fs::path(h.savePath("kormathData")) / "inner");
    h.boot();
    auto copies = damagedCopies(h, "kormathData");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(fs::is_directory(fs::path(h.savePath(copies[0])) / "inner"));
    expectInitialStageRecord(*h.readSave("kormathData"));
}

// ---- record helpers on malformed records ----

TEST(RecordHelpers, ReadingAMissingOrMalformedFieldGivesZero) {
    // One field for each kind of JSON value. Whole numbers count even when stored as floating
    // point, so 2.0 reads as 2; 1e30 is whole too but far outside the range of an int, and reads
    // as 0.
    const json rec = {{"n", 3},
                      {"whole", 2.0},
                      {"f", 1.5},
                      {"t", "1"},
                      {"l", {1}},
                      {"o", {{"a", 1}}},
                      {"null", nullptr},
                      {"b", true},
                      {"big", 1e30},
                      {"neg", -1},
                      {"item", {1, "x", nullptr, 2.0, {1}, 1.5}}};
    EXPECT_EQ(game::field(rec, "n"), 3);
    EXPECT_EQ(game::field(rec, "whole"), 2);
    EXPECT_EQ(game::field(rec, "neg"), -1);
    // A fraction is no value of the record: 1.5 must not pass for 1.
    for (const char* k : {"f", "t", "l", "o", "null", "b", "big", "absent"})
        EXPECT_EQ(game::field(rec, k), 0) << k;
    for (const json& notARecord : {json(5), json::array({1}), json("x"), json(nullptr)})
        EXPECT_EQ(game::field(notARecord, "n"), 0);

    // Item numbers start at 1 while the array starts at 0: item 1 reads the first element and item
    // 6 the last, 1.5. Numbers 0, -1 and 7 lie outside and give 0.
    EXPECT_EQ(game::itemValue(rec, 1), 1);
    EXPECT_EQ(game::itemValue(rec, 2), 0);  // a text
    EXPECT_EQ(game::itemValue(rec, 3), 0);  // null
    EXPECT_EQ(game::itemValue(rec, 4), 2);
    EXPECT_EQ(game::itemValue(rec, 5), 0);  // a list
    EXPECT_EQ(game::itemValue(rec, 6), 0);  // a fraction
    EXPECT_EQ(game::itemValue(rec, 7), 0);  // past the end
    EXPECT_EQ(game::itemValue(rec, 0), 0);
    EXPECT_EQ(game::itemValue(rec, -1), 0);
    EXPECT_EQ(game::itemValue(json{{"item", "lots"}}, 1), 0);
}

TEST(RecordHelpers, WritingRepairsTheItemListAndKeepsUnknownFields) {
    struct Case {
        const char* label;
        json rec;
    };
    const Case cases[] = {
        {"no item list", json{{"extra", "kept"}}},
        {"item a text", json{{"item", "lots"}, {"extra", "kept"}}},
        {"item too short", json{{"item", {1, 1}}, {"extra", "kept"}}},
        {"item with junk", json{{"item", {1, "x", nullptr, {2}}}, {"extra", "kept"}}},
    };
    for (const auto& c : cases) {
        // Works on a copy, because the original record is consulted again below to see whether it
        // had entries to preserve.
        json r = c.rec;
        // Item 7 lies beyond the end of each list in the table, so the write succeeds only if the
        // list is first created or extended to its 35 entries.
        game::setItemValue(r, 7, 2);
        ASSERT_TRUE(r["item"].is_array()) << c.label;
        EXPECT_EQ(r["item"].size(), 35u) << c.label;
        // Junk such as "x", null or a nested list must have been replaced by numbers, not just
        // skipped over.
        for (const auto& v : r["item"]) EXPECT_TRUE(v.is_number()) << c.label;
        EXPECT_EQ(game::itemValue(r, 7), 2) << c.label;
        EXPECT_EQ(r["extra"], "kept") << c.label;
        // Good entries survive the repair.
        if (c.rec.contains("item") && c.rec["item"].is_array()) {
            // Both cases with a real list have 1 as their first element, so item 1 must still read
            // 1 after the repair.
            EXPECT_EQ(game::itemValue(r, 1), 1) << c.label;
        }
    }
    json r = {{"tubo_water", "yes"}, {"extra", {1, 2}}};
    // A value of the wrong type is simply overwritten, and the neighbouring field keeps its list.
    game::setField(r, "tubo_water", 1);
    EXPECT_EQ(game::field(r, "tubo_water"), 1);
    EXPECT_EQ(r["extra"], json({1, 2}));
    // field() gives 0 for anything that is not an object, so reading back 1 shows that setField
    // turned the array into an object.
    json notARecord = json::array({1, 2});
    game::setField(notARecord, "game_start", 1);
    EXPECT_EQ(game::field(notARecord, "game_start"), 1);
}

}  // namespace
