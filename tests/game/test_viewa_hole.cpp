// The hole under the stone and the pipe with the valve, played from prepared saves.
#include "test_viewa_play.h"

namespace viewa {
namespace {

using Hole = Play;

// kBigArea lies in the hole's large spot but left of the digging spot at {170, 90, 90, 90}. kStick
// lies in the stick's spot but below the valve's, which ends at y 210. Each point thus avoids the
// smaller or overlapping neighbour.
constexpr P kBigArea{130, 60}, kStick{150, 280};

// The plate is held but not selected, and that counts as not having it: the stone gives way just
// while pressed and main_a_stone stays 0.
TEST_F(Hole, StoneRattlesWithoutThePlate) {
    startGame(holding({8}));
    tapOn("hole");
    ASSERT_EQ(scene(), "main_a_hole");
    for (int i = 0; i < 7; ++i) {
        run("down 130 60\nwait 50");
        EXPECT_TRUE(shows("main_a_hole_move.jpg")) << "the stone gives a little while held";
        run("up 130 60\nwait 50");
        EXPECT_FALSE(shows("main_a_hole_move.jpg"));
    }
    // Seven rattles are enough to see the wrap: the channels start at 11, run up to 15, and then
    // go back to 10.
    EXPECT_EQ(channelsOf("kachi44.wav"), (std::vector<int>{11, 12, 13, 14, 15, 10, 11}));
    EXPECT_EQ(field("main_a_stone"), 0);
}

// Takes the hole through main_a_stone 0, 1 and 2 in one game. The steps build on each other: the
// plate moves the stone, the cloth must go before the digging spot answers, the spoon digs, and
// then the hole leads on to the pipe.
TEST_F(Hole, StoneClothDigAndPipeInOrder) {
    startGame(holding({8, 12, 23}));
    tapOn("hole");
    ASSERT_EQ(scene(), "main_a_hole");

    // Without the spoon the dig spot only tells, and the stone needs the plate first.
    select(12);
    tap(kBigArea);
    EXPECT_EQ(field("main_a_stone"), 0) << "the spoon does nothing to the stone";

    select(8);
    run("down 130 60\nwait 50");
    EXPECT_TRUE(played("stone.wav").empty()) << "the plate acts only when the touch ends";
    run("up 130 60\nwait 50");
    EXPECT_EQ(channelsOf("konojiji_k.wav"), std::vector<int>{1});
    EXPECT_EQ(field("main_a_stone"), 1);
    EXPECT_TRUE(shows("main_a_hole_anim_1.jpg"));
    tapOn("arrowBackButton", 1000);
    EXPECT_EQ(scene(), "main_a_hole") << "touches wait while the stone moves";
    EXPECT_TRUE(shows("main_a_hole_anim_2.jpg"));
    EXPECT_EQ(channelsOf("konojiji_k.wav"), (std::vector<int>{1, 2}));
    EXPECT_EQ(channelsOf("stone.wav"), std::vector<int>{3});
    wait(1000);
    EXPECT_TRUE(shows("main_a_hole_wood.jpg"));
    EXPECT_FALSE(shows("main_a_hole_anim_2.jpg"));
    EXPECT_TRUE(shows("main_a_hole_nuno.jpg"));
    EXPECT_EQ(item(8), 1) << "the plate stays in the panel";

    // The cloth lies over everything: any tap on the big area takes it.
    tapOn("buried");
    EXPECT_TRUE(shows("img/tolvane/item_cloth.png"));
    EXPECT_EQ(item(17), 1);
    EXPECT_EQ(field("item_nuno"), 1);
    EXPECT_FALSE(shows("main_a_hole_nuno.jpg"));
    EXPECT_EQ(message(), "") << "taking the cloth is no dig";
    closePickUp();

    tap(kBigArea, 300);
    EXPECT_EQ(messageAlpha(), 0.0) << "the big area says nothing without the spoon";
    tapOn("buried", 300);
    EXPECT_EQ(message(), "土の中に何か埋まっている・・・");
    EXPECT_NEAR(messageAlpha(), 0.6, 1e-6);

    select(12);
    // The spoon works from the big area as well, not just from the digging spot.
    tap(kBigArea);
    EXPECT_EQ(channelsOf("horu.wav"), std::vector<int>{4});
    EXPECT_EQ(field("main_a_stone"), 2);
    wait(1300);
    EXPECT_TRUE(shows("main_a_hole_horu_wood.jpg")) << "the stick shows in the dug earth";
    EXPECT_EQ(item(12), 1) << "the spoon stays in the panel";

    tap(kBigArea);
    ASSERT_EQ(scene(), "main_a_hole_pipe");
    EXPECT_EQ(saved()->value("main_a_stone", 0), 2);
    EXPECT_TRUE(shows("main_a_hole_pipe_wood.jpg"));

    tap(kStick);
    EXPECT_TRUE(shows("img/tolvane/item_wood.png"));
    EXPECT_EQ(item(24), 1);
    EXPECT_EQ(field("item_wood"), 1);
    closePickUp();
    EXPECT_TRUE(shows("main_a_hole_pipe.jpg"));

    // The valve spot answers the handle alone until it is fitted.
    tapOn("valve");
    // With no handle selected and no valve fitted, the tap must not raise the question about
    // turning the valve.
    EXPECT_EQ(last["alert"], nullptr);
    select(23);
    tapOn("valve");
    EXPECT_EQ(channelsOf("valve_tukeru.wav"), std::vector<int>{1});
    EXPECT_TRUE(shows("main_a_hole_pipe_valve.jpg"));
    EXPECT_EQ(field("valve_tyakudatu"), 1);
    EXPECT_EQ(item(23), 0);
    EXPECT_EQ(last["panel"]["held"], json::array({8, 12, 17, 24}));

    // Back in the hole: dug out, the stick gone, the valve fitted.
    tapOn("arrowBackButton");
    ASSERT_EQ(scene(), "main_a_hole");
    EXPECT_TRUE(shows("main_a_hole_horu.jpg"));
    EXPECT_FALSE(shows("main_a_hole_horu_wood.jpg"));
    EXPECT_TRUE(shows("main_a_hole_valve.jpg"));
    EXPECT_EQ(saved()->value("valve_tyakudatu", 0), 1);
}

// Starts with the stone moved and the cloth not yet taken. Even with the spoon selected, the tap
// on the digging spot must take the cloth and leave main_a_stone at 1; otherwise the hole would be
// dug with the cloth still in it.
TEST_F(Hole, ClothLeftBehindIsTakenOnTheNextVisit) {
    startGame(holding({12}, [](json& r) { r["main_a_stone"] = 1; }));
    tapOn("hole");
    EXPECT_TRUE(shows("main_a_hole_wood.jpg"));
    EXPECT_TRUE(shows("main_a_hole_nuno.jpg"));
    select(12);
    tapOn("buried");
    EXPECT_EQ(field("main_a_stone"), 1) << "the cloth takes the tap, not the dig spot";
    EXPECT_EQ(item(17), 1);
}

struct ValveCase {
    const char* name;
    // 2 puts the cart at the spring, so its picture takes part in the animation; with 0 it must
    // not appear.
    int syarin;
    int wood;  // 0: the stick is still in the pipe
};
class Valve : public Play, public ::testing::WithParamInterface<ValveCase> {
protected:
    // The spring pictures the pipe shows during the valve animation, in the order they appear.
    std::vector<std::string> springOrder(std::vector<json>& dumps) {
        // A name enters at its first sight, so a picture that stays over several dumps, or
        // overlaps the next one in a fade, is listed once.
        std::vector<std::string> order;
        // 95 steps of 100 ms cover 9.5 s, enough for the animation and the return of the controls.
        for (int t = 0; t < 95; ++t) {
            json d = h->run("wait 100");
            dumps.push_back(d);
            for (const auto& o : d["objects"]) {
                if (!o["image"].is_string()) continue;
                std::string img = o["image"];
                // The cart's picture also has main_c_spring in its name, so names with nidai are
                // left out and the order holds just the spring.
                if (img.find("main_c_spring") == std::string::npos || img.find("nidai") != std::string::npos)
                    continue;
                if (order.empty() || std::find(order.begin(), order.end(), img) == order.end())
                    order.push_back(img);
            }
        }
        return order;
    }
};

// NO is answered first and must change nothing. The loop then turns the valve twice, leaving and
// re-entering the pipe after each turn, so the second turn starts from the state the first one
// saved.
TEST_P(Valve, NoChangesNothingAndYesTurnsTheSpringOffAndOnAgain) {
    startGame(holding({}, [](json& r) {
        r["main_a_stone"] = 2;
        r["item_wood"] = GetParam().wood;
        r["valve_tyakudatu"] = 1;
        r["main_d_syarin"] = GetParam().syarin;
    }));
    tapOn("hole");
    tap(kBigArea);
    ASSERT_EQ(scene(), "main_a_hole_pipe");
    EXPECT_TRUE(shows("main_a_hole_pipe_valve.jpg"));

    tapOn("valve");
    ASSERT_TRUE(last["alert"].is_object());
    EXPECT_EQ(last["alert"]["title"], "");
    EXPECT_EQ(last["alert"]["message"], "バルブを回しますか？");
    EXPECT_EQ(last["alert"]["buttons"], json::array({"YES", "NO"}));
    // The answers count from 1 in button order: 1 is YES and 2 is NO.
    run("alert 2\nwait 3000");
    EXPECT_EQ(field("valve"), 0);
    EXPECT_TRUE(played("valve.wav").empty());
    EXPECT_TRUE(shows("img/arrow_002.png"));

    const std::string dir = "img/tolvane/";
    // One row for each visit: the second turn shows the same four pictures in reverse.
    const std::vector<std::vector<std::string>> expected = {
        {dir + "main_c_spring.jpg", dir + "main_c_spring_anim1.jpg", dir + "main_c_spring_anim3.jpg",
         dir + "main_c_spring_nasi.jpg"},
        {dir + "main_c_spring_nasi.jpg", dir + "main_c_spring_anim3.jpg", dir + "main_c_spring_anim1.jpg",
         dir + "main_c_spring.jpg"},
    };
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit == 0 ? "turning off" : "turning on");
        tapOn("valve", 0);
        EXPECT_EQ(last["alert"]["message"], visit == 0 ? "バルブを回しますか？" : "バルブを戻しますか？");
        run("alert 1\nwait 100");
        EXPECT_EQ(field("valve"), visit == 0 ? 1 : 0);
        // A cut-scene: the menu button, the panel button and the back arrow are away.
        EXPECT_FALSE(shows("img/modoru_4848.png"));
        EXPECT_FALSE(shows("img/panelButton_001_4848.png"));
        EXPECT_FALSE(shows("img/arrow_002.png"));
        EXPECT_EQ(last["panel"]["open"], false);

        std::vector<json> dumps;
        EXPECT_EQ(springOrder(dumps), expected[visit]);
        bool cartSeen = false, controlsSeen = false, stickSpotAlways = true;
        const Box stickSpot{130, 55, 90, 250};
        for (const auto& d : dumps) {
            cartSeen |= test::Harness::hasImage(d, "main_c_spring_nidai_move.jpg");
            bool stickSpotOn = false;
            for (const auto& o : test::Harness::objectsWithImage(d, "img/sikaku.png"))
                stickSpotOn |= boxOf(o) == stickSpot;
            stickSpotAlways &= stickSpotOn;
            // springOrder calls the harness directly, so the sounds of its dumps are added by
            // hand; the counts after the loop depend on them.
            for (const auto& s : d["sounds"]) sounds.push_back(s);
            // At this point last is still the dump taken 100 ms after YES, so the window ends
            // about 8200 ms after the answer. Later dumps are left out because the controls may
            // then return.
            if (d["time"].get<double>() < last["time"].get<double>() + 8100)
                controlsSeen |= test::Harness::hasImage(d, "img/modoru_4848.png") ||
                                test::Harness::hasImage(d, "img/arrow_002.png");
        }
        EXPECT_EQ(cartSeen, GetParam().syarin == 2);
        EXPECT_EQ(stickSpotAlways, GetParam().wood == 0) << "the stick's hotspot stays as it was";
        EXPECT_FALSE(controlsSeen) << "the controls stay away until the spring has faded";
        // Moves the state that the checks below read to the end of the animation. It has to come
        // after the loop, which measures time from the old one.
        last = dumps.back();
        EXPECT_TRUE(shows("img/arrow_002.png"));
        EXPECT_NEAR(alphaOf("img/modoru_4848.png"), 0.8, 1e-6);
        EXPECT_NEAR(alphaOf("img/panelButton_001_4848.png"), 0.8, 1e-6);
        EXPECT_FALSE(shows("main_c_spring"));
        EXPECT_TRUE(shows("main_a_hole_pipe_valve.jpg"));

        // Leave and come back for the second turn (the save holds the new state).
        tapOn("arrowBackButton");
        ASSERT_EQ(scene(), "main_a_hole");
        // The fallback of -1 keeps a missing key from passing as the 0 expected on the second
        // visit.
        EXPECT_EQ(saved()->value("valve", -1), visit == 0 ? 1 : 0);
        tap(kBigArea);
        ASSERT_EQ(scene(), "main_a_hole_pipe");
    }
    EXPECT_EQ(played("valve.wav").size(), 4u);
    EXPECT_EQ(played("water.wav").size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(ViewA, Valve,
                         ::testing::Values(ValveCase{"noCart", 0, 1}, ValveCase{"cartAtTheSpring", 2, 1},
                                           ValveCase{"stickStillInThePipe", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The valve answers again as soon as the spring fades; a second turn started then keeps the
// controls away until its own end, whether the first turn's controls had begun to come back or not.
class ValveAgain : public Play, public ::testing::WithParamInterface<double> {};

TEST_P(ValveAgain, ControlsStayAwayDuringTheSecondTurn) {
    startGame(holding({}, [](json& r) {
        r["main_a_stone"] = 2;
        r["item_wood"] = 1;
        r["valve_tyakudatu"] = 1;
    }));
    tapOn("hole");
    tap(kBigArea);
    ASSERT_EQ(scene(), "main_a_hole_pipe");
    tapOn("valve", 0);
    // The parameter is the delay in milliseconds between the first YES and the second tap on the
    // valve. The question then asks to turn it back, since the field changes right after the first
    // answer.
    run("alert 1\nwait " + std::to_string(GetParam()));
    tapOn("valve", 0);
    ASSERT_TRUE(last["alert"].is_object()) << "the valve answers once the spring fades";
    EXPECT_EQ(last["alert"]["message"], "バルブを戻しますか？");
    run("alert 1");
    // Looks every 100 ms for 7 s, because controls brought back by the first turn might show for a
    // moment that a single check at the end would miss.
    for (int t = 0; t < 70; ++t) {
        wait(100);
        ASSERT_FALSE(shows("img/arrow_002.png")) << "at " << t * 100 << " ms of the second turn";
        ASSERT_FALSE(shows("img/modoru_4848.png")) << "at " << t * 100 << " ms of the second turn";
        ASSERT_FALSE(shows("img/panelButton_001_4848.png")) << "at " << t * 100 << " ms of the second turn";
    }
    // 7000 + 2000 = 9000 ms after the second YES the controls are back at their resting alpha of
    // 0.8.
    wait(2000);
    EXPECT_NEAR(alphaOf("img/arrow_002.png"), 0.8, 1e-6);
    EXPECT_NEAR(alphaOf("img/modoru_4848.png"), 0.8, 1e-6);
    EXPECT_EQ(field("valve"), 0);
}

// Before the first turn's controls come back, and while they fade back in.
INSTANTIATE_TEST_SUITE_P(ViewA, ValveAgain, ::testing::Values(7600.0, 8400.0));

}  // namespace
}  // namespace viewa
