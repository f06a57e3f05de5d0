// The item viewer's frame, plain items, descriptions, the pick-up close-up and the sparkle tables.
#include "engine/display.h"
#include "game/data/itemCatalogue.h"
#include "game/spriteInfo.h"
#include "game/standAloneItem.h"
#include "test_items_fixture.h"

using namespace itemtest;

namespace {

// Counts the dumped objects whose image path ends in the suffix. The cast to int lets callers
// compare with plain int literals without mixing signed and unsigned.
int count(const json& d, const std::string& suffix) {
    return static_cast<int>(test::Harness::objectsWithImage(d, suffix).size());
}

// Takes the last match, the one drawn furthest in front. A miss gives a null json, and reading
// t["x"] from it yields null again, so the caller's comparison fails instead of throwing.
json textObject(const json& d, const std::string& text) {
    auto v = test::Harness::objectsWithText(d, text);
    return v.empty() ? json() : v.back();
}

}  // namespace

TEST(Viewer, DimAreaClosesWithTheButtonSoundButBackPanelAndImageDoNot) {
    Game g({{1, 1}});
    // openCloseUp takes a panel slot, not an item number: item 1 lies in slot 9, as the table in
    // the Catalogue test shows.
    json d = g.openCloseUp(9);
    ASSERT_EQ(d["viewerItem"], 1);
    EXPECT_EQ(imageObject(d, "item_penti.png")["w"], 200);

    d = g.tap(kCentreX, kCentreY);  // the image of a plain item
    EXPECT_EQ(d["viewerItem"], 1);
    // A 200 wide image centred on x 240 spans 140 to 340, so x 80 misses it.
    d = g.tap(80, 240);  // the back panel around the image
    EXPECT_EQ(d["viewerItem"], 1);
    EXPECT_FALSE(played(d, "CLICKS026.wav", 29));

    d = g.tap(kDimX, kDimY);
    EXPECT_EQ(d["viewerItem"], 0);
    EXPECT_EQ(count(d, "img/back_002.png"), 0);
    EXPECT_TRUE(played(d, "CLICKS026.wav", 29));
    EXPECT_EQ(d["scene"], "main_a");  // the room under the dim area saw nothing
}

TEST(Viewer, CloseButtonClosesAndHidesTheItemText) {
    Game g({{2, 1}});
    g.openCloseUp(2);
    // Brings the label up first, so that an alpha of 0 after closing shows it was really hidden.
    json d = g.tap(kCentreX, kCentreY);
    EXPECT_EQ(d["itemText"]["text"], "針金だ");
    d = g.tap(kCloseX, kCloseY);
    EXPECT_EQ(d["viewerItem"], 0);
    EXPECT_EQ(d["itemText"]["alpha"], 0);
    EXPECT_TRUE(played(d, "CLICKS026.wav", 29));
}

TEST(Viewer, OpeningAnotherItemLeavesExactlyOneCloseUp) {
    Game g({{1, 1}, {2, 1}});
    g.openCloseUp(9);
    // Item 1's close-up is still open at this point and has to be replaced, which is why the back
    // panel is counted below and not just looked for.
    json d = g.openCloseUp(2);
    EXPECT_EQ(d["viewerItem"], 2);
    EXPECT_EQ(count(d, "img/back_002.png"), 1);
    EXPECT_EQ(count(d, "item_penti.png"), 0);
    EXPECT_EQ(count(d, "item_harigane.png"), 1);
}

TEST(Viewer, DescriptionsShowTheirTextAtTheirPlaceEveryTap) {
    struct Case {
        int item, slot;
        const char* text;
        // The place depends on the line: 225 for the two characters of item 17, 160 for the twelve
        // of item 28.
        double x;
    };
    const Case cases[] = {
        {2, 2, "針金だ", 215},        {8, 8, "丈夫そうな鉄の板だ", 175},        {17, 6, "布だ", 225},
        {18, 2, "葉巻の吸殻だ", 195}, {28, 3, "残り一本しか無いマッチだ", 160}, {35, 4, "鏡の破片だ", 198}};
    // A new Game for each case keeps items of the same slot apart: 2 and 18 both belong to slot 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Game g({{c.item, 1}});
        g.openCloseUp(c.slot);
        json d = g.tap(kCentreX, kCentreY);
        EXPECT_EQ(d["itemText"]["text"], c.text);
        EXPECT_DOUBLE_EQ(d["itemText"]["alpha"].get<double>(), 0.6);
        json t = textObject(d, c.text);
        EXPECT_EQ(t["x"], c.x);
        EXPECT_EQ(t["y"], 225);
        // The label lies in front of the close-up.
        EXPECT_EQ(d["objects"].back()["text"], c.text);
        // Again: the line that is shown stays shown (no flicker), at once and afterwards.
        d = g.run("tap " + std::to_string(kCentreX + 50) + " " + std::to_string(kCentreY + 50));
        EXPECT_EQ(d["itemText"]["text"], c.text);
        EXPECT_DOUBLE_EQ(d["itemText"]["alpha"].get<double>(), 0.6);
        // A fade started by the second tap would show here as an alpha below 0.6.
        d = g.run("wait 100");
        EXPECT_DOUBLE_EQ(d["itemText"]["alpha"].get<double>(), 0.6);
    }
}

TEST(Viewer, CloseUpImagesFollowTheItemState) {
    struct Case {
        // The value is the item's state in the record. Items 11 and 31 change their picture
        // between 1 and 2, while item 3 still has its plain picture at 3.
        int item, value, slot;
        const char* image;
    };
    const Case cases[] = {
        {11, 1, 4, "img/tolvane/item_memo.png"},      {11, 2, 4, "img/tolvane/item_memo_open.png"},
        {31, 1, 5, "img/tolvane/item_box.png"},       {31, 2, 5, "img/tolvane/item_box_neji_nasi.png"},
        {20, 1, 2, "img/tolvane/item_shelf_key.png"}, {21, 1, 9, "img/tolvane/item_book_key.png"},
        {3, 3, 3, "img/tolvane/item_oiler.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.image));
        Game g({{c.item, c.value}});
        json d = g.openCloseUp(c.slot);
        json img = imageObject(d, c.image);
        // Reading the width of a null json as a number would throw, so a missing picture ends the
        // test here.
        ASSERT_FALSE(img.is_null());
        EXPECT_EQ(img["x"], 240 - img["w"].get<double>() / 2);
        EXPECT_EQ(img["y"], 40);
        // The panel picture never changes with the state.
        EXPECT_TRUE(hasImage(d, game::catalogueEntry(c.item).img));
    }
}

TEST(Viewer, PlainItemsHaveNoZones) {
    for (int n : {1, 5, 6, 7, 10, 12, 14, 19, 20, 21, 22, 23, 27, 33, 34}) {
        SCOPED_TRACE(n);
        Game g({{n, 1}});
        // The catalogue's frameNum is the slot to tap, so the list above needs item numbers only.
        g.openCloseUp(game::catalogueEntry(n).frameNum);
        auto& S = g.h.shell();
        // The loop below goes through the group's children, so the test has to stop if no close-up
        // opened.
        ASSERT_TRUE(S.pickUpImgGroup);
        int zones = 0;
        for (const auto& c : S.pickUpImgGroup->children())
            if (c->name == "zone") ++zones;
        EXPECT_EQ(zones, 0);
        json d = g.tap(kCentreX, kCentreY);
        EXPECT_EQ(d["viewerItem"], n);
        EXPECT_EQ(d["record"]["item"], g.record()["item"]);
    }
}

TEST(Viewer, DebugModeShowsTheZonesInTranslucentRed) {
    for (bool debug : {false, true}) {
        Game g({{2, 1}});
        auto& S = g.h.shell();
        game::PanelSkin skin{"img/itemPanel_003_43248.png", "img/itemFrame_003_4848.png", 0};
        auto rec = std::make_shared<game::Json>(g.record());
        // newPanel and view are handed the same shared copy of the record, so the rebuilt panel
        // works on one set of items. The panel is rebuilt by hand because the debug flag is an
        // argument of newPanel.
        S.itemPanelHandler->newPanel(game::Json::object(), skin, game::itemCatalogue(), debug, 300, rec,
                                     "big");
        S.itemPanelHandler->view(rec);
        g.run("wait 600");
        // Two taps are needed: the first selects the item, the second opens its close-up.
        g.tapSlot(2);
        g.tapSlot(2);
        ASSERT_TRUE(S.pickUpImgGroup);
        auto zone = S.pickUpImgGroup->findByName("describe").as<eng::RectObject>();
        ASSERT_TRUE(zone);
        if (debug) {
            EXPECT_DOUBLE_EQ(zone->fill.r, 1);
            EXPECT_DOUBLE_EQ(zone->fill.g, 0);
            EXPECT_DOUBLE_EQ(zone->fill.a, 125 / 255.0);
        } else {
            // Outside debug mode the zone is still there to take taps, only with a fully
            // transparent fill, so its colour does not matter.
            EXPECT_DOUBLE_EQ(zone->fill.a, 0);
        }
    }
}

TEST(Viewer, PickUpCloseUpIgnoresEarlyTapsAndItsBackground) {
    Game g({});
    auto& S = g.h.shell();
    // Some text has to be there beforehand, or the check at the end for an empty text would prove
    // nothing.
    S.gameTextZone->text = "何か";
    game::standAloneItem(S, "img/tolvane/item_penti.png", 200, 200);
    json d = g.run("tap 240 140");  // within its first 10 ms
    EXPECT_TRUE(hasImage(d, "item_penti.png"));
    // The first wait gets past the opening moments in which taps are ignored, so this tap is
    // refused for its place and not for its time.
    d = g.run("wait 400\ntap 20 300\nwait 400");  // the dark background
    EXPECT_TRUE(hasImage(d, "item_penti.png"));
    EXPECT_EQ(d["scene"], "main_a");
    d = g.run("tap 240 140\nwait 100");
    EXPECT_FALSE(hasImage(d, "item_penti.png"));
    // Closing stops channel 30 and no other; the oiler's key plays its pick-up sound on that
    // channel.
    EXPECT_EQ(d["stopped"], json({30}));
    EXPECT_EQ(S.gameTextZone->text, "");
}

TEST(Viewer, SparkleFrameTables) {
    const auto normal = game::spriteInfo("").getSpriteSheetData();
    const auto twice = game::spriteInfo("@2x").getSpriteSheetData();
    EXPECT_EQ(game::spriteInfo("").tableName, "spriteKirakira");
    EXPECT_EQ(game::spriteInfo("@2x").tableName, "spriteKirakira@2x");
    EXPECT_EQ(game::spriteKirakiraPath("@2x"), "spriteSheet/spriteKirakira@2x.png");
    ASSERT_EQ(normal.frames.size(), 3u);
    ASSERT_EQ(twice.frames.size(), 3u);
    const char* names[] = {"kiraki_001.png", "kiraki_002.png", "kiraki_003.png"};
    // The x and y of each frame in the normal sheet. Frames are 50 wide with gaps of 2, hence 2 +
    // 50 + 2 = 54. The @2x sheet doubles everything: the first frame moves from (54, 2) to (108,
    // 4) and is 100 high.
    const double n[3][2] = {{54, 2}, {2, 54}, {2, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(normal.frames[i].name, names[i]);
        EXPECT_EQ(twice.frames[i].name, names[i]);
        const auto& a = normal.frames[i];
        const auto& b = twice.frames[i];
        EXPECT_EQ(a.textureRect.x, n[i][0]);
        EXPECT_EQ(a.textureRect.y, n[i][1]);
        EXPECT_EQ(a.textureRect.w, 50);
        EXPECT_EQ(b.textureRect.x, 2 * n[i][0]);
        EXPECT_EQ(b.textureRect.y, 2 * n[i][1]);
        EXPECT_EQ(b.textureRect.h, 100);
        EXPECT_EQ(a.spriteColorRect.w, 50);
        EXPECT_EQ(b.spriteColorRect.w, 100);
        EXPECT_EQ(a.sourceWidth, 50);
        EXPECT_EQ(b.sourceHeight, 100);
        // With no trimming or rotation, the texture rectangle has the same size as the source
        // picture.
        EXPECT_FALSE(a.spriteTrimmed || a.textureRotated || b.spriteTrimmed || b.textureRotated);
    }
}

TEST(Catalogue, SlotsAndImagesAsTabled) {
    const auto& cat = game::itemCatalogue();
    // The loop further down indexes the catalogue up to 34, so a wrong size must stop the test
    // first.
    ASSERT_EQ(cat.size(), 35u);
    const std::vector<std::vector<int>> slots = {
        {9, 23}, {2, 18, 20}, {3, 14, 28}, {6, 7, 10, 11, 12, 35}, {4, 5, 15, 29, 30, 31, 32, 33, 34},
        {17},    {16},        {8},         {1, 13, 19, 21},        {22, 24, 25, 26, 27}};
    // Row s lists the items of slot s + 1: item 21 is in row 8, so its frameNum is 9.
    for (size_t s = 0; s < slots.size(); ++s)
        for (int n : slots[s]) EXPECT_EQ(game::catalogueEntry(n).frameNum, static_cast<int>(s + 1)) << n;
    for (int i = 0; i < 35; ++i) {
        EXPECT_EQ(cat[i].num, i + 1);
        // rfind with position 0 can only match at the very start, which makes this a prefix test.
        EXPECT_EQ(cat[i].img.rfind("img/tolvane/item_mini_", 0), 0u);
    }
    // Items 19 and 21 look the same in the panel and in the close-up, yet only 19 opens the book.
    EXPECT_EQ(game::catalogueEntry(19).img, game::catalogueEntry(21).img);
    EXPECT_EQ(game::catalogueEntry(19).closeUp, game::catalogueEntry(21).closeUp);
    EXPECT_EQ(game::catalogueEntry(20).closeUp, "img/tolvane/item_shelf_key.png");
    EXPECT_EQ(game::catalogueEntry(1).flag, "item_nipper");
    EXPECT_EQ(game::catalogueEntry(35).flag, "item_mirror");
    // A number past the end gives an entry with num 0, so callers can tell that there is no such
    // item.
    EXPECT_EQ(game::catalogueEntry(36).num, 0);
}
