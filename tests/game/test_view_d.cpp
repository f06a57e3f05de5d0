// View D, the shelf, under the shelf and the wooden box: played from prepared saves through the
// title and view A, checking the dumped state, the sounds and the save file.
#include <cmath>
#include <functional>

#include "engine/clock.h"
#include "game/data/puzzleSolutions.h"
#include "game/scene/kit/locks.h"
#include "game/scene/stageScene.h"
#include "test_view_d_play.h"

namespace viewd {
namespace {

// ---- the view ----

struct RoomCase {
    const char* name;
    std::function<void(json&)> prepare;
    // Pictures that must be showing and pictures that must not. One that is in neither list is not
    // checked.
    std::vector<std::string> shown, hidden;
    // Whether the cart can be tapped, which is the case unless it stands in view C.
    bool cartSpot;
};

class RoomLayout : public ViewD, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(RoomLayout, PicturesFollowTheRecord) {
    const auto& c = GetParam();
    enterD(holding({}, c.prepare));
    expectShown(c.shown, c.hidden);
    // Spots are compared as a set, so their order does not matter here. These four are offered in
    // every state; only the cart comes and goes.
    std::set<std::string> spots = {"shelf", "shelfTop", "lastBox", "metalBox"};
    if (c.cartSpot) spots.insert("cart");
    EXPECT_EQ(enabledSpots(), spots);
    EXPECT_TRUE(arrowShown("arrowLeftButton"));
    EXPECT_TRUE(arrowShown("arrowRightButton"));
    // The cartInViewC case starts with from_d at 1, so this also proves that entering the room
    // resets it.
    EXPECT_EQ(field("from_d"), 0);
}

// These are the pictures that depend on the record. The base picture main_d.jpg is left out on
// purpose: othersThan would otherwise demand that it is hidden in cases that do not name it.
const char* kRoomPictures[] = {"main_d_neji_nasi.jpg", "main_d_harigane.jpg", "main_d_syarin.jpg",
                               "main_d_nasi.jpg",      "main_d_book.jpg",     "main_d_no_water.jpg"};

std::vector<std::string> othersThan(std::vector<std::string> shown) {
    // Builds the hidden list as the rest of kRoomPictures, so a case names only what it shows. For
    // the fresh room, with the wire and the book shown, the other four pictures must be absent.
    std::vector<std::string> out;
    for (const char* p : kRoomPictures)
        if (std::find(shown.begin(), shown.end(), p) == shown.end()) out.push_back(p);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    ViewD, RoomLayout,
    ::testing::Values(RoomCase{"fresh",
                               [](json&) {},
                               {"main_d.jpg", "main_d_harigane.jpg", "main_d_book.jpg"},
                               othersThan({"main_d_harigane.jpg", "main_d_book.jpg"}),
                               true},
                      RoomCase{
                          "everythingDone",
                          [](json& r) {
                              // Each field changes one picture: the screws, the wire, the book,
                              // the water and the cart, in this order. The wire and the book are
                              // pictures that disappear, so they turn up in the hidden list.
                              r["lastbox_neji"] = 1;
                              r["item_harigane"] = 1;
                              r["item_book"] = 1;
                              r["valve"] = 1;
                              r["main_d_syarin"] = 1;
                          },
                          {"main_d_neji_nasi.jpg", "main_d_syarin.jpg", "main_d_no_water.jpg"},
                          othersThan({"main_d_neji_nasi.jpg", "main_d_syarin.jpg", "main_d_no_water.jpg"}),
                          true},
                      RoomCase{"cartInViewC",
                               [](json& r) {
                                   // A 2 moves the cart to view C, which leaves the empty place in
                                   // the picture and removes the cart's spot.
                                   r["main_d_syarin"] = 2;
                                   r["from_d"] = 1;
                               },
                               {"main_d_nasi.jpg", "main_d_harigane.jpg", "main_d_book.jpg"},
                               othersThan({"main_d_nasi.jpg", "main_d_harigane.jpg", "main_d_book.jpg"}),
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

struct MoveCase {
    const char* name;
    P at;
    const char* target;
    // Expected from_d in the save file. Only the metal box sets it, because it can also be reached
    // from the shelf and has to know where its back arrow leads.
    int fromD;
};

class RoomMoves : public ViewD, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(RoomMoves, GoWhereTheyLead) {
    const auto& c = GetParam();
    enterD();
    tap(c.at, 200);
    EXPECT_EQ(scene(), c.target);
    // The default of -1 makes a missing field fail; a default of 0 would let it pass in most of
    // these cases.
    EXPECT_EQ(saved()->value("from_d", -1), c.fromD) << "the record is saved on the way";
}

INSTANTIATE_TEST_SUITE_P(ViewD, RoomMoves,
                         ::testing::Values(MoveCase{"cart", kToCart, "main_d_nidai", 0},
                                           MoveCase{"shelf", kToShelf, "main_d_shelf", 0},
                                           MoveCase{"shelfTopFromTheFloor", kToShelfTop, "main_d_shelf_ue",
                                                    0},
                                           MoveCase{"lastBox", kToLastBox, "main_d_lastbox", 0},
                                           MoveCase{"metalBox", kToMetalBox, "main_d_metalbox", 1},
                                           MoveCase{"left", viewa::kLeftArrow, "main_c", 0},
                                           MoveCase{"right", viewa::kRightArrow, "main_a", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the wheeled cart makes the way up a climb with a delay. From the floor, with a fresh
// record, the same spot changes the scene within 200 ms, as RoomMoves shows.
TEST_F(ViewD, ClimbingTheWheeledCartGoesBlackThenShowsTheShelfTop) {
    enterD(holding({}, [](json& r) { r["main_d_syarin"] = 1; }));
    tap(kToShelfTop, 100);
    EXPECT_EQ(scene(), "main_d") << "the climb takes 300 ms";
    EXPECT_TRUE(enabledSpots().empty());
    EXPECT_FALSE(arrowShown("arrowLeftButton"));
    EXPECT_FALSE(arrowShown("arrowRightButton"));
    EXPECT_EQ(h->shell().itemPanelHandler->itemButton->alpha, 0);
    EXPECT_GT(alphaOf("img/black_back.jpg"), 0.2);
    // This falls between 100 and 200 ms into the climb. If the shelf still answered, the scene
    // would change to main_d_shelf instead.
    tap(kToShelf, 100);  // nothing answers during the climb
    EXPECT_EQ(scene(), "main_d");
    // Brings the total to 350 ms, just past the 300 ms of the climb.
    wait(150);
    EXPECT_EQ(scene(), "main_d_shelf_ue");
    // The buttons were taken away for the climb, so they need time to come back to their usual
    // alpha of 0.8 in the new scene.
    wait(600);
    EXPECT_NEAR(h->shell().backToOpeningButton->alpha, 0.8, 1e-6);
    EXPECT_NEAR(h->shell().itemPanelHandler->itemButton->alpha, 0.8, 1e-6);
}

// ---- the sparkle ----

TEST(SparkleSheet, DoubleSheetOnlyWhereTheDeviceTakesIt) {
    struct Case {
        const char* platform;
        bool highRes;
        int maxTexture;
        const char* suffix;
    };
    // Without high resolution the suffix is empty on every platform, however large the textures
    // may be. Android and Linux also need a large enough texture limit, with the edge on Android
    // between 2047 and 2048, while the iPhone case gets the double sheet at 1024.
    const Case cases[] = {
        {"iPhone OS", true, 1024, "@2x"}, {"iPhone OS", false, 4096, ""}, {"Android", true, 2048, "@2x"},
        {"Android", true, 2047, ""},      {"Android", false, 4096, ""},   {"Linux", true, 16384, "@2x"},
        {"Linux", true, 1024, ""},        {"Linux", false, 16384, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(game::sparkleSheetSuffix(c.platform, c.highRes, c.maxTexture), c.suffix)
            << c.platform << " high-res " << c.highRes << " textures " << c.maxTexture;
}

struct SparkleCase {
    const char* name;
    // The window size decides which sheet is used: 960 by 640 gives the double one and 480 by 320
    // the normal one.
    int windowW, windowH;
    const char* suffix;
    const char* sheet;
    double size;  // the sprite's side before its 30 degree turn
};

class Sparkle : public ViewD, public ::testing::WithParamInterface<SparkleCase> {};

TEST_P(Sparkle, MarksTheShardByTheSheetOfTheScreen) {
    const auto& c = GetParam();
    // startGame makes its own harness; give it the window of the case.
    test::HarnessOptions o;
    // The game must not start yet, because the saves written below have to be in place when it
    // boots.
    o.boot = false;
    o.windowWidth = c.windowW;
    o.windowHeight = c.windowH;
    h = std::make_unique<test::Harness>(o);
    json rec = game::initialKormathData();
    // Marks a game already under way, so that the title's continue entry leads into it.
    rec["game_start"] = 1;
    h->writeSave("isFirstAccess", json::object());
    h->writeSave("gameSelect", game::initialGameSelect());
    h->writeSave("kormathData", rec);
    h->boot();
    run("wait 2100");
    tap(viewa::kContinue);
    run("wait 2700");
    // No wait after the tap, so that the time read below is the moment the view was built. All the
    // time limits further down count from it.
    tap(viewa::kLeftArrow, 0);
    ASSERT_EQ(scene(), "main_d");
    const double built = last["time"];
    EXPECT_EQ(h->shell().spriteSuffix, c.suffix);
    const json* sp = object("kirakira");
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ((*sp)["image"], c.sheet);
    EXPECT_NEAR((*sp)["alpha"].get<double>(), 0.4, 1e-6);
    // The dump gives the upright rectangle around the turned sprite. A square of side s turned by
    // 30 degrees takes s * (cos 30 + sin 30), about 1.366 s, so 30 becomes 40.98 and 50 becomes
    // 68.30.
    const double turned = c.size * (std::cos(M_PI / 6) + std::sin(M_PI / 6));
    EXPECT_NEAR((*sp)["w"].get<double>(), turned, 0.01);
    // The two sheets differ in size, so the centre is compared and not the corner; it must lie at
    // 215, 75 for both.
    EXPECT_NEAR((*sp)["x"].get<double>() + turned / 2, 215, 0.01);
    EXPECT_NEAR((*sp)["y"].get<double>() + turned / 2, 75, 0.01);

    // The frames shown from frame to frame until the given time after the view was built.
    auto framesUntil = [&](double ms) {
        // Collects the distinct frames without regard to their order. Each call goes on from where
        // the previous one stopped, and its limit counts from the building of the view. The last
        // sample can lie up to one step of 33 ms past the limit, so 450 ends before 483 and stays
        // clear of the twinkle at 500.
        std::set<int> frames;
        while (last["time"].get<double>() < built + ms) {
            wait(33);
            frames.insert(object("kirakira")->at("frame").get<int>());
        }
        return frames;
    };
    EXPECT_EQ(framesUntil(450), std::set<int>{1}) << "still at first";
    EXPECT_EQ(framesUntil(900), (std::set<int>{1, 2, 3})) << "500 ms after the view was built it twinkles";
    EXPECT_EQ(framesUntil(2700), std::set<int>{1}) << "then it rests for two seconds";
    EXPECT_EQ(framesUntil(3100), (std::set<int>{1, 2, 3})) << "and twinkles again";
}

INSTANTIATE_TEST_SUITE_P(
    ViewD, Sparkle,
    ::testing::Values(SparkleCase{"highResolution", 960, 640, "@2x", "spriteSheet/spriteKirakira@2x.png", 30},
                      SparkleCase{"normal", 480, 320, "", "spriteSheet/spriteKirakira.png", 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewD, NoSparkleOnceTheShardIsTaken) {
    enterD(holding({35}, [](json& r) { r["item_mirror"] = 1; }));
    // Past the 500 ms at which the first twinkle would begin, so a sparkle that only appears late
    // would be caught too.
    wait(700);
    EXPECT_EQ(object("kirakira"), nullptr);
}

TEST_F(ViewD, LeavingInTheMiddleOfATwinkleLeavesNoTimerBehind) {
    enterD();
    wait(350);  // the view was built 650 ms ago: the first twinkle is under way
    tap(viewa::kLeftArrow, 0);
    ASSERT_EQ(scene(), "main_c");
    // Counted right after the change of scene, as the level that the timers must not rise above
    // later.
    const size_t timers = h->engine().clock().pendingTimers();
    // Longer than a twinkle and its two seconds of rest, so a sparkle that kept running would have
    // set its next timer by now.
    wait(3000);
    // Fewer timers are fine, since others may run out in the meantime; only an increase would
    // point to something left running.
    EXPECT_LE(h->engine().clock().pendingTimers(), timers);
}

// ---- the shelf ----

TEST_F(ViewD, FreshShelfOffersItsDoorsAndBoxes) {
    enterD();
    tap(kToShelf);
    ASSERT_EQ(scene(), "main_d_shelf");
    expectShown(
        {"main_d_shelf.jpg", "main_d_shelf_saki.jpg", "main_d_shelf_book.jpg", "item_harigane_gamen.jpg"},
        {"main_d_shelf_nidai_syarin.jpg", "main_d_shelf_nidai_nasi.jpg", "main_d_shelf_neji_nasi.jpg",
         "main_d_shelf_right_tyotto.jpg", "main_d_shelf_right_open.jpg", "main_d_shelf_left_open.jpg",
         "main_d_shelf_left_open_open.jpg", "main_d_shelf_book_open.jpg", "main_d_shelf_left_tyotto.jpg",
         "item_kobin_gamen.jpg"});
    // The left door has no spot of its own while the wire ties it, and what lies behind the doors
    // is not offered until they are open.
    EXPECT_EQ(enabledSpots(),
              (std::set<std::string>{"lastBox", "wire", "rightDoor", "metalBox", "underShelf"}));
    tap(kShelfLastBox);
    EXPECT_EQ(scene(), "main_d_lastbox");
    tap(viewa::kBackArrow);
    EXPECT_EQ(scene(), "main_d_shelf") << "the last box goes back where it came from";
    tap(kShelfMetalBox);
    EXPECT_EQ(scene(), "main_d_metalbox");
    // Coming from the shelf leaves from_d at 0, so the back arrow returns to the shelf. From the
    // room it is 1 and leads back there.
    EXPECT_EQ(field("from_d"), 0);
    tap(viewa::kBackArrow);
    EXPECT_EQ(scene(), "main_d_shelf");
    tap(kUnderShelf);
    EXPECT_EQ(scene(), "main_d_shelf_sita");
    tap(viewa::kBackArrow);
    EXPECT_EQ(scene(), "main_d_shelf");
    tap(viewa::kBackArrow);
    EXPECT_EQ(scene(), "main_d");
}

TEST_F(ViewD, ShelfShowsTheCartTheScrewsAndTheTipByTheRecord) {
    enterD(holding({}, [](json& r) {
        r["main_d_syarin"] = 2;
        r["lastbox_neji"] = 1;
        r["item_driver_saki"] = 1;
    }));
    tap(kToShelf);
    expectShown({"main_d_shelf_nidai_nasi.jpg", "main_d_shelf_neji_nasi.jpg"},
                {"main_d_shelf_nidai_syarin.jpg", "main_d_shelf_saki.jpg"});
    // The wheeled cart in view D.
    enterD(holding({}, [](json& r) { r["main_d_syarin"] = 1; }));
    tap(kToShelf);
    expectShown({"main_d_shelf_nidai_syarin.jpg"}, {"main_d_shelf_nidai_nasi.jpg"});
}

TEST_F(ViewD, TheShelfKeyUnlocksTheRightDoorAndTheNextTapOpensIt) {
    enterD(holding({21}));
    tap(kToShelf);
    // Without the key the door rattles while it is touched.
    press(kRightDoor);
    EXPECT_TRUE(test::Harness::hasImage(down_, "main_d_shelf_right_tyotto.jpg"));
    EXPECT_FALSE(shows("main_d_shelf_right_tyotto.jpg"));
    press(kRightDoor);
    EXPECT_EQ(channelsOf("open_tyotto2.wav"), (std::vector<int>{2, 3})) << "a rotating channel from 1 to 5";
    EXPECT_EQ(field("shelf_key"), 0);

    select(21);
    // The same tap as before, now with the key selected: it turns the lock in place of the rattle.
    // The key is used up, but the door stays shut until another tap.
    press(kRightDoor);
    EXPECT_FALSE(test::Harness::hasImage(down_, "main_d_shelf_right_tyotto.jpg"))
        << "the key does not rattle";
    EXPECT_EQ(channelsOf("key_sound.wav"), std::vector<int>{5});
    EXPECT_EQ(field("shelf_key"), 1);
    EXPECT_EQ(item(21), 0);
    EXPECT_TRUE(last["panel"]["open"].get<bool>());
    EXPECT_FALSE(shows("main_d_shelf_right_open.jpg")) << "turning the key does not open the door";

    tap(kRightDoor);
    EXPECT_TRUE(shows("main_d_shelf_right_open.jpg"));
    EXPECT_EQ(channelsOf("hikidasi_open2.wav"), std::vector<int>{1});
    // While the door stands open, its own spot gives way to one for closing it and one for the
    // wooden box inside.
    EXPECT_EQ(enabledSpots(),
              (std::set<std::string>{"lastBox", "wire", "woodBox", "rightClose", "metalBox", "underShelf"}));
    tap(kRightClose);
    EXPECT_FALSE(shows("main_d_shelf_right_open.jpg"));
    EXPECT_EQ(channelsOf("hikidasi_close2.wav"), std::vector<int>{4});

    // Every later visit opens it with one tap.
    tap(viewa::kBackArrow);
    // The file must already hold the unlocked door once the scene has been left, since the key
    // itself is gone.
    EXPECT_EQ(saved()->value("shelf_key", 0), 1);
    tap(kToShelf);
    tap(kRightDoor);
    EXPECT_TRUE(shows("main_d_shelf_right_open.jpg"));
    tap(kWoodBox);
    EXPECT_EQ(scene(), "main_d_woodbox");
    tap(viewa::kBackArrow);
    EXPECT_EQ(scene(), "main_d_shelf");
    EXPECT_FALSE(shows("main_d_shelf_right_open.jpg")) << "doors are closed on every visit";
}

// The wire falls at once, but the item arrives only 800 ms later, and nothing may be touched in
// between. Leaving in that gap would lose the wire, so the test tries the back arrow there.
TEST_F(ViewD, CuttingTheWireKeepsThePliersAndFreesTheLeftDoor) {
    enterD(holding({1}));
    tap(kToShelf);
    press(kWire);
    EXPECT_TRUE(test::Harness::hasImage(down_, "main_d_shelf_left_tyotto.jpg")) << "tied shut";
    EXPECT_EQ(channelsOf("open_tyotto2.wav"), std::vector<int>{2});

    select(1);
    press(kWire);
    EXPECT_FALSE(test::Harness::hasImage(down_, "main_d_shelf_left_tyotto.jpg"));
    EXPECT_EQ(channelsOf("cut00.wav"), std::vector<int>{21});
    EXPECT_FALSE(shows("item_harigane_gamen.jpg"));
    EXPECT_TRUE(enabledSpots().empty());
    tap(viewa::kBackArrow, 300);  // touches wait for 800 ms
    EXPECT_EQ(scene(), "main_d_shelf");
    // At 300 ms the item has not arrived. The next 500 ms complete the 800.
    EXPECT_EQ(item(2), 0);
    wait(500);
    EXPECT_TRUE(shows("img/tolvane/item_harigane.png"));
    EXPECT_EQ(channelsOf("item03.wav"), std::vector<int>{30});
    EXPECT_EQ(item(2), 1);
    EXPECT_EQ(item(1), 1) << "the pliers stay";
    EXPECT_EQ(field("item_harigane"), 1);
    // Two fields are set because two places read them: item_harigane removes the wire from the
    // picture of the room, while main_d_shelf_harigane frees the left door.
    EXPECT_EQ(field("main_d_shelf_harigane"), 1);
    EXPECT_EQ(last["panel"]["held"], json::array({1, 2}));
    // The left door now has a spot in place of the wire's.
    EXPECT_EQ(enabledSpots(),
              (std::set<std::string>{"lastBox", "rightDoor", "metalBox", "underShelf", "leftDoor"}));
    closePickUp();

    tap(kLeftDoor);
    EXPECT_EQ(channelsOf("hikidasi_open2.wav"), std::vector<int>{3});
    expectShown({"main_d_shelf_left_open.jpg", "main_d_shelf_book_open.jpg", "item_kobin_gamen.jpg"},
                {"main_d_shelf_book.jpg", "main_d_shelf_left_open_open.jpg"});
    tap(viewa::kBackArrow);
    EXPECT_FALSE(shows("main_d_harigane.jpg")) << "the wire is gone from the room";
}

// The left door has one picture for standing open alone and another for standing open together
// with the right door. Every change of either door must swap them, so that the two never show
// together.
TEST_F(ViewD, OneDoorOpenSwitchesTheLeftDoorBetweenItsTwoPictures) {
    enterD(holding({}, [](json& r) {
        r["shelf_key"] = 1;
        r["main_d_shelf_harigane"] = 1;
        r["item_harigane"] = 1;
    }));
    tap(kToShelf);
    tap(kLeftDoor);
    expectShown({"main_d_shelf_left_open.jpg"}, {"main_d_shelf_left_open_open.jpg"});
    // The open left door's closing rectangle covers part of the right door, so this point, at x =
    // 325, lies beside it and still reaches the right door.
    const P rightDoorBesideLeftClose{325, 150};
    tap(rightDoorBesideLeftClose);
    expectShown({"main_d_shelf_left_open_open.jpg", "main_d_shelf_right_open.jpg"},
                {"main_d_shelf_left_open.jpg"});
    tap(kRightClose);
    expectShown({"main_d_shelf_left_open.jpg"},
                {"main_d_shelf_left_open_open.jpg", "main_d_shelf_right_open.jpg"});
    tap(rightDoorBesideLeftClose);
    tap(kLeftClose);
    expectShown({"main_d_shelf_right_open.jpg"},
                {"main_d_shelf_left_open_open.jpg", "main_d_shelf_left_open.jpg"});
    tap(kLeftDoor);
    expectShown({"main_d_shelf_left_open_open.jpg"}, {"main_d_shelf_left_open.jpg"});
}

TEST_F(ViewD, TheLeftCloseRectangleLiesOverEverythingBeneathIt) {
    const P beneath[] = {
        {260, 150} /* right door */, {290, 240} /* wood box */, {250, 290} /* under shelf */};
    for (P p : beneath) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        // Every round needs a fresh entry, because the tap under test closes the left door and so
        // removes the rectangle.
        enterD(holding({}, [](json& r) {
            r["shelf_key"] = 1;
            r["main_d_shelf_harigane"] = 1;
        }));
        tap(kToShelf);
        // The right door has to be opened first, since the left door's rectangle would cover part
        // of it afterwards.
        tap(kRightDoor);
        tap(kLeftDoor);
        ASSERT_TRUE(shows("main_d_shelf_left_open_open.jpg"));
        tap(p);
        // Staying in the scene shows that neither the wooden box nor the space under the shelf got
        // the tap. The right door must stay open as well.
        EXPECT_EQ(scene(), "main_d_shelf");
        expectShown({"main_d_shelf_right_open.jpg"}, {"main_d_shelf_left_open_open.jpg"});
    }
}

TEST_F(ViewD, TheSmallBottleIsTakenFromTheLeftCupboard) {
    // This field alone is enough to free the left door; item_harigane stays at 0.
    enterD(holding({}, [](json& r) { r["main_d_shelf_harigane"] = 1; }));
    tap(kToShelf);
    tap(kLeftDoor);
    tap(kBottle);
    EXPECT_TRUE(shows("img/tolvane/item_grass.png"));
    EXPECT_FALSE(shows("item_kobin_gamen.jpg"));
    EXPECT_EQ(item(4), 1);
    EXPECT_EQ(field("item_kobin"), 1);
    closePickUp();
    EXPECT_EQ(enabledSpots().count("bottle"), 0u);
    tap(kLeftClose);
    // Opening the door again draws its contents anew from the record, which must not bring the
    // bottle back.
    tap(kLeftDoor);
    EXPECT_FALSE(shows("item_kobin_gamen.jpg"));
    EXPECT_EQ(enabledSpots().count("bottle"), 0u);
}

// ---- under the shelf ----

TEST_F(ViewD, TheShardUsedWhileTheBookLiesThereTakesTheBook) {
    enterD(holding({35}, [](json& r) { r["item_mirror"] = 1; }));
    tap(kToShelf);
    tap(kUnderShelf);
    ASSERT_EQ(scene(), "main_d_shelf_sita");
    EXPECT_TRUE(shows("main_d_shelf_sita_book.jpg"));
    select(35);
    tap({240, 170});
    EXPECT_TRUE(shows("img/tolvane/item_book.png"));
    EXPECT_FALSE(shows("main_d_mirror.jpg"));
    EXPECT_FALSE(shows("main_d_shelf_sita_book.jpg"));
    EXPECT_EQ(item(9), 1);
    EXPECT_EQ(field("item_book"), 1);
    EXPECT_EQ(channelsOf("item03.wav"), std::vector<int>{30});
    closePickUp();

    // Now the shard shows the underside of the shelf, and it stays shown.
    tap({240, 170});
    EXPECT_FALSE(shows("main_d_mirror.jpg")) << "nothing selected";
    select(9);
    tap({240, 170});
    EXPECT_FALSE(shows("main_d_mirror.jpg")) << "another item";
    select(35);
    tap({240, 170});
    EXPECT_TRUE(shows("main_d_mirror.jpg"));
    EXPECT_EQ(item(35), 1) << "the shard stays";
    // A tap elsewhere with the shard still selected must not turn the picture off again.
    tap({100, 110});
    EXPECT_TRUE(shows("main_d_mirror.jpg"));
    tap(viewa::kBackArrow);
    tap(kUnderShelf);
    EXPECT_FALSE(shows("main_d_mirror.jpg")) << "until the scene is left";
    EXPECT_FALSE(shows("main_d_shelf_sita_book.jpg"));
    tap(viewa::kBackArrow);
    tap(viewa::kBackArrow);
    EXPECT_FALSE(shows("main_d_book.jpg")) << "the book is gone from the room";
}

// ---- the wooden box ----

// The detector the box was first described with: progress through the code, back to 1 on the first
// direction, else back to 0. It misses a code that starts inside a run that went wrong.
struct FirstDetector {
    std::vector<int> code;
    size_t p = 0;
    // Returns true on the press that completes the code. With the code Up Right Up Left Down, the
    // presses Up Right Up Right Up Left Down take p through 1, 2, 3, 0, 1, 0, 0, so the code is
    // missed although the last five presses are right.
    bool press(int x) {
        if (x == code[p]) {
            if (p == code.size() - 1) return true;
            ++p;
        } else {
            // A wrong press that equals the first direction already counts as the start of a new
            // try.
            p = x == code[0] ? 1 : 0;
        }
        return false;
    }
};

std::vector<int> woodCode() {
    std::vector<int> c;
    // Both detectors work on plain numbers here, so that the sequences below can be made by
    // counting.
    for (auto d : game::puzzle::kWoodBoxCode) c.push_back(static_cast<int>(d));
    return c;
}

// Compares the lock with the older rule over all 87,380 sequences, from 4 of length one to 65,536
// of length eight. The lock may open more often, but it must open on the very press on which
// FirstDetector does.
TEST(WoodBoxCode, EverySequenceTheFirstDetectorTookStillOpens) {
    // All sequences of up to eight presses of the four directions.
    size_t opensNow = 0, refusedBefore = 0;
    for (int len = 1; len <= 8; ++len) {
        int total = 1;
        for (int i = 0; i < len; ++i) total *= 4;
        // Each n is a sequence written in base 4 with the first press in the lowest digit. For
        // length 2, n = 6 gives the presses 2 and then 1.
        for (int n = 0; n < total; ++n) {
            // Both start anew for each sequence, so no progress is carried from one to the next.
            FirstDetector first{woodCode()};
            game::SequenceLock lock(woodCode());
            bool firstOpened = false, lockOpened = false;
            int v = n;
            for (int i = 0; i < len; ++i, v /= 4) {
                const bool a = first.press(v % 4);
                const bool b = lock.press(v % 4);
                // Only the first opening matters, since the box is open from then on.
                if (a && !firstOpened) {
                    EXPECT_TRUE(b) << "press " << i << " of sequence " << n << " (length " << len << ")";
                    firstOpened = true;
                }
                if (b && !lockOpened) lockOpened = true;
            }
            if (lockOpened) ++opensNow;
            if (lockOpened && !firstOpened) ++refusedBefore;
        }
    }
    EXPECT_GT(refusedBefore, 0u) << "runs that end with the code but begin it inside a wrong run";
    // The difference is the number of sequences that both rules opened. Were it zero, the
    // comparison above would never have run.
    EXPECT_GT(opensNow, refusedBefore);
}

class WoodBox : public ViewD {
protected:
    // Goes the whole way through the shelf, because the right door is closed on every visit and
    // has to be opened before the box can be reached. The extra changes run after shelf_key is
    // set, so they can also override it.
    void enterBox(const std::function<void(json&)>& more = {}) {
        enterD(holding({}, [more](json& r) {
            r["shelf_key"] = 1;
            // The default is an empty function, and calling that would throw.
            if (more) more(r);
        }));
        tap(kToShelf);
        tap(kRightDoor);
        tap(kWoodBox);
        // A fatal failure here ends only this helper; the calling test goes on from its next line.
        ASSERT_EQ(scene(), "main_d_woodbox");
    }
    P at(game::puzzle::Dir d) const {
        switch (d) {
            case game::puzzle::Dir::Up:
                return kUp;
            case game::puzzle::Dir::Right:
                return kRight;
            case game::puzzle::Dir::Down:
                return kDown;
            case game::puzzle::Dir::Left:
                return kLeft;
        }
        // Reached only by a value outside the four directions; it keeps every path returning a
        // point.
        return kUp;
    }
    void pressAll(const std::vector<game::puzzle::Dir>& dirs) {
        for (auto d : dirs) press(at(d));
    }
};

using game::puzzle::Dir;

TEST_F(WoodBox, TheCodeOpensTheBoxAndThePliersLieInside) {
    enterBox();
    EXPECT_EQ(enabledSpots(), (std::set<std::string>{"up", "left", "down", "right"}));
    press(kUp);
    // The switch's picture shows while it is not pressed, so it must be missing from the state
    // dumped with the finger down and back after the release.
    EXPECT_FALSE(test::Harness::hasImage(down_, "main_d_woodbox_switch_ue.jpg")) << "pressed while held";
    EXPECT_TRUE(shows("main_d_woodbox_switch_ue.jpg"));
    EXPECT_EQ(channelsOf("minibox_switch.wav"), std::vector<int>{4}) << "a rotating channel from 3 to 6";
    pressAll({Dir::Right, Dir::Up, Dir::Left});
    // Four of the five directions are in, and the box must not open early.
    EXPECT_EQ(field("main_d_woodbox"), 0);
    press(kDown);
    // Starting at 4 and rotating through 3 to 6, the five presses use 4, 5, 6, 3 and 4 again.
    EXPECT_EQ(channelsOf("minibox_switch.wav"), (std::vector<int>{4, 5, 6, 3, 4}));
    EXPECT_EQ(channelsOf("key_sound.wav"), std::vector<int>{7});
    EXPECT_EQ(field("main_d_woodbox"), 1);
    // The switches still show, but the lid lies over them.
    EXPECT_EQ(enabledSpots(), (std::set<std::string>{"up", "left", "down", "right", "lid"}));
    // The same point as the first press, but now the lid lies on top and takes the tap, so the box
    // opens and no switch sounds.
    press(kUp);
    EXPECT_EQ(played("minibox_switch.wav").size(), 5u) << "the lid lies over the switches";
    EXPECT_TRUE(shows("main_d_woodbox_open.jpg"));
    EXPECT_EQ(channelsOf("woodbox_open.wav"), std::vector<int>{9});
    expectShown({"item_nipper_gamen.jpg"},
                {"main_d_woodbox_switch_ue.jpg", "main_d_woodbox_switch_left.jpg",
                 "main_d_woodbox_switch_sita.jpg", "main_d_woodbox_switch_right.jpg"});
    EXPECT_EQ(enabledSpots(), (std::set<std::string>{"pliers", "closeLid"}));

    tap(kPliers);
    EXPECT_TRUE(shows("img/tolvane/item_penti.png"));
    EXPECT_EQ(item(1), 1);
    EXPECT_EQ(field("item_nipper"), 1);
    closePickUp();
    EXPECT_FALSE(shows("item_nipper_gamen.jpg"));
    tap(kCloseLid);
    EXPECT_EQ(channelsOf("woodbox_close.wav"), std::vector<int>{2});
    EXPECT_FALSE(shows("main_d_woodbox_open.jpg"));
    EXPECT_TRUE(shows("main_d_woodbox_switch_ue.jpg"));
    // Opening the box again must follow the record, so the place of the pliers stays empty.
    tap(kLid);
    EXPECT_FALSE(shows("item_nipper_gamen.jpg")) << "the pliers are taken";
}

TEST_F(WoodBox, ACodeThatBeginsInsideAWrongRunStillOpens) {
    // Up Right Up, then Right where Left was due: the last five presses are the code.
    enterBox();
    // After four presses the last two, Up Right, must still count as the first two of the code. A
    // lock that dropped to zero there would need the code from its beginning.
    pressAll({Dir::Up, Dir::Right, Dir::Up, Dir::Right, Dir::Up, Dir::Left, Dir::Down});
    EXPECT_EQ(field("main_d_woodbox"), 1);
}

TEST_F(WoodBox, WrongPressesStartTheCodeOver) {
    struct Case {
        const char* name;
        std::vector<Dir> presses;
        bool opens;
    };
    // In the first case the second of two Ups in a row starts the code again, so four more presses
    // complete it. In the second case Down breaks the run and Right cannot start one, so the last
    // five presses, Down Right Up Left Down, do not match.
    const Case cases[] = {
        {"firstDirectionRestartsAtOne",
         {Dir::Up, Dir::Right, Dir::Up, Dir::Up, Dir::Right, Dir::Up, Dir::Left, Dir::Down},
         true},
        {"otherDirectionRestartsAtZero",
         {Dir::Up, Dir::Right, Dir::Down, Dir::Right, Dir::Up, Dir::Left, Dir::Down},
         false},
        {"almost", {Dir::Up, Dir::Right, Dir::Up, Dir::Left, Dir::Left}, false},
        {"afterNoise",
         {Dir::Down, Dir::Left, Dir::Left, Dir::Up, Dir::Right, Dir::Up, Dir::Left, Dir::Down},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Entering again writes a new record with the box locked. Without it, a case that opened
        // the box would leave the field at 1 for the next.
        enterBox();
        pressAll(c.presses);
        EXPECT_EQ(field("main_d_woodbox"), c.opens ? 1 : 0);
    }
}

TEST_F(WoodBox, LeavingLosesThePressesAndAnOpenedBoxOpensWithOneTap) {
    enterBox();
    // One press short of the code. If the progress outlived the visit, the single Down below would
    // open the box.
    pressAll({Dir::Up, Dir::Right, Dir::Up, Dir::Left});
    tap(viewa::kBackArrow);
    tap(kRightDoor);
    tap(kWoodBox);
    press(kDown);
    EXPECT_EQ(field("main_d_woodbox"), 0) << "the code starts over on every visit";

    // The presses above are still in the list and would spoil the check at the end that no switch
    // sounds.
    sounds.clear();
    enterBox([](json& r) { r["main_d_woodbox"] = 1; });
    EXPECT_FALSE(shows("main_d_woodbox_open.jpg")) << "the lid is closed on entry";
    EXPECT_EQ(enabledSpots(), (std::set<std::string>{"up", "left", "down", "right", "lid"}));
    // The point of a switch again: the lid of an unlocked box covers it, so one tap anywhere on it
    // opens the box.
    tap(kLeft);
    EXPECT_TRUE(shows("main_d_woodbox_open.jpg"));
    EXPECT_TRUE(shows("item_nipper_gamen.jpg"));
    EXPECT_TRUE(played("minibox_switch.wav").empty());
}

// ---- a fresh game through view D ----

TEST_F(ViewD, AFreshGameOpensTheShelfAndTakesWhatLiesThere) {
    // The shelf key comes out of the oiler in the viewer; here it is held already.
    enterD(holding({21}));
    tap(kToMetalBox);
    tap({420, 120});
    closePickUp();
    EXPECT_EQ(item(16), 1);
    // Goes back to the room and not to the shelf, because the metal box was entered from there;
    // the room then resets from_d.
    tap(viewa::kBackArrow);
    ASSERT_EQ(scene(), "main_d");
    EXPECT_EQ(field("from_d"), 0);
    tap(kToShelf);
    select(21);
    // The first tap turns the key and the second opens the door.
    tap(kRightDoor);
    tap(kRightDoor);
    tap(kWoodBox);
    // Takes the code from the puzzle data and not from a copy, so this run still holds if the code
    // is changed.
    for (auto d : game::puzzle::kWoodBoxCode) {
        const P p = d == Dir::Up ? kUp : d == Dir::Right ? kRight : d == Dir::Down ? kDown : kLeft;
        press(p);
    }
    tap(kLid);
    tap(kPliers);
    closePickUp();
    tap(viewa::kBackArrow);
    select(1);
    // The wire arrives 800 ms after the cut, so the pick-up can be closed only after a longer wait
    // than usual.
    tap(kWire, 1000);
    closePickUp();
    EXPECT_EQ(item(2), 1);
    EXPECT_EQ(item(1), 1);
    tap(kLeftDoor);
    tap(kBottle);
    closePickUp();
    tap(kUnderShelf);
    // Nothing needs to be selected to take the book.
    tap({240, 170});
    closePickUp();
    tap(viewa::kBackArrow);
    tap(viewa::kBackArrow);
    ASSERT_EQ(scene(), "main_d");
    const json s = *saved();
    for (const char* k : {"item_driver_saki", "shelf_key", "main_d_woodbox", "item_nipper", "item_harigane",
                          "main_d_shelf_harigane", "item_kobin", "item_book"})
        EXPECT_EQ(s.value(k, 0), 1) << k;
    // The whole array is compared, so an item too many fails as well. The ones stand at numbers 1,
    // 2, 4, 9 and 16: the pliers, the wire, the small bottle, the book and the item from the metal
    // box. Number 21, the shelf key, is 0 because it was used up in the lock.
    EXPECT_EQ(s["item"], json({1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0,
                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    expectShown({}, {"main_d_harigane.jpg", "main_d_book.jpg"});
}

}  // namespace
}  // namespace viewd
