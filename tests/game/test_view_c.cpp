// View C: the cart, the lamp with the book key and the bulb, the ladder and the wall, played from
// prepared saves.
#include <cmath>

#include "test_view_bc_play.h"

namespace viewbc {
namespace {

// Tap points in screen coordinates. The ladder points are the centres of the arrow boxes checked
// below: the box {-5, 165, 60, 45} gives 25 = -5 + 60/2 and 187.5 = 165 + 45/2, which is
// kLadderUp. If an arrow moves, its box and its point must change together.
constexpr P kSpring{240, 255}, kCartInC{360, 100}, kCartInD{440, 300};
constexpr P kLamp{140, 60}, kPush{250, 250};
constexpr P kOpenCover{170, 90}, kBulb{225, 100}, kCloseCover{130, 100}, kKey{220, 180};
constexpr P kLadder{260, 120}, kWall{165, 30}, kLadderUp{25, 187.5}, kLadderDown{25, 237.5},
    kPassage{22.5, 245};

using ViewC = Play;

// Value 2 puts the cart in view C. With 0 or 1 the view offers cartInD instead, so a test that
// climbs the cart from here needs this set first.
auto cartInC = [](json& r) { r["main_d_syarin"] = 2; };
// The record as it stands after the bulb was taken with the cart in C. Taking the bulb in play
// sets both main_c_dennkyuu and item_dennkyuu, so both are set here.
auto dark = [](json& r) {
    r["main_d_syarin"] = 2;
    r["main_c_dennkyuu"] = 1;
    r["item_dennkyuu"] = 1;
};
// The key is gone but the bulb is still in, so the lit pictures appear without their key overlays.
auto keyTaken = [](json& r) {
    r["main_d_syarin"] = 2;
    r["item_book_key"] = 1;
};
// Builds on dark, so a change to the dark record reaches this one too.
auto darkKeyTaken = [](json& r) {
    dark(r);
    r["item_book_key"] = 1;
};

// ---- what each scene shows by the record ----

struct LayoutCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters and digits.
    const char* name;
    // May be left empty, as the first case does to play from an unchanged record.
    std::function<void(json&)> prepare;
    std::vector<P> route;  // taps from view C (waits of 1 s after each)
    // Image names without their folder, each with the exact box expected for the last shown object
    // that has the image.
    std::vector<std::pair<std::string, Box>> pictures;
    // Images that must be absent. The pictures list proves presence alone, so a leftover layer
    // would go unnoticed without this.
    std::vector<std::string> hidden;
    // The complete list of enabled spots in drawing order: an extra, missing or reordered spot
    // fails the case.
    std::vector<std::string> spots;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes, so it has to stay in the namespace of LayoutCase.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ViewCLayout : public Play, public ::testing::WithParamInterface<LayoutCase> {};

// Walks to view C over the case's record, follows the route, then compares the final screen with
// the three lists.
TEST_P(ViewCLayout, PicturesAndSpotsFollowTheRecord) {
    const auto& c = GetParam();
    toC(holding({}, c.prepare));
    // One second outlasts the longest step on these routes, the climb to the lamp: about 300 ms to
    // change scene, then a fade from black that is over 600 ms later.
    for (P p : c.route) tap(p, 1000);
    for (const auto& [image, box] : c.pictures) {
        EXPECT_TRUE(shows(image)) << image;
        EXPECT_EQ(boxOfImage(image), box) << image;
    }
    for (const auto& image : c.hidden) EXPECT_FALSE(shows(image)) << image;
    EXPECT_EQ(spots(), c.spots);
}

// The overlays of the lamp close-up, lit and dark. The two full backgrounds, main_c_light.jpg and
// main_c_light_off.jpg, are left out, so the lamp cases name the expected one themselves where
// they check it.
const std::vector<std::string> kLampPictures = {"main_c_light_key.jpg",      "main_c_light_key_move.jpg",
                                                "main_c_light_off_key.jpg",  "main_c_light_off_key_move.jpg",
                                                "main_c_light_open.jpg",     "main_c_light_open_key.jpg",
                                                "main_c_light_off_open.jpg", "main_c_light_off_open_key.jpg"};
// Returns the lamp overlays that must be hidden when the given ones show. Naming
// main_c_light_open.jpg leaves the other seven. A name that is not in the list removes nothing, so
// a misspelt one makes its case fail on the picture that does show.
std::vector<std::string> lampPicturesBut(std::vector<std::string> shown) {
    std::vector<std::string> out;
    for (const auto& p : kLampPictures)
        if (std::find(shown.begin(), shown.end(), p) == shown.end()) out.push_back(p);
    return out;
}

// The lamp cases combine bulb in or out, key there or taken, and cover open or closed. They pin
// two rules: the key can be touched only while it hangs and the cover is closed, and the bulb only
// while it is in and the cover is open.
INSTANTIATE_TEST_SUITE_P(
    ViewC, ViewCLayout,
    ::testing::Values(
        LayoutCase{"viewCartInD",
                   {},
                   {},
                   {{"main_c.jpg", kFull}},
                   {"main_c_no_light.jpg", "main_c_no_water.jpg", "main_c_syarin.jpg", "main_c_nasi.jpg"},
                   {"spring", "cartInD"}},
        LayoutCase{"viewDryDarkCartWithWheel",
                   [](json& r) {
                       // Three independent fields, each with its own picture in the view: valve
                       // the dry spring, main_c_dennkyuu the dark lamp, main_d_syarin the wheel.
                       // item_dennkyuu stays unset, so the dark view must follow from
                       // main_c_dennkyuu.
                       r["valve"] = 1;
                       r["main_c_dennkyuu"] = 1;
                       // Value 1 shows the wheel picture, yet the spot is still cartInD.
                       r["main_d_syarin"] = 1;
                   },
                   {},
                   {{"main_c_no_light.jpg", kFull},
                    {"main_c_no_water.jpg", {138.5, 207.5, 199, 50.5}},
                    {"main_c_syarin.jpg", {391, 180, 89, 140}}},
                   {"main_c_nasi.jpg"},
                   {"spring", "cartInD"}},
        LayoutCase{"viewCartInC",
                   cartInC,
                   {},
                   {{"main_c.jpg", kFull}, {"main_c_nasi.jpg", {350, 170.5, 130, 149.5}}},
                   {"main_c_syarin.jpg", "main_c_no_water.jpg"},
                   {"spring", "cartInC"}},
        LayoutCase{"cartLit",
                   cartInC,
                   {kCartInC},
                   {{"main_c_nidai.jpg", kFull}, {"main_c_nidai_key_light.jpg", {130, 26.5, 24, 30.5}}},
                   {"main_c_nidai_key.jpg", "main_d_nidai_move_nasi.jpg", "main_c_nidai_no_light.jpg"},
                   {"lamp", "push"}},
        LayoutCase{"cartDark",
                   dark,
                   {kCartInC},
                   {{"main_c_nidai_no_light.jpg", kFull}, {"main_c_nidai_key.jpg", {127.5, 29.5, 19, 25}}},
                   {"main_c_nidai_key_light.jpg"},
                   {"lamp", "push"}},
        LayoutCase{"cartKeyTaken",
                   darkKeyTaken,
                   {kCartInC},
                   {{"main_c_nidai_no_light.jpg", kFull}},
                   {"main_c_nidai_key_light.jpg", "main_c_nidai_key.jpg"},
                   {"lamp", "push"}},
        LayoutCase{"lampLitClosed",
                   cartInC,
                   {kCartInC, kLamp},
                   {{"main_c_light.jpg", kFull}, {"main_c_light_key.jpg", {200.5, 113, 42, 85}}},
                   lampPicturesBut({"main_c_light_key.jpg"}),
                   {"openCover", "key"}},
        LayoutCase{"lampLitOpen",
                   cartInC,
                   {kCartInC, kLamp, kOpenCover},
                   {{"main_c_light_open.jpg", {97, 24, 168, 163.5}},
                    {"main_c_light_open_key.jpg", {107.5, 98.5, 33, 97}}},
                   lampPicturesBut({"main_c_light_open.jpg", "main_c_light_open_key.jpg"}),
                   {"bulb", "closeCover"}},
        LayoutCase{"lampDarkClosed",
                   dark,
                   {kCartInC, kLamp},
                   {{"main_c_light_off.jpg", kFull}, {"main_c_light_off_key.jpg", {206.3, 112, 34.5, 85}}},
                   lampPicturesBut({"main_c_light_off_key.jpg"}),
                   {"openCover", "key"}},
        LayoutCase{"lampDarkOpen",
                   dark,
                   {kCartInC, kLamp, kOpenCover},
                   {{"main_c_light_off_open.jpg", {91.5, 28, 170.5, 159}},
                    {"main_c_light_off_open_key.jpg", {113, 98.5, 29.5, 94}}},
                   lampPicturesBut({"main_c_light_off_open.jpg", "main_c_light_off_open_key.jpg"}),
                   {"closeCover"}},
        LayoutCase{"lampLitKeyGoneClosed",
                   keyTaken,
                   {kCartInC, kLamp},
                   {{"main_c_light.jpg", kFull}},
                   kLampPictures,
                   {"openCover"}},
        LayoutCase{"lampLitKeyGoneOpen",
                   keyTaken,
                   {kCartInC, kLamp, kOpenCover},
                   {{"main_c_light_open.jpg", {97, 24, 168, 163.5}}},
                   lampPicturesBut({"main_c_light_open.jpg"}),
                   {"bulb", "closeCover"}},
        LayoutCase{"lampDarkKeyGoneOpen",
                   darkKeyTaken,
                   {kCartInC, kLamp, kOpenCover},
                   {{"main_c_light_off_open.jpg", {91.5, 28, 170.5, 159}}},
                   lampPicturesBut({"main_c_light_off_open.jpg"}),
                   {"closeCover"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the view ----

TEST_F(ViewC, TheTwoCartSpotsAreNeverEnabledTogether) {
    // Starts a new game for each state of the cart within one test; the trace names the state in a
    // failure message.
    for (int cart : {0, 1, 2}) {
        SCOPED_TRACE(cart);
        // The fixture lives through the three games, so sounds logged in one would otherwise carry
        // into the next.
        sounds.clear();
        toC(holding({}, [cart](json& r) { r["main_d_syarin"] = cart; }));
        const auto s = spots();
        const bool inC = std::find(s.begin(), s.end(), "cartInC") != s.end();
        const bool inD = std::find(s.begin(), s.end(), "cartInD") != s.end();
        // Exactly one of the two is enabled. This alone would pass with the spots swapped, so the
        // next check fixes which one it is.
        EXPECT_NE(inC, inD);
        EXPECT_EQ(inC, cart == 2);
        tap(cart == 2 ? kCartInC : kCartInD);
        EXPECT_EQ(scene(), cart == 2 ? "main_c_nidai" : "main_d_nidai");
    }
}

TEST_F(ViewC, ViewLeadsToTheSpringAndItsNeighbours) {
    toC();
    tap(kSpring);
    EXPECT_EQ(scene(), "main_c_spring");
    tap(kBackArrow);
    ASSERT_EQ(scene(), "main_c");
    tap(kLeftArrow);
    EXPECT_EQ(scene(), "main_b");
    // The first right arrow returns from B to C, the second goes on from C to D.
    tap(kRightArrow);
    tap(kRightArrow);
    EXPECT_EQ(scene(), "main_d");
}

// ---- the cart ----

TEST_F(ViewC, ClimbingTheCartReachesTheLampAfter300ms) {
    toC(holding({}, cartInC));
    tap(kCartInC);
    ASSERT_EQ(scene(), "main_c_nidai");
    // With no wait after the tap, the checks see the screen as the climb begins: spots, arrows and
    // panel button have already gone, so nothing else can be tapped on the way.
    tap(kLamp, 0);
    EXPECT_EQ(spots(), std::vector<std::string>{});
    EXPECT_FALSE(shows("img/arrow_002.png"));
    EXPECT_FALSE(shows("img/panelButton_001_4848.png"));
    EXPECT_FALSE(shows("img/modoru_4848.png"));
    wait(200);
    EXPECT_EQ(scene(), "main_c_nidai");
    EXPECT_GT(alphaOf("img/black_back.jpg"), 0.5) << "the cart darkens as the player climbs";
    // Drops what was played up to now, so the chair sound found below must have come in the last
    // 134 ms, around the change of scene.
    clearSounds();
    // 200 + 134 = 334 ms, just past the 300 ms of the climb, while the check at 200 ms still found
    // the cart.
    wait(134);
    ASSERT_EQ(scene(), "main_c_light");
    EXPECT_EQ(channelsOf("chair_a.wav"), std::vector<int>{1});
    EXPECT_EQ(alphaOf("img/black_back.jpg"), 1.0) << "the lamp comes out of the black";
    wait(600);
    EXPECT_FALSE(shows("img/black_back.jpg"));
    // 0.8 is the resting opacity of these buttons, so reaching it shows that their fade-in has
    // ended.
    EXPECT_NEAR(alphaOf("img/panelButton_001_4848.png"), 0.8, 1e-6);
    EXPECT_NEAR(alphaOf("img/modoru_4848.png"), 0.8, 1e-6);
    tap(kBackArrow);
    EXPECT_EQ(scene(), "main_c_nidai");
}

// The parameter is the value of valve: 0 with water, 1 dry.
class ViewCPush : public Play, public ::testing::WithParamInterface<int> {};

TEST_P(ViewCPush, PushingTheCartRollsItBackIntoViewD) {
    const int valve = GetParam();
    toC(holding({}, [valve](json& r) {
        r["main_d_syarin"] = 2;
        r["valve"] = valve;
    }));
    tap(kCartInC);
    tap(kPush, 0);
    EXPECT_EQ(channelsOf("nidai_move.wav"), std::vector<int>{3});
    // The record changes as the push starts, not when the scene changes, so the cart already
    // counts as out of C during the animation.
    EXPECT_EQ(field("main_d_syarin"), 1);
    EXPECT_TRUE(shows("main_d_nidai_move.jpg"));
    // The extra overlay belongs to the dry state, so it must show with valve 1 and stay away with
    // valve 0.
    EXPECT_EQ(shows("main_d_nidai_move_nasi.jpg"), valve == 1);
    if (valve == 1) {
        EXPECT_EQ(boxOfImage("main_d_nidai_move_nasi.jpg"), (Box{0, 195.5, 144, 124.5}));
    }
    EXPECT_FALSE(shows("main_c_nidai_key_light.jpg"));
    EXPECT_EQ(spots(), std::vector<std::string>{});
    EXPECT_FALSE(shows("img/arrow_002.png"));
    // A tap on the back arrow in mid-push must have no effect. The scene is still the cart after
    // 800 ms and view D's cart 200 ms later, so the push ends between the two.
    tap(kBackArrow, 800);
    EXPECT_EQ(scene(), "main_c_nidai") << "the push plays to its end";
    wait(200);
    ASSERT_EQ(scene(), "main_d_nidai");
    EXPECT_EQ(saved()->value("main_d_syarin", 0), 1);
    wait(600);
    EXPECT_NEAR(alphaOf("img/panelButton_001_4848.png"), 0.8, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(ViewC, ViewCPush, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "dry" : "water"; });

// ---- the lamp ----

class Lamp : public Play {
protected:
    // Climbs to the lamp with the given items in hand. A prepare of the caller's own replaces the
    // default, so it must put the cart in C itself or the cart cannot be tapped. The sounds of the
    // walk are cleared, so channel lists start with the test's own.
    void toLamp(std::vector<int> items, std::function<void(json&)> prepare = cartInC) {
        toC(holding(items, prepare));
        tap(kCartInC);
        tap(kLamp, 1000);
        ASSERT_EQ(scene(), "main_c_light");
        clearSounds();
    }
    // One touch phase on the key.
    json key(const std::string& phase, double waitMs = 50) {
        // Builds a two-line script, for example "down 220.000000 180.000000" and then "wait
        // 50.000000". Sending the phases one by one lets a test look at the screen while the
        // finger is still down.
        return run(phase + " " + std::to_string(kKey.x) + " " + std::to_string(kKey.y) + "\nwait " +
                   std::to_string(waitMs));
    }
};
using ViewCLamp = Lamp;

TEST_F(ViewCLamp, WithoutPliersTheKeySwingsOnRotatingChannels) {
    toLamp({17});
    run("tap 170 90\nwait 100\ntap 130 100\nwait 100");  // a message-free open and close first
    // Four rounds, one more than the three channels in the rotation, so the wrap back to the first
    // is seen.
    for (int i = 0; i < 4; ++i) {
        key("down");
        EXPECT_TRUE(shows("main_c_light_key_move.jpg"));
        EXPECT_FALSE(shows("main_c_light_key.jpg")) << "the swinging key shows in place of the resting one";
        // The finger moves from (220, 180) to (225, 182) without lifting, and that small move is
        // enough to end the swing.
        run("move 225 182\nwait 50");
        EXPECT_FALSE(shows("main_c_light_key_move.jpg"));
        EXPECT_TRUE(shows("main_c_light_key.jpg"));
        run("up 225 182\nwait 50");
    }
    // Four entries for four presses also show that moving and lifting play nothing. The rotation
    // starts at 10 and runs 10, 11, 9 before it repeats.
    EXPECT_EQ(channelsOf("key_move.wav"), (std::vector<int>{10, 11, 9, 10}));
    select(17);  // the cloth does not cut: the key swings
    key("down");
    EXPECT_TRUE(shows("main_c_light_key_move.jpg"));
    key("up");
    EXPECT_EQ(item(19), 0);
}

TEST_F(ViewCLamp, CoverSoundsRotateAndTheBulbIsTooHotByHand) {
    toLamp({2});
    for (int i = 0; i < 4; ++i) {
        tap(kOpenCover);
        tap(kCloseCover);
    }
    // Opening rotates over channels 6 to 8 and closing over 3 to 5, so the two sounds never cut
    // each other off.
    EXPECT_EQ(channelsOf("densyoku_open.wav"), (std::vector<int>{7, 8, 6, 7}));
    EXPECT_EQ(channelsOf("densyoku_close.wav"), (std::vector<int>{4, 5, 3, 4}));
    tap(kOpenCover);
    // 0 stands for nothing selected. Selecting item 2 must not help either: the message is the
    // same and the bulb stays in.
    for (int sel : {0, 2}) {
        if (sel) select(sel);
        tap(kBulb, 300);
        EXPECT_EQ(message(), "熱くて触れない・・・・");
        EXPECT_NEAR(messageAlpha(), 0.6, 1e-6);
        EXPECT_EQ(test::Harness::objectsWithText(last, "熱くて触れない・・・・")[0]["x"], 170);
        EXPECT_EQ(field("main_c_dennkyuu"), 0);
        EXPECT_TRUE(shows("main_c_light_open.jpg"));
    }
    tap(kCloseCover, 400);
    EXPECT_EQ(messageAlpha(), 0.0) << "closing the cover hides the message";
    tap(kOpenCover);
    tap(kBulb, 300);
    tap(kBackArrow, 600);
    EXPECT_EQ(scene(), "main_c_nidai");
    EXPECT_EQ(messageAlpha(), 0.0) << "leaving the lamp fades the message out";
}

TEST_F(ViewCLamp, ThePliersCutTheWireAndTheKeyArrives900msLater) {
    toLamp({1}, [](json& r) {
        // Needed because this prepare takes the place of the default one.
        cartInC(r);
        r["item_nipper"] = 1;
    });
    select(1);
    // Pressing does nothing yet: the cut happens on release, so neither sound may have played at
    // this point.
    key("down", 100);
    EXPECT_FALSE(shows("main_c_light_key_move.jpg")) << "with the pliers the key does not swing";
    EXPECT_TRUE(played("key_move.wav").empty());
    EXPECT_TRUE(played("cut00.wav").empty());
    key("up", 0);
    // The moment of the cut. Later waits are worked out from it, so time used by the steps between
    // does not shift the checks.
    const double t0 = last["time"];
    EXPECT_EQ(channelsOf("cut00.wav"), std::vector<int>{1});
    EXPECT_EQ(item(1), 0) << "the pliers leave the panel at once";
    EXPECT_EQ(last["panel"]["held"], json::array());
    EXPECT_EQ(field("item_nipper"), 1) << "the pliers' pick-up flag stays";
    EXPECT_FALSE(shows("main_c_light_key.jpg"));
    EXPECT_EQ(item(19), 0);
    EXPECT_EQ(spots(), std::vector<std::string>{});
    // Tapped while the cut is running; the scene must still be the lamp at 840 ms.
    tap(kBackArrow, 0);
    wait(t0 + 840 - last["time"].get<double>());
    EXPECT_EQ(scene(), "main_c_light") << "touches wait for the key";
    EXPECT_EQ(item(19), 0);
    // 934 ms is just past the 900 ms delay, and the check at 840 ms found no key yet, so the
    // arrival is held between the two.
    wait(t0 + 934 - last["time"].get<double>());
    EXPECT_EQ(item(19), 1);
    EXPECT_EQ(field("item_book_key"), 1);
    EXPECT_EQ(channelsOf("item03.wav"), std::vector<int>{30});
    EXPECT_TRUE(shows("img/tolvane/item_book_key.png"));
    EXPECT_EQ(last["panel"]["held"], json::array({19}));
    EXPECT_EQ(spots(), std::vector<std::string>{"openCover"});
    wait(100);
    closePickUp();
    tap(kOpenCover);
    EXPECT_FALSE(shows("main_c_light_open_key.jpg"));
    tap(kBackArrow);
    ASSERT_EQ(scene(), "main_c_nidai");
    EXPECT_FALSE(shows("main_c_nidai_key_light.jpg")) << "the key glimpsed from the cart is gone";
    EXPECT_EQ(saved()->value("item_book_key", 0), 1);
}

TEST_F(ViewCLamp, TheClothTakesTheBulbAndEveryLampPictureGoesDark) {
    toLamp({17});
    tap(kOpenCover);
    select(17);
    tap(kBulb, 0);
    const double t0 = last["time"];
    EXPECT_EQ(channelsOf("dennkyuu.wav"), std::vector<int>{2});
    EXPECT_EQ(spots(), std::vector<std::string>{});
    // The bulb is still in after 1300 ms and out at 1434 ms, so the record and the pictures change
    // between these times, not at the tap.
    wait(1300);
    EXPECT_EQ(field("main_c_dennkyuu"), 0);
    wait(t0 + 1434 - last["time"].get<double>());
    EXPECT_EQ(field("main_c_dennkyuu"), 1);
    EXPECT_EQ(item(10), 1);
    EXPECT_EQ(field("item_dennkyuu"), 1);
    EXPECT_TRUE(shows("main_c_light_off.jpg"));
    EXPECT_TRUE(shows("main_c_light_off_open.jpg"));
    EXPECT_TRUE(shows("main_c_light_off_open_key.jpg")) << "the key still hangs, in the dark";
    EXPECT_FALSE(shows("main_c_light_open.jpg"));
    EXPECT_FALSE(shows("main_c_light_open_key.jpg"));
    // The item is in the record already, but its pick-up sound has not played: that follows within
    // the next 700 ms, by 2134 ms.
    EXPECT_TRUE(played("item03.wav").empty());
    wait(t0 + 2134 - last["time"].get<double>());
    EXPECT_EQ(channelsOf("item03.wav"), std::vector<int>{30});
    EXPECT_TRUE(shows("img/tolvane/item_dennkyuu.png"));
    // Unlike the pliers, which leave the panel when used, the cloth is kept beside the new bulb.
    EXPECT_EQ(last["panel"]["held"], json::array({10, 17})) << "the cloth stays";
    // The bulb's spot has gone with the bulb, and the key, though visible, can be touched only
    // once the cover is closed.
    EXPECT_EQ(spots(), std::vector<std::string>{"closeCover"});
    wait(100);
    closePickUp();

    tap(kCloseCover);
    EXPECT_TRUE(shows("main_c_light_off_key.jpg"));
    EXPECT_EQ(spots(), (std::vector<std::string>{"openCover", "key"}));
    tap(kBackArrow);
    ASSERT_EQ(scene(), "main_c_nidai");
    EXPECT_TRUE(shows("main_c_nidai_no_light.jpg"));
    EXPECT_TRUE(shows("main_c_nidai_key.jpg"));
    EXPECT_FALSE(shows("main_c_nidai_key_light.jpg"));
    tap(kBackArrow);
    ASSERT_EQ(scene(), "main_c");
    EXPECT_TRUE(shows("main_c_no_light.jpg"));
    EXPECT_EQ(saved()->value("main_c_dennkyuu", 0), 1);
}

// ---- the ladder and the wall ----

TEST_F(ViewC, LadderArrowsClimbUpAndDown) {
    // The ladder is the way down while the water is off, hence valve 1.
    toC(holding({}, [](json& r) { r["valve"] = 1; }));
    tap(kSpring);
    tap(kLadder);
    ASSERT_EQ(scene(), "main_c_hasigo_ue");
    EXPECT_EQ(boxesOf("img/arrow_002.png"), (std::vector<Box>{{-5, 165, 60, 45}, {-5, 215, 60, 45}}));
    // The upper arrow points up: the back arrow turned over.
    std::vector<double> turns;
    // Reads the rotation from the live scene's children. Both arrows carry the same name, so their
    // order tells them apart: the upper one, turned by 180, comes first.
    for (const auto& c : h->engine().scenes().current()->view()->children())
        if (c->name == "arrowBackButton") turns.push_back(c->rotation);
    EXPECT_EQ(turns, (std::vector<double>{180, 0}));
    for (const auto& a : test::Harness::objectsWithImage(last, "img/arrow_002.png"))
        EXPECT_NEAR(a["alpha"], 0.8, 1e-6);

    tap(kLadderDown);
    ASSERT_EQ(scene(), "main_c_hasigo_sita");
    EXPECT_EQ(boxesOf("img/arrowLeft.png"), (std::vector<Box>{{0, 215, 45, 60}}));
    EXPECT_EQ(boxesOf("img/arrow_002.png"), (std::vector<Box>{{-5, 165, 60, 45}}));
    tap(kLadderUp);
    EXPECT_EQ(scene(), "main_c_hasigo_ue");
    tap(kLadderDown);
    tap(kPassage);
    ASSERT_EQ(scene(), "main_c_spring_iriguti");
    tap(kRightArrow);
    ASSERT_EQ(scene(), "main_c_hasigo_sita");
    // The same point serves twice: the first tap climbs from the foot to the top, the second from
    // the top to the spring.
    tap(kLadderUp);
    tap(kLadderUp);
    EXPECT_EQ(scene(), "main_c_spring") << "the top of the ladder climbs back to the spring";
}

TEST_F(ViewC, TheWallGoesBackToTheSpring) {
    // Starts from an unchanged record, where the water is still on, the state in which the spring
    // leads to the wall.
    toC();
    tap(kSpring);
    tap(kWall);
    ASSERT_EQ(scene(), "main_c_wall");
    EXPECT_TRUE(shows("main_c_wall.jpg"));
    tap(kBackArrow);
    EXPECT_EQ(scene(), "main_c_spring");
}

}  // namespace
}  // namespace viewbc
