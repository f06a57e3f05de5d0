// The item panel, played through the headless game from view A.
#include "game/shell.h"
#include "test_items_fixture.h"

using namespace itemtest;

namespace {

json object(const json& d, const std::string& name) {
    json found;
    for (const auto& o : d["objects"])
        if (o["name"] == name) found = o;
    return found;
}

// The frame's left edge when it sits over a slot (47.5 wide, centred on the button).
double frameLeft(int slot) { return slotX(slot) - 47.5 / 2; }

}  // namespace

TEST(Panel, StartsHiddenAndTheToggleShowsExactlyTheHeldItems) {
    Game g({{9, 1}, {2, 1}, {13, 2}});
    json d = g.dump();
    EXPECT_FALSE(d["panel"]["open"].get<bool>());
    EXPECT_TRUE(d["panel"]["held"].empty());
    EXPECT_EQ(object(d, "back")["y"], 330);  // below the screen

    d = g.toggle();
    EXPECT_TRUE(d["panel"]["open"].get<bool>());
    EXPECT_EQ(d["panel"]["held"], json({2, 9, 13}));
    EXPECT_EQ(object(d, "back")["y"], 272);
    EXPECT_TRUE(played(d, "sha01.wav", 31));
    // Item buttons stand on their slots: 42 x slot - 17.5 in the strip.
    EXPECT_EQ(object(d, "item9")["x"], slotX(1) - 24);
    EXPECT_EQ(object(d, "item2")["x"], slotX(2) - 24);
    EXPECT_EQ(object(d, "item13")["x"], slotX(9) - 24);

    d = g.toggle();
    EXPECT_FALSE(d["panel"]["open"].get<bool>());
    EXPECT_EQ(object(d, "back")["y"], 330);
    EXPECT_TRUE(played(d, "sha01.wav", 32));
}

TEST(Panel, OfTwoItemsInOneSlotOnlyTheHigherNumberTakesTaps) {
    Game g({{9, 1}, {23, 1}});
    g.toggle();
    json d = g.tapSlot(1);
    EXPECT_EQ(d["selectedItem"], 23);
    d = g.tapSlot(1);
    EXPECT_EQ(d["viewerItem"], 23);
}

TEST(Panel, FirstTapSelectsSecondOpensThirdRebuildsSilently) {
    Game g({{3, 2}});
    g.toggle();

    json d = g.tapSlot(3);
    EXPECT_EQ(d["selectedItem"], 3);
    EXPECT_EQ(d["viewerItem"], 0);
    EXPECT_TRUE(played(d, "walkman_switch_osu.wav", 29));
    EXPECT_EQ(object(d, "frame")["x"], frameLeft(3));
    EXPECT_EQ(object(d, "frame")["y"], 275);

    d = g.tapSlot(3);
    EXPECT_EQ(d["viewerItem"], 3);
    EXPECT_EQ(d["selectedItem"], 3);
    EXPECT_TRUE(played(d, "sha00.wav", 29));

    // Open the oiler, then tap the item a third time: the close-up starts over, without a sound.
    d = g.tap(150, 140);
    EXPECT_TRUE(hasImage(d, "item_oiler_open.png"));
    d = g.tapSlot(3);
    EXPECT_EQ(d["viewerItem"], 3);
    EXPECT_FALSE(hasImage(d, "item_oiler_open.png"));
    EXPECT_TRUE(hasImage(d, "img/tolvane/item_oiler.png"));
    EXPECT_FALSE(played(d, "sha00.wav", 29));
    EXPECT_FALSE(played(d, "walkman_switch_osu.wav", 29));

    // Closed with its button, the next tap on the item opens it with the sound again.
    g.tap(kCloseX, kCloseY);
    d = g.tapSlot(3);
    EXPECT_EQ(d["viewerItem"], 3);
    EXPECT_TRUE(played(d, "sha00.wav", 29));
}

TEST(Panel, SelectingAnotherItemLeavesTheCloseUpOpen) {
    Game g({{3, 2}, {13, 2}});
    g.openCloseUp(3);
    json d = g.select(9);
    EXPECT_EQ(d["selectedItem"], 13);
    EXPECT_EQ(d["viewerItem"], 3);
    EXPECT_EQ(object(d, "frame")["x"], frameLeft(9));
    EXPECT_TRUE(played(d, "walkman_switch_osu.wav", 29));
    // Back to the first item: a first tap again (its count was reset), so only a selection.
    d = g.select(3);
    EXPECT_EQ(d["selectedItem"], 3);
    EXPECT_EQ(d["viewerItem"], 3);
}

TEST(Panel, ViewAndHideClearTheSelection) {
    Game g({{2, 1}});
    g.toggle();
    g.select(2);
    // view while open: a refresh without movement that clears the selection.
    g.h.shell().itemPanelHandler->view(nullptr);
    json d = g.run("wait 100");
    EXPECT_EQ(d["selectedItem"], 0);
    EXPECT_TRUE(d["panel"]["open"].get<bool>());
    EXPECT_EQ(object(d, "back")["y"], 272);
    EXPECT_TRUE(object(d, "frame").is_null());
    // After a view the item needs a first tap again.
    d = g.select(2);
    EXPECT_EQ(d["selectedItem"], 2);
    EXPECT_EQ(d["viewerItem"], 0);

    // hide closes the viewer too.
    g.select(2);
    d = g.toggle();
    EXPECT_EQ(d["selectedItem"], 0);
    EXPECT_EQ(d["viewerItem"], 0);
    EXPECT_FALSE(hasImage(d, "img/back_002.png"));
}

TEST(Panel, TheStripBackgroundSwallowsTouches) {
    // View A's hole hotspot (180-315, 260-320) lies under the strip.
    {
        Game g({{9, 1}});
        g.toggle();
        json d = g.tap(250, 300);
        EXPECT_EQ(d["scene"], "main_a");
        EXPECT_EQ(d["selectedItem"], 0);
    }
    {
        Game g({{9, 1}});
        json d = g.tap(250, 300);  // strip slid out: the hotspot takes it
        EXPECT_EQ(d["scene"], "main_a_hole");
    }
}

TEST(Panel, AMoveHidesThePanelAndClosesTheCloseUp) {
    Game g({{2, 1}, {9, 1}});
    g.openCloseUp(2);
    g.tap(kDimX, kDimY);  // close the close-up first, the dim area covers the room
    g.select(1);
    json d = g.tap(390, 200);  // the jar
    EXPECT_EQ(d["scene"], "main_a_tubo");
    EXPECT_FALSE(d["panel"]["open"].get<bool>());
    EXPECT_EQ(d["selectedItem"], 0);
}

TEST(Panel, DeleteRemovesEverythingAndNewBuildsAFreshPanel) {
    Game g({{2, 1}});
    g.openCloseUp(2);
    auto& panel = *g.h.shell().itemPanelHandler;
    panel.deletePanel();
    json d = g.run("wait 100");
    EXPECT_FALSE(d["panel"]["exists"].get<bool>());
    EXPECT_EQ(d["viewerItem"], 0);
    EXPECT_TRUE(object(d, "itemButton").is_null());
    EXPECT_TRUE(object(d, "back").is_null());
    // Calls without a panel do nothing.
    panel.view(nullptr);
    panel.hide();
    EXPECT_EQ(panel.getSelectItem(), 0);
}

TEST(Panel, TheToggleAndTheSecondTapFadeTheMessageStripOut) {
    struct Case {
        const char* name;
        bool secondTap;  // else the toggle opening the panel
        double fadeMs;
    };
    for (const Case& c : {Case{"toggle", false, 300}, Case{"second tap", true, 150}}) {
        SCOPED_TRACE(c.name);
        Game g({{2, 1}});
        auto& S = g.h.shell();
        if (c.secondTap) {
            g.toggle();
            g.select(2);
        }
        S.showMessage("テスト", 200, 20);
        g.run("wait 400");
        ASSERT_DOUBLE_EQ(S.gameTextZone->alpha, 0.6);
        g.run("tap " + std::to_string(c.secondTap ? slotX(2) : kToggleX) + " " +
              std::to_string(c.secondTap ? kStripY : kToggleY) + "\nwait " + std::to_string(c.fadeMs + 20));
        EXPECT_DOUBLE_EQ(S.gameTextZone->alpha, 0);
        EXPECT_DOUBLE_EQ(S.gameTextBack->alpha, 0);
        EXPECT_TRUE(S.itemPanelHandler->isOpen());
        EXPECT_EQ(g.dump()["viewerItem"], c.secondTap ? 2 : 0);
    }
}

TEST(Panel, ANewGameShowsNoItem) {
    Game g({});
    json d = g.toggle();
    EXPECT_TRUE(d["panel"]["open"].get<bool>());
    EXPECT_TRUE(d["panel"]["held"].empty());
    d = g.tapSlot(5);  // an empty slot: the strip's background takes the tap
    EXPECT_EQ(d["selectedItem"], 0);
    EXPECT_EQ(d["scene"], "main_a");
}

TEST(Panel, WithEffectsOffThePanelAndTheViewerStaySilent) {
    Game g({{3, 2}, {2, 1}});
    g.h.shell().isSE = "off";
    std::vector<json> dumps = {
        g.toggle(),   g.select(3),         g.tapSlot(3), g.tap(150, 140), g.tap(kCloseX, kCloseY),
        g.tapSlot(3), g.tap(kDimX, kDimY), g.toggle()};
    EXPECT_FALSE(dumps.back()["panel"]["open"].get<bool>());
    for (const json& d : dumps)
        for (const auto& [file, channel] : sounds(d))
            if (file != "korogi.wav") ADD_FAILURE() << file << " on channel " << channel;
}
