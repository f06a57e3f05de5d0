// View D's metal box with its dial lock, and the last box: played from prepared saves through the
// title and view A, checking the dumped state, the sounds and the save file.
#include "test_view_d_play.h"

namespace viewd {
namespace {

// main_d_metalbox
constexpr P kTip{420, 120}, kLock{240, 230}, kOpenLid{200, 100}, kCloseLid{240, 40}, kHomeKey{223, 160};
// main_d_metalbox_key
constexpr P kDial[3] = {{167, 170}, {242, 170}, {317, 170}};
// main_d_lastbox
constexpr P kLeftScrew{90, 160}, kRightScrew{370, 160}, kBoxLid{240, 150}, kBoxClose{240, 40},
    kLastKey{205, 165};

// ---- the metal box ----

TEST_F(ViewD, TheTipIsTakenFromTheMetalBoxAndTheBackArrowReturnsToTheRoom) {
    // The box is entered straight from the room here, so `from_d` must read 1. The back arrow
    // takes its target from that visit and leaves the field at 0 again.
    enterD();
    tap(kToMetalBox);
    ASSERT_EQ(scene(), "main_d_metalbox");
    EXPECT_EQ(field("from_d"), 1);
    expectShown({"main_d_metalbox.jpg", "main_d_metalbox_saki.jpg"},
                {"main_d_metalbox_saki_open.jpg", "main_d_metalbox_home_key.jpg",
                 "main_d_metalbox_key_open.jpg", "main_d_metalbox_open.jpg"});
    // While the box is locked there is no lid spot. The lock is the only way on, and taking the
    // tip removes its own spot.
    EXPECT_EQ(enabledSpots(), (std::set<std::string>{"tip", "lock"}));
    tap(kTip);
    EXPECT_TRUE(shows("img/tolvane/item_driver_saki.png"));
    EXPECT_FALSE(shows("main_d_metalbox_saki.jpg"));
    EXPECT_EQ(channelsOf("item03.wav"), std::vector<int>{30});
    EXPECT_EQ(item(16), 1);
    EXPECT_EQ(field("item_driver_saki"), 1);
    EXPECT_TRUE(last["panel"]["open"].get<bool>());
    closePickUp();
    EXPECT_EQ(enabledSpots(), std::set<std::string>{"lock"});
    tap(viewa::kBackArrow);
    EXPECT_EQ(scene(), "main_d");
    // The default of -1 differs from both 0 and 1, so a save that lacks the field fails the check
    // instead of passing as "cleared".
    EXPECT_EQ(saved()->value("from_d", -1), 0);
    tap(kToShelf);
    EXPECT_FALSE(shows("main_d_shelf_saki.jpg")) << "the tip is gone from the shelf";
}

TEST_F(ViewD, TheMetalBoxReturnsWhereTheVisitStarted) {
    enterD();
    // From the shelf after the room: back to the shelf.
    tap(kToShelf);
    tap({350, 30});
    ASSERT_EQ(scene(), "main_d_metalbox");
    EXPECT_EQ(field("from_d"), 0);
    tap(viewa::kBackArrow);
    EXPECT_EQ(scene(), "main_d_shelf");
    // This second arrow leaves the shelf, because `kToMetalBox` below is a place in the room.
    tap(viewa::kBackArrow);
    // From the room, through the lock close-up and back: still to the room.
    tap(kToMetalBox);
    tap(kLock);
    ASSERT_EQ(scene(), "main_d_metalbox_key");
    tap(viewa::kBackArrow);
    ASSERT_EQ(scene(), "main_d_metalbox");
    // The detour through the lock must leave `from_d` at 1. With 0, as in the shelf visit above,
    // the next arrow would lead to the shelf.
    EXPECT_EQ(field("from_d"), 1);
    tap(viewa::kBackArrow);
    EXPECT_EQ(scene(), "main_d");
    EXPECT_EQ(field("from_d"), 0);
}

// Drives the three dials by taps and reads their digits back from the dumped pictures. A dial
// starts at 0, moves on one digit per tap and returns to its digit after ten.
class DialLockPlay : public ViewD {
protected:
    // By default the player holds the shard, item 35, and `item_mirror` is 1 to match, as if it
    // had been picked up. Pass another preparation to arrive without it. The return type has to be
    // void for ASSERT_EQ, and a failed assertion leaves only this helper, not the calling test.
    void enterLock(const std::function<void(json&)>& prepare = holding({35}, [](json& r) {
                       r["item_mirror"] = 1;
                   })) {
        enterD(prepare);
        tap(kToMetalBox);
        tap(kLock);
        ASSERT_EQ(scene(), "main_d_metalbox_key");
    }
    void turn(int dial, int times) {
        for (int i = 0; i < times; ++i) tap(kDial[dial], 30);
    }
    // More than one object may sit at a dial's place, so the scan runs to the end and the last
    // match wins. Positions are whole numbers and compare exactly. The result is empty if no
    // picture is there, and `dial` must be 0 to 2.
    std::string digitImage(int dial) const {
        // The newest picture at the dial's place.
        const double xs[3] = {145, 216, 289};
        std::string img;
        for (const auto& o : last["objects"])
            if (o["image"].is_string() && o["x"] == xs[dial] && o["y"] == 146) img = o["image"];
        return img;
    }
};

TEST_F(DialLockPlay, TheCompletingTurnOpensTheBoxWhicheverDialItIs) {
    // The order in which the dials are set; the last turn of the last dial completes the code.
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {0, 2, 1}};
    // Indexed by dial, not by turning order. For the order 2, 1, 0 the test turns dial 2 once,
    // dial 1 seven times and dial 0 three times, and the separate tap below brings dial 0 to 4.
    const int code[3] = {4, 7, 1};
    for (const auto& order : orders) {
        SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
        // The passes share one fixture, so without this the second pass would find two
        // `kachi18.wav` entries where exactly one is expected.
        sounds.clear();
        enterLock();
        EXPECT_EQ(digitImage(0), "img/suuji/suuji_0.png");
        turn(order[0], code[order[0]]);
        turn(order[1], code[order[1]]);
        turn(order[2], code[order[2]] - 1);
        // One turn short of the code, nothing has opened and all three dials still respond. With
        // dial 2 last, its code of 1 means no turn at all before this point.
        EXPECT_EQ(field("metalbox_key"), 0);
        EXPECT_TRUE(enabledSpots().size() == 3);
        tap(kDial[order[2]], 100);
        EXPECT_EQ(field("metalbox_key"), 1);
        EXPECT_EQ(item(35), 0) << "the shard is used up";
        EXPECT_EQ(channelsOf("kachi18.wav"), std::vector<int>{1});
        // This picture belongs to the lock close-up. The similar name with a single "o" is the one
        // shown on the box after the cut-scene.
        EXPECT_TRUE(shows("main_d_metalbox_key_oopen.jpg"));
        EXPECT_EQ(digitImage(0), "img/suuji/suuji_4.png");
        EXPECT_EQ(digitImage(1), "img/suuji/suuji_7.png");
        EXPECT_EQ(digitImage(2), "img/suuji/suuji_1.png");
        // The cut-scene: no arrow, no panel button, the dials take nothing.
        EXPECT_FALSE(arrowShown("arrowBackButton"));
        EXPECT_EQ(h->shell().itemPanelHandler->itemButton->alpha, 0);
        EXPECT_TRUE(enabledSpots().empty());
        // An accepted tap would move dial 0 from 4 to 5.
        tap(kDial[0], 100);
        EXPECT_EQ(digitImage(0), "img/suuji/suuji_4.png");
        wait(900);
        EXPECT_EQ(scene(), "main_d_metalbox");
        expectShown({"main_d_metalbox_key_open.jpg"}, {});
        EXPECT_EQ(enabledSpots(), (std::set<std::string>{"tip", "openLid"}));
        EXPECT_EQ(saved()->value("metalbox_key", 0), 1);
        // The buttons reach 0.8 only some time after the scene has changed, hence a second wait.
        wait(600);
        EXPECT_NEAR(h->shell().itemPanelHandler->itemButton->alpha, 0.8, 1e-6);
        EXPECT_NEAR(h->shell().backToOpeningButton->alpha, 0.8, 1e-6);
    }
}

TEST_F(DialLockPlay, DigitsAreComparedOnlyAfterATurnAndLeavingKeepsNothing) {
    enterLock();
    turn(0, 4);
    turn(1, 7);
    // Four turns plus seven give eleven sounds. The first plays on channel 3, and after 5 the
    // count goes back to 2.
    EXPECT_EQ(channelsOf("switch1.wav"), (std::vector<int>{3, 4, 5, 2, 3, 4, 5, 2, 3, 4, 5}))
        << "one rotating channel from 2 to 5 for the three dials";
    tap(viewa::kBackArrow);
    tap(kLock);
    EXPECT_EQ(digitImage(0), "img/suuji/suuji_0.png");
    EXPECT_EQ(digitImage(1), "img/suuji/suuji_0.png");
    // Had the 4 and 7 survived leaving, this one turn would complete the code. The dials now read
    // 0, 0, 1.
    turn(2, 1);
    EXPECT_EQ(field("metalbox_key"), 0) << "the dials start over";
    // A full round of a dial passes the code by without opening.
    turn(2, 10);
    EXPECT_EQ(digitImage(2), "img/suuji/suuji_1.png");
    EXPECT_EQ(field("metalbox_key"), 0);
}

TEST_F(DialLockPlay, TheCodeOpensTheBoxWithoutTheShard) {
    // No shard is held and `item_mirror` stays 0. Opening must then neither need the item nor mark
    // it as taken.
    enterLock(holding({}));
    turn(0, 4);
    turn(1, 7);
    turn(2, 1);
    EXPECT_EQ(field("metalbox_key"), 1);
    EXPECT_EQ(item(35), 0);
    EXPECT_EQ(field("item_mirror"), 0) << "the shard still lies on the shelf top";
    wait(1200);
    EXPECT_EQ(scene(), "main_d_metalbox");
}

TEST_F(ViewD, TheOpenedMetalBoxHoldsTheHomeKey) {
    // Setting `metalbox_key` in the save skips the dials, so the box offers its lid at once in
    // place of the lock.
    enterD(holding({}, [](json& r) { r["metalbox_key"] = 1; }));
    tap(kToMetalBox);
    EXPECT_EQ(enabledSpots(), (std::set<std::string>{"tip", "openLid"}));
    tap(kOpenLid);
    EXPECT_EQ(channelsOf("metalbox_open.wav"), std::vector<int>{1});
    // The tip has a separate picture for the open lid, which replaces the closed one while the tip
    // is still there.
    expectShown({"main_d_metalbox_open.jpg", "main_d_metalbox_home_key.jpg", "main_d_metalbox_saki_open.jpg"},
                {"main_d_metalbox_saki.jpg", "main_d_metalbox_key_open.jpg"});
    EXPECT_EQ(enabledSpots(), (std::set<std::string>{"tip", "closeLid", "homeKey"}));
    tap(kHomeKey);
    EXPECT_TRUE(shows("img/tolvane/item_home_key.png"));
    EXPECT_EQ(item(22), 1);
    EXPECT_EQ(field("item_home_key"), 1);
    closePickUp();
    EXPECT_FALSE(shows("main_d_metalbox_home_key.jpg"));
    // The tip can be taken with the lid open.
    tap(kTip);
    EXPECT_EQ(item(16), 1);
    closePickUp();
    EXPECT_FALSE(shows("main_d_metalbox_saki_open.jpg"));
    tap(kCloseLid);
    EXPECT_EQ(channelsOf("metalbox_close.wav"), std::vector<int>{2});
    expectShown({"main_d_metalbox_key_open.jpg"},
                {"main_d_metalbox_open.jpg", "main_d_metalbox_saki.jpg", "main_d_metalbox_home_key.jpg"});
    // Opening again redraws the inside, which shows that the key's absence is remembered and not
    // just a picture removed once.
    tap(kOpenLid);
    EXPECT_FALSE(shows("main_d_metalbox_home_key.jpg")) << "the key is taken";
    EXPECT_EQ(enabledSpots(), std::set<std::string>{"closeLid"});
}

TEST_F(ViewD, WhereTheLidAndTheTipOverlapTheLidTakesTheTouch) {
    enterD(holding({}, [](json& r) { r["metalbox_key"] = 1; }));
    tap(kToMetalBox);
    tap({360, 120});  // inside both the tip's and the open-lid rectangle
    // Both checks are needed: the picture shows that the lid got the touch, and item 16 at 0 that
    // the tip did not get it too.
    EXPECT_TRUE(shows("main_d_metalbox_open.jpg"));
    EXPECT_EQ(item(16), 0);
}

// ---- the last box ----

TEST_F(ViewD, TheScrewdriverOpensTheLastBoxAndTheLastKeyLiesInside) {
    // Item 33 is the screwdriver, and item 1 serves as the wrong item to try.
    enterD(holding({33, 1}));
    tap(kToLastBox);
    ASSERT_EQ(scene(), "main_d_lastbox");
    EXPECT_TRUE(shows("main_d_lastbox.jpg"));
    EXPECT_EQ(enabledSpots(), (std::set<std::string>{"leftScrew", "rightScrew"}));
    // Another item or none does nothing.
    tap(kLeftScrew);
    select(1);
    tap(kRightScrew);
    EXPECT_EQ(field("lastbox_neji"), 0);
    EXPECT_TRUE(played("kachi12.wav").empty());

    select(33);
    // One tap on either screw's place with the right item is meant to be enough: here the right
    // one is tapped, and both screw spots give way to the lid.
    tap(kRightScrew);
    EXPECT_EQ(channelsOf("kachi12.wav"), std::vector<int>{10});
    EXPECT_EQ(field("lastbox_neji"), 1);
    EXPECT_EQ(item(33), 0);
    EXPECT_FALSE(last["panel"]["open"].get<bool>());
    EXPECT_TRUE(shows("main_d_lastbox_nasi.jpg"));
    EXPECT_EQ(enabledSpots(), std::set<std::string>{"openLid"});

    // The lid opens and closes any number of times.
    for (int i = 0; i < 3; ++i) {
        tap(kBoxLid);
        expectShown({"main_d_lastbox_open.jpg", "main_d_lastbox_key.jpg"}, {});
        EXPECT_EQ(enabledSpots(), (std::set<std::string>{"closeLid", "lastKey"}));
        tap(kBoxClose);
        expectShown({"main_d_lastbox_nasi.jpg"}, {"main_d_lastbox_open.jpg", "main_d_lastbox_key.jpg"});
    }
    // Counted before the lid is opened again below, so three rounds give exactly three sounds
    // each.
    EXPECT_EQ(channelsOf("100130_063520_2.wav"), (std::vector<int>{11, 11, 11}));
    EXPECT_EQ(channelsOf("100130_063520_4.wav"), (std::vector<int>{12, 12, 12}));

    tap(kBoxLid);
    // The panel is opened by hand first, otherwise the later check that taking the key closes it
    // would prove nothing.
    tap(viewa::kPanelButton, 600);
    ASSERT_TRUE(last["panel"]["open"].get<bool>());
    tap(kLastKey);
    EXPECT_TRUE(shows("img/tolvane/item_last_key.png"));
    EXPECT_EQ(item(34), 1);
    EXPECT_EQ(field("item_last_key"), 1);
    EXPECT_FALSE(last["panel"]["open"].get<bool>()) << "taking the last key closes the panel";
    closePickUp();
    EXPECT_FALSE(shows("main_d_lastbox_key.jpg"));
    tap(kBoxClose);
    tap(kBoxLid);
    EXPECT_FALSE(shows("main_d_lastbox_key.jpg")) << "only while the key has not been taken";

    tap(viewa::kBackArrow);
    EXPECT_EQ(scene(), "main_d") << "the last box was entered from the room";
    EXPECT_TRUE(shows("main_d_neji_nasi.jpg"));
    EXPECT_EQ(saved()->value("lastbox_neji", 0), 1);
    EXPECT_EQ(saved()->value("item_last_key", 0), 1);
    tap(kToShelf);
    EXPECT_TRUE(shows("main_d_shelf_neji_nasi.jpg"));
    // The same box is now entered from the shelf, so the arrow must lead back there, unlike the
    // visit from the room above.
    tap({160, 30});
    EXPECT_TRUE(shows("main_d_lastbox_nasi.jpg")) << "the screws stay out";
    EXPECT_EQ(enabledSpots(), std::set<std::string>{"openLid"});
    tap(viewa::kBackArrow);
    EXPECT_EQ(scene(), "main_d_shelf");
}

}  // namespace
}  // namespace viewd
