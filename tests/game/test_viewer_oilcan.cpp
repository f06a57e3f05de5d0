// The oil can's close-up: prying it open with the spoon, then the lid.
#include "test_items_fixture.h"

using namespace itemtest;

namespace {
constexpr double kLidX = 200, kLidY = 85;  // pry and lid zones
// The shell's click blocker counts as active only at an alpha of exactly 1.
bool blocked(Game& g) { return g.h.shell().no_click->alpha == 1; }
}  // namespace

TEST(OilCan, ClosedCanRefusesAnythingButTheSpoon) {
    Game g({{13, 1}, {2, 1}});
    g.openCloseUp(9);
    json d = g.tap(235, 180);
    EXPECT_EQ(d["itemText"]["text"], "オイル缶だ");
    d = g.tap(kLidX, kLidY);
    EXPECT_EQ(d["itemText"]["text"], "固くて開かない・・・・");
    // Item 2 stands for any wrong tool: it gets the same refusal as an empty hand and leaves the
    // can in state 1.
    g.select(2);
    d = g.tap(kLidX, kLidY);
    EXPECT_EQ(d["itemText"]["text"], "固くて開かない・・・・");
    EXPECT_EQ(g.item(13), 1);
}

TEST(OilCan, TheSpoonPriesItOpenThenTheLidToggles) {
    Game g({{13, 1}, {12, 1}});
    g.openCloseUp(9);
    g.select(4);
    json d = g.run("tap 200 85\nwait 100");
    // The record changes at once, while the animation still runs: the spoon shows at 100 ms, the
    // can is open by 800 ms, and the blocker is gone by 1800 ms.
    EXPECT_EQ(g.item(13), 2);
    EXPECT_TRUE(blocked(g));
    EXPECT_TRUE(hasImage(d, "item_oil_can_spoon.png"));
    d = g.run("wait 700");
    EXPECT_TRUE(played(d, "oil_open.wav", 1));
    EXPECT_TRUE(hasImage(d, "item_oil_can_spoon_open.png"));
    EXPECT_TRUE(hasImage(d, "item_oil_can_open.png"));
    EXPECT_TRUE(blocked(g));
    d = g.run("wait 1000");
    EXPECT_FALSE(blocked(g));
    EXPECT_FALSE(hasImage(d, "item_oil_can_spoon_open.png"));
    EXPECT_TRUE(hasImage(d, "item_oil_can_open.png"));
    EXPECT_EQ(d["selectedItem"], 12);  // the panel was not refreshed

    // The lid is open now: each tap toggles it and says the same.
    d = g.tap(kLidX, kLidY);
    // Closing and opening the lid have their own files and channels, 3 and 2, apart from the
    // prying sound on channel 1.
    EXPECT_TRUE(played(d, "oill_close.wav", 3));
    EXPECT_FALSE(hasImage(d, "item_oil_can_open.png"));
    EXPECT_EQ(d["itemText"]["text"], "中身は残ってるようだ");
    d = g.tap(kLidX, kLidY);
    EXPECT_TRUE(played(d, "oill_open.wav", 2));
    EXPECT_TRUE(hasImage(d, "item_oil_can_open.png"));
    EXPECT_EQ(d["itemText"]["text"], "中身は残ってるようだ");
}

TEST(OilCan, AReopenedCanShowsItsLidShut) {
    Game g({{13, 2}});
    json d = g.openCloseUp(9);
    // State 2 only records that the can was pried open. Whether the lid is up belongs to the
    // close-up, which starts with it shut.
    EXPECT_FALSE(hasImage(d, "item_oil_can_open.png"));
    d = g.tap(kLidX, kLidY);
    EXPECT_TRUE(played(d, "oill_open.wav", 2));
    EXPECT_TRUE(hasImage(d, "item_oil_can_open.png"));
}
