// The last door of view A: locked, refusing the wrong keys, opened by the last key.
#include "test_viewa_play.h"

namespace viewa {
namespace {


class Door : public Play {
protected:
    void toDoor(std::vector<int> items) {
        // The record says the last key has been picked up, whatever the panel holds; the panel
        // gets just the items passed in.
        startGame(holding(items, [](json& r) { r["item_last_key"] = 1; }));
        tapOn("door");
        ASSERT_EQ(scene(), "main_a_door");
    }
};

TEST_F(Door, WithoutAKeyTheDoorRattlesOnRotatingChannels) {
    toDoor({});
    for (int i = 0; i < 6; ++i) {
        run("down 160 200\nwait 50");
        EXPECT_TRUE(shows("main_a_door_hiku.jpg")) << "the door gives a little while held";
        run("up 160 200\nwait 50");
        EXPECT_FALSE(shows("main_a_door_hiku.jpg"));
    }
    // The channel moves on with each rattle. It starts at 2 and runs up to 5, so the fifth rattle
    // plays on 1 and the sixth on 2 again.
    EXPECT_EQ(channelsOf("door-close.wav"), (std::vector<int>{2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(field("last_door"), 0);
}

class WrongKey : public Door, public ::testing::WithParamInterface<int> {};

// With a wrong key selected, touch-down does nothing and the refusal waits for the touch to end;
// the key is kept and the door does not rattle.
TEST_P(WrongKey, OnlyTellsWhenTheTouchEnds) {
    toDoor({GetParam()});
    select(GetParam());
    // The 300 ms hold gives a message time to appear, so alpha 0 shows that nothing started at
    // touch-down.
    run("down 160 200\nwait 300");
    EXPECT_FALSE(shows("main_a_door_hiku.jpg"));
    EXPECT_EQ(messageAlpha(), 0.0);
    run("up 160 200\nwait 300");
    EXPECT_EQ(message(), "ここの鍵では無いようだ");
    EXPECT_NEAR(messageAlpha(), 0.6, 1e-6);
    EXPECT_EQ(test::Harness::objectsWithText(last, "ここの鍵では無いようだ")[0]["x"], 155);
    EXPECT_TRUE(played("door-close.wav").empty());
    EXPECT_EQ(field("last_door"), 0);
    EXPECT_EQ(item(GetParam()), 1);
    tapOn("arrowBackButton", 600);
    EXPECT_EQ(messageAlpha(), 0.0) << "leaving the door fades the message out";
}

INSTANTIATE_TEST_SUITE_P(ViewA, WrongKey, ::testing::Values(19, 20, 21, 22));

// Unlocking and opening take separate touches: the first uses up the key and sets last_door at
// touch-down, and its release must not count as the opening tap.
TEST_F(Door, LastKeyUnlocksAtTouchDownAndTheDoorStaysUnlocked) {
    toDoor({34});
    select(34);
    run("down 160 200\nwait 50");
    EXPECT_EQ(channelsOf("key_sound.wav"), std::vector<int>{5});
    EXPECT_EQ(field("last_door"), 1);
    EXPECT_EQ(item(34), 0);
    // The key leaves the items but stays marked as taken.
    EXPECT_EQ(field("item_last_key"), 1);
    EXPECT_EQ(last["panel"]["open"], false);
    EXPECT_EQ(last["selectedItem"], 0);
    run("up 160 200\nwait 100");
    EXPECT_EQ(scene(), "main_a_door") << "the touch that unlocks does not open";
    EXPECT_FALSE(shows("main_a_door_hiku.jpg"));
    EXPECT_TRUE(played("door-close.wav").empty());
    EXPECT_TRUE(played("door_open.wav").empty());

    tapOn("arrowBackButton");
    EXPECT_EQ(saved()->value("last_door", 0), 1);
    EXPECT_EQ((*saved())["item"][33], 0);
    tapOn("door");
    EXPECT_FALSE(shows("main_a_door_hiku.jpg")) << "the door shows closed";
    tap(kPanelButton, 600);
    EXPECT_EQ(last["panel"]["held"], json::array()) << "the key is gone";

    tapOn("door");
    EXPECT_EQ(channelsOf("door_open.wav"), std::vector<int>{11});
    EXPECT_TRUE(shows("main_a_door_hiku.jpg"));
    EXPECT_EQ(last["isBGM"], "off");
}

}  // namespace
}  // namespace viewa
