// Combining items in the viewer and the one-tap close-ups, and where the holding values end up.
#include "game/data/itemCatalogue.h"
#include "test_items_fixture.h"

using namespace itemtest;

namespace {

constexpr double kStickEndX = 310, kStickEndY = 110;  // the 100 x 100 zone at the stick's end

// One tap on an open close-up. Items are given by their numbers, not by panel slots, and only the
// items listed in after are checked. A null sound means that the tap must change nothing, and
// channel is then not read.
struct Row {
    const char* name;
    std::initializer_list<std::pair<int, int>> held;
    int shown;                 // the close-up opened
    int selected;              // item selected next, in the panel (0 = none)
    double x, y;               // where the close-up is tapped
    std::map<int, int> after;  // holding values afterwards
    int opens;                 // close-up open afterwards
    const char* sound;
    int channel;
};

// Each row gets a game of its own. The close-up is opened first and the second item is selected
// while it stays open, since the tap acts on that pair. A failed ASSERT ends this row only, and
// the trace names the row in the message.
void check(const Row& r) {
    SCOPED_TRACE(r.name);
    Game g(r.held);
    // The panel is tapped by slot, so the item number is turned into its slot through the
    // catalogue's frameNum.
    g.openCloseUp(game::catalogueEntry(r.shown).frameNum);
    if (r.selected) {
        json d = g.select(game::catalogueEntry(r.selected).frameNum);
        ASSERT_EQ(d["selectedItem"], r.selected);
        // Selecting another item must leave the open close-up as it is, or the tap would land on
        // the wrong picture.
        ASSERT_EQ(d["viewerItem"], r.shown);
    }
    json d = g.tap(r.x, r.y);
    for (auto [n, v] : r.after) EXPECT_EQ(game::itemValue(d["record"], n), v) << "item " << n;
    EXPECT_EQ(d["viewerItem"], r.opens);
    if (r.sound) {
        // The dump covers the time since the selection, so the sound can only come from this tap.
        EXPECT_TRUE(played(d, r.sound, r.channel));
        // After a transform nothing is selected, and the panel shows what is held.
        EXPECT_EQ(d["selectedItem"], 0);
        EXPECT_TRUE(d["panel"]["open"].get<bool>());
        EXPECT_TRUE(hasImage(d, game::catalogueEntry(r.opens).closeUp));
    } else {
        // Opening the close-up selected the shown item; nothing changed that.
        EXPECT_EQ(d["selectedItem"], r.selected ? r.selected : r.shown);
    }
}

}  // namespace

TEST(Combinations, EveryRow) {
    // In the first row, items 4 and 14 drop to 0, item 15 becomes 1 and its close-up replaces that
    // of 4. Order can matter: 14 on 4 works and 4 on 14 does not, while 16 and 32 join either way
    // round. The can works only at holding value 2 and keeps it. Taking the lid off item 29 does
    // not give item 14 back, unlike opening item 15.
    const Row rows[] = {
        {"bottle + lid",
         {{4, 1}, {14, 1}},
         4,
         14,
         240,
         140,
         {{4, 0}, {14, 0}, {15, 1}},
         15,
         "bottle_close.wav",
         2},
        {"bottle with lid opened",
         {{15, 1}},
         15,
         0,
         240,
         140,
         {{15, 0}, {4, 1}, {14, 1}},
         4,
         "bottle_open.wav",
         1},
        {"stick + cloth",
         {{24, 1}, {17, 1}},
         24,
         17,
         240,
         140,
         {{24, 0}, {17, 0}, {25, 1}},
         25,
         "nuno.wav",
         1},
        {"stick + nothing", {{24, 1}}, 24, 0, 240, 140, {{24, 1}}, 24, nullptr, 0},
        {"cloth stick + open can",
         {{25, 1}, {13, 2}},
         25,
         13,
         kStickEndX,
         kStickEndY,
         {{25, 0}, {26, 1}, {13, 2}},
         26,
         "brush_sound2.wav",
         7},
        {"cloth stick + closed can",
         {{25, 1}, {13, 1}},
         25,
         13,
         kStickEndX,
         kStickEndY,
         {{25, 1}, {13, 1}},
         25,
         nullptr,
         0},
        {"cloth stick + open can off the end",
         {{25, 1}, {13, 2}},
         25,
         13,
         180,
         140,
         {{25, 1}, {26, 0}},
         25,
         nullptr,
         0},
        {"oiled stick + match off the end",
         {{26, 1}, {28, 1}},
         26,
         28,
         180,
         140,
         {{26, 1}, {28, 1}},
         26,
         nullptr,
         0},
        {"oiled stick + cloth",
         {{26, 1}, {17, 1}},
         26,
         17,
         kStickEndX,
         kStickEndY,
         {{26, 1}, {27, 0}},
         26,
         nullptr,
         0},
        {"bottle with box, lid off",
         {{29, 1}},
         29,
         0,
         240,
         140,
         {{29, 0}, {30, 1}, {14, 0}},
         30,
         "bottle_open.wav",
         1},
        {"box out of the bottle",
         {{30, 1}},
         30,
         0,
         240,
         140,
         {{30, 0}, {31, 1}, {4, 0}},
         31,
         "item03.wav",
         30},
        {"tip + handle",
         {{16, 1}, {32, 1}},
         16,
         32,
         240,
         140,
         {{16, 0}, {32, 0}, {33, 1}},
         33,
         "kkj380.wav",
         1},
        {"handle + tip",
         {{16, 1}, {32, 1}},
         32,
         16,
         240,
         140,
         {{16, 0}, {32, 0}, {33, 1}},
         33,
         "kkj380.wav",
         1},
        {"tip + nothing", {{16, 1}}, 16, 0, 240, 140, {{16, 1}}, 16, nullptr, 0},
        {"lid + bottle does nothing",
         {{4, 1}, {14, 1}},
         14,
         4,
         240,
         140,
         {{4, 1}, {14, 1}, {15, 0}},
         14,
         nullptr,
         0},
    };
    for (const Row& r : rows) check(r);
}

TEST(Combinations, TheSmallBottleDescribesItselfOtherwise) {
    // With 0 the bottle itself stays selected, and with 17 an item that does not fit it is. Both
    // give the text and use nothing up.
    for (int other : {0, 17}) {
        Game g({{4, 1}, {17, 1}});
        // A slot is shared by several items: 5 holds item 4 here and items 31 or 32 in later
        // tests, so the slot numbers depend on what each game was given.
        g.openCloseUp(5);
        if (other) g.select(6);
        json d = g.tap(240, 140);
        EXPECT_EQ(d["itemText"]["text"], "大きめの瓶だ");
        EXPECT_EQ(g.item(4), 1);
        EXPECT_EQ(d["viewerItem"], 4);
    }
}

TEST(Combinations, LightingTheTorchHoldsEveryTouchFor800ms) {
    Game g({{26, 1}, {28, 1}});
    g.openCloseUp(10);
    g.select(3);
    // The script is written out because the tap helper waits 400 ms, which would use up half of
    // the time in which touches are held.
    json d = g.run("tap 310 110\nwait 100");
    EXPECT_TRUE(played(d, "fire03_a.wav", 1));
    EXPECT_EQ(g.item(28), 0);
    EXPECT_EQ(g.item(26), 0);
    EXPECT_EQ(g.item(27), 1);
    // The record has changed already, but the viewer still shows the unlit stick and the match
    // stays selected until the 800 ms are over.
    EXPECT_EQ(d["viewerItem"], 26);
    EXPECT_EQ(g.h.shell().no_click->alpha, 1);
    // Nothing reacts meanwhile: not the close button, not the panel.
    d = g.run("tap 384 48\nwait 200\ntap " + std::to_string(slotX(3)) + " 299\nwait 200");
    EXPECT_EQ(d["viewerItem"], 26);
    EXPECT_EQ(d["selectedItem"], 28);
    d = g.run("wait 400");
    EXPECT_EQ(g.h.shell().no_click->alpha, 0);
    EXPECT_EQ(d["viewerItem"], 27);
    EXPECT_EQ(d["selectedItem"], 0);
    EXPECT_EQ(d["panel"]["held"], json({27}));
    EXPECT_TRUE(hasImage(d, "item_wood_cloth_oil_fire.png"));
}

TEST(Combinations, TheSmallBoxOpensOnlyOnceUnscrewed) {
    {
        // With holding value 1 the tap must neither play the sound nor show the open box. Value 2
        // below is the same box unscrewed.
        Game g({{31, 1}});
        g.openCloseUp(5);
        json d = g.tap(240, 140);
        EXPECT_FALSE(played(d, "omori_open.wav", 2));
        EXPECT_FALSE(hasImage(d, "item_box_open.png"));
    }
    Game g({{31, 2}});
    g.openCloseUp(5);
    json d = g.tap(240, 140);
    EXPECT_TRUE(played(d, "omori_open.wav", 2));
    EXPECT_TRUE(hasImage(d, "item_box_open.png"));
    EXPECT_TRUE(hasImage(d, "item_box_open_driver_e.jpg"));
    EXPECT_FALSE(hasImage(d, "img/tolvane/item_box_neji_nasi.png"));
    // Opening the box changes only the picture. The holding value moves when the content is taken
    // with the next tap, which trades item 31 for item 32.
    EXPECT_EQ(g.item(31), 2);
    d = g.tap(240, 180);
    EXPECT_TRUE(played(d, "item03.wav", 30));
    EXPECT_EQ(g.item(31), 0);
    EXPECT_EQ(g.item(32), 1);
    EXPECT_EQ(d["viewerItem"], 32);
    EXPECT_EQ(d["panel"]["held"], json({32}));
}

TEST(Combinations, TurningTheHandleStartsOverOnEveryOpening) {
    Game g({{32, 1}});
    g.openCloseUp(5);
    // Each tap switches between the two pictures, so the first shows the turned handle and the
    // second brings back the plain one.
    json d = g.tap(240, 140);
    EXPECT_TRUE(hasImage(d, "item_driver_e_temae.png"));
    EXPECT_FALSE(hasImage(d, "img/tolvane/item_driver_e.png"));
    d = g.tap(250, 150);
    EXPECT_FALSE(hasImage(d, "item_driver_e_temae.png"));
    EXPECT_TRUE(hasImage(d, "img/tolvane/item_driver_e.png"));
    // This leaves the handle turned again. Without it the plain picture would be there already,
    // and opening the item anew would prove nothing.
    g.tap(240, 140);
    d = g.tapSlot(5);  // third tap on the item: built again
    EXPECT_FALSE(hasImage(d, "item_driver_e_temae.png"));
    EXPECT_TRUE(hasImage(d, "img/tolvane/item_driver_e.png"));
}

TEST(Combinations, TheMemoUnfoldsWithoutAPanelRefresh) {
    Game g({{11, 1}});
    g.openCloseUp(4);
    json d = g.tap(240, 140);
    EXPECT_TRUE(played(d, "paper00.wav", 1));
    // The memo stays the same item, with its value going from 1 to 2, so the selection survives; a
    // transform into another item clears it.
    EXPECT_EQ(g.item(11), 2);
    EXPECT_TRUE(hasImage(d, "img/tolvane/item_memo_open.png"));
    EXPECT_FALSE(hasImage(d, "img/tolvane/item_memo.png"));
    EXPECT_EQ(d["selectedItem"], 11);
    d = g.tap(240, 140);  // unfolded: nothing more
    EXPECT_FALSE(played(d, "paper00.wav", 1));
}

TEST(Combinations, HoldingValuesReachTheSaveFileWithTheNextMove) {
    Game g({{4, 1}, {14, 1}});
    g.openCloseUp(5);
    g.select(3);
    g.tap(240, 140);
    // The live record has them at once; the file once the room is left.
    EXPECT_EQ(g.item(15), 1);
    // The fixture wrote this file before the game started, so it can be read without a check. It
    // still has the values from then.
    EXPECT_EQ(game::itemValue(*g.h.readSave("kormathData"), 15), 0);
    // The viewer has to be closed first, because the jar belongs to the room behind it.
    g.tap(kDimX, kDimY);
    json d = g.tap(390, 200);  // the jar
    ASSERT_EQ(d["scene"], "main_a_tubo");
    auto saved = g.h.readSave("kormathData");
    ASSERT_TRUE(saved);
    EXPECT_EQ(game::itemValue(*saved, 4), 0);
    EXPECT_EQ(game::itemValue(*saved, 14), 0);
    EXPECT_EQ(game::itemValue(*saved, 15), 1);
    EXPECT_EQ((*saved)["item_kobin_huta"], 0);  // the viewer writes holding values only
    // The whole item field is compared, so a holding value that differs between the file and the
    // live record shows up even if it is not one of the three above.
    EXPECT_EQ(d["record"]["item"], (*saved)["item"]);
}
