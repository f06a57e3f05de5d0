// Views G and H played through like a player would, in the two visits the puzzle chain makes:
// first in the dark (lamp, memo, floor, switch box, lever), then with the lights on and the book
// read (the shelf and the oil can). Every step is a tap at a place on screen or a wait, so the
// script reads as the walkthrough of these two views.
#include "test_view_gh_play.h"

namespace viewgh {
namespace {

// The item panel's buttons: the panel button, and the slot of an item in the open strip.
constexpr P kSlot4{205.5, 299};  // the light bulb (10) and later the memo (11)
constexpr P kViewerClose{384, 48}, kViewerCentre{240, 140};

class Walkthrough : public Inside {
protected:
    // Opens the panel when it is shut and taps the item's slot; the item must end up selected.
    void selectAt(P slot, int n) {
        if (!last["panel"]["open"].get<bool>()) tap(kPanelButton, 600);
        tap(slot, 300);
        ASSERT_EQ(last["selectedItem"], n) << "slot " << slot.x << " holds item " << n;
    }
};

// Arriving from view F in the dark with the iron plate propped in the window of view E, the light
// bulb from view C in the panel.
TEST_F(Walkthrough, InTheDarkTheLampTheMemoTheFloorAndTheLever) {
    enterHolding("main_f", {10}, [](json& r) { r["window_metal"] = 1; });
    tap(kLeftArrow);  // view F -> view G
    ASSERT_EQ(scene(), "main_g");
    EXPECT_EQ(spots(), std::vector<std::string>{"floor"});

    tap(kLeftArrow);  // view G -> view H
    ASSERT_EQ(scene(), "main_h");
    tap(kLamp);  // (105, 75)
    ASSERT_EQ(scene(), "main_h_light");
    selectAt(kSlot4, 10);  // the light bulb
    tap(kSocket, 1300);    // (215, 120): the bulb swap
    EXPECT_EQ(field("main_h_dennkyuu"), 1);
    tap(kCord, 900);  // (272.5, 220): pull the cord
    EXPECT_EQ(field("main_h_dennkyuu"), 2);
    tap(kToSwitch);  // (265, 285)
    ASSERT_EQ(scene(), "main_h_switch");

    tap(kMemo);  // (230, 60)
    EXPECT_EQ(item(11), 1);
    tap(kViewerCentre);  // closes the pick-up close-up
    // Unfold the memo in the viewer: select, open, tap it, close.
    selectAt(kSlot4, 11);
    tap(kSlot4, 500);
    tap(kViewerCentre, 500);
    EXPECT_EQ(item(11), 2);
    tap(kViewerClose, 500);

    tap(kBackArrow);   // -> view H
    tap(kRightArrow);  // -> view G
    ASSERT_EQ(scene(), "main_g");
    tap(kFloor);  // (180, 285): the lit floor
    ASSERT_EQ(scene(), "main_g_floor");
    selectAt(kSlot4, 11);
    tap(kFloorMemo);  // (240, 170): the digits 2 9 5 show through
    EXPECT_TRUE(shows("main_g_floor_memo.jpg"));

    tap(kBackArrow);  // -> view G
    tap(kLeftArrow);  // -> view H
    tap(kSwitchBox);  // (110, 135)
    ASSERT_EQ(scene(), "main_h_switch");
    tap(kDial);  // (170, 250)
    ASSERT_EQ(scene(), "main_h_switch_angou");
    for (auto [dial, turns] : {std::pair{0, 2}, std::pair{1, 9}, std::pair{2, 5}})
        for (int i = 0; i < turns; ++i) tap(kDials[dial], 100);
    EXPECT_EQ(field("main_h_switch"), 1);
    EXPECT_EQ(item(11), 0) << "the memo is used up";
    wait(1100);  // back to the box by itself
    ASSERT_EQ(scene(), "main_h_switch");

    tap(kLid);  // (170, 160)
    EXPECT_TRUE(shows("main_h_switch_open.jpg"));
    tap(kLever, 3400);  // (250, 195): the lights come on and view F shows
    ASSERT_EQ(scene(), "main_f");
    wait(500);
    auto file = saved();
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)["home_denki"], 1);
    EXPECT_EQ((*file)["main_h_dennkyuu"], 2);
    EXPECT_EQ((*file)["main_h_switch"], 1);
    EXPECT_EQ((*file)["item_memo"], 1);
    EXPECT_EQ((*file)["item"][9], 0);
    EXPECT_EQ((*file)["item"][10], 0);

    // Every inner view of these two shows lit now.
    tap(kLeftArrow);
    ASSERT_EQ(scene(), "main_g");
    EXPECT_TRUE(shows("main_g_light.jpg"));
    EXPECT_TRUE(shows("main_g_light_open.jpg"));
    EXPECT_EQ(spots(), (std::vector<std::string>{"shelf", "cabinet"}));
    tap(kLeftArrow);
    EXPECT_TRUE(shows("main_h_lights_open.jpg"));
}

// Back from view F with the lights on and the book read (the cigar butt showed the shapes: circle
// square triangle, triangle circle square), holding the book, its key gone into it, and the pliers.
TEST_F(Walkthrough, WithTheLightsOnTheShelfAndTheOilCan) {
    enterHolding("main_f", {1, 18}, [](json& r) {
        r["window_metal"] = 1;
        r["home_denki"] = 1;
        r["main_h_dennkyuu"] = 2;
        r["main_h_switch"] = 1;
        r["item_memo"] = 1;
        r["item"][8] = 3;  // the book, unlocked and read
    });
    tap(kLeftArrow);  // view F -> view G
    ASSERT_EQ(scene(), "main_g");
    tap(kShelf);  // (225, 205)
    ASSERT_EQ(scene(), "main_g_shelf");
    tap(kShelfLock);  // (235, 267.5)
    ASSERT_EQ(scene(), "main_g_shelf_key");
    // circle, square, triangle, triangle, circle, square
    for (int b : {0, 2, 1, 1, 0, 2}) tap(kButtons[b], 100);
    EXPECT_EQ(field("main_g_shelf_key"), 1);
    wait(2200);  // back to the shelf by itself
    ASSERT_EQ(scene(), "main_g_shelf");

    tap(kShelfDoor);  // (240, 160)
    tap(kOilCan);     // (175, 110)
    EXPECT_EQ(item(13), 1);
    tap(kViewerCentre);  // closes the pick-up close-up
    tap(kBackArrow);     // -> view G
    ASSERT_EQ(scene(), "main_g");
    EXPECT_FALSE(shows("main_g_oil_can.jpg"));
    auto file = saved();
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)["main_g_shelf_key"], 1);
    EXPECT_EQ((*file)["item_oil_can"], 1);
    for (int n : {1, 9, 18, 19}) EXPECT_EQ((*file)["item"][n - 1], 0) << n;
    EXPECT_EQ((*file)["item"][12], 1);
    tap(kPanelButton, 600);
    EXPECT_EQ(held(), std::vector<int>{13});
}

}  // namespace
}  // namespace viewgh
