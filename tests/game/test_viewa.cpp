// View A and its jars: playing from a prepared save through the title, checking the dumped state,
// the sounds and the save file.
#include "test_viewa_play.h"

namespace viewa {
namespace {

using ViewA = Play;


// Follows one pick-up through the places where it leaves a trace: the picture, the panel, the
// record, the save file, and the jar when it is entered again.
TEST_F(ViewA, FreshGameTakesTheOilerFromTheSmallJar) {
    startGame();
    EXPECT_EQ(scene(), "main_a");
    EXPECT_EQ(field("game_start"), 1);
    tapOn("smallJar");
    ASSERT_EQ(scene(), "main_a_mini_tubo");
    EXPECT_TRUE(shows("item_oiler_gamen.jpg"));

    tapOn("oiler");
    EXPECT_TRUE(shows("img/tolvane/item_oiler.png")) << "the pick-up close-up shows the oiler";
    EXPECT_FALSE(shows("item_oiler_gamen.jpg"));
    // The list holds one channel for each play, in order, so a single entry also proves that the
    // sound played just once.
    EXPECT_EQ(channelsOf("item03.wav"), std::vector<int>{30});
    // A pick-up sets two values: the item slot fills the panel, while the item_oiler field decides
    // whether the jar still shows the picture. They are checked apart because an item can leave
    // the panel while its field stays set.
    EXPECT_EQ(item(3), 1);
    EXPECT_EQ(field("item_oiler"), 1);
    EXPECT_EQ(last["panel"]["held"], json::array({3}));
    EXPECT_TRUE(last["panel"]["open"].get<bool>());

    closePickUp();
    EXPECT_FALSE(shows("img/tolvane/item_oiler.png"));
    tapOn("arrowBackButton");
    ASSERT_EQ(scene(), "main_a");
    EXPECT_EQ(saved()->value("item_oiler", 0), 1) << "leaving the jar saved the record";
    // Item numbers start at 1 and the saved array at 0, so item 3 is found at index 2.
    EXPECT_EQ((*saved())["item"][2], 1);

    // Back in the jar, the oiler is gone and its spot does nothing.
    tapOn("smallJar");
    EXPECT_FALSE(shows("item_oiler_gamen.jpg"));
    tapOn("oiler");
    EXPECT_EQ(last["viewerItem"], 0);
    EXPECT_FALSE(shows("img/tolvane/item_oiler.png"));
    // The sound list runs on through the whole test, so the count is still 1 from the first
    // pick-up; a second one would make it 2.
    EXPECT_EQ(played("item03.wav").size(), 1u);
}

// Pouring turns item 5 into item 4 and sets tubo_water at once, but the knob can be taken only
// after the water has risen. The test taps during the rise, after it, and again on two later
// visits.
TEST_F(ViewA, PouringWaterRaisesTheKnobWhileTouchesWait) {
    startGame(holding({5}));
    tapOn("jar");
    tap({240, 60});
    ASSERT_EQ(scene(), "main_a_tubo_naka");
    EXPECT_FALSE(shows("main_a_tubo_naka_water.jpg"));
    EXPECT_FALSE(shows("main_a_tubo_naka_water3.jpg"));

    select(5);
    tapOn("inside");
    EXPECT_EQ(channelsOf("tubo_water.wav"), std::vector<int>{1});
    EXPECT_EQ(field("tubo_water"), 1);
    EXPECT_EQ(item(5), 0);
    EXPECT_EQ(item(4), 1) << "the bottle is empty again";
    EXPECT_EQ(last["panel"]["held"], json::array({4}));

    // While the water rises nothing reacts: the back arrow stays where it is.
    tapOn("arrowBackButton", 1400);
    EXPECT_EQ(scene(), "main_a_tubo_naka");
    tapOn("knob", 900);
    EXPECT_EQ(item(6), 0) << "the knob cannot be taken before the water has risen";
    EXPECT_TRUE(shows("main_a_tubo_naka_water.jpg"));

    wait(800);  // about three seconds after pouring
    EXPECT_NEAR(alphaOf("main_a_tubo_naka_water3.jpg"), 1.0, 1e-6);
    tapOn("arrowBackButton");
    ASSERT_EQ(scene(), "main_a_tubo");
    EXPECT_EQ(saved()->value("tubo_water", 0), 1);

    // Coming back shows the final state at once, and the inside no longer answers.
    tap({240, 60}, 0);
    ASSERT_EQ(scene(), "main_a_tubo_naka");
    // With a wait of 0 after the tap, a replayed fade would be caught at a low alpha, so full
    // alpha on both pictures shows that the rise is skipped.
    EXPECT_NEAR(alphaOf("main_a_tubo_naka_water.jpg"), 1.0, 1e-6);
    EXPECT_NEAR(alphaOf("main_a_tubo_naka_water3.jpg"), 1.0, 1e-6);
    // (170, 60) is within the dry jar's 200 by 200 spot, which starts at (155, 40), but left of
    // the knob's spot, which starts at x 190. If the dry spot were still on, this tap with nothing
    // selected would bring up a message.
    tap({170, 60}, 300);  // the inside, away from the knob
    EXPECT_EQ(messageAlpha(), 0.0);

    tapOn("knob");
    EXPECT_TRUE(shows("img/tolvane/item_door_knob.png"));
    EXPECT_EQ(item(6), 1);
    EXPECT_EQ(field("item_door_knob"), 1);
    EXPECT_FALSE(shows("main_a_tubo_naka_water3.jpg"));
    closePickUp();
    tapOn("arrowBackButton");
    tap({240, 60});
    EXPECT_FALSE(shows("main_a_tubo_naka_water3.jpg")) << "the knob stays taken";
}

// One tap on the inside of the jar that pours nothing; the selection decides which message
// appears.
struct RefusalCase {
    const char* name;
    int selected;  // 0: nothing
    const char* message;
    double x;
};

class JarRefusal : public Play, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(JarRefusal, ShowsItsMessage) {
    const auto& c = GetParam();
    // Item 2 is held in both cases, so the one named nothing shows that holding an item without
    // selecting it counts as an empty hand.
    startGame(holding({2}));
    tapOn("jar");
    tap({240, 60});
    if (c.selected) select(c.selected);
    tapOn("inside", 300);
    EXPECT_EQ(message(), c.message);
    EXPECT_NEAR(messageAlpha(), 0.6, 1e-6);
    auto zone = test::Harness::objectsWithText(last, c.message);
    ASSERT_FALSE(zone.empty());
    EXPECT_EQ(zone[0]["x"], c.x);
    EXPECT_EQ(field("tubo_water"), 0);
    EXPECT_EQ(item(2), 1);
    // Leaving fades the message out.
    tapOn("arrowBackButton", 600);
    EXPECT_EQ(messageAlpha(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(ViewA, JarRefusal,
                         ::testing::Values(RefusalCase{"wire", 2, "うまく引っ掛ける事が出来ない・・・・",
                                                       120},
                                           RefusalCase{"nothing", 0, "手が届かない・・・・", 170}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewA, ViewShowsTheStoneAndHoleByTheRecord) {
    // Expected pictures for pairs of the two fields. main_a_stone is 0 in place, 1 moved and 2
    // dug; the cloth's picture needs 1 together with item_nuno 0, so the pair 1, 1 keeps just the
    // stone and main_a_wet.jpg.
    struct Case {
        int stone, nuno;
        std::vector<std::string> shown, hidden;
    };
    const std::vector<Case> cases = {
        {0, 0, {}, {"main_a_stone.jpg", "main_a_wet.jpg", "main_a_nuno.jpg", "main_a_horu.jpg"}},
        {1, 0, {"main_a_stone.jpg", "main_a_wet.jpg", "main_a_nuno.jpg"}, {"main_a_horu.jpg"}},
        {1, 1, {"main_a_stone.jpg", "main_a_wet.jpg"}, {"main_a_nuno.jpg", "main_a_horu.jpg"}},
        {2, 1, {"main_a_stone.jpg", "main_a_horu.jpg"}, {"main_a_wet.jpg", "main_a_nuno.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("main_a_stone " + std::to_string(c.stone) + ", item_nuno " + std::to_string(c.nuno));
        sounds.clear();
        startGame(holding({}, [&](json& r) {
            r["main_a_stone"] = c.stone;
            r["item_nuno"] = c.nuno;
        }));
        for (const auto& s : c.shown) EXPECT_TRUE(shows(s)) << s;
        for (const auto& s : c.hidden) EXPECT_FALSE(shows(s)) << s;
    }
}

// What each scene of view A shows for a record: its pictures where they belong, in drawing order,
// and exactly the hotspots the state allows, in drawing order.
struct LayoutCase {
    // Becomes part of the test's name through the generator at the end of the suite, so it must be
    // unique and made of letters, digits or underscores.
    const char* name;
    std::function<void(json&)> prepare;
    std::vector<P> route;  // taps from the room
    // File names without the img/tolvane/ folder, which the test adds, each with the box it must
    // fill. The list has to run from back to front.
    std::vector<std::pair<std::string, Box>> pictures;
    std::vector<std::string> hidden;
    // Compared as a whole list, so order and repeats count: holeWithTheCloth names kBigSpot twice,
    // once for the scene's own spot and once for the cloth lying on top.
    std::vector<Box> spots;
};

// GoogleTest finds this overload through the type's namespace and uses it in its output, which
// would otherwise show the raw bytes of the struct.
inline void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layout : public Play, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, PicturesAndHotspotsFollowTheRecord) {
    const auto& c = GetParam();
    startGame(holding({}, c.prepare));
    for (P p : c.route) tap(p);
    // Index from which the next picture is searched. It moves past each match, so a picture drawn
    // too early is not found: if the first matches at index 4, the second has to be at 5 or later.
    size_t after = 0;
    const json& objs = last["objects"];
    for (const auto& [image, box] : c.pictures) {
        // Both image and box must match. An object with the right image in the wrong place is
        // passed over, and the failure text then lists where that image was drawn.
        size_t i = after;
        while (i < objs.size() && !(objs[i]["image"] == "img/tolvane/" + image && boxOf(objs[i]) == box)) ++i;
        ASSERT_LT(i, objs.size()) << image
                                  << " is not shown at its place after the pictures before it; shown at "
                                  << ::testing::PrintToString(boxesOf(image));
        after = i + 1;
    }
    for (const auto& image : c.hidden) EXPECT_FALSE(shows(image)) << image;
    EXPECT_EQ(hotspots(), c.spots);
}

// Boxes are x, y, width and height; this one is the whole 480 by 320 screen.
const Box kFull{0, 0, 480, 320};
const Box kBigSpot{100, 20, 280, 230};
const P kJarMouth{240, 60};
const P kHoleWayDown{130, 60};

INSTANTIATE_TEST_SUITE_P(
    ViewA, Layout,
    ::testing::Values(
        LayoutCase{"roomStoneMoved",
                   [](json& r) { r["main_a_stone"] = 1; },
                   {},
                   {{"main_a.jpg", kFull},
                    {"main_a_stone.jpg", {107.5, 262.5, 209.5, 57.5}},
                    {"main_a_wet.jpg", {198, 296, 104, 24}},
                    {"main_a_nuno.jpg", {219, 302.5, 54.5, 17.5}}},
                   {"main_a_horu.jpg"},
                   {{180, 260, 135, 60}, {350, 130, 80, 135}, {180, 100, 115, 150}, {40, 180, 110, 100}}},
        LayoutCase{"roomDugOut",
                   [](json& r) { r["main_a_stone"] = 2; },
                   {},
                   {{"main_a.jpg", kFull},
                    {"main_a_stone.jpg", {107.5, 262.5, 209.5, 57.5}},
                    {"main_a_horu.jpg", {209, 298.5, 84.5, 21.5}}},
                   {"main_a_wet.jpg", "main_a_nuno.jpg"},
                   {{180, 260, 135, 60}, {350, 130, 80, 135}, {180, 100, 115, 150}, {40, 180, 110, 100}}},
        LayoutCase{"lockedDoor",
                   {},
                   {kToDoor},
                   {{"main_a_door.jpg", kFull}},
                   {"main_a_door_hiku.jpg"},
                   {{110, 140, 100, 120}}},
        LayoutCase{"unlockedDoor",
                   [](json& r) { r["last_door"] = 1; },
                   {kToDoor},
                   {{"main_a_door.jpg", kFull}},
                   {"main_a_door_hiku.jpg", "main_a_door_open.jpg"},
                   {{110, 140, 100, 120}}},
        LayoutCase{"largeJar", {}, {kToTubo}, {{"main_a_tubo.jpg", kFull}}, {}, {{180, 10, 120, 100}}},
        LayoutCase{"smallJarWithTheOiler",
                   {},
                   {kToMiniTubo},
                   {{"main_a_mini_tubo.jpg", kFull}, {"item_oiler_gamen.jpg", {121.5, 91.7, 115.5, 61.5}}},
                   {},
                   {{130, 80, 100, 100}}},
        LayoutCase{"smallJarEmpty",
                   [](json& r) { r["item_oiler"] = 1; },
                   {kToMiniTubo},
                   {{"main_a_mini_tubo.jpg", kFull}},
                   {"item_oiler_gamen.jpg"},
                   {}},
        LayoutCase{"jarInsideDry",
                   {},
                   {kToTubo, kJarMouth},
                   {{"main_a_tubo_naka.jpg", kFull}},
                   {"main_a_tubo_naka_water.jpg", "main_a_tubo_naka_water1.jpg", "main_a_tubo_naka_water2.jpg",
                    "main_a_tubo_naka_water3.jpg"},
                   {{155, 40, 200, 200}}},
        LayoutCase{"jarInsideWithTheKnob",
                   [](json& r) { r["tubo_water"] = 1; },
                   {kToTubo, kJarMouth},
                   {{"main_a_tubo_naka.jpg", kFull},
                    {"main_a_tubo_naka_water.jpg", {172.5, 96, 149.5, 136.5}},
                    {"main_a_tubo_naka_water3.jpg", {204.5, 162, 93, 69.5}}},
                   {},
                   {{190, 130, 120, 120}}},
        LayoutCase{"jarInsideKnobTaken",
                   [](json& r) {
                       // Water risen and knob taken leave the jar with no hotspot at all: the spot
                       // for pouring goes with tubo_water, the knob's with item_door_knob.
                       r["tubo_water"] = 1;
                       r["item_door_knob"] = 1;
                   },
                   {kToTubo, kJarMouth},
                   {{"main_a_tubo_naka.jpg", kFull}, {"main_a_tubo_naka_water.jpg", {172.5, 96, 149.5, 136.5}}},
                   {"main_a_tubo_naka_water3.jpg"},
                   {}},
        LayoutCase{"holeUnderTheStone",
                   {},
                   {kToHole},
                   {{"main_a_hole.jpg", kFull}},
                   {"main_a_hole_move.jpg", "main_a_hole_nuno.jpg", "main_a_hole_horu_wood.jpg",
                    "main_a_hole_valve.jpg"},
                   {kBigSpot}},
        LayoutCase{"holeWithTheCloth",
                   [](json& r) { r["main_a_stone"] = 1; },
                   {kToHole},
                   {{"main_a_hole_wood.jpg", kFull}, {"main_a_hole_nuno.jpg", {174.5, 111, 123, 95}}},
                   {"main_a_hole_horu_wood.jpg", "main_a_hole_valve.jpg"},
                   {kBigSpot, {170, 90, 90, 90}, kBigSpot}},
        LayoutCase{"holeClothTaken",
                   [](json& r) {
                       // With the cloth gone its copy of kBigSpot goes too, which leaves the
                       // scene's own spot and the digging spot.
                       r["main_a_stone"] = 1;
                       r["item_nuno"] = 1;
                   },
                   {kToHole},
                   {{"main_a_hole_wood.jpg", kFull}},
                   {"main_a_hole_nuno.jpg", "main_a_hole_horu_wood.jpg"},
                   {kBigSpot, {170, 90, 90, 90}}},
        LayoutCase{"holeDugWithTheStick",
                   [](json& r) {
                       r["main_a_stone"] = 2;
                       r["item_nuno"] = 1;
                   },
                   {kToHole},
                   {{"main_a_hole_horu.jpg", kFull}, {"main_a_hole_horu_wood.jpg", {197.5, 137, 31, 78.5}}},
                   {"main_a_hole_nuno.jpg", "main_a_hole_valve.jpg", "main_a_hole_move.jpg"},
                   {kBigSpot}},
        LayoutCase{"holeDugStickTakenValveFitted",
                   [](json& r) {
                       r["main_a_stone"] = 2;
                       r["item_nuno"] = 1;
                       r["item_wood"] = 1;
                       r["valve_tyakudatu"] = 1;
                   },
                   {kToHole},
                   {{"main_a_hole_horu.jpg", kFull}, {"main_a_hole_valve.jpg", {228, 142, 31.5, 28.5}}},
                   {"main_a_hole_horu_wood.jpg", "main_a_hole_nuno.jpg"},
                   {kBigSpot}},
        LayoutCase{"pipeWithTheStick",
                   [](json& r) { r["main_a_stone"] = 2; },
                   {kToHole, kHoleWayDown},
                   {{"main_a_hole_pipe_wood.jpg", kFull}},
                   {"main_a_hole_pipe_valve.jpg"},
                   {{185, 100, 110, 110}, {130, 55, 90, 250}}},
        LayoutCase{"pipeValveFitted",
                   [](json& r) {
                       // The stick's spot {130, 55, 90, 250} goes once item_wood is 1, so just the
                       // valve's spot remains.
                       r["main_a_stone"] = 2;
                       r["item_wood"] = 1;
                       r["valve_tyakudatu"] = 1;
                   },
                   {kToHole, kHoleWayDown},
                   {{"main_a_hole_pipe.jpg", kFull}, {"main_a_hole_pipe_valve.jpg", {199, 116, 85, 71.5}}},
                   {"main_a_hole_pipe_wood.jpg"},
                   {{185, 100, 110, 110}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A new game and a continued one open the room the same way.
class Opening : public Play, public ::testing::WithParamInterface<bool> {};

TEST_P(Opening, FromTheTitleTheRoomWaitsBeforeItIsPlayable) {
    const bool continued = GetParam();
    test::HarnessOptions o;
    // The harness must not boot by itself, because the save files have to be in place before the
    // game starts from them.
    o.boot = false;
    h = std::make_unique<test::Harness>(o);
    json rec = game::initialKormathData();
    rec["game_start"] = continued ? 1 : 0;
    h->writeSave("isFirstAccess", json::object());
    h->writeSave("gameSelect", game::initialGameSelect());
    h->writeSave("kormathData", rec);
    h->boot();
    run("wait 2100");
    tap(continued ? kContinue : kStart, 1000);
    ASSERT_EQ(scene(), "main_a");
    EXPECT_EQ(last["alert"], nullptr);
    EXPECT_EQ(field("game_start"), 1);
    EXPECT_EQ(last["panel"]["exists"], true);
    // The title picture lies over the room and dissolves with an in-quad curve (linear would be
    // at 0.375 by now).
    bool titleSeen = false;
    for (const auto& obj : last["objects"]) {
        // An object's image need not be a string, and reading another type as one would throw, so
        // such objects count as having an empty name.
        const std::string image = obj["image"].is_string() ? obj["image"].get<std::string>() : "";
        // Stays true from the title onward. Objects are in drawing order, so a room picture met
        // after that point would cover the title.
        titleSeen |= image == "img/title_back_101.jpg";
        if (titleSeen) {
            EXPECT_EQ(image.rfind("img/tolvane/", 0), std::string::npos) << image << " lies over the title";
        }
    }
    EXPECT_TRUE(titleSeen);
    // 1 - 0.625 * 0.625 is about 0.609, and the tolerance of 0.06 accepts roughly 0.549 to 0.669,
    // which leaves the linear value well outside.
    EXPECT_NEAR(alphaOf("img/title_back_101.jpg"), 1 - 0.625 * 0.625, 0.06) << "the title still dissolves";
    EXPECT_FALSE(shows("img/arrowLeft.png"));
    EXPECT_FALSE(shows("img/panelButton_001_4848.png"));
    tapOn("door", 100);
    EXPECT_EQ(scene(), "main_a") << "the hotspots wait for 2600 ms";
    // 1000 + 100 + 1600 = 2700 ms since the start tap, just past the 2600 ms at which the hotspots
    // come on.
    wait(1600);
    EXPECT_EQ(alphaOf("img/modoru_4848.png"), 1.0);
    EXPECT_NEAR(alphaOf("img/panelButton_001_4848.png"), 0.8, 1e-6);
    EXPECT_FALSE(shows("img/title_back_101.jpg"));
    tapOn("door");
    EXPECT_EQ(scene(), "main_a_door");
    EXPECT_EQ(saved()->value("game_start", 0), 1) << "the first move saves the started game";

    // Back in the room from a close-up: no new panel, the menu button at once.
    tapOn("arrowBackButton", 0);
    EXPECT_EQ(scene(), "main_a");
    EXPECT_EQ(alphaOf("img/modoru_4848.png"), 1.0);
    EXPECT_TRUE(shows("img/arrowLeft.png"));
}

INSTANTIATE_TEST_SUITE_P(ViewA, Opening, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "continued" : "newGame"; });

// The room is left after its arrows have begun to show but before its 2600 ms timer has fired. The
// menu button and the ad2 view must still end up shown, although the room that was opening is
// gone.
TEST_F(ViewA, LeavingBeforeTheOpeningTimerFiresIsSafe) {
    test::HarnessOptions o;
    h = std::make_unique<test::Harness>(o);
    // The arrows need neighbouring rooms to lead to. A placeholder is registered just for a name
    // that has no scene yet, so an existing one is not replaced.
    for (const char* name : {"main_b", "main_d"})
        if (!h->engine().scenes().isRegistered(name))
            h->engine().scenes().registerScene(name, [] { return std::make_unique<StandIn>(); });
    run("wait 2100");
    tap(kStart, 1800);  // the arrows have begun to fade in; the hotspots are not on yet
    ASSERT_EQ(scene(), "main_a");
    tapOn("arrowRightButton");
    ASSERT_EQ(scene(), "main_b");
    // 1800 + 1500 = 3300 ms after the start tap, well past the timer.
    wait(1500);  // the room's 2600 ms timer fires while the room is gone
    EXPECT_EQ(alphaOf("img/modoru_4848.png"), 1.0) << "the menu button still came back";
    // Stays false when no view is named ad2, so a missing view fails the same way as a hidden one
    // or one that is not at y 5.
    bool iconAdShown = false;
    for (const auto& v : last["webViews"])
        if (v["name"] == "ad2") iconAdShown = v["y"] == 5 && v["visible"].get<bool>();
    EXPECT_TRUE(iconAdShown) << last["webViews"].dump();
    EXPECT_EQ(saved()->value("game_start", 0), 1);
}

}  // namespace
}  // namespace viewa
