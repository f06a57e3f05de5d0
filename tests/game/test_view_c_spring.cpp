// The spring passage of view C: the spring with its water and ladder, the dark entrance lit with
// the torch, the passage, the look up and the far end with the lid, the box and the bottle, played
// from prepared saves.
#include <gtest/gtest.h>

#include "test_view_play.h"

namespace views {
namespace {

// Every test enters a scene with a prepared record, taps named spots or pictures, and compares the
// dumped pictures, spots, sounds, message strip and record with what that state should give.
// Within a test, jump changes the scene while the live record carries over, so one scene's effect
// can be checked in the next. Values from field are read straight after an action, while those
// from savedField are read after leaving the scene. The recorded sounds pile up until a test
// clears them, so loops that enter more than once clear them first.
constexpr P kBack = viewa::kBackArrow, kRight = viewa::kRightArrow;

// Items (numbers of the catalogue).
constexpr int kKobin = 4, kKobinWater = 5, kHuta = 14, kTorch = 27, kMatch = 28;

class Spring : public ClosePlay {
protected:
    // These four scenes are the neighbours that the exits tested below lead to. The tests check
    // only that they are reached, not what happens in them.
    void SetUp() override { standIn({"main_c", "main_c_hasigo_ue", "main_c_hasigo_sita", "main_c_wall"}); }
};

// ---- main_c_spring ----

struct SpringCase {
    const char* name;
    // With valve 0 the water flows, with 1 the spring is dry and offers the ladder. The cart value
    // goes into main_d_syarin, and only 2 puts the cart into this view; 0 and 1 look the same
    // here.
    int valve, cart;
    // Whole lists are compared, so an extra picture or a changed drawing order fails as well as a
    // missing one.
    std::vector<std::string> pictures, spots;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// SpringCase. Without it a failing case would be reported as a dump of raw bytes instead of its
// name.
inline void PrintTo(const SpringCase& c, std::ostream* os) { *os << c.name; }

class SpringLayout : public Spring, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(SpringLayout, WaterOrLadderByTheValve) {
    const auto& c = GetParam();
    enter("main_c_spring", {}, [&](json& r) {
        r["valve"] = c.valve;
        r["main_d_syarin"] = c.cart;
    });
    EXPECT_EQ(pictures(), c.pictures);
    EXPECT_EQ(spots(), c.spots);
    // Of the five cases only flowingCartInC draws the cart, so only that one reaches the position
    // check. That the picture is there at all is already settled by the comparison of the lists
    // above.
    if (!object("main_c_spring_nidai_move").is_null()) {
        // The parentheses around Box are needed because the preprocessor does not treat braces as
        // grouping and would split the macro's arguments at the commas.
        EXPECT_EQ(viewa::boxOf(object("main_c_spring_nidai_move")), (Box{407, 0, 73, 205}));
    }
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores and wants each one unique. The dry pair differs only in the cart, which shows that
// the dry picture takes no notice of it.
INSTANTIATE_TEST_SUITE_P(
    ViewC, SpringLayout,
    ::testing::Values(
        SpringCase{"flowing", 0, 0, {"main_c_spring"}, {"water", "wall"}},
        SpringCase{"flowingCartInC", 0, 2, {"main_c_spring", "main_c_spring_nidai_move"}, {"water", "wall"}},
        SpringCase{"flowingCartWheeledInD", 0, 1, {"main_c_spring"}, {"water", "wall"}},
        SpringCase{"dry", 1, 0, {"main_c_spring_nozoku"}, {"ladder"}},
        SpringCase{"dryCartInC", 1, 2, {"main_c_spring_nozoku"}, {"ladder"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether the bottle may be filled hangs on the record field item_kobin_water, not on which bottle
// is held. The second half puts the items back to the state before the filling but leaves the
// field at 1, and the spring then refuses.
TEST_F(Spring, TheEmptyBottleIsFilledOnce) {
    enter("main_c_spring", {kKobin});
    select(kKobin);
    tapOn("water", 400);  // a tap on the close-up right after would count as a second tap
    EXPECT_EQ(channelsOf("brush_sound.wav"), std::vector<int>{1});
    EXPECT_TRUE(played("item03.wav").empty()) << "the spring plays no pick-up sound";
    EXPECT_TRUE(shows("img/tolvane/item_grass_water.png"));
    EXPECT_EQ(item(kKobin), 0);
    EXPECT_EQ(item(kKobinWater), 1);
    EXPECT_EQ(field("item_kobin_water"), 1);
    EXPECT_TRUE(last["panel"]["open"].get<bool>());
    // The filled bottle takes the place of the empty one, so the panel holds one item and not two.
    EXPECT_EQ(last["panel"]["held"], json::array({kKobinWater}));
    closePickUp();
    tap(kBack);
    ASSERT_EQ(scene(), "main_c");
    EXPECT_EQ(savedField("item_kobin_water"), 1);

    // Emptied again (into the jar of view A), the bottle is not filled a second time.
    (*live)["item"][kKobin - 1] = 1;
    (*live)["item"][kKobinWater - 1] = 0;
    // The jump builds the scene again from the live record, which has the empty bottle back and
    // still carries item_kobin_water = 1 from the first filling.
    jump("main_c_spring");
    select(kKobin);
    tapOn("water", 300);
    EXPECT_EQ(message(), "もう水を汲む必要は無さそうだ");
    EXPECT_NEAR(messageAlpha(), 0.5, 1e-6);
    EXPECT_EQ(test::Harness::objectsWithText(last, "もう水を汲む")[0]["x"], 145);
    EXPECT_EQ(item(kKobin), 1);
    EXPECT_EQ(item(kKobinWater), 0);
    // The sounds were not cleared since the first filling, so a count of one means that the
    // refused tap played nothing.
    EXPECT_EQ(played("brush_sound.wav").size(), 1u);
}

TEST_F(Spring, TheWaterAnswersOnlyTheEmptyBottle) {
    // A 0 stands for nothing selected. The match is held in both rounds, so the first also covers
    // an item that is carried but not chosen.
    for (int selected : {0, kMatch}) {
        SCOPED_TRACE(selected);
        // Sounds of the previous round would otherwise still be in the list when the next round
        // looks for the brush sound.
        sounds.clear();
        enter("main_c_spring", {kMatch});
        if (selected) select(selected);
        tapOn("water", 300);
        EXPECT_EQ(messageAlpha(), 0.0);
        EXPECT_TRUE(sounds.empty() || played("brush_sound.wav").empty());
        EXPECT_EQ(field("item_kobin_water"), 0);
        EXPECT_EQ(item(kKobinWater), 0);
    }
}

TEST_F(Spring, MovesAndTheMessageFadesOnExit) {
    // With the field already at 1 the selected empty bottle is refused, which is a quick way to
    // get a message onto the strip for the fade check below.
    enter("main_c_spring", {kKobin}, [](json& r) { r["item_kobin_water"] = 1; });
    tapOn("wall");
    EXPECT_EQ(scene(), "main_c_wall");
    jump("main_c_spring");
    select(kKobin);
    tapOn("water", 300);
    // This makes sure that the message was really up. Otherwise the zero after leaving would also
    // pass if it had never been shown.
    ASSERT_GT(messageAlpha(), 0.0);
    tap(kBack, 600);
    EXPECT_EQ(scene(), "main_c");
    EXPECT_EQ(messageAlpha(), 0.0);

    (*live)["valve"] = 1;
    // The ladder spot exists only in a dry spring, so the scene has to be built anew after the
    // valve is changed in the live record.
    jump("main_c_spring");
    tapOn("ladder");
    EXPECT_EQ(scene(), "main_c_hasigo_ue");
}

// ---- main_c_spring_iriguti ----

struct DarkCase {
    const char* name;
    std::vector<int> held;
    // Item number to select before the tap, or 0 to tap with nothing selected.
    int selected;
    const char* message;
    double x;
};

inline void PrintTo(const DarkCase& c, std::ostream* os) { *os << c.name; }

class DarkEntrance : public Spring, public ::testing::WithParamInterface<DarkCase> {};

// Refusal has two texts: one for the selected match and one for everything else tried here.
// Whichever is shown, the entrance must keep its only spot and the record must stay unlit.
TEST_P(DarkEntrance, RefusesWithoutTheTorch) {
    const auto& c = GetParam();
    enter("main_c_spring_iriguti", c.held, [](json& r) { r["valve"] = 1; });
    EXPECT_EQ(pictures(), std::vector<std::string>{"main_c_spring_iriguti"});
    EXPECT_EQ(spots(), std::vector<std::string>{"darkPassage"});
    if (c.selected) select(c.selected);
    tapOn("darkPassage", 300);
    EXPECT_EQ(message(), c.message);
    EXPECT_NEAR(messageAlpha(), 0.6, 1e-6);
    EXPECT_EQ(test::Harness::objectsWithText(last, c.message)[0]["x"], c.x);
    // The unlit state is the absence of the key, not a value of 0, so the record is asked whether
    // it contains the key at all.
    EXPECT_FALSE(record().contains("spring_fire")) << "the passage stays dark";
    EXPECT_EQ(spots(), std::vector<std::string>{"darkPassage"});
    tap(kRight, 600);
    EXPECT_EQ(scene(), "main_c_hasigo_sita");
    EXPECT_EQ(messageAlpha(), 0.0) << "leaving fades the message out";
}

// The case called nothing holds the match without selecting it and gets the general text, which
// shows that the selection decides and not the contents of the panel.
INSTANTIATE_TEST_SUITE_P(
    ViewC, DarkEntrance,
    ::testing::Values(DarkCase{"match", {kMatch}, kMatch, "マッチ一本だと心許無い・・・・", 140},
                      DarkCase{"nothing", {kMatch}, 0, "暗くてこの先に進むのは危険だ・・・・", 125},
                      DarkCase{"otherItem", {kKobin}, kKobin, "暗くてこの先に進むのは危険だ・・・・", 125}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Spring, TheTorchLightsTheEntranceForGood) {
    enter("main_c_spring_iriguti", {kTorch}, [](json& r) { r["valve"] = 1; });
    select(kTorch);
    // With a wait of 0 the checks that follow see the moment of the tap: the field and the new
    // spot must be there before the light has begun to spread visibly.
    tapOn("darkPassage", 0);
    EXPECT_FALSE(last["panel"]["open"].get<bool>());
    EXPECT_EQ(field("spring_fire"), 1);
    EXPECT_EQ(item(kTorch), 1) << "the torch stays in the panel";
    EXPECT_EQ(spots(), std::vector<std::string>{"goAhead"}) << "the way ahead opens at once";
    wait(400);
    // About halfway through the fade the alpha only has to lie between the two ends. The wide
    // bounds keep the check independent of the exact frame on which it is read.
    const double half = alphaOf("main_c_spring_iriguti_box.jpg");
    EXPECT_GT(half, 0.2);
    EXPECT_LT(half, 0.8);
    // Together with the 400 ms above this makes 900 ms, by which time both pictures must have
    // reached exactly full alpha.
    wait(500);
    EXPECT_EQ(alphaOf("main_c_spring_iriguti_fire.jpg"), 1.0);
    EXPECT_EQ(alphaOf("main_c_spring_iriguti_box.jpg"), 1.0);
    EXPECT_EQ(viewa::boxOf(object("main_c_spring_iriguti_box")), (Box{257.5, 162.5, 47, 32}));
    EXPECT_TRUE(sounds.empty() || played("brush_sound.wav").empty());
    // The far end and the arrow lie above the light.
    EXPECT_EQ(pictures().back(), "main_c_spring_iriguti_box");
    // A higher index means drawn later and so lying on top. If the lit picture came after the
    // arrow, it would cover it.
    EXPECT_GT(indexOf("arrowRightButton"), indexOf("main_c_spring_iriguti_fire"));

    tapOn("goAhead");
    EXPECT_EQ(scene(), "main_c_spring_susumu");
    EXPECT_EQ(savedField("spring_fire"), 1);
    tap(kBack);
    ASSERT_EQ(scene(), "main_c_spring_iriguti");
    // On the way back the lit scene is built from spring_fire alone. The dark picture is no longer
    // in the list, whereas during the fade it could still lie underneath.
    EXPECT_EQ(pictures(),
              (std::vector<std::string>{"main_c_spring_iriguti_fire", "main_c_spring_iriguti_box"}));
    EXPECT_EQ(spots(), std::vector<std::string>{"goAhead"});
}

// The field is set at the tap and not at the end of the fade, so leaving early must neither lose
// the light nor let a late end of the fade disturb the next scene.
TEST_F(Spring, LeavingWhileTheLightSpreadsIsSafe) {
    enter("main_c_spring_iriguti", {kTorch}, [](json& r) { r["valve"] = 1; });
    select(kTorch);
    tapOn("darkPassage", 100);
    tapOn("goAhead", 0);
    EXPECT_EQ(scene(), "main_c_spring_susumu");
    // The fade is over within 900 ms of the tap, as the previous test shows, so this wait carries
    // the passage scene well past the moment at which it would have ended.
    wait(1200);
    EXPECT_EQ(scene(), "main_c_spring_susumu");
    EXPECT_EQ(savedField("spring_fire"), 1);
    tap(kBack);
    EXPECT_EQ(alphaOf("main_c_spring_iriguti_box.jpg"), 1.0);
}

// ---- the far end, in its three scenes ----

struct FarEndCase {
    const char* name;
    // A function rather than a list of values, because unlitEntrance also has to remove a key.
    std::function<void(json&)> prepare;
    std::vector<std::string> entrance, passage, farEnd, farEndSpots;
};

inline void PrintTo(const FarEndCase& c, std::ostream* os) { *os << c.name; }

// The fields of a far-end state (bottle placed in view E, box inside, lid off), lid on the ground
// or taken, lit entrance.
std::function<void(json&)> state(int placed, int in, int lidOff, int huta = 0, int takenOut = 0) {
    // The five numbers are captured by copy because the returned function runs long after this
    // call has ended. References to the parameters would dangle by then.
    return [=](json& r) {
        r["valve"] = 1;
        r["spring_fire"] = 1;
        r["main_e_spring_kobin"] = placed;
        r["kobin_in"] = in;
        r["kobin_huta_tyakudatu"] = lidOff;
        r["item_huta"] = huta;
        // A 1 here means that the bottle with the box inside has been taken away. It outweighs
        // placed and in: the taken cases have both at 1 and still draw neither bottle nor box.
        r["item_kobin_huta_box"] = takenOut;
    };
}

class FarEndLayout : public Spring, public ::testing::WithParamInterface<FarEndCase> {};

TEST_P(FarEndLayout, EachSceneDrawsTheState) {
    const auto& c = GetParam();
    // One record serves all three scenes. Only the first is entered with the prepared save; the
    // jumps below carry the same record on, so the pictures of the three must agree about one
    // state.
    enter("main_c_spring_iriguti", {}, c.prepare);
    EXPECT_EQ(pictures(), c.entrance) << "entrance";
    jump("main_c_spring_susumu");
    EXPECT_EQ(pictures(), c.passage) << "passage";
    EXPECT_EQ(spots(), (std::vector<std::string>{"farEnd", "ceiling"}));
    jump("main_c_spring_susumu_up");
    EXPECT_EQ(pictures(), c.farEnd) << "far end";
    EXPECT_EQ(spots(), c.farEndSpots) << "far end";
}

// These head the expected lists whatever the state, except that unlitEntrance has the dark picture
// in place of kIri.
const std::string kIri = "main_c_spring_iriguti_fire";
const std::string kSusumu = "main_c_spring_susumu";
const std::string kQuarnel = "main_c_quarnel";

// The entrance shows bottle, lid and box as one combined picture, while the nearer scenes lay them
// out separately. For example, state(1, 0, 0, 1) gives the single k_h_b picture at the entrance
// but three pictures over the background at the far end. The lid on the ground depends on
// item_huta alone, so it can still lie there after the bottle has been taken.
INSTANTIATE_TEST_SUITE_P(
    ViewC, FarEndLayout,
    ::testing::Values(
        FarEndCase{"boxOnly",
                   state(0, 0, 0),
                   {kIri, "main_c_spring_iriguti_box"},
                   {kSusumu, "main_c_spring_susumu_h", "main_c_spring_susumu_box"},
                   {kQuarnel, "main_c_quarnel_huta", "main_c_quarnel_box"},
                   {"lidOnGround", "box"}},
        FarEndCase{
            "apartLidOn",
            state(1, 0, 0, 1),
            {kIri, "main_c_spring_iriguti_k_h_b"},
            {kSusumu, "main_c_spring_susumu_k", "main_c_spring_susumu_k_h", "main_c_spring_susumu_box"},
            {kQuarnel, "main_c_quarnel_kobin", "main_c_quarnel_kobin_huta", "main_c_quarnel_box"},
            {"lidOnBottle", "box"}},
        FarEndCase{"apartLidOff",
                   state(1, 0, 1, 1),
                   {kIri, "main_c_spring_iriguti_k_b"},
                   {kSusumu, "main_c_spring_susumu_k", "main_c_spring_susumu_box"},
                   {kQuarnel, "main_c_quarnel_kobin", "main_c_quarnel_box"},
                   {"box", "bottle"}},
        FarEndCase{"inLidOn",
                   state(1, 1, 0, 1),
                   {kIri, "main_c_spring_iriguti_k_h"},
                   {kSusumu, "main_c_spring_susumu_k_in", "main_c_spring_susumu_k_in_h"},
                   {kQuarnel, "main_c_quarnel_kobin", "main_c_quarnel_kobin_in", "main_c_quarnel_box_in"},
                   {"lidOnFullBottle"}},
        FarEndCase{"inLidOff",
                   state(1, 1, 1, 1),
                   {kIri, "main_c_spring_iriguti_k_in"},
                   {kSusumu, "main_c_spring_susumu_k_in"},
                   {kQuarnel, "main_c_quarnel_kobin", "main_c_quarnel_kobin_in"},
                   {"bottle"}},
        FarEndCase{"taken", state(1, 1, 0, 1, 1), {kIri}, {kSusumu}, {kQuarnel}, {}},
        FarEndCase{"takenLidStillOnTheGround",
                   state(1, 1, 0, 0, 1),
                   {kIri},
                   {kSusumu, "main_c_spring_susumu_h"},
                   {kQuarnel, "main_c_quarnel_huta"},
                   {"lidOnGround"}},
        FarEndCase{
            "unlitEntrance",
            [](json& r) {
                // The key has to be erased after this call, since state sets spring_fire to 1. The
                // passage and far end lists equal those of apartLidOn, because only the entrance
                // depends on the light.
                state(1, 0, 0, 1)(r);
                r.erase("spring_fire");
            },
            {"main_c_spring_iriguti"},
            {kSusumu, "main_c_spring_susumu_k", "main_c_spring_susumu_k_h", "main_c_spring_susumu_box"},
            {kQuarnel, "main_c_quarnel_kobin", "main_c_quarnel_kobin_huta", "main_c_quarnel_box"},
            {"lidOnBottle", "box"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Spring, FarEndPicturesLieWhereTheSceneTapsThem) {
    // Leaving item_huta at 0 with the bottle placed and closed draws the lid both on the ground
    // and on the bottle, so every position can be measured in one visit.
    enter("main_c_spring_susumu_up", {}, state(1, 0, 0));
    EXPECT_EQ(viewa::boxOf(object("main_c_quarnel_huta")), (Box{0, 202.5, 179, 117.5}));
    EXPECT_EQ(viewa::boxOf(object("lidOnGround")), (Box{0, 202.5, 179, 117.5}));
    EXPECT_EQ(viewa::boxOf(object("main_c_quarnel_kobin")), (Box{28, 9.5, 279.5, 239.5}));
    EXPECT_EQ(viewa::boxOf(object("main_c_quarnel_kobin_huta")), (Box{120, 39.2, 198, 217.5}));
    // The box touches the right and bottom edges of the 480 by 320 screen: 308.5 + 171.5 = 480 and
    // 174 + 146 = 320.
    EXPECT_EQ(viewa::boxOf(object("main_c_quarnel_box")), (Box{308.5, 174, 171.5, 146}));
    jump("main_c_spring_susumu");
    EXPECT_EQ(viewa::boxOf(object("main_c_spring_susumu_box")), (Box{269.5, 233, 101.5, 72.5}));
    EXPECT_EQ(viewa::boxOf(object("main_c_spring_susumu_k_h")), (Box{195, 174.5, 100.5, 102.5}));
}

// ---- main_c_spring_susumu and main_c_spring_susumu_ue ----

TEST_F(Spring, PassageMovesAndTheLookUp) {
    enter("main_c_spring_susumu", {}, state(0, 0, 0));
    tapOn("ceiling");
    ASSERT_EQ(scene(), "main_c_spring_susumu_ue");
    EXPECT_EQ(pictures(), std::vector<std::string>{"main_c_quarnel_ue"});
    tapOn("hole", 300);
    EXPECT_EQ(message(), "上に続いているようだ");
    EXPECT_EQ(test::Harness::objectsWithText(last, "上に続いているようだ")[0]["x"], 150);
    tap(kBack, 600);
    ASSERT_EQ(scene(), "main_c_spring_susumu");
    EXPECT_EQ(messageAlpha(), 0.0) << "the look up fades its message out";

    // The passage itself leaves the strip as it is.
    h->shell().showMessage("-", 100, 20, 0.6);
    // Gives the strip time to reach 0.6 before the scene is left.
    wait(300);
    // Waits the same 600 ms that the other exits need to bring the strip down to 0, so a message
    // still at 0.6 proves that this move does not touch it.
    tapOn("farEnd", 600);
    ASSERT_EQ(scene(), "main_c_spring_susumu_up");
    EXPECT_NEAR(messageAlpha(), 0.6, 1e-6);
    tap(kBack);
    ASSERT_EQ(scene(), "main_c_spring_susumu");
    tap(kBack);
    EXPECT_EQ(scene(), "main_c_spring_iriguti");
}

// ---- main_c_spring_susumu_up ----

TEST_F(Spring, TheLidOnTheGroundIsPickedUp) {
    enter("main_c_spring_susumu_up", {}, state(0, 0, 0));
    tapOn("lidOnGround", 400);
    EXPECT_TRUE(shows("img/tolvane/item_huta.png"));
    EXPECT_EQ(channelsOf("item03.wav"), std::vector<int>{30});
    EXPECT_EQ(item(kHuta), 1);
    // The field records that the lid was ever picked up and keeps it off the ground. The item
    // slot, in contrast, goes back to 0 when the lid is put on the bottle.
    EXPECT_EQ(field("item_huta"), 1);
    EXPECT_TRUE(last["panel"]["open"].get<bool>());
    EXPECT_EQ(last["panel"]["held"], json::array({kHuta}));
    EXPECT_FALSE(shows("main_c_quarnel_huta.jpg"));
    EXPECT_EQ(spots(), std::vector<std::string>{"box"});
    closePickUp();
    tap(kBack);
    ASSERT_EQ(scene(), "main_c_spring_susumu");
    EXPECT_FALSE(shows("main_c_spring_susumu_h.jpg"));
    EXPECT_EQ(savedField("item_huta"), 1);
}

TEST_F(Spring, TheBoxMovesUpToTheFenceAndBack) {
    enter("main_c_spring_susumu_up", {}, state(0, 0, 0, 1));
    // Each tap names the picture that must be showing at that moment: the box at rest on even
    // rounds, the raised one on odd rounds. A move that failed would leave the next tap without
    // its target.
    for (int i = 0; i < 12; ++i) tapOn(i % 2 == 0 ? "main_c_quarnel_box" : "main_c_quarnel_box_move", 100);
    // Twelve taps give six sounds, one for each trip up and back. The channel rotates from 1 to 5
    // and starts at 2, so the fifth sound wraps to 1.
    EXPECT_EQ(channelsOf("box.wav"), (std::vector<int>{2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(message(), "柵が邪魔で取る事が出来ない・・・");
    wait(300);
    EXPECT_NEAR(messageAlpha(), 0.6, 1e-6) << "the message stays when the box goes back";
    EXPECT_EQ(test::Harness::objectsWithText(last, "柵が邪魔")[0]["x"], 130);
    EXPECT_TRUE(shows("main_c_quarnel_box.png"));
    tapOn("box");
    EXPECT_FALSE(shows("main_c_quarnel_box.png"));
    // The raised picture keeps to the same corner as the one at rest, with its right edge at 321.5
    // + 158.5 = 480 and its lower edge at 74.5 + 245.5 = 320.
    EXPECT_EQ(viewa::boxOf(object("main_c_quarnel_box_move")), (Box{321.5, 74.5, 158.5, 245.5}));
    // Leaving puts the box back at rest on the next visit.
    tap(kBack, 600);
    EXPECT_EQ(messageAlpha(), 0.0);
    // The raised position belongs to the scene and not to the record, so a new visit starts with
    // the box at rest.
    jump("main_c_spring_susumu_up");
    EXPECT_TRUE(shows("main_c_quarnel_box.png"));
    EXPECT_FALSE(shows("main_c_quarnel_box_move.jpg"));
}

TEST_F(Spring, TheLidComesOffAndGoesBackOn) {
    enter("main_c_spring_susumu_up", {}, state(1, 0, 0, 1));
    tapOn("lidOnBottle");
    EXPECT_EQ(channelsOf("bottle_open.wav"), std::vector<int>{1});
    EXPECT_EQ(item(kHuta), 1);
    EXPECT_EQ(field("kobin_huta_tyakudatu"), 1);
    EXPECT_FALSE(last["panel"]["open"].get<bool>()) << "the panel does not open for the lid";
    EXPECT_EQ(spots(), (std::vector<std::string>{"box", "bottle"}));
    EXPECT_FALSE(shows("main_c_quarnel_kobin_huta.jpg"));

    // The lid must be selected before it can go back on; a tap on the bottle with nothing selected
    // is meant for the box.
    select(kHuta);
    tapOn("bottle");
    EXPECT_EQ(channelsOf("bottle_close.wav"), std::vector<int>{2});
    EXPECT_EQ(item(kHuta), 0);
    EXPECT_EQ(field("kobin_huta_tyakudatu"), 0);
    EXPECT_FALSE(last["panel"]["open"].get<bool>());
    EXPECT_TRUE(shows("main_c_quarnel_kobin_huta.jpg"));
    EXPECT_EQ(spots(), (std::vector<std::string>{"lidOnBottle", "box"}));
    tap(kBack);
    EXPECT_EQ(savedField("kobin_huta_tyakudatu"), 0);
    EXPECT_EQ((*saved())["item"][kHuta - 1], 0);
}

TEST_F(Spring, AnOpenPanelShowsTheLidTakenOffAtOnce) {
    enter("main_c_spring_susumu_up", {kMatch}, state(1, 0, 0, 1));
    tap(viewa::kPanelButton, 600);
    ASSERT_TRUE(last["panel"]["open"].get<bool>());
    ASSERT_EQ(last["panel"]["held"], json::array({kMatch}));
    tapOn("lidOnBottle");
    EXPECT_TRUE(last["panel"]["open"].get<bool>());
    // The panel lists its items by catalogue number and not in the order they were taken: the lid
    // is 14 and the match 28, so the lid comes first.
    EXPECT_EQ(last["panel"]["held"], json::array({kHuta, kMatch}));
}

// Tapping the open bottle with nothing selected moves the box in or out, but going in needs the
// box raised to the fence first. Coming out puts it at rest, so the second drop has to raise it
// again.
TEST_F(Spring, TheBoxDropsIntoTheOpenBottleAndComesOutAgain) {
    enter("main_c_spring_susumu_up", {}, state(1, 0, 1, 1));
    tapOn("bottle", 300);
    EXPECT_EQ(field("kobin_in"), 0) << "the box at rest does not reach the bottle";
    EXPECT_TRUE(played("glass.wav").empty());

    tapOn("box", 300);
    // The fence message has to be well visible here, or the zero after the drop would not show
    // that the drop takes it away.
    ASSERT_GT(messageAlpha(), 0.5);
    tapOn("bottle", 400);
    EXPECT_EQ(channelsOf("glass.wav"), std::vector<int>{9});
    EXPECT_EQ(field("kobin_in"), 1);
    EXPECT_EQ(messageAlpha(), 0.0);
    EXPECT_EQ(pictures(),
              (std::vector<std::string>{kQuarnel, "main_c_quarnel_kobin", "main_c_quarnel_kobin_in"}));
    EXPECT_EQ(viewa::boxOf(object("main_c_quarnel_kobin_in")), (Box{105.5, 92, 138, 147.5}));
    EXPECT_EQ(spots(), std::vector<std::string>{"bottle"});

    // Out again: the box lies at rest behind the fence.
    tapOn("bottle");
    // The glass sound keeps to channel 9 both times, unlike the box sound with its rotating
    // channels.
    EXPECT_EQ(channelsOf("glass.wav"), (std::vector<int>{9, 9}));
    EXPECT_EQ(field("kobin_in"), 0);
    EXPECT_TRUE(shows("main_c_quarnel_box.png"));
    EXPECT_EQ(spots(), (std::vector<std::string>{"box", "bottle"}));

    // In once more, and it stays inside over a new visit.
    tapOn("box");
    tapOn("bottle");
    tap(kBack);
    EXPECT_EQ(savedField("kobin_in"), 1);
    jump("main_c_spring_susumu_up");
    EXPECT_TRUE(shows("main_c_quarnel_kobin_in.jpg"));
    EXPECT_EQ(spots(), std::vector<std::string>{"bottle"});
}

// The open bottle's spot serves both the lid and the box. With the lid selected it must close the
// bottle, even when the box is at the fence and would drop in if nothing were selected.
TEST_F(Spring, TheLidGoesOnWhateverTheBoxPosition) {
    struct Case {
        const char* name;
        int in;
        bool boxAtFence;
        const char* button;
    };
    for (const Case& c :
         {Case{"box at rest", 0, false, "lidOnBottle"}, Case{"box at the fence", 0, true, "lidOnBottle"},
          Case{"box inside", 1, false, "lidOnFullBottle"}}) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        enter("main_c_spring_susumu_up", {kHuta}, state(1, c.in, 1, 1));
        if (c.boxAtFence) tapOn("box");
        select(kHuta);
        tapOn("bottle");
        EXPECT_EQ(field("kobin_huta_tyakudatu"), 0);
        EXPECT_EQ(field("kobin_in"), c.in) << "the box stays where it is";
        EXPECT_EQ(item(kHuta), 0);
        EXPECT_TRUE(played("glass.wav").empty());
        EXPECT_FALSE(object(c.button).is_null());
        EXPECT_TRUE(object("bottle").is_null());
        // The raised picture must show exactly in the case that raised the box, so closing the
        // bottle does not send it back to rest.
        EXPECT_EQ(shows("main_c_quarnel_box_move.jpg"), c.boxAtFence);
    }
}

TEST_F(Spring, TheFullBottlesLidComesOffToo) {
    enter("main_c_spring_susumu_up", {}, state(1, 1, 0, 1));
    tapOn("lidOnFullBottle");
    EXPECT_EQ(channelsOf("bottle_open.wav"), std::vector<int>{1});
    EXPECT_EQ(field("kobin_huta_tyakudatu"), 1);
    EXPECT_EQ(item(kHuta), 1);
    EXPECT_EQ(pictures(),
              (std::vector<std::string>{kQuarnel, "main_c_quarnel_kobin", "main_c_quarnel_kobin_in"}));
    // With the box inside there is no separate box spot; the bottle is the only thing left to tap.
    EXPECT_EQ(spots(), std::vector<std::string>{"bottle"});
}

// The way down and through, as a player goes it: the ladder once the water is off, the torch at
// the entrance, the lid at the far end.
TEST_F(Spring, DownThePassageToTheLid) {
    enter("main_c_spring", {kTorch}, [](json& r) { r["valve"] = 1; });
    tapOn("ladder");
    ASSERT_EQ(scene(), "main_c_hasigo_ue");
    // The ladder scenes are not played here, so the jump covers the climb down and keeps the
    // record made so far.
    jump("main_c_spring_iriguti");  // down the ladder
    select(kTorch);
    // The 900 ms let the light finish spreading, although the way ahead could already be used
    // earlier.
    tapOn("darkPassage", 900);
    tapOn("goAhead");
    ASSERT_EQ(scene(), "main_c_spring_susumu");
    tapOn("farEnd");
    ASSERT_EQ(scene(), "main_c_spring_susumu_up");
    tapOn("lidOnGround", 400);
    closePickUp();
    tap(kBack);
    tap(kBack);
    ASSERT_EQ(scene(), "main_c_spring_iriguti");
    auto file = saved();
    // saved may hold no file, so this check has to come before it is dereferenced below.
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)["spring_fire"], 1);
    EXPECT_EQ((*file)["item_huta"], 1);
    // Item numbers start at 1 and the array at 0, so the lid, number 14, lies at index 13.
    EXPECT_EQ((*file)["item"][kHuta - 1], 1);
    EXPECT_EQ((*file)["item"][kTorch - 1], 1);
}

}  // namespace
}  // namespace views
