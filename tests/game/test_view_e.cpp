// View E headless: the yard, the house door and the plate at its foot, the shed, the spring and
// the sundial, from prepared saves; the pictures and controls by record, the moves, the item uses
// with their sounds, and the record and save-file changes.
#include "test_view_ef.h"

namespace viewef {
namespace {

using ViewE = Inner;

// Tap points are grouped by scene: this row belongs to the yard, main_e. In the next row all
// belong to main_e_door; in the last, kWater and kSundial lie in main_e_spring and kSocket in
// main_e_hidokei. The same point means something else in another scene, so check scene() before
// using one after a move.
constexpr P kShed{60, 150}, kHouseDoor{350, 155}, kWindow{185, 110}, kSpring{200, 290};
constexpr P kDoor{170, 230}, kEnter{240, 150}, kClose{420, 150}, kPlateAtDoor{290, 280};
constexpr P kWater{290, 130}, kSundial{95, 160}, kSocket{232, 132};

// What each scene shows for a record: its pictures in drawing order and its enabled controls.
struct LayoutCase {
    const char* name;
    const char* scene;
    // May be left empty as {}; calling an empty std::function throws, so code that runs it itself
    // has to test it first, as the move test does.
    std::function<void(json&)> prepare;
    // The scene the player comes from. It matters for main_e_door: with home_key at 1 the door
    // starts open when entered from main_e_door_metal, but shut when entered from main_e.
    const char* via;
    // Both lists are compared as vectors, so order counts as well as content: a picture drawn in
    // the wrong layer fails just like a missing one.
    std::vector<std::string> pictures, controls;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Joins the play fixture with the table, one test for each row; the rows are only looked at and
// never tapped, so each depends on nothing but its record and the scene it was entered from.
class YardLayout : public Inner, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(YardLayout, PicturesAndControlsFollowTheRecord) {
    const auto& c = GetParam();
    enter(c.scene, c.prepare, c.via);
    EXPECT_EQ(pictures(), c.pictures);
    EXPECT_EQ(controls(), c.controls);
}

// The arrow's object name as it appears in the control lists, not to be confused with kBackArrow,
// which is the point to tap.
const std::string kBack = "arrowBackButton";
const std::string kYard[] = {"shed", "houseDoor", "window", "spring"};

// Rows that set several fields show which one wins. At the spring, valve 1 gives the dry picture
// even with main_e_spring_kobin and kobin_in both at 1, and kobin_huta_tyakudatu 1 hides the
// bottle and leaves "water" enabled. Only when neither is set does kobin_in choose between
// "bottleWithBox" and "floatingBottle". The yard follows the same record, so a change to these
// rules has to be made in both scenes.
INSTANTIATE_TEST_SUITE_P(
    ViewE, YardLayout,
    ::testing::Values(
        LayoutCase{"yardAtFirst",
                   "main_e",
                   {},
                   "",
                   {"main_e", "main_e_syarin"},
                   {"shed", "houseDoor", "window", "spring", kBack}},
        LayoutCase{"yardWindowProppedInTheDarkSpringDry",
                   "main_e",
                   with({{"window_metal", 1},
                         {"valve", 1},
                         {"main_e_spring_kobin", 1},
                         {"kobin_in", 1},
                         {"item_syarin", 1}}),
                   "",
                   {"main_e", "main_e_open", "main_e_water_nasi"},
                   {"shed", "houseDoor", "window", "spring", kBack}},
        LayoutCase{"yardLitWindowBottleAfloat",
                   "main_e",
                   with({{"window_metal", 1}, {"home_denki", 1}, {"main_e_spring_kobin", 1}}),
                   "",
                   {"main_e", "main_e_open_light", "main_e_kobin", "main_e_syarin"},
                   {"shed", "houseDoor", "window", "spring", kBack}},
        LayoutCase{"yardBottleWithItsLidOff",
                   "main_e",
                   with({{"main_e_spring_kobin", 1}, {"kobin_huta_tyakudatu", 1}}),
                   "",
                   {"main_e", "main_e_syarin"},
                   {"shed", "houseDoor", "window", "spring", kBack}},
        LayoutCase{"houseDoorShut", "main_e_door", {}, "main_e", {"main_e_door"}, {"door", kBack}},
        LayoutCase{"houseDoorOpenFromThePlateInTheDark",
                   "main_e_door",
                   with({{"home_key", 1}}),
                   "main_e_door_metal",
                   {"main_e_door_open", "item_metal_gamen"},
                   {"enter", "close", "plate", kBack}},
        LayoutCase{"houseDoorOpenLitPlateTaken",
                   "main_e_door",
                   with({{"home_key", 1}, {"home_denki", 1}, {"item_metal", 1}}),
                   "main_e_door_metal",
                   {"main_e_door_open_light"},
                   {"enter", "close", kBack}},
        LayoutCase{"plateAtTheDoor",
                   "main_e_door_metal",
                   {},
                   "",
                   {"main_e_door_metal_nasi", "main_e_door_metal"},
                   {"plate", kBack}},
        LayoutCase{"plateTaken",
                   "main_e_door_metal",
                   with({{"item_metal", 1}}),
                   "",
                   {"main_e_door_metal_nasi"},
                   {kBack}},
        LayoutCase{"shedWithTheWheel",
                   "main_e_monooki",
                   {},
                   "",
                   {"main_e_monooki", "main_e_monooki_syarin"},
                   {"wheel", kBack}},
        LayoutCase{
            "shedEmpty", "main_e_monooki", with({{"item_syarin", 1}}), "", {"main_e_monooki"}, {kBack}},
        LayoutCase{"springRunning", "main_e_spring", {}, "", {"main_e_spring"}, {"water", "sundial", kBack}},
        LayoutCase{"springBottleAfloat",
                   "main_e_spring",
                   with({{"main_e_spring_kobin", 1}}),
                   "",
                   {"main_e_spring", "main_e_spring_kobin"},
                   {"floatingBottle", "sundial", kBack}},
        LayoutCase{"springBottleWithTheBox",
                   "main_e_spring",
                   with({{"main_e_spring_kobin", 1}, {"kobin_in", 1}}),
                   "",
                   {"main_e_spring", "main_e_spring_kobin_in"},
                   {"bottleWithBox", "sundial", kBack}},
        LayoutCase{"springDryWhateverFloats",
                   "main_e_spring",
                   with({{"valve", 1}, {"main_e_spring_kobin", 1}, {"kobin_in", 1}}),
                   "",
                   {"main_e_spring", "main_e_spring_no_water"},
                   {"sundial", kBack}},
        LayoutCase{"springWhileTheLidIsOffInThePassage",
                   "main_e_spring",
                   with({{"main_e_spring_kobin", 1}, {"kobin_huta_tyakudatu", 1}, {"kobin_in", 1}}),
                   "",
                   {"main_e_spring"},
                   {"water", "sundial", kBack}},
        LayoutCase{"sundial", "main_e_hidokei", {}, "", {"main_e_hidokei"}, {"socket", kBack}},
        LayoutCase{"windowShutInTheDark",
                   "main_e_window",
                   {},
                   "",
                   {"main_e_window", "main_e_window_back", "main_e_window_window", "main_e_window"},
                   {"touchLayer", kBack}},
        LayoutCase{"windowProppedLit",
                   "main_e_window",
                   with({{"window_metal", 1}, {"home_denki", 1}}),
                   "",
                   {"main_e_window", "main_e_window_light_back", "main_e_window_metal"},
                   {"removePlate", kBack}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every way out of the scenes of view E, each saving the record.
struct MoveCase {
    const char* scene;
    std::function<void(json&)> prepare;
    const char* via;
    // Has to lie on a control that is enabled for this row's record and entry; a tap elsewhere
    // would leave the scene unchanged and fail the target check.
    P at;
    const char* target;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.scene << " -> " << c.target; }

// Each row is a single tap from a freshly entered scene, so one broken way out does not hide the
// others.
class YardMoves : public Inner, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(YardMoves, LeadWhereTheSceneGraphSaysAndSave) {
    const auto& c = GetParam();
    enter(
        c.scene,
        [&](json& r) {
            if (c.prepare) c.prepare(r);
            // Added after the row's own prepare, so every row carries it whatever else it sets.
            // Finding it in the file after the move shows that the record is written whole,
            // including a field that has nothing to do with the move.
            r["note"] = "kept";
        },
        c.via);
    tap(c.at);
    EXPECT_EQ(scene(), c.target);
    auto file = saved();
    // saved() may come back empty, and the next line dereferences it, so this has to be an ASSERT.
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)["note"], "kept") << "the record was saved on the way out";
}

// The rows that tap kEnter and kPlateAtDoor need both home_key at 1 and the entry from
// main_e_door_metal: only then does the door stand open at once, with "enter" and "plate" enabled
// without a tap on the door first.
INSTANTIATE_TEST_SUITE_P(ViewE, YardMoves,
                         ::testing::Values(MoveCase{"main_e", {}, "", kShed, "main_e_monooki"},
                                           MoveCase{"main_e", {}, "", kHouseDoor, "main_e_door"},
                                           MoveCase{"main_e", {}, "", kWindow, "main_e_window"},
                                           MoveCase{"main_e", {}, "", kSpring, "main_e_spring"},
                                           MoveCase{"main_e", {}, "", kBackArrow, "main_b_door"},
                                           MoveCase{"main_e_door", {}, "", kBackArrow, "main_e"},
                                           MoveCase{"main_e_door", with({{"home_key", 1}}),
                                                    "main_e_door_metal", kEnter, "main_f"},
                                           MoveCase{"main_e_door", with({{"home_key", 1}}),
                                                    "main_e_door_metal", kPlateAtDoor, "main_e_door_metal"},
                                           MoveCase{"main_e_door_metal", {}, "", kBackArrow, "main_e_door"},
                                           MoveCase{"main_e_monooki", {}, "", kBackArrow, "main_e"},
                                           MoveCase{"main_e_spring", {}, "", kSundial, "main_e_hidokei"},
                                           MoveCase{"main_e_spring", {}, "", kBackArrow, "main_e"},
                                           MoveCase{"main_e_hidokei", {}, "", kBackArrow, "main_e_spring"},
                                           MoveCase{"main_e_window", {}, "", kBackArrow, "main_e"}),
                         [](const auto& info) {
                             // GoogleTest wants unique names without spaces or punctuation, so the
                             // " -> " form used for printing will not do. The row index keeps two
                             // rows with the same scene and target apart, for example
                             // main_e_to_main_e_door_1 for the second row.
                             std::string n = std::string(info.param.scene) + "_to_" + info.param.target +
                                             "_" + std::to_string(info.index);
                             return n;
                         });

// ---- the house door ----

TEST_F(ViewE, LockedDoorRattlesWhileTouchedOnRotatingChannels) {
    // Six touches are one more than the five channels in the rotation. The first plays on 2, then
    // come 3, 4 and 5, the fifth touch wraps to 1 and the sixth is back on 2.
    enter("main_e_door", {}, "main_e");
    for (int i = 0; i < 6; ++i) {
        down(kDoor);
        EXPECT_TRUE(showsPicture("main_e_door_tyotto")) << "the door gives a little while the finger is down";
        up(kDoor);
        EXPECT_FALSE(showsPicture("main_e_door_tyotto"));
    }
    EXPECT_EQ(channelsOf("door-close.wav"), (std::vector<int>{2, 3, 4, 5, 1, 2}));
    // A touch called off lets the door go without doing anything.
    down(kDoor);
    // The touch is ended without a release on the door, so the picture has to be reset by the
    // cancel as well; otherwise the door would stay ajar.
    cancel();
    EXPECT_FALSE(showsPicture("main_e_door_tyotto"));
    EXPECT_EQ(scene(), "main_e_door");
    EXPECT_EQ(field("home_key"), 0);
    EXPECT_FALSE(enabled("enter"));
}

// With sound effects off the door still gives, silently, and its channel does not turn on.
TEST_F(ViewE, WithSoundEffectsOffTheRattleIsSilentAndItsChannelStays) {
    enter("main_e_door", {}, "main_e");
    // Switched only after the scene is entered, so the setting has to be read at each touch and
    // not once when the scene is built.
    h->shell().isSE = "off";
    for (int i = 0; i < 2; ++i) {
        down(kDoor);
        EXPECT_TRUE(showsPicture("main_e_door_tyotto"));
        up(kDoor);
    }
    EXPECT_TRUE(played("door-close.wav").empty());
    h->shell().isSE = "on";
    down(kDoor);
    up(kDoor);
    // Two silent touches came before this one. Had they moved the rotation on, this rattle would
    // play on channel 4; channel 2 shows it is still the first.
    EXPECT_EQ(channelsOf("door-close.wav"), std::vector<int>{2});
}

TEST_F(ViewE, WrongItemRattlesTheDoorToo) {
    // Item 22, the house key, is in the panel too but is not the one selected, so owning the key
    // is not enough to unlock the door.
    enter("main_e_door", with({}, {{20, 1}, {22, 1}}), "main_e");
    select(20);
    down(kDoor);
    EXPECT_TRUE(showsPicture("main_e_door_tyotto"));
    up(kDoor);
    EXPECT_EQ(channelsOf("door-close.wav"), std::vector<int>{2});
    EXPECT_EQ(field("home_key"), 0);
    EXPECT_EQ(item(20), 1);
}

// Follows the door through its three stages: the key only unlocks it, the next tap opens it, and
// "close" shuts it without locking it again. Unlocked is kept in the record as home_key, while
// open or shut belongs to the visit.
TEST_F(ViewE, HouseKeyTurnsWithoutRattleThenEveryTapOpens) {
    enter("main_e_door", with({}, {{22, 1}}), "main_e");
    select(22);
    down(kDoor);
    EXPECT_FALSE(showsPicture("main_e_door_tyotto")) << "no rattle with the house key selected";
    // The key acts on the release; during the touch only the absence of the rattle could be seen.
    up(kDoor, 100);
    EXPECT_TRUE(played("door-close.wav").empty());
    EXPECT_EQ(channelsOf("key_sound.wav"), std::vector<int>{6});
    EXPECT_EQ(field("home_key"), 1);
    EXPECT_EQ(item(22), 0);
    EXPECT_EQ(last["panel"]["open"], false);
    EXPECT_EQ(pictures(), std::vector<std::string>{"main_e_door"}) << "the door still looks shut";
    EXPECT_FALSE(enabled("enter"));

    tap(kDoor);
    EXPECT_EQ(channelsOf("door_open.wav"), std::vector<int>{7});
    // Opening within a visit lays the open door over the shut one, so main_e_door stays in the
    // list. Entering with the door already open lists main_e_door_open without it.
    EXPECT_EQ(pictures(), (std::vector<std::string>{"main_e_door", "main_e_door_open", "item_metal_gamen"}));
    EXPECT_EQ(controls(), (std::vector<std::string>{"enter", "close", "plate", "arrowBackButton"}));

    tap(kClose);
    EXPECT_EQ(channelsOf("door_tyotto.wav"), std::vector<int>{8});
    EXPECT_EQ(pictures(), std::vector<std::string>{"main_e_door"});
    EXPECT_EQ(controls(), (std::vector<std::string>{"door", "arrowBackButton"}));
    // Unlocked for good: the door opens again without rattling, now and on a later visit.
    down(kDoor);
    EXPECT_FALSE(showsPicture("main_e_door_tyotto"));
    up(kDoor);
    EXPECT_TRUE(enabled("enter"));
    tap(kBackArrow);
    EXPECT_EQ(saved()->value("home_key", 0), 1);
    // Index 21 is item 22, since the saved array counts from 0: the key is used up in the file
    // too.
    EXPECT_EQ((*saved())["item"][21], 0);
    tap(kHouseDoor);
    EXPECT_FALSE(enabled("enter")) << "every visit shows the door shut";
    tap(kDoor);
    // One entry for each opening so far: the first after unlocking, the second after "close", and
    // the third on the new visit. The sound stays on channel 7 and does not rotate like the
    // rattle.
    EXPECT_EQ(channelsOf("door_open.wav"), (std::vector<int>{7, 7, 7}));
    EXPECT_TRUE(enabled("enter"));
}

TEST_F(ViewE, OpenDoorIsLitWhenTheHouseIs) {
    // home_denki selects the lit picture in place of the dark one; the two are never shown
    // together.
    enter("main_e_door", with({{"home_key", 1}, {"home_denki", 1}}), "main_e");
    tap(kDoor);
    EXPECT_TRUE(showsPicture("main_e_door_open_light"));
    EXPECT_FALSE(showsPicture("main_e_door_open"));
}

TEST_F(ViewE, ThePlateAtTheFootOfTheDoorIsPickedUpAndStaysTaken) {
    // Entered from the yard, so the door is shut despite home_key 1 and has to be tapped open
    // before the plate at its foot can be reached.
    enter("main_e_door", with({{"home_key", 1}}), "main_e");
    tap(kDoor);
    tap(kPlateAtDoor);
    ASSERT_EQ(scene(), "main_e_door_metal");
    tap({220, 160});
    EXPECT_TRUE(shows("img/tolvane/item_metal.png")) << "the pick-up close-up shows the plate";
    EXPECT_EQ(channelsOf("item03.wav"), std::vector<int>{30});
    EXPECT_EQ(item(8), 1);
    EXPECT_EQ(field("item_metal"), 1);
    EXPECT_FALSE(showsPicture("main_e_door_metal"));
    closePickUp();
    // Going back from the plate's close-up is the one return that finds the door open, which is
    // why no tap on the door is needed before the next checks.
    tap(kBackArrow);
    ASSERT_EQ(scene(), "main_e_door");
    EXPECT_EQ(pictures(), std::vector<std::string>{"main_e_door_open"}) << "open, and the plate is gone";
    EXPECT_EQ(controls(), (std::vector<std::string>{"enter", "close", "arrowBackButton"}));
    EXPECT_EQ(saved()->value("item_metal", 0), 1);
}

// Stepping out of the house through view F's back arrow or view H's door: the door swings shut.
class OutOfTheHouse : public Inner, public ::testing::WithParamInterface<const char*> {};

TEST_P(OutOfTheHouse, TheDoorShutsBehindThePlayer) {
    // The parameter is the scene the player steps out of. Unlike an entry from the yard, this one
    // starts with the open door and closes it by itself.
    enter("main_e_door", with({{"home_key", 1}, {"home_denki", 1}}), GetParam());
    EXPECT_EQ(channelsOf("door_tyotto.wav"), std::vector<int>{9});
    EXPECT_TRUE(showsPicture("main_e_door_open_light")) << "the door is still open";
    // While the door swings shut neither "door" nor "enter" may be enabled, or a tap could act on
    // a door that is halfway between the two states.
    EXPECT_FALSE(enabled("door"));
    EXPECT_FALSE(enabled("enter"));
    // Long enough for the door to have closed; the checks above must come before any wait, because
    // they look at the short time when it is still open.
    wait(300);
    EXPECT_TRUE(showsPicture("main_e_door"));
    EXPECT_TRUE(enabled("door")) << "the door can be opened again once it is shut";
    EXPECT_FALSE(enabled("enter"));
    tap(kDoor);
    EXPECT_EQ(controls(), (std::vector<std::string>{"enter", "close", "plate", "arrowBackButton"}));
    EXPECT_EQ(pictures(), (std::vector<std::string>{"main_e_door_open_light", "item_metal_gamen"}));
}

INSTANTIATE_TEST_SUITE_P(ViewE, OutOfTheHouse, ::testing::Values("main_f", "main_h"));

// The case above names the previous scene directly; here the player really walks out of view F,
// which shows that its back arrow leads to the same entry.
TEST_F(ViewE, WalkingOutOfViewFShutsTheDoor) {
    enter("main_f", with({{"home_key", 1}}));
    // Without a wait after the tap, the scene and the sound are checked right at the arrival,
    // before the door has had time to shut.
    tap(kBackArrow, 0);
    ASSERT_EQ(scene(), "main_e_door");
    EXPECT_EQ(channelsOf("door_tyotto.wav"), std::vector<int>{9});
}

// ---- the shed ----

TEST_F(ViewE, TheWheelIsTakenFromTheShed) {
    enter("main_e_monooki");
    tap({235, 195});
    EXPECT_TRUE(shows("img/tolvane/item_syarin.png"));
    EXPECT_EQ(item(7), 1);
    EXPECT_EQ(field("item_syarin"), 1);
    // The close-up has to be closed before the back arrow is used to reach the yard, where the
    // wheel's picture depends on item_syarin.
    closePickUp();
    tap(kBackArrow);
    EXPECT_FALSE(showsPicture("main_e_syarin")) << "the yard no longer shows the wheel";
    EXPECT_EQ(saved()->value("item_syarin", 0), 1);
}

// ---- the spring ----

TEST_F(ViewE, TheLiddedBottleIsSetAfloatAndTakenBackAnyNumberOfTimes) {
    // Item 15 is the lidded bottle. It and main_e_spring_kobin change in opposite directions:
    // afloat the item is 0 and the field 1, taken back the item is 1 and the field 0, so the
    // bottle is never in both places.
    enter("main_e_spring", with({}, {{15, 1}, {4, 0}}));
    tap(kWater);
    EXPECT_EQ(field("main_e_spring_kobin"), 0) << "nothing selected: the water takes nothing";
    for (int round = 0; round < 2; ++round) {
        // Has to be selected anew in each round, because setting the bottle afloat took it out of
        // the panel.
        select(15);
        tap(kWater);
        EXPECT_EQ(field("main_e_spring_kobin"), 1);
        EXPECT_EQ(item(15), 0);
        EXPECT_EQ(last["panel"]["held"], json::array());
        EXPECT_TRUE(showsPicture("main_e_spring_kobin"));
        EXPECT_EQ(controls(), (std::vector<std::string>{"floatingBottle", "sundial", "arrowBackButton"}));
        tap({297, 120});
        EXPECT_EQ(field("main_e_spring_kobin"), 0);
        EXPECT_EQ(item(15), 1);
        EXPECT_FALSE(showsPicture("main_e_spring_kobin"));
        EXPECT_TRUE(enabled("water"));
    }
    // Each round plays the sound twice: on channel 2 when the bottle is set down and on channel 1
    // when it is taken back.
    EXPECT_EQ(channelsOf("water_ukaberu.wav"), (std::vector<int>{2, 1, 2, 1}));
    // A third time, and now the bottle is left afloat, so that the yard and the file can be
    // checked with the field at 1.
    select(15);
    tap(kWater);
    tap(kBackArrow);
    EXPECT_TRUE(showsPicture("main_e_kobin")) << "the yard shows the bottle afloat";
    EXPECT_EQ(saved()->value("main_e_spring_kobin", 0), 1);
}

TEST_F(ViewE, OtherItemsDoNothingOnTheWater) {
    enter("main_e_spring", with({}, {{4, 1}, {8, 1}}));
    for (int n : {4, 8}) {
        select(n);
        tap(kWater);
        EXPECT_EQ(field("main_e_spring_kobin"), 0);
        // The items stay in the panel, so a wrong choice costs the player nothing.
        EXPECT_EQ(item(n), 1);
    }
    EXPECT_TRUE(played("water_ukaberu.wav").empty());
}

TEST_F(ViewE, TheBottleWithTheBoxIsTakenOnceAndTheSpringStaysEmpty) {
    // Both fields are needed for this bottle: main_e_spring_kobin says that one is afloat and
    // kobin_in that it holds the box. Taking it gives item 29 instead of 15 and sets
    // main_e_spring_kobin back to 0.
    enter("main_e_spring",
          with({{"main_e_spring_kobin", 1}, {"kobin_in", 1}, {"item_huta", 1}}, {{14, 0}, {15, 0}}));
    tap({295, 130});
    EXPECT_EQ(channelsOf("water_ukaberu.wav"), std::vector<int>{1});
    EXPECT_EQ(item(29), 1);
    EXPECT_EQ(field("item_kobin_huta_box"), 1);
    EXPECT_EQ(field("main_e_spring_kobin"), 0);
    EXPECT_EQ(last["panel"]["held"], json::array({29}));
    EXPECT_EQ(pictures(), std::vector<std::string>{"main_e_spring"});
    // Differs from the lidded bottle, whose taking enables "water" again: here neither the bottle
    // nor the water can be tapped afterwards.
    EXPECT_EQ(controls(), (std::vector<std::string>{"sundial", "arrowBackButton"}))
        << "the water takes nothing more on this visit";
    tap(kBackArrow);
    EXPECT_FALSE(showsPicture("main_e_kobin"));
    EXPECT_EQ(saved()->value("item_kobin_huta_box", 0), 1);
    EXPECT_EQ((*saved())["item"][28], 1);
}

TEST_F(ViewE, TheDrySpringTakesNoBottle) {
    enter("main_e_spring", with({{"valve", 1}}, {{15, 1}}));
    // The right bottle is selected, so the valve alone is the reason that nothing happens; with
    // valve 1 the spring has no "water" control at the tapped point.
    select(15);
    tap(kWater);
    EXPECT_EQ(field("main_e_spring_kobin"), 0);
    EXPECT_EQ(item(15), 1);
    EXPECT_TRUE(played("water_ukaberu.wav").empty());
}

// ---- the sundial ----

TEST_F(ViewE, TheSundialTakesOnlyTheScrewdriverTipAndKeepsNothing) {
    enter("main_e_hidokei", with({}, {{16, 1}, {32, 1}, {2, 1}}));
    for (int n : {32, 2}) {
        select(n);
        tap(kSocket);
        EXPECT_FALSE(showsPicture("main_e_hidokei_driver")) << n;
    }
    tap(kSocket);
    EXPECT_FALSE(showsPicture("main_e_hidokei_driver"));
    // A copy of the whole record, taken before the tip is used. Comparing all of it later catches
    // a change to any field, not just to one named here.
    const json before = record();
    select(16);
    tap(kSocket);
    EXPECT_EQ(channelsOf("omori_open.wav"), std::vector<int>{5});
    EXPECT_TRUE(showsPicture("main_e_hidokei_driver"));
    EXPECT_EQ(controls(), (std::vector<std::string>{"removeTip", "arrowBackButton"}));
    EXPECT_EQ(record(), before) << "the tip stays in the panel and nothing is saved";
    EXPECT_EQ(item(16), 1);
    // Taps the tip itself, now covered by "removeTip"; "socket" takes its place again, so only one
    // of the two is enabled at a time.
    tap({232, 100});
    EXPECT_FALSE(showsPicture("main_e_hidokei_driver"));
    EXPECT_EQ(controls(), (std::vector<std::string>{"socket", "arrowBackButton"}));
    // The tip is put in once more and left there, since otherwise the next visit would find an
    // empty socket in any case and prove nothing.
    select(16);
    tap(kSocket);
    tap(kBackArrow);
    tap(kSundial);
    EXPECT_FALSE(showsPicture("main_e_hidokei_driver")) << "a new visit starts without the tip";
}

}  // namespace
}  // namespace viewef
