// The cart of view D and the shelf top: fitting the wheel, pushing the cart into view C, the way
// back by the previous scene, and the mirror shard on the shelf top, reachable only from the
// wheeled cart, played from prepared saves.
#include <gtest/gtest.h>

#include "game/getItemPanelGroup.h"
#include "test_view_play.h"

namespace views {
namespace {

constexpr P kBack = viewa::kBackArrow;
// Item numbers count from 1 in select(), item() and the panel's held list, while the saved "item"
// array counts from 0. The wheel, 7, is therefore read from the file at index 6 and the shard, 35,
// at index 34.
constexpr int kSyarin = 7, kMirror = 35, kMatch = 28;

class Cart : public ClosePlay {
protected:
    // These are the scenes the tests walk out to: the push ends in main_c_nidai, the back arrow in
    // main_c or main_d. The override calls no base SetUp, so set-up work added to a base class
    // would not run for these tests unless it is called here.
    void SetUp() override { standIn({"main_c", "main_d", "main_c_nidai"}); }
};

// ---- main_d_nidai ----

struct CartCase {
    // Value of main_d_syarin: 0 while the wheel is missing, 1 once it is fitted and the cart can
    // be pushed, 2 after the cart has gone to view C.
    int cart;
    const char* background;
    std::vector<std::string> spots;
};

TEST_F(Cart, BackgroundAndSpotsFollowTheCart) {
    for (const CartCase& c :
         {CartCase{0, "main_d_nidai", {"wheel"}}, CartCase{1, "main_d_nidai_syarin", {"push"}},
          CartCase{2, "main_d_nidai_nasi", {}}}) {
        // The three states share the same checks, so the trace is what tells which cart value
        // failed.
        SCOPED_TRACE(c.cart);
        enter("main_d_nidai", {}, [&](json& r) { r["main_d_syarin"] = c.cart; });
        EXPECT_EQ(pictures(), std::vector<std::string>{c.background});
        EXPECT_EQ(spots(), c.spots);
        EXPECT_TRUE(shows("img/arrow_002.png"));
    }
}

TEST_F(Cart, OnlyTheWheelFitsAndThenThePushWorksAtOnce) {
    // The match is tried before the wheel because fitting the wheel swaps the "wheel" spot for
    // "push"; after that there would be nothing left to try a wrong item on.
    enter("main_d_nidai", {kSyarin, kMatch});
    select(kMatch);
    tapOn("wheel");
    EXPECT_EQ(field("main_d_syarin"), 0) << "a wrong item does nothing";
    EXPECT_EQ(item(kMatch), 1);
    EXPECT_TRUE(played("sharin.wav").empty());

    select(kSyarin);
    tapOn("wheel");
    EXPECT_EQ(channelsOf("sharin.wav"), std::vector<int>{1});
    EXPECT_EQ(field("main_d_syarin"), 1);
    EXPECT_EQ(item(kSyarin), 0);
    // The item count and the record field are separate: the wheel was put straight into the panel
    // here, so the field that the shed's pick-up sets to 1 must still be 0 after the wheel is used
    // up.
    EXPECT_EQ(field("item_syarin"), 0) << "fitting is no pick-up";
    EXPECT_TRUE(last["panel"]["open"].get<bool>());
    EXPECT_EQ(last["panel"]["held"], json::array({kMatch}));
    // The replacement lies right above the base picture.
    EXPECT_EQ(pictures(), (std::vector<std::string>{"main_d_nidai", "main_d_nidai_syarin"}));
    EXPECT_EQ(spots(), std::vector<std::string>{"push"});

    // No waiting after this tap, so the next check proves that the record turns to 2 with the push
    // itself and not on arrival in view C about a second later.
    tapOn("push", 0);
    EXPECT_EQ(field("main_d_syarin"), 2);
    wait(1100);
    EXPECT_EQ(scene(), "main_c_nidai");
    EXPECT_EQ(savedField("main_d_syarin"), 2);
    EXPECT_EQ((*saved())["item"][kSyarin - 1], 0);
}

TEST_F(Cart, ThePushIsACutSceneThatEndsInViewC) {
    for (int valve : {0, 1}) {
        SCOPED_TRACE(valve);
        // Each round expects exactly one nidai_move.wav on channel 2, so what the previous round
        // played must not be counted.
        sounds.clear();
        enter("main_d_nidai", {}, [&](json& r) {
            r["main_d_syarin"] = 1;
            r["valve"] = valve;
        });
        game::Shell& S = h->shell();
        tapOn("push", 100);
        EXPECT_EQ(channelsOf("nidai_move.wav"), std::vector<int>{2});
        EXPECT_TRUE(shows("main_d_nidai_move.jpg"));
        // Comparing with the condition checks both rounds: the picture has to be there with valve
        // 1 and has to be absent with valve 0.
        EXPECT_EQ(shows("main_d_nidai_move_nasi.jpg"), valve == 1) << "the dry floor only with the water off";
        if (valve == 1) {
            EXPECT_EQ(viewa::boxOf(object("main_d_nidai_move_nasi")), (Box{0, 195.5, 144, 124.5}));
        }
        EXPECT_TRUE(spots().empty());
        EXPECT_FALSE(shows("img/arrow_002.png"));
        EXPECT_EQ(S.itemPanelHandler->itemButton->alpha, 0);
        EXPECT_EQ(S.backToOpeningButton->alpha, 0);
        EXPECT_FALSE(last["panel"]["open"].get<bool>());

        // Nothing the player taps during the push acts.
        tap(kBack, 100);
        tap(viewa::kPanelButton, 100);
        EXPECT_EQ(scene(), "main_d_nidai");
        EXPECT_FALSE(last["panel"]["open"].get<bool>());

        // The waits add up from the push: 100 after it, 100 after each of the two blocked taps,
        // then 700, which makes 1000.
        wait(700);  // 1000 ms after the push
        EXPECT_EQ(scene(), "main_c_nidai");
        EXPECT_EQ((*live)["main_d_syarin"], 2);
        wait(600);
        // The two shell buttons were hidden for the push and must come back in the next scene;
        // their alpha is the result of a fade, hence a tolerance instead of an exact match.
        EXPECT_NEAR(S.itemPanelHandler->itemButton->alpha, 0.8, 1e-6);
        EXPECT_NEAR(S.backToOpeningButton->alpha, 0.8, 1e-6);
    }
}

TEST_F(Cart, TheBackArrowReturnsToTheViewTheCartWasSeenFrom) {
    struct Case {
        const char* from;
        const char* back;
    };
    // Coming from main_c or main_d the arrow leads straight back, but from main_c_nidai it leads
    // to main_d, so the target is not simply the previous scene.
    for (const Case& c :
         {Case{"main_c", "main_c"}, Case{"main_d", "main_d"}, Case{"main_c_nidai", "main_d"}}) {
        SCOPED_TRACE(c.from);
        enter(c.from, {}, [](json& r) { r["main_d_syarin"] = 1; });
        jump("main_d_nidai");
        // The arrow's target depends on this value, so a wrong one ends the test here instead of
        // showing up as a misleading failure below.
        ASSERT_EQ(last["previousScene"], c.from);
        tap(kBack);
        EXPECT_EQ(scene(), c.back);
    }
}

// ---- main_d_shelf_ue ----

struct ShelfTopCase {
    // Also becomes the test's name suffix, so it has to be unique in the table and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    int cart, mirror;
    std::vector<std::string> pictures, spots;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShelfTopCase; without it a failure would print the struct's raw bytes.
inline void PrintTo(const ShelfTopCase& c, std::ostream* os) { *os << c.name; }

class ShelfTop : public Cart, public ::testing::WithParamInterface<ShelfTopCase> {};

TEST_P(ShelfTop, FromTheFloorOrFromTheCart) {
    const auto& c = GetParam();
    enter("main_d_shelf_ue", {}, [&](json& r) {
        r["main_d_syarin"] = c.cart;
        r["item_mirror"] = c.mirror;
    });
    wait(500);  // the cover is gone
    EXPECT_EQ(pictures(), c.pictures);
    EXPECT_EQ(spots(), c.spots);
    EXPECT_FALSE(shows("img/black_back.jpg"));
    // Rows with the shard taken have no such object, and the picture list above already proves
    // whether it should exist; the guard only keeps the box check from reading a null object.
    if (!object("main_d_shelf_ue_mirror").is_null()) {
        EXPECT_EQ(viewa::boxOf(object("main_d_shelf_ue_mirror")), (Box{193.5, 56, 123, 75}));
    }
    if (!object("main_d_shelf_ue_ue_mirror").is_null()) {
        EXPECT_EQ(viewa::boxOf(object("main_d_shelf_ue_ue_mirror")), (Box{171, 183.5, 192.5, 36.5}));
    }
}

// Only cart value 1 gives the view from above; 0 and 2 look alike, since the cart is not under the
// shelf in either. Taking the shard removes its own spot, while "wallTop" stays.
INSTANTIATE_TEST_SUITE_P(
    ViewD, ShelfTop,
    ::testing::Values(
        ShelfTopCase{"noWheel", 0, 0, {"main_d_shelf_ue", "main_d_shelf_ue_mirror"}, {"outOfReach"}},
        ShelfTopCase{
            "wheeledCart", 1, 0, {"main_d_shelf_ue_ue", "main_d_shelf_ue_ue_mirror"}, {"mirror", "wallTop"}},
        ShelfTopCase{"cartInViewC", 2, 0, {"main_d_shelf_ue", "main_d_shelf_ue_mirror"}, {"outOfReach"}},
        ShelfTopCase{"takenFromTheFloor", 0, 1, {"main_d_shelf_ue"}, {}},
        ShelfTopCase{"takenOnTheCart", 1, 1, {"main_d_shelf_ue_ue"}, {"wallTop"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cart, ClimbingUpTheViewComesOutOfTheDark) {
    enter("main_d_shelf_ue", {}, [](json& r) { r["main_d_syarin"] = 1; });
    EXPECT_EQ(channelsOf("chair_a.wav"), std::vector<int>{1});
    EXPECT_EQ(alphaOf("img/black_back.jpg"), 1.0);
    EXPECT_GT(indexOf("img/black_back.jpg"), indexOf("arrowBackButton")) << "the cover lies over everything";
    wait(300);  // 350 ms after entry: fading
    // Strictly between the two ends, so neither a cover that has not begun to fade nor one that
    // vanished at a stroke would pass.
    const double a = alphaOf("img/black_back.jpg");
    EXPECT_GT(a, 0.0);
    EXPECT_LT(a, 1.0);
    wait(200);
    EXPECT_FALSE(shows("img/black_back.jpg"));

    // From the floor the cover is gone at once and no sound plays.
    sounds.clear();
    enter("main_d_shelf_ue", {}, [](json& r) { r["main_d_syarin"] = 0; });
    EXPECT_FALSE(shows("img/black_back.jpg"));
    EXPECT_TRUE(played("chair_a.wav").empty());
}

TEST_F(Cart, TheShardIsTakenFromTheCart) {
    enter("main_d_shelf_ue", {}, [](json& r) { r["main_d_syarin"] = 1; });
    wait(500);
    // The wall's message is put up first so that taking the shard can be seen to clear it.
    tapOn("wallTop", 300);
    EXPECT_EQ(message(), "ガラス片が敷き詰められている\n  塀を乗り越えるのは難しい・・・");
    auto text = test::Harness::objectsWithText(last, "ガラス片が");
    // text[0] is read next, and indexing an empty result would be undefined, so the test stops
    // here if the text is not found.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0]["x"], 110);
    EXPECT_EQ(text[0]["y"], 10);

    tapOn("mirror", 400);
    EXPECT_EQ(messageAlpha(), 0.0);
    EXPECT_TRUE(shows("img/tolvane/item_mirror.png"));
    EXPECT_EQ(channelsOf("item03.wav"), std::vector<int>{30});
    EXPECT_EQ(item(kMirror), 1);
    EXPECT_EQ(field("item_mirror"), 1);
    EXPECT_TRUE(last["panel"]["open"].get<bool>());
    EXPECT_FALSE(shows("main_d_shelf_ue_ue_mirror.jpg"));
    EXPECT_EQ(spots(), std::vector<std::string>{"wallTop"});
    // The pick-up's close-up is put away before the back arrow is tapped.
    closePickUp();
    tap(kBack, 600);
    EXPECT_EQ(scene(), "main_d");
    EXPECT_EQ(savedField("item_mirror"), 1);
    EXPECT_EQ((*saved())["item"][kMirror - 1], 1);
}

TEST_F(Cart, TheShardIsOutOfReachFromTheFloor) {
    enter("main_d_shelf_ue", {});
    tapOn("outOfReach", 300);
    EXPECT_EQ(message(), "高くて手が届かない・・・");
    EXPECT_EQ(test::Harness::objectsWithText(last, "高くて")[0]["x"], 160);
    EXPECT_EQ(field("item_mirror"), 0);
    EXPECT_EQ(item(kMirror), 0);
    EXPECT_TRUE(shows("main_d_shelf_ue_mirror.jpg"));
    tap(kBack, 600);
    EXPECT_EQ(scene(), "main_d");
    EXPECT_EQ(messageAlpha(), 0.0) << "leaving fades the message out";
}

TEST_F(Cart, TheShardStaysOnceTheMetalBoxIsOpen) {
    // With metalbox_key at 1 the shard and its spot are still there, but a tap only gives a
    // message: no item, no field change and no sound.
    enter("main_d_shelf_ue", {}, [](json& r) {
        r["main_d_syarin"] = 1;
        r["metalbox_key"] = 1;
    });
    wait(500);
    tapOn("mirror", 300);
    EXPECT_EQ(message(), "もう必要無さそうだ・・・・");
    EXPECT_EQ(test::Harness::objectsWithText(last, "もう必要")[0]["x"], 155);
    EXPECT_EQ(field("item_mirror"), 0);
    EXPECT_EQ(item(kMirror), 0);
    EXPECT_TRUE(played("item03.wav").empty());
    EXPECT_TRUE(shows("main_d_shelf_ue_ue_mirror.jpg"));
    EXPECT_EQ(spots(), (std::vector<std::string>{"mirror", "wallTop"}));
}

}  // namespace
}  // namespace views
