// View G: the room in the dark and lit, the lit floor and the memo, the shelf with its door and the
// oil can, and the button lock.
#include "test_view_gh_play.h"

namespace viewgh {
namespace {

using ViewG = Inside;

// ---- main_g ----

struct RoomCase {
    // Also becomes the suffix of the generated test name, so it must be unique within its suite
    // and hold only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Changes the record before the game is continued over it; left empty, the room is entered
    // with the starting record as it is.
    std::function<void(json&)> prepare;
    // The order counts: expectPictures looks for each picture only after the place where it found
    // the one before, though other objects may lie between them.
    std::vector<std::pair<std::string, Box>> pictures;
    // Listed apart because expectPictures lets extra pictures pass, so a picture that must be
    // absent has to be checked by itself.
    std::vector<std::string> hidden;
    // The complete list of enabled spots in drawing order; it is compared for equality, so an
    // extra spot fails the case as surely as a lost one.
    std::vector<std::string> spots;
};
// GoogleTest finds this overload by the argument's type and prints the case name on a failure
// instead of a dump of the struct's bytes.
inline void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class ViewGRoom : public Inside, public ::testing::WithParamInterface<RoomCase> {};

// Enters the room straight from the prepared record and checks three things the record decides:
// what is drawn, what must not be drawn, and which spots can be tapped. The arrows are checked in
// all cases, since neither the light nor the window takes them away.
TEST_P(ViewGRoom, PicturesAndSpotsFollowTheLightsAndTheWindow) {
    const auto& c = GetParam();
    enter("main_g", c.prepare);
    expectPictures(c.pictures);
    for (const auto& image : c.hidden) EXPECT_FALSE(shows(image)) << image;
    EXPECT_EQ(spots(), c.spots);
    // alphaOfNamed gives 0 for a control that is not in the dump, so a missing arrow fails here
    // too.
    EXPECT_NEAR(alphaOfNamed("arrowLeftButton"), 0.8, 1e-9);
    EXPECT_NEAR(alphaOfNamed("arrowRightButton"), 0.8, 1e-9);
}

const std::vector<std::string> kOverlays = {"main_g_oil_can.jpg", "main_g_light_open.jpg",
                                            "main_g_key_oopen.jpg"};

// The cases cross the light with the window. In the dark the window decides between the plain room
// and the lit floor, and with it the floor spot. With the light on it only adds the
// main_g_light_open.jpg overlay, while the shelf and cabinet spots are there either way.
INSTANTIATE_TEST_SUITE_P(
    ViewG, ViewGRoom,
    ::testing::Values(RoomCase{"darkWindowShut", {}, {{"main_g.jpg", kFull}}, kOverlays, {}},
                      RoomCase{"darkWindowPropped",
                               [](json& r) { r["window_metal"] = 1; },
                               {{"main_g_floor_light.jpg", kFull}},
                               kOverlays,
                               {"floor"}},
                      // What the room shows in the dark does not depend on the shelf.
                      RoomCase{"darkShelfOpenCanTaken",
                               [](json& r) {
                                   r["window_metal"] = 1;
                                   r["main_g_shelf_key"] = 1;
                                   r["item_oil_can"] = 1;
                               },
                               {{"main_g_floor_light.jpg", kFull}},
                               kOverlays,
                               {"floor"}},
                      RoomCase{"litWindowPropped",
                               [](json& r) {
                                   // The window is propped here as in the dark cases, yet the
                                   // floor picture and its spot are expected gone: the room light
                                   // overrides what the window does in the dark.
                                   r["home_denki"] = 1;
                                   r["window_metal"] = 1;
                               },
                               {{"main_g_light.jpg", kFull},
                                {"main_g_oil_can.jpg", {175, 164.3, 40.5, 43.5}},
                                {"main_g_light_open.jpg", {0, 0, 91.5, 143.5}}},
                               {"main_g_key_oopen.jpg", "main_g_floor_light.jpg"},
                               {"shelf", "cabinet"}},
                      RoomCase{
                          "litWindowShut",
                          [](json& r) { r["home_denki"] = 1; },
                          {{"main_g_light.jpg", kFull}, {"main_g_oil_can.jpg", {175, 164.3, 40.5, 43.5}}},
                          {"main_g_light_open.jpg", "main_g_key_oopen.jpg"},
                          {"shelf", "cabinet"}},
                      RoomCase{"litShelfOpen",
                               [](json& r) {
                                   r["home_denki"] = 1;
                                   r["main_g_shelf_key"] = 1;
                               },
                               {{"main_g_light.jpg", kFull},
                                {"main_g_oil_can.jpg", {175, 164.3, 40.5, 43.5}},
                                {"main_g_key_oopen.jpg", {211, 244, 24.5, 9.5}}},
                               {"main_g_light_open.jpg"},
                               {"shelf", "cabinet"}},
                      RoomCase{"litCanTaken",
                               [](json& r) {
                                   // All four flags together show that they act separately:
                                   // item_oil_can takes away just the can, while the window
                                   // overlay and the opened lock stay.
                                   r["home_denki"] = 1;
                                   r["window_metal"] = 1;
                                   r["main_g_shelf_key"] = 1;
                                   r["item_oil_can"] = 1;
                               },
                               {{"main_g_light.jpg", kFull},
                                {"main_g_light_open.jpg", {0, 0, 91.5, 143.5}},
                                {"main_g_key_oopen.jpg", {211, 244, 24.5, 9.5}}},
                               {"main_g_oil_can.jpg"},
                               {"shelf", "cabinet"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One tap in one state of the room. A tap that must be refused is written with main_g itself as
// the destination.
struct MoveCase {
    const char* name;
    std::function<void(json&)> prepare;
    P tap;
    const char* to;  // the scene after the tap
};
inline void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class ViewGMoves : public Inside, public ::testing::WithParamInterface<MoveCase> {};

// Every tap leaves the view with the record saved, or leaves it where it is.
TEST_P(ViewGMoves, GoesWhereTheStateAllows) {
    const auto& c = GetParam();
    // The case's own changes go in first and the marker after them, so a case cannot lose it. The
    // marker is a key the room has no part in; finding it in the save shows that the whole live
    // record was written, not just the fields the view works with.
    enter("main_g", [&](json& r) {
        // Calling an empty std::function throws, so a case without changes has to be skipped here.
        if (c.prepare) c.prepare(r);
        r["note"] = "kept";
    });
    tap(c.tap, 300);
    EXPECT_EQ(scene(), c.to);
    // For a refused tap the test asks only that the scene stays the same and says nothing about
    // the save.
    if (std::string(c.to) != "main_g") {
        // Fatal because the next lines dereference the saved record.
        ASSERT_TRUE(saved());
        EXPECT_EQ((*saved())["note"], "kept") << "leaving the view saved the live record";
        EXPECT_EQ((*saved())["game_start"], 1);
    }
}

const auto kDark = [](json&) {};
const auto kDarkWindow = [](json& r) { r["window_metal"] = 1; };
// The window is propped as well, so when the floor tap is refused in this state the cause is the
// light and not a shut window.
const auto kLit = [](json& r) {
    r["home_denki"] = 1;
    r["window_metal"] = 1;
};

// The shelf, cabinet and floor points are each tapped in all three states, so every spot has a
// state where it works and two where it does not. The arrows are tried in the two extremes, dark
// with the window shut and lit with it propped.
INSTANTIATE_TEST_SUITE_P(ViewG, ViewGMoves,
                         ::testing::Values(MoveCase{"darkLeftArrow", kDark, kLeftArrow, "main_h"},
                                           MoveCase{"darkRightArrow", kDark, kRightArrow, "main_f"},
                                           MoveCase{"darkShelf", kDark, kShelf, "main_g"},
                                           MoveCase{"darkCabinet", kDark, kCabinet, "main_g"},
                                           MoveCase{"darkFloor", kDark, kFloor, "main_g"},
                                           MoveCase{"windowShelf", kDarkWindow, kShelf, "main_g"},
                                           MoveCase{"windowCabinet", kDarkWindow, kCabinet, "main_g"},
                                           MoveCase{"windowFloor", kDarkWindow, kFloor, "main_g_floor"},
                                           MoveCase{"litShelf", kLit, kShelf, "main_g_shelf"},
                                           MoveCase{"litCabinet", kLit, kCabinet, "main_f_bank"},
                                           MoveCase{"litFloor", kLit, kFloor, "main_g"},
                                           MoveCase{"litLeftArrow", kLit, kLeftArrow, "main_h"},
                                           MoveCase{"litRightArrow", kLit, kRightArrow, "main_f"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- main_g_floor ----

TEST_F(ViewG, TheUnfoldedMemoShowsTheDigitsOnTheFloorAndStaysInThePanel) {
    // enterHolding gives its items the value 1, which for the memo means folded. The list is
    // therefore left empty and the memo is written by hand; items are numbered from 1 and stored
    // from 0, so item 11 sits at index 10.
    enterHolding("main_g_floor", {}, [](json& r) {
        r["window_metal"] = 1;
        r["item"][10] = 2;  // the memo, unfolded
    });
    wait(100);
    expectPictures({{"main_g_floor.jpg", kFull}});
    EXPECT_FALSE(shows("main_g_floor_memo.jpg"));
    EXPECT_EQ(spots(), std::vector<std::string>{"memo"});
    // A copy of the whole record, compared again after the memo is laid down and once more after
    // the view has been left and entered anew.
    const json before = record();

    select(11);
    tap(kFloorMemo);
    expectPictures({{"main_g_floor.jpg", kFull}, {"main_g_floor_memo.jpg", kFull}});
    // The spot changes from memo to lift but is reached at the same point, so one tap position
    // serves for both laying down and lifting.
    EXPECT_EQ(spots(), std::vector<std::string>{"lift"});
    EXPECT_EQ(channelsOf("paper00.wav"), std::vector<int>{1});
    EXPECT_EQ(record(), before) << "laying the memo down changes nothing in the record";
    EXPECT_EQ(held(), std::vector<int>{11});

    // Lifting it again, with or without the memo selected.
    tap(kFloorMemo);
    EXPECT_FALSE(shows("main_g_floor_memo.jpg"));
    EXPECT_EQ(spots(), std::vector<std::string>{"memo"});
    // Lifting plays the same sound on the same channel as laying down, hence two entries of
    // channel 1 rather than a rotation.
    EXPECT_EQ(channelsOf("paper00.wav"), (std::vector<int>{1, 1}));

    // Laid down again and left: the next visit shows the bare floor.
    if (last["selectedItem"] != 11) select(11);
    tap(kFloorMemo);
    // Without this the bare floor expected after the return would prove nothing, as the memo might
    // not have been lying there at all.
    ASSERT_TRUE(shows("main_g_floor_memo.jpg"));
    tap(kBackArrow);
    ASSERT_EQ(scene(), "main_g");
    EXPECT_EQ(saved()->value("item", json::array())[10], 2);
    tap(kFloor);
    ASSERT_EQ(scene(), "main_g_floor");
    EXPECT_FALSE(shows("main_g_floor_memo.jpg"));
    EXPECT_EQ(spots(), std::vector<std::string>{"memo"});
    EXPECT_EQ(record(), before);
}

struct FloorRefusal {
    const char* name;
    // Numbers count from 1 as in the panel; the test subtracts one to reach the slot in the
    // record's item array.
    std::vector<std::pair<int, int>> items;  // held (number, value)
    int selected;                            // 0: nothing
};
inline void PrintTo(const FloorRefusal& c, std::ostream* os) { *os << c.name; }

class ViewGFloorRefuses : public Inside, public ::testing::WithParamInterface<FloorRefusal> {};

// Each case breaks one condition for laying down the memo and must leave the floor bare, the spot
// unchanged and the paper sound unplayed.
TEST_P(ViewGFloorRefuses, EverythingButTheUnfoldedMemo) {
    const auto& c = GetParam();
    enter("main_g_floor", [&](json& r) {
        r["window_metal"] = 1;
        for (auto [n, v] : c.items) r["item"][n - 1] = v;
    });
    // Item numbers start at 1, which leaves 0 free to mean that nothing is selected.
    if (c.selected) select(c.selected);
    tap(kFloorMemo, 300);
    EXPECT_FALSE(shows("main_g_floor_memo.jpg"));
    EXPECT_EQ(spots(), std::vector<std::string>{"memo"});
    EXPECT_TRUE(played("paper00.wav").empty());
}

// The last two cases do hold the unfolded memo, so their refusal comes from the selection alone.
// The first has the memo selected, but its value is 1 and not 2.
INSTANTIATE_TEST_SUITE_P(ViewG, ViewGFloorRefuses,
                         ::testing::Values(FloorRefusal{"foldedMemo", {{11, 1}}, 11},
                                           FloorRefusal{"nothingSelected", {{11, 2}}, 0},
                                           FloorRefusal{"anotherItem", {{11, 2}, {9, 1}}, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- main_g_shelf ----

struct ShelfCase {
    const char* name;
    std::function<void(json&)> prepare;
    std::vector<std::pair<std::string, Box>> pictures;
    std::vector<std::string> hidden;
    std::vector<std::string> spots;
};
inline void PrintTo(const ShelfCase& c, std::ostream* os) { *os << c.name; }

class ViewGShelf : public Inside, public ::testing::WithParamInterface<ShelfCase> {};

// The record keeps whether the lock is open and whether the can is taken, but a door standing open
// is not expected in any case: main_g_shelf_open.jpg is among the hidden pictures each time.
TEST_P(ViewGShelf, StartsClosedWithWhatTheRecordHolds) {
    const auto& c = GetParam();
    // The light is set for all cases, before the case's own changes, so a case can still override
    // it.
    enter("main_g_shelf", [&](json& r) {
        r["home_denki"] = 1;
        if (c.prepare) c.prepare(r);
    });
    expectPictures(c.pictures);
    for (const auto& image : c.hidden) EXPECT_FALSE(shows(image)) << image;
    EXPECT_EQ(spots(), c.spots);
}

// The can has one picture and place behind the closed door and another with the door open; the
// third box is the opened lock, seen only while the door is closed.
const Box kCanClosed{133.5, 92, 73, 67.5}, kCanOpen{130, 79.5, 80, 78.5}, kLockOpen{211.5, 254, 58, 18};

// Unlocking replaces the two spots lock and lockedDoor by the single spot door, so an opened lock
// can no longer be visited.
INSTANTIATE_TEST_SUITE_P(
    ViewG, ViewGShelf,
    ::testing::Values(
        ShelfCase{"locked",
                  {},
                  {{"main_g_shelf.jpg", kFull}, {"item_oil_can_gamen.jpg", kCanClosed}},
                  {"main_g_shelf_tyotto.jpg", "item_oil_can_open_gamen.jpg", "main_g_shelf_key_open.jpg",
                   "main_g_shelf_open.jpg"},
                  {"lock", "lockedDoor"}},
        ShelfCase{"unlocked",
                  [](json& r) { r["main_g_shelf_key"] = 1; },
                  {{"main_g_shelf.jpg", kFull},
                   {"item_oil_can_gamen.jpg", kCanClosed},
                   {"main_g_shelf_key_open.jpg", kLockOpen}},
                  {"main_g_shelf_tyotto.jpg", "item_oil_can_open_gamen.jpg", "main_g_shelf_open.jpg"},
                  {"door"}},
        ShelfCase{"canTaken",
                  [](json& r) {
                      r["main_g_shelf_key"] = 1;
                      r["item_oil_can"] = 1;
                  },
                  {{"main_g_shelf.jpg", kFull}, {"main_g_shelf_key_open.jpg", kLockOpen}},
                  {"item_oil_can_gamen.jpg", "item_oil_can_open_gamen.jpg", "main_g_shelf_open.jpg"},
                  {"door"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewG, TheLockedShelfRattlesWithTwoSoundsAndLeadsToItsLock) {
    enter("main_g_shelf", [](json& r) { r["home_denki"] = 1; });
    // Six presses are one more than the five channels of each sound, so the last one shows the
    // rotation wrapping round.
    for (int i = 0; i < 6; ++i) {
        down(kShelfDoor);
        EXPECT_TRUE(shows("main_g_shelf_tyotto.jpg")) << "the door gives a little while held";
        up(kShelfDoor);
        EXPECT_FALSE(shows("main_g_shelf_tyotto.jpg"));
    }
    // The first rattle lands on channel 2 and the sixth is back there after 3, 4, 5 and 1. The
    // second sound runs in step five channels higher, so the two never share a channel.
    EXPECT_EQ(channelsOf("sorvel_door.wav"), (std::vector<int>{2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(channelsOf("open_tyotto2.wav"), (std::vector<int>{7, 8, 9, 10, 6, 7}));
    EXPECT_FALSE(shows("main_g_shelf_open.jpg"));
    EXPECT_TRUE(played("door_009.wav").empty());

    tap(kShelfLock);
    EXPECT_EQ(scene(), "main_g_shelf_key");
    tap(kBackArrow);
    EXPECT_EQ(scene(), "main_g_shelf");
    tap(kBackArrow);
    EXPECT_EQ(scene(), "main_g");
}

TEST_F(ViewG, ASilentRattleLeavesBothRotationsWhereTheyWere) {
    enter("main_g_shelf", [](json& r) { r["home_denki"] = 1; });
    h->shell().isSE = "off";
    down(kShelfDoor);
    EXPECT_TRUE(shows("main_g_shelf_tyotto.jpg")) << "the door gives a little all the same";
    up(kShelfDoor);
    h->shell().isSE = "on";
    press(kShelfDoor);
    // Channels 2 and 7 are the ones a first rattle gets on a fresh visit. Had the silent rattle
    // moved the rotations on, these would be 3 and 8.
    EXPECT_EQ(channelsOf("sorvel_door.wav"), std::vector<int>{2});
    EXPECT_EQ(channelsOf("open_tyotto2.wav"), std::vector<int>{7});
}

TEST_F(ViewG, TheOpenShelfClosesFromEitherSideAndGivesTheOilCanForThePliers) {
    // Item 1, the pliers, is what the can is exchanged for; item 9 is there to show that the
    // exchange touches nothing else in the panel.
    enterHolding("main_g_shelf", {1, 9}, [](json& r) {
        r["home_denki"] = 1;
        r["main_g_shelf_key"] = 1;
    });
    const std::vector<std::string> openSpots = {"closeLeft", "closeRight", "oilCan"};
    // The same opening and closing is run once for each side, and the trace puts the tapped x into
    // a failure message to tell the rounds apart.
    for (P side : {kCloseLeft, kCloseRight}) {
        SCOPED_TRACE(side.x);
        tap(kShelfDoor);
        expectPictures({{"main_g_shelf.jpg", kFull},
                        {"main_g_shelf_open.jpg", kFull},
                        {"item_oil_can_open_gamen.jpg", kCanOpen}});
        EXPECT_FALSE(shows("item_oil_can_gamen.jpg"));
        EXPECT_FALSE(shows("main_g_shelf_key_open.jpg"));
        EXPECT_EQ(spots(), openSpots);

        tap(side);
        EXPECT_FALSE(shows("main_g_shelf_open.jpg"));
        expectPictures({{"item_oil_can_gamen.jpg", kCanClosed}, {"main_g_shelf_key_open.jpg", kLockOpen}});
        EXPECT_FALSE(shows("item_oil_can_open_gamen.jpg"));
        EXPECT_EQ(spots(), std::vector<std::string>{"door"});
    }
    // Two rounds give two entries for each sound on one fixed channel, unlike the rattle of the
    // locked door.
    EXPECT_EQ(channelsOf("door_009.wav"), (std::vector<int>{4, 4}));
    EXPECT_EQ(channelsOf("door_tyotto.wav"), (std::vector<int>{6, 6}));

    tap(kShelfDoor);
    tap(kOilCan);
    EXPECT_TRUE(shows("img/tolvane/item_oil_can.png")) << "the pick-up close-up shows the oil can";
    EXPECT_EQ(channelsOf("item03.wav"), std::vector<int>{30});
    // Taking the can is recorded twice, as item 13 in the panel and as the flag item_oil_can. The
    // pictures need the flag, as the canTaken case sets it without the item and the can is gone.
    EXPECT_EQ(item(13), 1);
    EXPECT_EQ(field("item_oil_can"), 1);
    EXPECT_EQ(item(1), 0) << "the pliers are left in the shelf";
    EXPECT_EQ(held(), (std::vector<int>{9, 13}));
    EXPECT_FALSE(shows("item_oil_can_open_gamen.jpg"));
    closePickUp();
    EXPECT_EQ(spots(), (std::vector<std::string>{"closeLeft", "closeRight"}));

    tap(kCloseRight);
    EXPECT_FALSE(shows("item_oil_can_gamen.jpg")) << "the taken can does not come back";
    tap(kBackArrow);
    ASSERT_EQ(scene(), "main_g");
    EXPECT_FALSE(shows("main_g_oil_can.jpg"));
    EXPECT_EQ(saved()->value("item_oil_can", 0), 1);
    // Index 0 is the pliers and index 12 the can, so the save made on leaving holds the finished
    // exchange.
    EXPECT_EQ((*saved())["item"][0], 0);
    EXPECT_EQ((*saved())["item"][12], 1);

    tap(kShelf);
    tap(kShelfDoor);
    EXPECT_FALSE(shows("item_oil_can_open_gamen.jpg"));
    EXPECT_EQ(spots(), (std::vector<std::string>{"closeLeft", "closeRight"}));
}

// ---- main_g_shelf_key ----

// The buttons by the shapes on them, as the book's code spreads show them.
int button(char shape) { return shape == 'o' ? 0 : shape == 't' ? 1 : 2; }

// Shared ground for the lock tests: the way to the lock through the shelf, and a short spelling
// for runs of presses.
class ViewGShelfLock : public Inside {
protected:
    // Goes by way of the shelf's lock spot, which needs the shelf still locked. The default items
    // are the book, its key and the cigar butt, the three that opening the lock removes.
    void toLock(std::vector<int> items = {9, 18, 19}) {
        enterHolding("main_g_shelf", std::move(items), [](json& r) { r["home_denki"] = 1; });
        tap(kShelfLock);
        // A fatal assertion in a helper ends only the helper; the calling test records the failure
        // and runs on.
        ASSERT_EQ(scene(), "main_g_shelf_key");
    }
    // Presses the buttons named by their shapes (o circle, t triangle, s square).
    void pressAll(const std::string& shapes) {
        for (char c : shapes) press(kButtons[button(c)], 50);
    }
};

struct PressCase {
    const char* name;
    // Must not be empty, since the test splits off the last press. Letters other than o, t and s
    // do not belong here, as button() takes anything unknown for the square.
    std::string presses;  // o circle (left), t triangle (middle), s square (right)
};
inline void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class ViewGShelfCode : public ViewGShelfLock, public ::testing::WithParamInterface<PressCase> {};

// The code is circle, square, triangle, triangle, circle, square (o s t t o s). The lock opens on the press
// that completes it and on no press before.
TEST_P(ViewGShelfCode, OpensOnTheLastPressOfTheCodeOnly) {
    const auto& c = GetParam();
    toLock();
    // For "osttos" this presses "ostto", and the square is left for the touch below.
    pressAll(c.presses.substr(0, c.presses.size() - 1));
    EXPECT_EQ(field("main_g_shelf_key"), 0) << "opened before the last press";
    EXPECT_EQ(spots(), (std::vector<std::string>{"buttonLeft", "buttonMiddle", "buttonRight"}));
    // Only the touch down is sent, so the flag read next cannot be owed to the release.
    down(kButtons[button(c.presses.back())]);
    EXPECT_EQ(field("main_g_shelf_key"), 1) << "the press opens as the touch begins";
}

// In "osttoosttos" the sixth press is a circle where the square is due. It ends the first run but
// already counts as press one of the next, so the five presses after it complete the code at the
// eleventh.
INSTANTIATE_TEST_SUITE_P(
    ViewG, ViewGShelfCode,
    ::testing::Values(PressCase{"straight", "osttos"},
                      // A wrong press in the middle starts the count over.
                      PressCase{"wrongThird", "ossosttos"}, PressCase{"wrongFourth", "ostsosttos"},
                      PressCase{"wrongSixth", "osttotosttos"},
                      // The code's first button after a wrong press counts as a first press.
                      PressCase{"circleAfterFive", "osttoosttos"}, PressCase{"circleAfterOne", "oosttos"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewGShelfLock, AWrongPressLosesTheRunAndACircleStartsANewOne) {
    toLock();
    // Five right presses, a triangle instead of the square, then the square: had the triangle been
    // passed over, the code would be complete.
    pressAll("ostto");
    // The triangle breaks the run and, not being a circle, starts no new one, so the square after
    // it counts for nothing.
    pressAll("t");
    pressAll("s");
    EXPECT_EQ(field("main_g_shelf_key"), 0);
    // Five right presses and a circle instead of the square: the circle begins a new attempt.
    pressAll("ostto");
    pressAll("o");
    // The extra circle was the first press of a new run and these four bring it to five, still one
    // short; the square below makes six.
    pressAll("stto");
    EXPECT_EQ(field("main_g_shelf_key"), 0);
    pressAll("s");
    EXPECT_EQ(field("main_g_shelf_key"), 1);
}

TEST_F(ViewGShelfLock, LeavingTheLockLosesThePressesMade) {
    toLock();
    // Five right presses are the most the lock takes without opening, so if the run outlived the
    // visit, one square on the return would open it.
    pressAll("ostto");
    tap(kBackArrow);
    ASSERT_EQ(scene(), "main_g_shelf");
    tap(kShelfLock);
    ASSERT_EQ(scene(), "main_g_shelf_key");
    pressAll("s");
    EXPECT_EQ(field("main_g_shelf_key"), 0) << "the five presses of the last visit are gone";
    pressAll("osttos");
    EXPECT_EQ(field("main_g_shelf_key"), 1);
}

TEST_F(ViewGShelfLock, AButtonStaysPushedInWhileHeldAndPlaysOnRotatingChannels) {
    toLock();
    down(kButtons[1]);
    // The pushed-in look comes from hiding the button's raised picture. The middle button is index
    // 1 but its picture is numbered 2.
    EXPECT_FALSE(shows("main_g_shelf_key_switch2.jpg"));
    EXPECT_TRUE(shows("main_g_shelf_key_switch1.jpg"));
    EXPECT_EQ(channelsOf("bank_switch.wav"), std::vector<int>{2}) << "the press sounds as the touch begins";
    // The finger moves only 2.5 across and 10 down from the middle button's centre, so even a
    // small movement is expected to release it.
    moveFinger({240, 165});
    EXPECT_TRUE(shows("main_g_shelf_key_switch2.jpg")) << "moving the finger lets the button go";
    up({240, 165});
    EXPECT_TRUE(shows("main_g_shelf_key_switch2.jpg"));
    // With the first press the order is triangle, circle, triangle, square, circle, triangle. This
    // never completes the code, so the lock stays in view while the channels go round.
    for (int i = 0; i < 5; ++i) {
        down(kButtons[i % 3]);
        EXPECT_FALSE(shows(std::string("main_g_shelf_key_switch") + std::to_string(i % 3 + 1) + ".jpg"));
        up(kButtons[i % 3]);
        EXPECT_TRUE(shows(std::string("main_g_shelf_key_switch") + std::to_string(i % 3 + 1) + ".jpg"));
    }
    EXPECT_EQ(channelsOf("bank_switch.wav"), (std::vector<int>{2, 3, 4, 5, 1, 2}))
        << "one channel rotation for all three buttons";
}

TEST_F(ViewGShelfLock, PressesMadeWithSoundEffectsOffLeaveTheRotationWhereItWas) {
    toLock();
    h->shell().isSE = "off";
    pressAll("os");
    EXPECT_TRUE(played("bank_switch.wav").empty());
    h->shell().isSE = "on";
    pressAll("tt");
    // The two silent presses would have used up channels 2 and 3 had they counted for the
    // rotation. The presses of this test add up to "osttos", so the code itself runs across the
    // change of the sound setting.
    EXPECT_EQ(channelsOf("bank_switch.wav"), (std::vector<int>{2, 3}));
    pressAll("os");
    EXPECT_EQ(field("main_g_shelf_key"), 1) << "the silent presses still counted";
}

struct OpenCase {
    const char* name;
    std::vector<int> held;
};
inline void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class ViewGShelfOpens : public ViewGShelfLock, public ::testing::WithParamInterface<OpenCase> {};

// Opening the lock is a cut-scene of 2.1 s that ends on the unlocked shelf; the book, its key and
// the cigar butt leave the panel whichever of them are held.
TEST_P(ViewGShelfOpens, TheCutSceneRemovesTheBookItsKeyAndTheCigar) {
    const auto& c = GetParam();
    std::vector<int> items = c.held;
    items.push_back(2);  // something that stays
    toLock(items);
    game::Shell& S = h->shell();
    pressAll("ostto");
    // No time passes after the touch, so the checks that follow see the state at the very start of
    // the cut-scene.
    down(kButtons[button('s')], 0);
    EXPECT_EQ(field("main_g_shelf_key"), 1);
    for (int n : {9, 18, 19}) EXPECT_EQ(item(n), 0) << n;
    EXPECT_EQ(item(2), 1);
    EXPECT_EQ(spots(), std::vector<std::string>{}) << "the buttons take no more presses";
    EXPECT_EQ(alphaOfNamed("arrowBackButton"), 0) << "the back arrow is away";
    EXPECT_EQ(S.itemPanelHandler->itemButton->alpha, 0);
    EXPECT_FALSE(last["panel"]["open"].get<bool>());
    up(kButtons[button('s')], 0);

    // Taps during the cut-scene do nothing.
    tap(kBackArrow, 400);
    EXPECT_EQ(scene(), "main_g_shelf_key");
    tap(kButtons[0], 100);
    // Five presses and the final one make six sounds; a seventh would mean that the tap during the
    // cut-scene got through.
    EXPECT_EQ(channelsOf("bank_switch.wav").size(), 6u);
    EXPECT_TRUE(played("shelf_key_open.wav").empty());
    wait(120);  // 650 ms after the press
    EXPECT_EQ(channelsOf("shelf_key_open.wav"), std::vector<int>{6});
    // The picture has only begun to fade in, so its alpha must be above 0 but still low; 800 ms
    // later it has to be fully opaque.
    EXPECT_GT(alphaOf("main_g_key_open.jpg"), 0);
    EXPECT_LT(alphaOf("main_g_key_open.jpg"), 0.2);
    wait(800);
    EXPECT_NEAR(alphaOf("main_g_key_open.jpg"), 1, 1e-9);
    expectPictures({{"main_g_key_open.jpg", {53, 82.5, 427, 145.5}}});
    wait(350);  // 1.8 s after the press
    EXPECT_EQ(scene(), "main_g_shelf_key");
    // This takes the clock from 1.8 s to 2.15 s, so the two scene checks enclose the end of the
    // cut-scene at 2.1 s.
    wait(350);
    ASSERT_EQ(scene(), "main_g_shelf") << "the lock goes back to the shelf by itself";
    EXPECT_EQ(spots(), std::vector<std::string>{"door"});
    EXPECT_TRUE(shows("main_g_shelf_key_open.jpg"));
    ASSERT_TRUE(saved());
    EXPECT_EQ(saved()->value("main_g_shelf_key", 0), 1);
    // The return to the shelf saves the record by itself, with the removed items as well as the
    // opened lock.
    for (int n : {9, 18, 19}) EXPECT_EQ((*saved())["item"][n - 1], 0) << n;
    // The panel button and the button back to the opening need time after the scene change to
    // reach their usual alpha of 0.8.
    wait(600);
    EXPECT_NEAR(S.itemPanelHandler->itemButton->alpha, 0.8, 1e-9) << "the panel button comes back";
    EXPECT_NEAR(S.backToOpeningButton->alpha, 0.8, 1e-9);
    tap(kPanelButton, 600);
    EXPECT_EQ(held(), std::vector<int>{2});
}

// The lock asks only for the right presses. The case with none of the three items held must open
// it just the same and end with the same panel.
INSTANTIATE_TEST_SUITE_P(ViewG, ViewGShelfOpens,
                         ::testing::Values(OpenCase{"allThreeHeld", {9, 18, 19}},
                                           OpenCase{"onlyTheBook", {9}}, OpenCase{"noneHeld", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace viewgh
