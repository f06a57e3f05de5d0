// View H: the room by its lamp, the lamp with the bulb swap and the cord, the switch box with the
// memo, the lid and the lever of the house lights, and the dial lock.
#include "test_view_gh_play.h"

namespace viewgh {
namespace {

using ViewH = Inside;

// ---- main_h ----

struct RoomCase {
    // Also becomes the test's name suffix through the lambda at the end of the instantiation, so
    // it must be unique in the suite and hold only characters GoogleTest accepts in a test name.
    const char* name;
    // Changes the record before the scene is entered; the first case leaves it empty, so the room
    // is then built from the unchanged starting record.
    std::function<void(json&)> prepare;
    // Each picture that must show, with the place and size it must have.
    std::vector<std::pair<std::string, Box>> pictures;
    std::vector<std::string> hidden;
    // Compared as a whole list, so an extra spot or another drawing order fails the case as well
    // as a missing one.
    std::vector<std::string> spots;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RoomCase. With it a failing case is printed by its name rather than as raw bytes.
inline void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class ViewHRoom : public Inside, public ::testing::WithParamInterface<RoomCase> {};

// Checks the room picture chosen from the record. Bulb states 0 and 1 both give the dark room with
// the lamp spot, state 2 gives the lamp-lit room with the switch box spot, and home_denki replaces
// the lamp-lit picture by the house-lit one without changing the spots.
TEST_P(ViewHRoom, PicturesAndSpotsFollowTheLamp) {
    const auto& c = GetParam();
    enter("main_h", c.prepare);
    expectPictures(c.pictures);
    for (const auto& image : c.hidden) EXPECT_FALSE(shows(image)) << image;
    EXPECT_EQ(spots(), c.spots);
    EXPECT_TRUE(named("arrowLeftButton").is_null()) << "view H has no left arrow";
    EXPECT_NEAR(alphaOfNamed("arrowRightButton"), 0.8, 1e-9);
}

// The small patch where the no-water picture is laid over the room. It depends on valve alone: the
// cases expect the same patch at the same place in the dark room and in the house-lit one.
const Box kDry{322, 224, 14, 10};

INSTANTIATE_TEST_SUITE_P(
    ViewH, ViewHRoom,
    ::testing::Values(RoomCase{"burntOutBulb",
                               {},
                               {{"main_h_open.jpg", kFull}},
                               {"main_h_open_no_water.jpg", "main_h_on_open.jpg", "main_h_lights_open.jpg"},
                               {"door", "lamp"}},
                      RoomCase{"newBulbNotLit",
                               [](json& r) {
                                   r["main_h_dennkyuu"] = 1;
                                   r["valve"] = 1;
                               },
                               {{"main_h_open.jpg", kFull}, {"main_h_open_no_water.jpg", kDry}},
                               {"main_h_on_open.jpg"},
                               {"door", "lamp"}},
                      RoomCase{"lampLit",
                               [](json& r) { r["main_h_dennkyuu"] = 2; },
                               {{"main_h_on_open.jpg", kFull}},
                               {"main_h_open.jpg", "main_h_open_no_water.jpg"},
                               {"door", "switchBox"}},
                      RoomCase{"houseLit",
                               [](json& r) {
                                   r["main_h_dennkyuu"] = 2;
                                   r["home_denki"] = 1;
                                   r["valve"] = 1;
                               },
                               {{"main_h_lights_open.jpg", kFull}, {"main_h_open_no_water.jpg", kDry}},
                               {"main_h_open.jpg", "main_h_on_open.jpg"},
                               {"door", "switchBox"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One tap in the room and the scene it must lead to, for a given state of the bulb.
struct MoveCase {
    const char* name;
    int bulb;  // main_h_dennkyuu
    P tap;
    const char* to;
};
inline void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class ViewHMoves : public Inside, public ::testing::WithParamInterface<MoveCase> {};

// Follows each way out of the room in the dark and by lamp light, and checks after the tap that
// the game was saved.
TEST_P(ViewHMoves, GoesWhereTheLampAllows) {
    const auto& c = GetParam();
    enter("main_h", [&](json& r) {
        r["main_h_dennkyuu"] = c.bulb;
        // A key that the views have no use for. Finding it in the save afterwards shows that the
        // move carries the whole record along instead of rebuilding it from known fields.
        r["note"] = "kept";
    });
    tap(c.tap, 300);
    EXPECT_EQ(scene(), c.to);
    ASSERT_TRUE(saved());
    EXPECT_EQ((*saved())["note"], "kept");
}

// The switch box place is tapped in both states on purpose. With bulb 1 it still falls within the
// lamp spot and leads to main_h_light; with bulb 2 the same tap leads to main_h_switch. The door
// and the right arrow must go to the same scenes either way.
INSTANTIATE_TEST_SUITE_P(ViewH, ViewHMoves,
                         ::testing::Values(MoveCase{"door", 0, kHouseDoor, "main_e_door"},
                                           MoveCase{"lamp", 0, kLamp, "main_h_light"},
                                           MoveCase{"switchBoxInTheDark", 1, kSwitchBox, "main_h_light"},
                                           MoveCase{"rightArrow", 0, kRightArrow, "main_g"},
                                           MoveCase{"litDoor", 2, kHouseDoor, "main_e_door"},
                                           MoveCase{"litSwitchBox", 2, kSwitchBox, "main_h_switch"},
                                           MoveCase{"litRightArrow", 2, kRightArrow, "main_g"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Counterpart of the lamp case above: at state 2 the lamp spot is gone and nothing else answers at
// that place, so the tap must leave the player in the room.
TEST_F(ViewH, TheLitLampNoLongerLeadsToTheLamp) {
    enter("main_h", [](json& r) { r["main_h_dennkyuu"] = 2; });
    tap(kLamp, 300);
    EXPECT_EQ(scene(), "main_h");
}

// ---- main_h_light ----

class ViewHLamp : public Inside {
protected:
    // Reaches the lamp by a tap in the room, as a player would, so it works for bulb 0 and 1 only:
    // at 2 the room no longer offers the lamp. A failed ASSERT here ends this helper, not the
    // calling test.
    void toLamp(int bulb, std::vector<int> items = {}) {
        enterHolding("main_h", std::move(items), [bulb](json& r) { r["main_h_dennkyuu"] = bulb; });
        tap(kLamp);
        ASSERT_EQ(scene(), "main_h_light");
    }
};

struct PullCase {
    const char* name;
    bool moves;  // the finger moves on the cord before it lets go
    // Message opacity expected while the finger is still down after moving. It is read only when
    // moves is true; after the release both cases expect 0.5.
    double strength;
};
inline void PrintTo(const PullCase& c, std::ostream* os) { *os << c.name; }

class ViewHBurntOut : public ViewHLamp, public ::testing::WithParamInterface<PullCase> {};

// Plays one pull in its stages: press, optional move, release. Pressing shows the hanging cord and
// sounds but says nothing yet; a move already lets the cord spring back and shows the message at
// 0.6; the release sounds and shows it at 0.5. The bulb field must stay 0 throughout.
TEST_P(ViewHBurntOut, TheCordTellsTheBulbIsBurntOut) {
    const auto& c = GetParam();
    toLamp(0);
    expectPictures({{"main_h_light.jpg", kFull}});
    EXPECT_EQ(spots(), (std::vector<std::string>{"cord", "socket"}));
    down(kCord);
    EXPECT_TRUE(shows("main_h_light_hiku.jpg")) << "the cord hangs down while held";
    EXPECT_EQ(channelsOf("lump_switch_1.wav"), std::vector<int>{2});
    EXPECT_EQ(messageAlpha(), 0.0);
    if (c.moves) {
        moveFinger({272, 240}, 400);
        EXPECT_FALSE(shows("main_h_light_hiku.jpg"));
        EXPECT_EQ(message(), "電球が切れているようだ・・・・");
        EXPECT_NEAR(messageAlpha(), c.strength, 1e-6);
    }
    up({272, 240}, 400);
    EXPECT_FALSE(shows("main_h_light_hiku.jpg"));
    EXPECT_EQ(channelsOf("lump_switch_2.wav"), std::vector<int>{7});
    EXPECT_EQ(message(), "電球が切れているようだ・・・・");
    EXPECT_NEAR(messageAlpha(), 0.5, 1e-6) << "letting go tells again, faintly";
    // Looks the message up by its text to check where it is placed; the emptiness check must come
    // first because zone[0] is read right after it.
    auto zone = test::Harness::objectsWithText(last, "電球が切れているようだ・・・・");
    ASSERT_FALSE(zone.empty());
    EXPECT_EQ(zone[0]["x"], 135);
    EXPECT_EQ(zone[0]["y"], 20);
    EXPECT_EQ(field("main_h_dennkyuu"), 0);
    EXPECT_FALSE(shows("main_h_light_light.jpg"));
    tap(kBackArrow, 600);
    EXPECT_EQ(messageAlpha(), 0.0) << "leaving the lamp fades the message out";
}

INSTANTIATE_TEST_SUITE_P(ViewH, ViewHBurntOut,
                         ::testing::Values(PullCase{"released", false, 0.5}, PullCase{"moved", true, 0.6}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tries the socket with nothing selected (0) and then with item 2 selected. The order matters,
// since a selection made first would still stand in the pass meant to have none. Item 10 is held
// all along, which shows that holding the bulb is not enough: it has to be selected.
TEST_F(ViewHLamp, TheSocketTakesOnlyTheBulb) {
    toLamp(0, {10, 2});
    for (int sel : {0, 2}) {
        if (sel) select(sel);
        tap(kSocket, 300);
        EXPECT_EQ(field("main_h_dennkyuu"), 0) << sel;
        EXPECT_EQ(item(10), 1) << sel;
        EXPECT_TRUE(played("dennkyuu2.wav").empty()) << sel;
    }
}

// Follows the lamp from burnt out to lit in one run, because later expectations build on earlier
// ones: the sound lists accumulate, so the second pull is recognised by its channels coming after
// those of the first.
TEST_F(ViewHLamp, TheBulbSwapIsACutSceneAndTheFirstMoveOnTheCordLightsTheLamp) {
    toLamp(0, {10});
    game::Shell& S = h->shell();
    // A pull with the old bulb comes first so that the message is on screen when the swap starts;
    // otherwise the later check that the swap hides it would prove nothing.
    down(kCord);
    moveFinger({272, 240}, 400);
    up({272, 240}, 400);
    ASSERT_NEAR(messageAlpha(), 0.5, 1e-6);

    select(10);
    // No waiting time after the tap, so the checks that follow see the very start of the swap: the
    // record and the panel have already changed while the cut scene has still to run.
    tap(kSocket, 0);
    EXPECT_EQ(channelsOf("dennkyuu2.wav"), std::vector<int>{1});
    EXPECT_TRUE(shows("main_h_light_nasi.jpg"));
    expectPictures({{"main_h_light_nasi.jpg", {178, 75.5, 79, 146}}});
    EXPECT_EQ(field("main_h_dennkyuu"), 1);
    EXPECT_EQ(item(10), 0);
    EXPECT_EQ(spots(), std::vector<std::string>{});
    EXPECT_EQ(alphaOfNamed("arrowBackButton"), 0);
    EXPECT_EQ(S.itemPanelHandler->itemButton->alpha, 0);
    EXPECT_EQ(S.backToOpeningButton->alpha, 0);
    EXPECT_FALSE(last["panel"]["open"].get<bool>());
    wait(400);
    EXPECT_EQ(messageAlpha(), 0.0) << "the swap hides the message";
    tap(kBackArrow, 300);
    EXPECT_EQ(scene(), "main_h_light") << "the back arrow is away during the swap";
    tap(kCord, 300);
    // The one press counted here is the pull made before the swap; a second entry would mean that
    // the cord answered during the cut scene.
    EXPECT_EQ(played("lump_switch_1.wav").size(), 1u) << "the cord is away during the swap";
    wait(300);  // 1.3 s after the swap
    EXPECT_EQ(channelsOf("dennkyuu2.wav"), (std::vector<int>{1, 2}));
    EXPECT_FALSE(shows("main_h_light_nasi.jpg"));
    EXPECT_EQ(spots(), std::vector<std::string>{"cord"}) << "the socket stays away";
    wait(500);
    EXPECT_NEAR(alphaOfNamed("arrowBackButton"), 0.8, 1e-9);
    EXPECT_NEAR(S.itemPanelHandler->itemButton->alpha, 0.8, 1e-9);
    EXPECT_NEAR(S.backToOpeningButton->alpha, 0.8, 1e-9);

    // The first move of the finger lights the lamp; letting go then only sounds.
    down(kCord);
    // Moves with the default short wait, which catches the light picture early in its fade. The
    // field is already 2 and the spots have already changed, so the state does not wait for the
    // picture.
    moveFinger({272, 240});
    EXPECT_EQ(field("main_h_dennkyuu"), 2);
    EXPECT_GT(alphaOf("main_h_light_light.jpg"), 0);
    EXPECT_LT(alphaOf("main_h_light_light.jpg"), 0.2) << "the light fades in";
    EXPECT_EQ(spots(), std::vector<std::string>{"toSwitch"});
    moveFinger({272, 250});
    up({272, 250}, 300);
    // Two pulls, two entries: channel 2 from the burnt-out pull and 3 from this one. The second
    // finger move added no sound of its own.
    EXPECT_EQ(channelsOf("lump_switch_1.wav"), (std::vector<int>{2, 3}));
    EXPECT_EQ(channelsOf("lump_switch_2.wav"), (std::vector<int>{7, 8}));
    EXPECT_EQ(messageAlpha(), 0.0) << "no message once the new bulb is in";
    wait(600);
    EXPECT_NEAR(alphaOf("main_h_light_light.jpg"), 1, 1e-9);
    // The lit picture lies over the lamp, under the way to the switch box and the back arrow.
    const json& objs = last["objects"];
    int lit = -1, toSwitch = -1, back = -1;
    for (int i = 0; i < static_cast<int>(objs.size()); ++i) {
        if (objs[i]["image"] == "img/tolvane/main_h_light_light.jpg") lit = i;
        if (objs[i].value("name", "") == "toSwitch") toSwitch = i;
        if (objs[i].value("name", "") == "arrowBackButton") back = i;
    }
    EXPECT_LT(lit, toSwitch);
    EXPECT_LT(lit, back);

    tap(kCord, 300);
    EXPECT_EQ(played("lump_switch_1.wav").size(), 2u) << "the lit lamp's cord is no longer offered";
    tap(kToSwitch);
    EXPECT_EQ(scene(), "main_h_switch");
    EXPECT_EQ(saved()->value("main_h_dennkyuu", 0), 2);
    // The saved list counts from zero while item() counts from one, so index 9 is item 10, the
    // bulb.
    EXPECT_EQ((*saved())["item"][9], 0);
    tap(kBackArrow);
    ASSERT_EQ(scene(), "main_h");
    EXPECT_TRUE(shows("main_h_on_open.jpg"));
    EXPECT_EQ(spots(), (std::vector<std::string>{"door", "switchBox"}));
}

// Covers the state between the two steps: new bulb in, not yet lit. It must survive leaving and
// coming back, with the socket still away, and then a press and release without any move is enough
// to light the lamp, where the burnt-out bulb only gave a message.
TEST_F(ViewHLamp, LeftWithTheNewBulbInTheNextPullLightsTheLampAtOnce) {
    toLamp(0, {10});
    select(10);
    // Waits out the swap; during it the back arrow is away and the next tap would do nothing.
    tap(kSocket, 1300);
    tap(kBackArrow);
    ASSERT_EQ(scene(), "main_h");
    EXPECT_EQ(saved()->value("main_h_dennkyuu", 0), 1);
    EXPECT_TRUE(shows("main_h_open.jpg")) << "the lamp is not lit yet";

    tap(kLamp);
    ASSERT_EQ(scene(), "main_h_light");
    EXPECT_EQ(spots(), std::vector<std::string>{"cord"});
    EXPECT_FALSE(shows("main_h_light_nasi.jpg"));
    tap(kCord, 900);  // a pull without moving
    EXPECT_EQ(field("main_h_dennkyuu"), 2);
    EXPECT_NEAR(alphaOf("main_h_light_light.jpg"), 1, 1e-9);
    EXPECT_EQ(spots(), std::vector<std::string>{"toSwitch"});
    EXPECT_EQ(messageAlpha(), 0.0);
}

// ---- main_h_switch ----

class ViewHBox : public Inside {
protected:
    // Enters the box directly with the lamp lit, without walking through the room. The lambda
    // keeps its own copy of more and tests it before the call, since calling an empty
    // std::function throws.
    void toBox(const std::function<void(json&)>& more = {}, std::vector<int> items = {}) {
        enterHolding("main_h_switch", std::move(items), [more](json& r) {
            r["main_h_dennkyuu"] = 2;
            if (more) more(r);
        });
    }
};

// A state of the record and what the shut box must look like in it; used in the same way as
// RoomCase.
struct BoxCase {
    const char* name;
    std::function<void(json&)> prepare;
    std::vector<std::pair<std::string, Box>> pictures;
    std::vector<std::string> hidden;
    std::vector<std::string> spots;
};
inline void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class ViewHSwitchBox : public ViewHBox, public ::testing::WithParamInterface<BoxCase> {};

// The lid's position is not part of the record: even with the lock undone or the lights on, the
// box is entered shut.
TEST_P(ViewHSwitchBox, StartsShutWithWhatTheRecordHolds) {
    const auto& c = GetParam();
    toBox(c.prepare);
    expectPictures(c.pictures);
    for (const auto& image : c.hidden) EXPECT_FALSE(shows(image)) << image;
    EXPECT_EQ(spots(), c.spots);
}

// The places of the memo lying on the box and of the pulled lever; the lever's is used again by
// the tests that open the lid.
const Box kMemoOnBox{200.5, 49, 61, 23}, kLeverPulled{170, 88.5, 165.5, 158.5};

// The fields act separately: item_memo 1 removes the memo's picture and spot, main_h_switch 1
// removes the dial's spot, and home_denki 1 changes nothing while the lid is shut, as the pulled
// lever is seen only inside.
INSTANTIATE_TEST_SUITE_P(
    ViewH, ViewHSwitchBox,
    ::testing::Values(
        BoxCase{"lockedWithTheMemo",
                {},
                {{"main_h_switch.jpg", kFull}, {"main_h_switch_memo.jpg", kMemoOnBox}},
                {"main_h_switch_open.jpg", "main_h_switch_tyotto.jpg", "main_h_switch_open_hiku.jpg"},
                {"memo", "lid", "dial"}},
        BoxCase{"lockedMemoTaken",
                [](json& r) { r["item_memo"] = 1; },
                {{"main_h_switch.jpg", kFull}},
                {"main_h_switch_memo.jpg"},
                {"lid", "dial"}},
        BoxCase{"unlockedMemoLeft",
                [](json& r) { r["main_h_switch"] = 1; },
                {{"main_h_switch.jpg", kFull}, {"main_h_switch_memo.jpg", kMemoOnBox}},
                {"main_h_switch_open.jpg"},
                {"memo", "lid"}},
        BoxCase{"unlockedLightsOn",
                [](json& r) {
                    r["main_h_switch"] = 1;
                    r["item_memo"] = 1;
                    r["home_denki"] = 1;
                },
                {{"main_h_switch.jpg", kFull}},
                {"main_h_switch_open.jpg", "main_h_switch_open_hiku.jpg", "main_h_switch_memo.jpg"},
                {"lid"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A locked lid is lifted slightly only while the finger is down and never opens. After that the
// way to the dials and back is walked, one back arrow per scene.
TEST_F(ViewHBox, TheLockedLidRattlesAndTheDialLeadsToTheLock) {
    toBox();
    for (int i = 0; i < 4; ++i) {
        down(kLid);
        EXPECT_TRUE(shows("main_h_switch_tyotto.jpg"));
        up(kLid);
        EXPECT_FALSE(shows("main_h_switch_tyotto.jpg"));
    }
    // Four presses are one more than the rotation is long: it starts at 6, goes on to 7 and 5, and
    // the fourth press is back at 6.
    EXPECT_EQ(channelsOf("metalbox_close.wav"), (std::vector<int>{6, 7, 5, 6}));
    EXPECT_FALSE(shows("main_h_switch_open.jpg"));
    EXPECT_TRUE(played("metalbox_open.wav").empty());
    tap(kDial);
    EXPECT_EQ(scene(), "main_h_switch_angou");
    tap(kBackArrow);
    EXPECT_EQ(scene(), "main_h_switch");
    tap(kBackArrow);
    EXPECT_EQ(scene(), "main_h");
}

// Taking the memo sets two things: item 11, which says it is held, and item_memo, which says it
// has left the box. They must stay apart, because solving the lock later clears item 11 while
// item_memo stays 1 and keeps the memo from reappearing.
TEST_F(ViewHBox, TheMemoIsTakenWhileTheBoxIsLocked) {
    toBox();
    tap(kMemo);
    EXPECT_TRUE(shows("img/tolvane/item_memo.png"));
    EXPECT_EQ(channelsOf("item03.wav"), std::vector<int>{30});
    EXPECT_EQ(item(11), 1);
    EXPECT_EQ(field("item_memo"), 1);
    EXPECT_EQ(held(), std::vector<int>{11});
    EXPECT_FALSE(shows("main_h_switch_memo.jpg"));
    // The close-up of the picked-up item is closed first, so that the spots and the back arrow of
    // the box can be checked and used again.
    closePickUp();
    EXPECT_EQ(spots(), (std::vector<std::string>{"lid", "dial"}));
    tap(kBackArrow);
    EXPECT_EQ(saved()->value("item_memo", 0), 1);
    EXPECT_EQ((*saved())["item"][10], 1);
}

// With the lock already undone the memo only gives a message and can't be taken, so neither of its
// two fields may change. The same test then works the lid, whose opened state changes the spots
// and their order.
TEST_F(ViewHBox, OnceUnlockedTheMemoIsNoLongerNeededAndTheLidOpensAndCloses) {
    toBox([](json& r) { r["main_h_switch"] = 1; });
    tap(kMemo, 300);
    EXPECT_EQ(message(), "もう必要無さそうだ・・・・");
    EXPECT_EQ(test::Harness::objectsWithText(last, "もう必要無さそうだ・・・・")[0]["x"], 155);
    EXPECT_TRUE(shows("main_h_switch_memo.jpg")) << "the memo stays on the box";
    EXPECT_EQ(item(11), 0);
    EXPECT_EQ(field("item_memo"), 0);
    EXPECT_TRUE(played("item03.wav").empty());

    // Touching the lid hides the message; the lid opens when the touch ends.
    down(kLid, 400);
    // The lid is still held here, which separates the two effects: the press removes the message,
    // the release opens the box.
    EXPECT_EQ(messageAlpha(), 0.0);
    EXPECT_FALSE(shows("main_h_switch_open.jpg"));
    up(kLid);
    EXPECT_EQ(channelsOf("metalbox_open.wav"), std::vector<int>{3});
    expectPictures({{"main_h_switch.jpg", kFull}, {"main_h_switch_open.jpg", kFull}});
    EXPECT_FALSE(shows("main_h_switch_open_hiku.jpg"));
    EXPECT_EQ(spots(), (std::vector<std::string>{"lever", "close", "memo"}));

    tap(kCloseBox);
    EXPECT_EQ(channelsOf("metalbox_close.wav"), std::vector<int>{6});
    EXPECT_FALSE(shows("main_h_switch_open.jpg"));
    EXPECT_EQ(spots(), (std::vector<std::string>{"memo", "lid"})) << "the dial stays away once unlocked";
    tap(kLid);
    tap(kCloseBox);
    tap(kLid);
    // Three openings run through the whole rotation 3, 4, 2. Closing has its own rotation, which
    // starts at 6 as the rattle of the locked lid does.
    EXPECT_EQ(channelsOf("metalbox_open.wav"), (std::vector<int>{3, 4, 2}));
    EXPECT_EQ(channelsOf("metalbox_close.wav"), (std::vector<int>{6, 7}));
    EXPECT_EQ(field("home_denki"), 0);
}

// Once the lights are on, the lever is drawn pulled and has no spot, so it can't be pulled back;
// the test taps its place anyway and expects no sound. Shutting the lid has to take the lever
// picture away together with the open box.
TEST_F(ViewHBox, WithTheLightsOnTheOpenBoxShowsTheLeverPulled) {
    toBox([](json& r) {
        r["main_h_switch"] = 1;
        r["item_memo"] = 1;
        r["home_denki"] = 1;
    });
    tap(kLid);
    expectPictures({{"main_h_switch_open.jpg", kFull}, {"main_h_switch_open_hiku.jpg", kLeverPulled}});
    EXPECT_EQ(spots(), std::vector<std::string>{"close"});
    tap(kLever, 300);
    EXPECT_TRUE(played("rebar_hiku.wav").empty());
    tap(kCloseBox);
    EXPECT_FALSE(shows("main_h_switch_open_hiku.jpg"));
    EXPECT_EQ(spots(), std::vector<std::string>{"lid"});
}

// Checks the lever's cut scene at points in time. The waits add up from the pull: 300, 800, 2200,
// 2700, 3200 and 3400 ms, so changing one of them shifts every later check.
TEST_F(ViewHBox, TheLeverLightsTheHouseAndShowsViewFBeforeGoingThere) {
    toBox(
        [](json& r) {
            r["main_h_switch"] = 1;
            r["item_memo"] = 1;
        },
        {2});
    game::Shell& S = h->shell();
    tap(kLid);
    // No waiting time, so this sees that home_denki is set at the pull itself and not at the
    // arrival in view F, and that all ways out are closed before the first picture fades in.
    tap(kLever, 0);
    EXPECT_EQ(channelsOf("rebar_hiku.wav"), std::vector<int>{1});
    EXPECT_EQ(field("home_denki"), 1);
    expectPictures({{"main_h_switch_open_hiku.jpg", kLeverPulled}});
    EXPECT_EQ(spots(), std::vector<std::string>{});
    EXPECT_EQ(alphaOfNamed("arrowBackButton"), 0);
    EXPECT_EQ(S.itemPanelHandler->itemButton->alpha, 0);
    EXPECT_EQ(S.backToOpeningButton->alpha, 0);
    EXPECT_FALSE(last["panel"]["open"].get<bool>());

    tap(kBackArrow, 300);
    EXPECT_EQ(scene(), "main_h_switch") << "the back arrow is away";
    EXPECT_FALSE(shows("img/tolvane/main_f.jpg"));
    wait(500);  // 0.8 s: the dark view F fades in over the box
    EXPECT_GT(alphaOf("img/tolvane/main_f.jpg"), 0.2);
    EXPECT_LT(alphaOf("img/tolvane/main_f.jpg"), 0.8);
    wait(1400);  // 2.2 s: dark, the lit one not yet
    EXPECT_NEAR(alphaOf("img/tolvane/main_f.jpg"), 1, 1e-9);
    EXPECT_FALSE(shows("img/tolvane/main_f_light.jpg"));
    wait(500);  // 2.7 s
    EXPECT_GT(alphaOf("img/tolvane/main_f_light.jpg"), 0.2);
    const json& objs = last["objects"];
    int dark = -1, lit = -1;
    for (int i = 0; i < static_cast<int>(objs.size()); ++i) {
        if (objs[i]["image"] == "img/tolvane/main_f.jpg") dark = i;
        if (objs[i]["image"] == "img/tolvane/main_f_light.jpg") lit = i;
    }
    EXPECT_LT(dark, lit) << "the lit view F comes over the dark one";
    wait(500);  // 3.2 s
    EXPECT_EQ(scene(), "main_h_switch");
    // At 3.2 s the box is still the scene and at 3.4 s view F is, so the move must happen between
    // these two checks.
    wait(200);
    ASSERT_EQ(scene(), "main_f") << "the lever takes the player to view F";
    ASSERT_TRUE(saved());
    EXPECT_EQ(saved()->value("home_denki", 0), 1);
    // Time for the panel button and the title button, hidden at the pull, to fade back in after
    // the change of scene.
    wait(600);
    EXPECT_NEAR(S.itemPanelHandler->itemButton->alpha, 0.8, 1e-9);
    EXPECT_NEAR(S.backToOpeningButton->alpha, 0.8, 1e-9);
}

// ---- main_h_switch_angou ----

class ViewHDials : public Inside {
protected:
    // Comes to the lock through the box, which needs main_h_switch to be 0: once unlocked the box
    // has no dial spot and the tap would lead nowhere. The memo counts as taken even when items is
    // empty.
    void toDials(std::vector<int> items = {11}) {
        enterHolding("main_h_switch", std::move(items), [](json& r) {
            r["main_h_dennkyuu"] = 2;
            r["item_memo"] = 1;
        });
        tap(kDial);
        ASSERT_EQ(scene(), "main_h_switch_angou");
    }
    // Each tap moves a dial on by one digit, with 9 followed by 0, so times is a number of steps
    // and not the digit to reach.
    void turn(int dial, int times) {
        for (int i = 0; i < times; ++i) tap(kDials[dial], 50);
    }
    // The digits shown, left to right (-1 where none shows).
    std::vector<int> digits() const {
        std::vector<int> out;
        // Each dial is known by the left edge of its digit picture, all at height 137. The values
        // are compared exactly, so moving a dial in the scene makes its digit read as -1 here.
        for (double x : {145.0, 216.0, 289.0}) {
            int shown = -1;
            for (const auto& o : last["objects"]) {
                // The string check comes first because objects without a picture are in the list
                // too, and the next lines read the image as a string.
                if (!o["image"].is_string() || o["x"] != x || o["y"] != 137) continue;
                const std::string p = o["image"];
                // The prefix is 16 characters long, so index 16 is the digit itself:
                // "img/suuji/suuji_9.png" gives '9' - '0' = 9.
                if (p.rfind("img/suuji/suuji_", 0) == 0) shown = p[16] - '0';
            }
            out.push_back(shown);
        }
        return out;
    }
};

// The tenth turn of the first dial brings it from 9 back to 0 and must leave the two others alone.
TEST_F(ViewHDials, AllStartAtZeroAndNineTurnsBackToZero) {
    toDials();
    expectPictures({{"main_h_switch_angou.jpg", kFull}});
    EXPECT_EQ(digits(), (std::vector<int>{0, 0, 0}));
    for (const auto& o : test::Harness::objectsWithImage(last, "img/suuji/suuji_0.png")) {
        EXPECT_NEAR(o["alpha"].get<double>(), 0.5, 1e-9);
        EXPECT_EQ(o["w"], 50);
    }
    EXPECT_EQ(spots(), (std::vector<std::string>{"dial1", "dial2", "dial3"}));
    turn(0, 9);
    EXPECT_EQ(digits(), (std::vector<int>{9, 0, 0}));
    turn(0, 1);
    EXPECT_EQ(digits(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(field("main_h_switch"), 0);
}

TEST_F(ViewHDials, TurnsSoundOnOneRotationWhicheverDialIsTurned) {
    toDials();
    turn(0, 1);
    turn(2, 1);
    turn(1, 1);
    turn(1, 1);
    turn(0, 1);
    // The dials are turned in the order 1, 3, 2, 2, 1, yet the channels simply run on 3, 4, 5, 2,
    // 3. A rotation for each dial would have repeated 3 at the second turn.
    EXPECT_EQ(channelsOf("switch1.wav"), (std::vector<int>{3, 4, 5, 2, 3}));
}

TEST_F(ViewHDials, SilentTurnsLeaveTheRotationWhereItWas) {
    toDials();
    h->shell().isSE = "off";
    turn(0, 2);
    EXPECT_TRUE(played("switch1.wav").empty());
    EXPECT_EQ(digits(), (std::vector<int>{2, 0, 0})) << "the dial turns all the same";
    h->shell().isSE = "on";
    turn(1, 2);
    // Had the two silent turns counted, these would have sounded on 5 and 2.
    EXPECT_EQ(channelsOf("switch1.wav"), (std::vector<int>{3, 4}));
}

// The first two dials are set to 2 and 9 before leaving. If they were kept, the five turns of the
// third dial would complete 2 9 5 and open the lock; as they are reset, the dials stand at 0 0 5.
TEST_F(ViewHDials, LeavingTheLockSetsTheDialsBackToZero) {
    toDials();
    turn(0, 2);
    turn(1, 9);
    tap(kBackArrow);
    ASSERT_EQ(scene(), "main_h_switch");
    tap(kDial);
    ASSERT_EQ(scene(), "main_h_switch_angou");
    EXPECT_EQ(digits(), (std::vector<int>{0, 0, 0}));
    turn(2, 5);
    EXPECT_EQ(field("main_h_switch"), 0) << "the first two dials were lost";
}

struct CodeCase {
    const char* name;
    // The last dial listed is the one whose final turn completes the code.
    std::vector<int> order;  // dials (0-based) in the order of turning, each turned to its digit
    std::vector<int> held;
};
inline void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class ViewHDialCode : public ViewHDials, public ::testing::WithParamInterface<CodeCase> {};

// The code is 2 9 5: the lock opens on the very turn that completes it, whichever dial that is, and
// the memo leaves the panel whether it is held or not.
TEST_P(ViewHDialCode, OpensOnTheCompletingTurnAndGoesBackToTheBox) {
    const auto& c = GetParam();
    toDials(c.held);
    game::Shell& S = h->shell();
    const int code[3] = {2, 9, 5};
    // Gives every dial its full digit but stops the last one a step short. For the order 2, 0, 1
    // that is five turns, two turns, then eight of nine, so the dials stand at 2 8 5 and the
    // single tap below completes the code.
    for (size_t k = 0; k < c.order.size(); ++k) {
        const int d = c.order[k];
        const bool lastDial = k + 1 == c.order.size();
        turn(d, code[d] - (lastDial ? 1 : 0));
    }
    EXPECT_EQ(field("main_h_switch"), 0) << "opened before the completing turn";
    EXPECT_TRUE(played("kachi20.wav").empty());
    tap(kDials[c.order.back()], 0);
    EXPECT_EQ(channelsOf("kachi20.wav"), std::vector<int>{1});
    EXPECT_EQ(field("main_h_switch"), 1);
    EXPECT_EQ(item(11), 0);
    EXPECT_EQ(digits(), (std::vector<int>{2, 9, 5}));
    EXPECT_EQ(spots(), std::vector<std::string>{}) << "the dials take no more turns";
    EXPECT_EQ(alphaOfNamed("arrowBackButton"), 0);
    EXPECT_EQ(S.itemPanelHandler->itemButton->alpha, 0);
    // Counts the turn sounds so far, so that a tap on a dial after the opening can be shown to add
    // none, whatever the order of the case.
    const size_t turns = played("switch1.wav").size();
    tap(kDials[0], 300);
    EXPECT_EQ(played("switch1.wav").size(), turns);
    EXPECT_EQ(digits(), (std::vector<int>{2, 9, 5}));
    tap(kBackArrow, 300);
    EXPECT_EQ(scene(), "main_h_switch_angou");
    wait(300);  // 0.9 s after the code: the box cross-fades in
    ASSERT_EQ(scene(), "main_h_switch");
    EXPECT_EQ(saved()->value("main_h_switch", 0), 1);
    EXPECT_EQ((*saved())["item"][10], 0);
    // The scene changed by itself, without a tap, and the box is built again from the record,
    // which now lacks both the memo and the dial.
    EXPECT_EQ(spots(), (std::vector<std::string>{"lid"})) << "the memo was taken and the dial is done";
    wait(600);
    EXPECT_NEAR(S.itemPanelHandler->itemButton->alpha, 0.8, 1e-9);
    tap(kLid);
    EXPECT_TRUE(shows("main_h_switch_open.jpg"));
    EXPECT_EQ(spots(), (std::vector<std::string>{"lever", "close"}));
}

INSTANTIATE_TEST_SUITE_P(ViewH, ViewHDialCode,
                         ::testing::Values(CodeCase{"leftToRight", {0, 1, 2}, {11}},
                                           CodeCase{"middleLast", {2, 0, 1}, {11}},
                                           CodeCase{"leftLastMemoNotHeld", {1, 2, 0}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lock compares the digits shown, not the number of turns. From 6, eight turns give 14, which
// shows as 4, without passing 5 on the way; the ninth shows 5 and opens the lock, although that
// dial was turned fifteen times in all.
TEST_F(ViewHDials, EachDialMustShowItsDigitAtOnce) {
    toDials();
    turn(2, 6);  // past the 5
    turn(0, 2);
    turn(1, 9);
    EXPECT_EQ(digits(), (std::vector<int>{2, 9, 6}));
    EXPECT_EQ(field("main_h_switch"), 0);
    turn(2, 8);  // round to 4: not yet
    EXPECT_EQ(field("main_h_switch"), 0);
    turn(2, 1);
    EXPECT_EQ(field("main_h_switch"), 1);
}

}  // namespace
}  // namespace viewgh
