// The oiler's close-up: opening, looking in, the shelf key, pouring.
#include "test_items_fixture.h"

using namespace itemtest;

namespace {

constexpr double kOpenX = 150, kOpenY = 140;      // the closed body (open zone)
constexpr double kInsideX = 160, kInsideY = 160;  // the opening (inside and key zones)
constexpr double kLidX = 320, kLidY = 100;        // the open lid (close zone)

bool blocked(Game& g) { return g.h.shell().no_click->alpha == 1; }

}  // namespace

TEST(Oiler, InStateOneItOnlyDescribesItself) {
    Game g({{3, 1}});
    json d = g.openCloseUp(3);
    EXPECT_FALSE(hasImage(d, "item_oiler_off.png"));
    for (auto [x, y] : {std::pair{kOpenX, kOpenY}, {kLidX, kLidY}, {kInsideX, kInsideY}}) {
        d = g.tap(x, y);
        EXPECT_EQ(d["itemText"]["text"], "油差しだ");
        EXPECT_FALSE(hasImage(d, "item_oiler_open.png"));
        EXPECT_FALSE(played(d, "omori_open.wav", 2));
    }
}

TEST(Oiler, OpenLookInTakeTheKeyClose) {
    Game g({{3, 2}});
    json d = g.openCloseUp(3);
    EXPECT_TRUE(hasImage(d, "item_oiler_off.png"));

    d = g.tap(kOpenX, kOpenY);
    EXPECT_TRUE(played(d, "omori_open.wav", 2));
    EXPECT_TRUE(hasImage(d, "item_oiler_open.png"));
    EXPECT_TRUE(hasImage(d, "item_oiler_huta_open.png"));
    EXPECT_FALSE(hasImage(d, "img/tolvane/item_oiler.png"));

    d = g.tap(kInsideX, kInsideY);
    EXPECT_TRUE(hasImage(d, "item_oiler_kotti.png"));
    EXPECT_TRUE(hasImage(d, "item_oiler_key.jpg"));
    EXPECT_FALSE(hasImage(d, "item_oiler_open.png"));

    d = g.tap(kInsideX, kInsideY);  // the key lies above the opening
    EXPECT_EQ(g.item(21), 1);
    EXPECT_EQ(d["record"]["item_shelf_key"], 0);
    EXPECT_TRUE(played(d, "item03.wav", 30));
    EXPECT_FALSE(hasImage(d, "item_oiler_key.jpg"));
    EXPECT_TRUE(hasImage(d, "img/tolvane/item_book_key.png"));  // the pick-up close-up
    EXPECT_EQ(d["panel"]["held"], json({3, 21}));
    EXPECT_EQ(d["selectedItem"], 0);
    d = g.tap(240, 140);  // closes the pick-up close-up
    EXPECT_FALSE(hasImage(d, "img/tolvane/item_book_key.png"));
    EXPECT_EQ(d["viewerItem"], 3);

    // Look away, then close with the lid.
    d = g.tap(kInsideX, kInsideY);
    EXPECT_TRUE(hasImage(d, "item_oiler_open.png"));
    EXPECT_FALSE(hasImage(d, "item_oiler_kotti.png"));
    d = g.tap(kLidX, kLidY);
    EXPECT_TRUE(played(d, "omori_open.wav", 3));
    EXPECT_TRUE(hasImage(d, "img/tolvane/item_oiler.png"));
    EXPECT_TRUE(hasImage(d, "item_oiler_off.png"));
    EXPECT_FALSE(hasImage(d, "item_oiler_huta_open.png"));
}

TEST(Oiler, ClosingWhileLookingInStartsOutsideNextTime) {
    Game g({{3, 2}, {21, 1}});
    g.openCloseUp(3);
    g.tap(kOpenX, kOpenY);
    g.tap(kInsideX, kInsideY);
    g.tap(kLidX, kLidY);
    g.tap(kOpenX, kOpenY);
    json d = g.tap(kInsideX, kInsideY);
    EXPECT_TRUE(hasImage(d, "item_oiler_kotti.png"));  // looks in, not away
}

TEST(Oiler, NoKeyOnceHeldOrUsedOnTheShelf) {
    struct Case {
        int key;
        int shelfKey;
    };
    for (Case c : {Case{1, 0}, Case{0, 1}}) {
        Game g({{3, 2}, {21, c.key}}, {{"shelf_key", c.shelfKey}});
        g.openCloseUp(3);
        g.tap(kOpenX, kOpenY);
        json d = g.tap(kInsideX, kInsideY);
        EXPECT_TRUE(hasImage(d, "item_oiler_kotti.png"));
        EXPECT_FALSE(hasImage(d, "item_oiler_key.jpg"));
        d = g.tap(kInsideX, kInsideY);  // no key to take: looks away
        EXPECT_EQ(g.item(21), c.key);
        EXPECT_TRUE(hasImage(d, "item_oiler_open.png"));
    }
}

TEST(Oiler, PouringNeedsTheViewInsideTheOpenCanAndStateTwo) {
    // The shelf already opened, so no key lies in the oiler (item 21 would share the can's slot).
    Game g({{3, 2}, {13, 2}}, {{"shelf_key", 1}});
    g.openCloseUp(3);
    g.tap(kOpenX, kOpenY);
    g.select(9);  // the oil can, selected while looking from outside
    json d = g.tap(kInsideX, kInsideY);
    EXPECT_EQ(g.item(3), 2);  // this tap only looked in
    EXPECT_TRUE(hasImage(d, "item_oiler_kotti.png"));

    d = g.run("tap 160 160\nwait 400");
    EXPECT_TRUE(played(d, "pouring_wine.wav", 4));
    EXPECT_EQ(g.item(3), 3);
    EXPECT_EQ(g.item(13), 2);
    EXPECT_TRUE(blocked(g));
    // The close button does nothing while the blocker holds.
    d = g.tap(kCloseX, kCloseY, 1000);
    EXPECT_EQ(d["viewerItem"], 3);
    EXPECT_TRUE(blocked(g));
    EXPECT_TRUE(hasImage(d, "item_oiler_oil_in.jpg"));
    d = g.run("wait 800");
    EXPECT_FALSE(blocked(g));
    EXPECT_EQ(d["selectedItem"], 13);  // the panel was not refreshed
    EXPECT_EQ(d["panel"]["held"], json({3, 13}));
}

TEST(Oiler, OtherwiseTheSecondInsideTapLooksAway) {
    // Unopened can, or an oiler already full.
    struct Case {
        int oiler, can;
    };
    for (Case c : {Case{2, 1}, Case{3, 2}}) {
        Game g({{3, c.oiler}, {13, c.can}}, {{"shelf_key", 1}});
        g.openCloseUp(3);
        g.tap(kOpenX, kOpenY);
        json d = g.tap(kInsideX, kInsideY);
        if (c.oiler == 3) {
            EXPECT_TRUE(hasImage(d, "item_oiler_oil_in.jpg"));
            EXPECT_EQ(d["itemText"]["text"], "油が入っている");
        }
        EXPECT_EQ(g.select(9)["selectedItem"], 13);
        d = g.tap(kInsideX, kInsideY);
        EXPECT_FALSE(played(d, "pouring_wine.wav", 4));
        EXPECT_EQ(g.item(3), c.oiler);
        EXPECT_TRUE(hasImage(d, "item_oiler_open.png"));
        EXPECT_FALSE(hasImage(d, "item_oiler_oil_in.jpg"));
    }
}
