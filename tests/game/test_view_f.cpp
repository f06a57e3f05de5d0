// View F headless: the dark and the lit room, the cabinet with its rusted hinge and the crack, the
// desk's drawers and the cigar box, from prepared saves.
#include "test_view_ef.h"

namespace viewef {
namespace {

using ViewF = Inner;

// Points on the room picture. They are hotspots only with the light on; the dark-room test taps
// the same two points and expects nothing to happen.
constexpr P kCabinet{75, 240}, kDesk{310, 230};
// The cabinet.
constexpr P kBankDoor{250, 190}, kAjarDoor{200, 120}, kCrack{250, 255}, kHinge{120, 150}, kBankClose{60, 150};
// These three lie inside the fully opened cabinet, so they answer only after the hinge is oiled
// and the door opened.
constexpr P kDeskKey{265, 265}, kValve{190, 195}, kMatch{165, 270};
// The desk.
constexpr P kRightDrawer{300, 130}, kRightOpen{300, 250}, kSpoon{400, 165}, kLeftDrawer{120, 130},
    kLeftOpen{120, 240}, kCigarBox{120, 150};
// The cigar box.
constexpr P kLid{220, 160}, kCigar{305, 40}, kBoxClose{200, 40}, kReturn{350, 200};
// In the order circle, triangle, square, which runs from right to left on the screen. The cigar
// box test pairs them by index with its list of close-up pictures, so both must keep the same
// order.
constexpr P kCompartments[] = {{245, 155}, {187.5, 155}, {142.5, 155}};

const std::string kBack = "arrowBackButton";
// Only the light is changed; the rest of the initial record stays as it is.
const auto lit = with({{"home_denki", 1}});

// One prepared entry into a scene and exactly what it must show. Both lists are compared whole and
// in drawing order, so an extra, missing or reordered entry fails. `via` names the scene to pass
// through first, or is empty for a direct entry.
struct LayoutCase {
    const char* name;
    const char* scene;
    std::function<void(json&)> prepare;
    const char* via;
    std::vector<std::string> pictures, controls;
};
// GoogleTest finds this by argument lookup when it describes a parameter, and so prints the case's
// name; without it the struct would be dumped as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ViewFRoomLayout : public Inner, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ViewFRoomLayout, PicturesAndControlsFollowTheRecord) {
    const auto& c = GetParam();
    // `via` matters for the cabinet: entered from the crack it starts ajar, entered from the room
    // it starts shut, with the same record in both cases.
    enter(c.scene, c.prepare, c.via);
    EXPECT_EQ(pictures(), c.pictures);
    EXPECT_EQ(controls(), c.controls);
}

// The rows pair up so that one changed value explains each difference: light off and on, hinge
// rusted and oiled, key or cigar butt present and taken. The ajar rows expect main_f_bank_tyotto
// in place of main_f_bank, not laid over it.
INSTANTIATE_TEST_SUITE_P(
    ViewF, ViewFRoomLayout,
    ::testing::Values(
        LayoutCase{"darkRoom", "main_f", {}, "", {"main_f"}, {"arrowLeftButton", kBack}},
        LayoutCase{
            "litRoom", "main_f", lit, "", {"main_f_light"}, {"cabinet", "desk", "arrowLeftButton", kBack}},
        LayoutCase{"cabinetRusted", "main_f_bank", lit, "main_f", {"main_f_bank"}, {"door", "hinge", kBack}},
        LayoutCase{"cabinetOiled",
                   "main_f_bank",
                   with({{"bank_oil", 1}}),
                   "main_f",
                   {"main_f_bank"},
                   {"door", kBack}},
        LayoutCase{"cabinetAjarBackFromTheCrack",
                   "main_f_bank",
                   {},
                   "main_f_bank_sukima",
                   {"main_f_bank_tyotto", "main_f_bank_tyotto_key"},
                   {"ajarDoor", "crack", "hinge", kBack}},
        LayoutCase{"cabinetAjarKeyFishedOut",
                   "main_f_bank",
                   with({{"item_desk_key", 1}}),
                   "main_f_bank_sukima",
                   {"main_f_bank_tyotto"},
                   {"ajarDoor", "hinge", kBack}},
        LayoutCase{"crackWithTheKey",
                   "main_f_bank_sukima",
                   {},
                   "",
                   {"main_f_bank_sukima", "main_f_bank_sukima_key"},
                   {"key", kBack}},
        LayoutCase{"crackEmpty",
                   "main_f_bank_sukima",
                   with({{"item_desk_key", 1}}),
                   "",
                   {"main_f_bank_sukima"},
                   {kBack}},
        LayoutCase{"deskShut", "main_f_desk", {}, "", {"main_f_desk"}, {"rightDrawer", "leftDrawer", kBack}},
        LayoutCase{"cigarBoxWithTheButt",
                   "main_f_hamaki",
                   {},
                   "",
                   {"main_f_hamaki", "item_hamaki_gamen"},
                   {"lid", "cigar", kBack}},
        LayoutCase{"cigarBoxButtTaken",
                   "main_f_hamaki",
                   with({{"item_hamaki", 1}}),
                   "",
                   {"main_f_hamaki"},
                   {"lid", kBack}}),
    [](const auto& info) { return std::string(info.param.name); });

// The taps are made in order from the prepared entry, and only the scene reached after the last
// one is checked, so a route may need several steps, such as opening the door before tapping the
// crack.
struct MoveCase {
    const char* scene;
    std::function<void(json&)> prepare;
    const char* via;
    std::vector<P> taps;
    const char* target;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.scene << " -> " << c.target; }

class ViewFRoomMoves : public Inner, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ViewFRoomMoves, LeadWhereTheSceneGraphSaysAndSave) {
    const auto& c = GetParam();
    enter(
        c.scene,
        [&](json& r) {
            // Some rows leave `prepare` empty, and calling an empty std::function throws
            // std::bad_function_call.
            if (c.prepare) c.prepare(r);
            // A field no scene in these tests uses. Finding it in the save after the move shows
            // that the record is carried along whole, not rebuilt from the fields a scene knows.
            r["note"] = "kept";
        },
        c.via);
    for (P p : c.taps) tap(p);
    EXPECT_EQ(scene(), c.target);
    ASSERT_TRUE(saved());
    EXPECT_EQ((*saved())["note"], "kept");
}

// The back arrow of the cabinet depends on where the player came from: entered from main_g it
// returns there, but after the crack it leads to main_f. Without that exception the cabinet and
// the crack would send the player back and forth for ever.
INSTANTIATE_TEST_SUITE_P(
    ViewF, ViewFRoomMoves,
    ::testing::Values(MoveCase{"main_f", lit, "", {kCabinet}, "main_f_bank"},
                      MoveCase{"main_f", lit, "", {kDesk}, "main_f_desk"},
                      MoveCase{"main_f", {}, "", {kLeftArrow}, "main_g"},
                      MoveCase{"main_f", {}, "", {kBackArrow}, "main_e_door"},
                      MoveCase{"main_f_bank", {}, "main_f", {kBackArrow}, "main_f"},
                      MoveCase{"main_f_bank", {}, "main_g", {kBackArrow}, "main_g"},
                      MoveCase{"main_f_bank", {}, "main_f_bank_sukima", {kBackArrow}, "main_f"},
                      MoveCase{"main_f_bank", {}, "main_g", {kBankDoor, kCrack}, "main_f_bank_sukima"},
                      MoveCase{"main_f_bank_sukima", {}, "", {kBackArrow}, "main_f_bank"},
                      MoveCase{"main_f_desk", {}, "", {kBackArrow}, "main_f"},
                      MoveCase{"main_f_hamaki", {}, "", {kBackArrow}, "main_f_desk"}),
    [](const auto& info) {
        // Two rows share the same start and target, main_f_bank to main_f, and GoogleTest requires
        // unique test names. The index keeps them apart, as main_f_bank_to_main_f_4 and
        // main_f_bank_to_main_f_6.
        return std::string(info.param.scene) + "_to_" + info.param.target + "_" + std::to_string(info.index);
    });

TEST_F(ViewF, InTheDarkOnlyTheArrowsTakeTaps) {
    enter("main_f");
    tap(kCabinet);
    tap(kDesk);
    EXPECT_EQ(scene(), "main_f");
}

// ---- the cabinet ----

TEST_F(ViewF, TheRustedDoorGivesACrackAndShutsAgain) {
    enter("main_f_bank", lit, "main_f");
    tap(kBankDoor);
    EXPECT_EQ(channelsOf("bank_hikidasi_ue_open.wav"), std::vector<int>{2});
    // Opened by hand, the ajar door is drawn over the shut cabinet, so main_f_bank stays in the
    // list, unlike on the return from the crack.
    EXPECT_EQ(pictures(),
              (std::vector<std::string>{"main_f_bank", "main_f_bank_tyotto", "main_f_bank_tyotto_key"}));
    EXPECT_EQ(controls(), (std::vector<std::string>{"ajarDoor", "crack", "hinge", kBack}));
    tap(kAjarDoor);
    EXPECT_EQ(channelsOf("doornobu_k.wav"), std::vector<int>{7});
    EXPECT_EQ(pictures(), std::vector<std::string>{"main_f_bank"});
    EXPECT_EQ(controls(), (std::vector<std::string>{"door", "hinge", kBack}));
    tap(kBankDoor);
    tap(kAjarDoor);
    // Opening and shutting each keep their own turn of channels, so the second round moves both on
    // by one: 2 to 3 and 7 to 8.
    EXPECT_EQ(channelsOf("bank_hikidasi_ue_open.wav"), (std::vector<int>{2, 3}));
    EXPECT_EQ(channelsOf("doornobu_k.wav"), (std::vector<int>{7, 8}));
    EXPECT_EQ(field("bank_oil"), 0);
}

// A hinge tap that must be refused. `oilerState` is the value of item 3, which is full at 3;
// `selected` is the item in hand, with 0 for none. Oiling needs both conditions, so the rows break
// one at a time: a full oiler left unselected or the wire in hand, then the oiler in hand at state
// 1 or 2.
struct HingeRefusal {
    const char* name;
    int oilerState;
    int selected;
};
class Hinge : public Inner, public ::testing::WithParamInterface<HingeRefusal> {};

TEST_P(Hinge, RefusesAllButTheFilledOiler) {
    const auto& c = GetParam();
    enter("main_f_bank", with({}, {{3, c.oilerState}, {2, 1}}), "main_f");
    if (c.selected) select(c.selected);
    // The wait lets the message finish fading in before its opacity is read.
    tap(kHinge, 300);
    EXPECT_EQ(message(), "蝶番が錆びているようだ・・・");
    EXPECT_NEAR(messageAlpha(), 0.6, 1e-6);
    EXPECT_EQ(test::Harness::objectsWithText(last, "蝶番が錆びているようだ・・・")[0]["x"], 145);
    EXPECT_EQ(field("bank_oil"), 0);
    EXPECT_EQ(item(3), c.oilerState);
    EXPECT_TRUE(played("suiteki_k.wav").empty());
    // The message outlives the scene that raised it, so leaving has to fade it; 600 ms is enough
    // for it to reach zero.
    tap(kBackArrow, 600);
    EXPECT_EQ(messageAlpha(), 0.0) << "leaving the cabinet fades the message out";
}

INSTANTIATE_TEST_SUITE_P(ViewF, Hinge,
                         ::testing::Values(HingeRefusal{"nothing", 3, 0}, HingeRefusal{"wire", 3, 2},
                                           HingeRefusal{"emptyOiler", 1, 3},
                                           HingeRefusal{"oilerWithoutOil", 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewF, TheFilledOilerFreesTheHingeAndTheCabinetGivesItsContents) {
    enter("main_f_bank", with({{"home_denki", 1}}, {{3, 3}, {2, 1}}), "main_f");
    select(3);
    tap(kHinge, 300);
    EXPECT_EQ(message(), "油を差した");
    EXPECT_EQ(test::Harness::objectsWithText(last, "油を差した")[0]["x"], 197);
    EXPECT_EQ(channelsOf("suiteki_k.wav"), std::vector<int>{16});
    EXPECT_EQ(field("bank_oil"), 1);
    EXPECT_EQ(item(3), 0) << "the oiler leaves the panel";
    EXPECT_EQ(last["panel"]["open"], false);
    // Oiling only removes the hinge hotspot. The door needs a tap of its own, and that tap now
    // opens it fully instead of leaving it ajar.
    EXPECT_EQ(controls(), (std::vector<std::string>{"door", kBack})) << "the door stays shut";

    tap(kBankDoor, 400);
    EXPECT_EQ(channelsOf("metal_door_close_2.wav"), std::vector<int>{12});
    EXPECT_EQ(messageAlpha(), 0.0) << "opening hides the message";
    EXPECT_EQ(pictures(), (std::vector<std::string>{"main_f_bank", "main_f_bank_open", "main_f_bank_open_key",
                                                    "main_f_bank_valve", "main_f_bank_match"}));
    EXPECT_EQ(controls(), (std::vector<std::string>{"close", "key", "valve", "match", kBack}));

    tap(kDeskKey);
    EXPECT_TRUE(shows("img/tolvane/item_shelf_key.png"));
    EXPECT_EQ(item(20), 1);
    EXPECT_EQ(field("item_desk_key"), 1);
    // The key in the open cabinet is the one seen through the crack, so taking it by hand also
    // ends the wire's use. Both places rely on item_desk_key to know that it is gone.
    EXPECT_EQ(item(2), 0) << "the wire leaves the panel with the key";
    EXPECT_EQ(last["panel"]["held"], json::array({20}));
    closePickUp();
    tap(kValve);
    EXPECT_EQ(item(23), 1);
    EXPECT_EQ(field("item_valve"), 1);
    closePickUp();
    tap(kMatch);
    EXPECT_EQ(item(28), 1);
    EXPECT_EQ(field("item_match"), 1);
    closePickUp();
    EXPECT_EQ(pictures(), (std::vector<std::string>{"main_f_bank", "main_f_bank_open"}));
    EXPECT_EQ(controls(), (std::vector<std::string>{"close", kBack}));

    // Open and shut again: the opening sound turns round 12, 13, 14, 15, 11.
    for (int i = 0; i < 4; ++i) {
        // Each pass shuts and reopens the door. With the first opening that makes five openings,
        // enough to wrap from 15 to 11, but only four closings.
        tap(kBankClose);
        tap(kBankDoor);
    }
    EXPECT_EQ(channelsOf("metal_door_close_2.wav"), (std::vector<int>{12, 13, 14, 15, 11}));
    EXPECT_EQ(channelsOf("doornobu_k.wav"), (std::vector<int>{7, 8, 9, 10}));
    tap(kBackArrow);
    auto file = saved();
    EXPECT_EQ(file->value("bank_oil", 0), 1);
    // The saved array counts from zero: index 2 is item 3, the spent oiler, and index 19 is item
    // 20, the key.
    EXPECT_EQ((*file)["item"][2], 0);
    EXPECT_EQ((*file)["item"][19], 1);
    // With the key taken, the crack offers nothing.
    jump("main_f_bank_sukima");
    EXPECT_EQ(controls(), std::vector<std::string>{kBack});
}

// The hinge is freed while the door is already ajar. The picture stays the same but the controls
// change: crack and hinge go, and the next tap on the ajar door opens it fully instead of shutting
// it.
TEST_F(ViewF, OilingWhileAjarRemovesTheWayToTheCrack) {
    enter("main_f_bank", with({}, {{3, 3}}), "main_f");
    tap(kBankDoor);
    select(3);
    tap(kHinge, 300);
    EXPECT_EQ(field("bank_oil"), 1);
    EXPECT_EQ(pictures(),
              (std::vector<std::string>{"main_f_bank", "main_f_bank_tyotto", "main_f_bank_tyotto_key"}))
        << "the door stays ajar";
    EXPECT_EQ(controls(), (std::vector<std::string>{"ajarDoor", kBack}));
    // The same point led to the crack before the oiling, so remaining in the cabinet shows that
    // the hotspot is really off.
    tap(kCrack);
    EXPECT_EQ(scene(), "main_f_bank");
    tap(kAjarDoor, 400);
    EXPECT_EQ(channelsOf("metal_door_close_2.wav"), std::vector<int>{12});
    EXPECT_EQ(messageAlpha(), 0.0) << "the message fades out";
    EXPECT_EQ(controls(), (std::vector<std::string>{"close", "key", "valve", "match", kBack}));
    // This is the shutting sound, which a rusted door would have made on the same tap.
    EXPECT_TRUE(played("doornobu_k.wav").empty());
}

TEST_F(ViewF, TheWireFishesTheKeyOutOfTheCrack) {
    enter("main_f_bank", with({}, {{2, 1}, {8, 1}}), "main_f");
    tap(kBankDoor);
    tap(kCrack);
    ASSERT_EQ(scene(), "main_f_bank_sukima");
    // 0 stands for the bare hand and 8 for an item that does not fit. Both must be refused with
    // the same message, and neither may take the key.
    for (int n : {0, 8}) {
        if (n) select(n);
        tap({225, 160}, 300);
        EXPECT_EQ(message(), "手が入らない・・・・");
        EXPECT_NEAR(messageAlpha(), 0.5, 1e-6) << "the weaker strip";
        EXPECT_EQ(test::Harness::objectsWithText(last, "手が入らない・・・・")[0]["x"], 185);
        EXPECT_EQ(item(20), 0);
    }
    select(2);
    tap({225, 160}, 400);
    // Success has to clear the refusal left by the tries above, or it would remain next to the key
    // just taken.
    EXPECT_EQ(messageAlpha(), 0.0);
    EXPECT_TRUE(shows("img/tolvane/item_shelf_key.png"));
    EXPECT_EQ(item(20), 1);
    EXPECT_EQ(item(2), 0) << "the wire is used up";
    EXPECT_EQ(field("item_desk_key"), 1);
    EXPECT_FALSE(showsPicture("main_f_bank_sukima_key"));
    closePickUp();
    tap(kBackArrow);
    ASSERT_EQ(scene(), "main_f_bank");
    // The cabinet is built anew on the way back, and it must read the fished-out key from the
    // record to leave out both its picture and the crack's hotspot.
    EXPECT_EQ(pictures(), std::vector<std::string>{"main_f_bank_tyotto"}) << "ajar, with no key in the crack";
    EXPECT_EQ(controls(), (std::vector<std::string>{"ajarDoor", "hinge", kBack}));
    EXPECT_EQ((*saved())["item"][1], 0);
}

TEST_F(ViewF, LeavingTheCrackFadesItsMessage) {
    enter("main_f_bank_sukima");
    tap({225, 160}, 300);
    EXPECT_NEAR(messageAlpha(), 0.5, 1e-6);
    tap(kBackArrow, 600);
    EXPECT_EQ(messageAlpha(), 0.0);
}

// ---- the desk ----

TEST_F(ViewF, TheRightDrawerOpensAsTouchedAndTheSameTouchTakesNoSpoon) {
    enter("main_f_desk");
    // The spoon will be drawn from x 368 to 434 and y 133 to 197, so the point (400, 165) falls on
    // it as soon as the drawer opens. The drawer acts on touch-down, and the release of that same
    // touch must not count as a tap on the spoon.
    down(kSpoon);  // on the shut drawer, where the spoon will lie
    EXPECT_EQ(channelsOf("hikidasi_open.wav"), std::vector<int>{7});
    EXPECT_TRUE(showsPicture("main_f_desk_hikidasi_right"));
    EXPECT_TRUE(showsPicture("item_spoon_gamen"));
    EXPECT_EQ(boxOf(pictureNamed("item_spoon_gamen")), (Box{368, 133, 66, 64}));
    up(kSpoon);
    EXPECT_EQ(item(12), 0) << "the touch that opened the drawer does not take the spoon";
    EXPECT_EQ(controls(), (std::vector<std::string>{"openRightDrawer", "leftDrawer", "spoon", kBack}));
    tap(kSpoon);
    EXPECT_TRUE(shows("img/tolvane/item_spoon.png"));
    EXPECT_EQ(item(12), 1);
    EXPECT_EQ(field("item_spoon"), 1);
    closePickUp();
    down(kRightOpen);
    EXPECT_EQ(channelsOf("hikidasi_close.wav"), std::vector<int>{12});
    EXPECT_FALSE(showsPicture("main_f_desk_hikidasi_right"));
    up(kRightOpen);
    EXPECT_EQ(controls(), (std::vector<std::string>{"rightDrawer", "leftDrawer", kBack}));
    // Opening the drawer again shows that the spoon's absence comes from item_spoon in the record
    // and is not lost when the drawer shuts.
    tap(kRightDrawer);
    EXPECT_FALSE(showsPicture("item_spoon_gamen")) << "the spoon stays taken";
}

TEST_F(ViewF, TheLockedLeftDrawerRattlesAndTheDeskKeyTurnsOnTouchDown) {
    enter("main_f_desk", with({}, {{20, 1}, {8, 1}}));
    // An empty hand and the wrong item get the same answer: the drawer gives a little while the
    // finger is down and springs back on release. Two passes also move the rattle on from channel
    // 2 to 3.
    for (int n : {0, 8}) {
        if (n) select(n);
        down(kLeftDrawer);
        EXPECT_TRUE(showsPicture("main_f_desk_left_tyotto"));
        up(kLeftDrawer);
        EXPECT_FALSE(showsPicture("main_f_desk_left_tyotto"));
    }
    EXPECT_EQ(channelsOf("open_tyotto2.wav"), (std::vector<int>{2, 3}));
    // A touch called off lets the drawer go.
    down(kLeftDrawer);
    // Letting go is normally handled on release, which a called-off touch never delivers, so the
    // drawer has to be put back on this path too.
    cancel();
    EXPECT_FALSE(showsPicture("main_f_desk_left_tyotto"));

    select(20);
    // This point lies on the shut drawer and also where the cigar box appears once it is open. It
    // takes three touches to get through: the first turns the key, the second opens the drawer and
    // the third opens the box.
    down(kCigarBox);
    EXPECT_EQ(channelsOf("key_sound.wav"), std::vector<int>{5});
    // The lock is undone in the record at touch-down and the key leaves its slot at once, so the
    // release has nothing left to do.
    EXPECT_EQ(field("main_f_desk_key"), 1);
    EXPECT_EQ(item(20), 0);
    EXPECT_FALSE(showsPicture("main_f_desk_left_tyotto"));
    up(kCigarBox);
    EXPECT_FALSE(showsPicture("main_f_desk_hikidasi_left")) << "turning the key does not open the drawer";

    down(kCigarBox);
    EXPECT_EQ(channelsOf("hikidasi_open.wav"), std::vector<int>{7});
    EXPECT_TRUE(showsPicture("main_f_desk_hikidasi_left"));
    EXPECT_EQ(boxOf(pictureNamed("main_f_desk_hikidasi_left")), (Box{0, 100, 232.5, 164}));
    up(kCigarBox);
    EXPECT_EQ(scene(), "main_f_desk") << "the touch that opened the drawer does not open the cigar box";
    EXPECT_EQ(controls(), (std::vector<std::string>{"rightDrawer", "openLeftDrawer", "cigarBox", kBack}));
    down(kLeftOpen);
    up(kLeftOpen);
    EXPECT_EQ(channelsOf("hikidasi_close.wav"), std::vector<int>{12});
    EXPECT_EQ(controls(), (std::vector<std::string>{"rightDrawer", "leftDrawer", kBack}));
    tap(kLeftDrawer);
    tap(kCigarBox);
    EXPECT_EQ(scene(), "main_f_hamaki");
    EXPECT_EQ(saved()->value("main_f_desk_key", 0), 1);
    EXPECT_EQ((*saved())["item"][19], 0);
    EXPECT_EQ(channelsOf("hikidasi_open.wav"), (std::vector<int>{7, 8})) << "one counter for both drawers";
}

// ---- the cigar box ----

TEST_F(ViewF, TheCompartmentsOnlyShowCigars) {
    enter("main_f_hamaki");
    tap(kLid);
    EXPECT_EQ(channelsOf("woodbox_open.wav"), std::vector<int>{1});
    EXPECT_EQ(pictures(), (std::vector<std::string>{"main_f_hamaki", "main_f_hamaki_open"}));
    EXPECT_EQ(controls(), (std::vector<std::string>{"circleCompartment", "triangleCompartment",
                                                    "squareCompartment", "close", kBack}));
    // A copy of the whole record, compared after all three compartments, so that a look which
    // changed any field would be noticed.
    const json before = record();
    const char* looks[] = {"main_f_hamaki_maru", "main_f_hamaki_sannkaku", "main_f_hamaki_sikaku"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(looks[i]);
        tap(kCompartments[i], 300);
        EXPECT_EQ(message(), "葉巻が入っている");
        EXPECT_EQ(test::Harness::objectsWithText(last, "葉巻が入っている")[0]["x"], 170);
        EXPECT_TRUE(showsPicture(looks[i]));
        // While a close-up is shown the three compartments are disabled, so `return` has to be
        // tapped before the next one can be opened.
        EXPECT_EQ(controls(), (std::vector<std::string>{"return", "close", kBack}));
        tap(kReturn);
        EXPECT_FALSE(showsPicture(looks[i]));
        EXPECT_NEAR(messageAlpha(), 0.6, 1e-6) << "the message stays";
    }
    EXPECT_EQ(record(), before);
    tap(kBoxClose, 400);
    EXPECT_EQ(channelsOf("woodbox_close.wav"), std::vector<int>{2});
    EXPECT_EQ(messageAlpha(), 0.0);
    EXPECT_EQ(controls(), (std::vector<std::string>{"lid", "cigar", kBack}));
    EXPECT_TRUE(showsPicture("item_hamaki_gamen"));
}

TEST_F(ViewF, TheCigarButtIsTakenFromTheLid) {
    enter("main_f_hamaki");
    tap(kCigar);
    EXPECT_TRUE(shows("img/tolvane/item_cigar.png"));
    EXPECT_EQ(item(18), 1);
    EXPECT_EQ(field("item_hamaki"), 1);
    EXPECT_FALSE(showsPicture("item_hamaki_gamen"));
    closePickUp();
    // Opening hides the lid's contents and shutting brings them back, so this round trip would
    // show the butt again if it did not depend on item_hamaki.
    tap(kLid);
    tap(kBoxClose);
    EXPECT_FALSE(showsPicture("item_hamaki_gamen")) << "shut again, the lid stays bare";
    EXPECT_FALSE(enabled("cigar"));
    tap(kBackArrow);
    EXPECT_EQ(saved()->value("item_hamaki", 0), 1);
}

TEST_F(ViewF, OnceTheShelfIsOpenTheCigarButtIsNoLongerWanted) {
    // With main_g_shelf_key set, the tap gives only a message: neither the item slot nor
    // item_hamaki changes, and the butt stays drawn.
    enter("main_f_hamaki", with({{"main_g_shelf_key", 1}}));
    tap(kCigar, 300);
    EXPECT_EQ(message(), "もう必要無さそうだ・・・・");
    EXPECT_EQ(test::Harness::objectsWithText(last, "もう必要無さそうだ・・・・")[0]["x"], 155);
    EXPECT_EQ(item(18), 0);
    EXPECT_EQ(field("item_hamaki"), 0);
    EXPECT_TRUE(showsPicture("item_hamaki_gamen"));
    tap(kBackArrow, 600);
    EXPECT_EQ(messageAlpha(), 0.0) << "leaving the cigar box fades the message out";
}

// With the lights on, everything the room holds, in the order a player finds it.
TEST_F(ViewF, TheLitRoomGivesEverything) {
    // The record starts with the light on, the wire in hand and the oiler already full, as those
    // are the things this room needs but does not provide.
    enter("main_f", with({{"home_denki", 1}}, {{2, 1}, {3, 3}}));
    tap(kCabinet);
    tap(kBankDoor);
    tap(kCrack);
    // The wire must be used before the hinge is oiled, because oiling closes the way to the crack.
    select(2);
    tap({225, 160});
    closePickUp();
    tap(kBackArrow);
    select(3);
    tap(kHinge);
    // The door came back ajar from the crack and the hinge is now free, so this tap opens it fully
    // and uncovers the valve and the match.
    tap(kAjarDoor);
    tap(kValve);
    closePickUp();
    tap(kMatch);
    closePickUp();
    EXPECT_EQ(controls(), (std::vector<std::string>{"close", kBack})) << "the key was fished out already";
    tap(kBackArrow);
    ASSERT_EQ(scene(), "main_f");
    tap(kDesk);
    tap(kRightDrawer);
    tap(kSpoon);
    closePickUp();
    select(20);
    // The first tap only turns the key; it takes the second to open the drawer.
    tap(kLeftDrawer);
    tap(kLeftDrawer);
    tap(kCigarBox);
    tap(kCigar);
    closePickUp();
    // Slots tell what is held now, fields what has ever been done. The desk key shows the
    // difference: slot 20 is empty again after the lock, while item_desk_key stays 1.
    for (int n : {12, 18, 23, 28}) EXPECT_EQ(item(n), 1) << n;
    for (int n : {2, 3, 20}) EXPECT_EQ(item(n), 0) << n;
    for (const char* k : {"bank_oil", "main_f_desk_key", "item_desk_key", "item_valve", "item_match",
                          "item_spoon", "item_hamaki"})
        EXPECT_EQ(field(k), 1) << k;
}

}  // namespace
}  // namespace viewef
