// View B: the door and its knob, the flower pot and the mailbox, played from prepared saves.
#include "test_view_bc_play.h"

namespace viewbc {
namespace {

// Tap points are grouped by the scene they belong to: these three lead from view B to its
// close-ups, the next lines are for the door, the flower pot and the mailbox.
constexpr P kToDoor{240, 195}, kToFlower{405, 260}, kToPost{100, 180};
// The knob point serves two purposes. Without the knob in the record it leads to the socket
// close-up, with it the same tap opens the door.
constexpr P kDoorKnob{145, 235}, kEnter{225, 100}, kCloseDoor{412, 160}, kSocket{235, 164};
constexpr P kPlant{170, 215}, kPot{360, 220}, kAnywhere{300, 60};
constexpr P kOpenPost{145, 165}, kClosePost{400, 260}, kChain{240, 250}, kHook{200, 140}, kTool{380, 140};

using ViewB = Play;

// ---- what each scene shows by the record ----

struct LayoutCase {
    const char* name;
    // May be empty, in which case the record stays as holding() makes it.
    std::function<void(json&)> prepare;
    std::vector<P> route;  // taps from view B
    // Picture and place are checked together, so a picture that is shown in the wrong position
    // fails as well.
    std::vector<std::pair<std::string, Box>> pictures;
    std::vector<std::string> hidden;
    // The spots in the order in which the scene reports them. The whole list is compared, so a
    // spot too many fails just like a missing one.
    std::vector<std::string> spots;
};
// Without this GoogleTest would print the bytes of the struct when a case fails.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ViewBLayout : public Play, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ViewBLayout, PicturesAndSpotsFollowTheRecord) {
    const auto& c = GetParam();
    // No items are held in these cases; what the scenes show depends only on the record and the
    // route.
    toB(holding({}, c.prepare));
    for (P p : c.route) tap(p);
    for (const auto& [image, box] : c.pictures) {
        EXPECT_TRUE(shows(image)) << image;
        EXPECT_EQ(boxOfImage(image), box) << image;
    }
    for (const auto& image : c.hidden) EXPECT_FALSE(shows(image)) << image;
    EXPECT_EQ(spots(), c.spots);
}

// Shared by the layout cases and the door tests below. This one field decides whether the door can
// be opened.
auto knob = [](json& r) { r["main_b_door_knob"] = 1; };

// Pairs of cases take the same route with a different record. Door and then knob ends at the open
// door when the field is set and at the socket when it is not. With the chain raised, the tip in
// the record turns the spot "hook" into "tool".
INSTANTIATE_TEST_SUITE_P(
    ViewB, ViewBLayout,
    ::testing::Values(
        LayoutCase{"viewWithoutKnob",
                   {},
                   {},
                   {{"main_b.jpg", kFull}},
                   {"main_b_item_knob.jpg"},
                   {"door", "flower", "post"}},
        LayoutCase{"viewWithKnob",
                   knob,
                   {},
                   {{"main_b_item_knob.jpg", {187, 199, 19.5, 18}}},
                   {},
                   {"door", "flower", "post"}},
        LayoutCase{"doorWithoutKnob",
                   {},
                   {kToDoor},
                   {{"main_b_door.jpg", kFull}},
                   {"main_b_door_item_knob.jpg", "main_b_door_open.jpg"},
                   {"knob"}},
        LayoutCase{"doorWithKnob",
                   knob,
                   {kToDoor},
                   {{"main_b_door.jpg", kFull}, {"main_b_door_item_knob.jpg", {117, 208, 49.5, 51}}},
                   {"main_b_door_open.jpg", "main_b_door_open_syarin.jpg"},
                   {"open"}},
        LayoutCase{"doorOpened",
                   knob,
                   {kToDoor, kDoorKnob},
                   {{"main_b_door_open.jpg", kFull}},
                   {"main_b_door_item_knob.jpg"},
                   {"enter", "close"}},
        LayoutCase{"socket",
                   {},
                   {kToDoor, kDoorKnob},
                   {{"main_b_door_knob.jpg", kFull}},
                   {"main_b_door_knob_ari.jpg"},
                   {"socket"}},
        LayoutCase{"flower",
                   {},
                   {kToFlower},
                   {{"main_b_flower.jpg", kFull}},
                   {"main_b_flower_ki.jpg", "main_b_flower_pot.jpg"},
                   {"plant", "pot"}},
        LayoutCase{"postClosed",
                   [](json& r) { r["post_driver_saki"] = 1; },
                   {kToPost},
                   {{"main_b_post.jpg", kFull}},
                   {"main_b_post_open.jpg", "main_b_post_open_chain.jpg", "main_b_post_open_saki.jpg"},
                   {"open"}},
        LayoutCase{
            "postOpenEmpty",
            {},
            {kToPost, kOpenPost},
            {{"main_b_post_open.jpg", kFull}, {"main_b_post_open_chain.jpg", {159.5, 60.5, 107.5, 217}}},
            {"main_b_post_open_saki.jpg", "main_b_post_open_chain_move.jpg"},
            {"close", "chain"}},
        LayoutCase{"postOpenWithTip",
                   [](json& r) { r["post_driver_saki"] = 1; },
                   {kToPost, kOpenPost},
                   {{"main_b_post_open_chain.jpg", {159.5, 60.5, 107.5, 217}},
                    {"main_b_post_open_saki.jpg", {251.5, 253.5, 69, 23}}},
                   {"main_b_post_saki_move.jpg"},
                   {"close", "chain"}},
        LayoutCase{"postRaisedEmpty",
                   {},
                   {kToPost, kOpenPost, kChain},
                   {{"main_b_post_open_chain_move.jpg", {137, 52.5, 146.5, 112.5}}},
                   {"main_b_post_open_chain.jpg", "main_b_post_saki_move.jpg"},
                   {"close", "hook"}},
        LayoutCase{"postRaisedWithTip",
                   [](json& r) { r["post_driver_saki"] = 1; },
                   {kToPost, kOpenPost, kChain},
                   {{"main_b_post_open_chain_move.jpg", {137, 52.5, 146.5, 112.5}},
                    {"main_b_post_saki_move.jpg", {252, 114, 176.5, 50}}},
                   {"main_b_post_open_chain.jpg", "main_b_post_open_saki.jpg"},
                   {"close", "tool"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the door ----

TEST_F(ViewB, ViewLeadsToItsCloseUpsAndNeighbours) {
    const std::vector<std::pair<P, std::string>> ways = {
        {kToDoor, "main_b_door"}, {kToFlower, "main_b_flower"}, {kToPost, "main_b_post"}};
    toB();
    for (const auto& [p, target] : ways) {
        tap(p);
        EXPECT_EQ(scene(), target);
        tap(kBackArrow);
        ASSERT_EQ(scene(), "main_b");
    }
    tap(kLeftArrow);
    EXPECT_EQ(scene(), "main_a");
    // Two taps on the right arrow: the first returns from main_a to view B, the second goes on to
    // main_c.
    tap(kRightArrow);
    tap(kRightArrow);
    EXPECT_EQ(scene(), "main_c");
}

TEST_F(ViewB, TheKnobFitsTheSocketAndThenTheDoorOpens) {
    // Item 6 is the knob. Item 3 is held as well, to serve as the wrong item and to show later
    // that only the knob leaves the panel.
    toB(holding({6, 3}));
    tap(kToDoor);
    tap(kDoorKnob);
    ASSERT_EQ(scene(), "main_b_door_knob") << "without its knob the door leads to the socket";

    // Another item does nothing and stays selected.
    select(3);
    tap(kSocket);
    EXPECT_EQ(last["selectedItem"], 3);
    EXPECT_EQ(field("main_b_door_knob"), 0);
    EXPECT_TRUE(played("door_knob.wav").empty());

    select(6);
    tap(kSocket);
    EXPECT_EQ(channelsOf("door_knob.wav"), std::vector<int>{1});
    EXPECT_EQ(field("main_b_door_knob"), 1);
    // Using the knob takes it out of the list and clears the selection. Its place in the story is
    // from now on held by the field main_b_door_knob alone.
    EXPECT_EQ(item(6), 0);
    EXPECT_EQ(last["selectedItem"], 0);
    EXPECT_EQ(last["panel"]["held"], json::array({3}));
    EXPECT_TRUE(shows("main_b_door_knob_ari.jpg"));
    // The socket takes the knob once, so nothing is left to touch here and the back arrow is the
    // way out.
    EXPECT_EQ(spots(), std::vector<std::string>{});

    tap(kBackArrow);
    ASSERT_EQ(scene(), "main_b_door");
    EXPECT_EQ(saved()->value("main_b_door_knob", 0), 1);
    EXPECT_TRUE(shows("main_b_door_item_knob.jpg"));
    // The same point that led to the socket before now opens the door, because the record has
    // changed in between.
    tap(kDoorKnob);
    EXPECT_EQ(scene(), "main_b_door") << "the socket can no longer be reached";
    EXPECT_EQ(channelsOf("door_open.wav"), std::vector<int>{4});
    EXPECT_TRUE(shows("main_b_door_open.jpg"));

    tap(kCloseDoor);
    EXPECT_EQ(channelsOf("door_tyotto.wav"), std::vector<int>{1});
    EXPECT_FALSE(shows("main_b_door_open.jpg"));
    EXPECT_EQ(spots(), std::vector<std::string>{"open"});
    tap(kBackArrow);
    EXPECT_TRUE(shows("main_b_item_knob.jpg")) << "view B shows the fitted knob from afar";
}

struct InsideCase {
    const char* name;
    // Record values in the order in which prepare() copies them. The cases below fill them by
    // position, so a new one must be added at the same place in all of them.
    int valve, kobin, huta, syarin, window, denki;
    // Names only the overlays that should be visible; those of kInside that are not listed must be
    // hidden.
    std::vector<std::string> shown;
};
void PrintTo(const InsideCase& c, std::ostream* os) { *os << c.name; }

// The overlays that are checked in each case. One that is missing here would not be tested for
// being hidden.
const std::vector<std::string> kInside = {"main_b_door_open_syarin.jpg", "main_b_door_open_no_water.jpg",
                                          "main_b_door_kobin.jpg", "main_b_door_open_window.jpg",
                                          "main_b_door_open_w_l.jpg"};

class ViewBInside : public Play, public ::testing::WithParamInterface<InsideCase> {
protected:
    // Leaves the game in front of the shut door, with the knob fitted so that the door can be
    // opened, and the inner area set up by the case.
    void prepare() {
        const auto& c = GetParam();
        toB(holding({}, [&c](json& r) {
            r["main_b_door_knob"] = 1;
            r["valve"] = c.valve;
            r["main_e_spring_kobin"] = c.kobin;
            r["kobin_huta_tyakudatu"] = c.huta;
            r["item_syarin"] = c.syarin;
            r["window_metal"] = c.window;
            r["home_denki"] = c.denki;
        }));
        tap(kToDoor);
    }
    void expectInside(bool open) {
        for (const auto& img : kInside) {
            // With open false nothing may be visible, whatever the case lists. With open true the
            // list decides picture by picture.
            const bool expected = open && std::find(GetParam().shown.begin(), GetParam().shown.end(), img) !=
                                              GetParam().shown.end();
            EXPECT_EQ(shows(img), expected) << img;
        }
    }
};

TEST_P(ViewBInside, TheOpenDoorShowsTheInnerAreaAsItStands) {
    prepare();
    // Checked before, during and after opening, because the overlays belong to the open door and
    // must not shine through the shut one.
    expectInside(false);
    tap(kDoorKnob);
    expectInside(true);
    tap(kCloseDoor);
    expectInside(false);
}

// Back from view E the same overlays show for an instant and fade as the door shuts.
TEST_P(ViewBInside, ComingBackFromViewEShowsThemWhileTheDoorShuts) {
    prepare();
    tap(kDoorKnob);
    tap(kEnter);
    ASSERT_EQ(scene(), "main_e");
    // The wait of 0 is needed: after the usual pause of a tap the fade would already be under way
    // or over, and the first instant could not be seen.
    tap(kBackArrow, 0);
    ASSERT_EQ(scene(), "main_b_door");
    expectInside(true);
    wait(400);
    expectInside(false);
}

// The cases spell out the rules. The wheel shows until item_syarin is set. The valve brings the
// dry picture and hides the bottle, which also needs kobin set and its lid still on. The window
// shows with window_metal, dark or lit by home_denki, and the lights alone show nothing.
INSTANTIATE_TEST_SUITE_P(
    ViewB, ViewBInside,
    ::testing::Values(InsideCase{"initial", 0, 0, 0, 0, 0, 0, {"main_b_door_open_syarin.jpg"}},
                      InsideCase{"wheelTaken", 0, 0, 0, 1, 0, 0, {}},
                      InsideCase{"bottleFloats", 0, 1, 0, 1, 0, 0, {"main_b_door_kobin.jpg"}},
                      InsideCase{"bottleOpened", 0, 1, 1, 1, 0, 0, {}},
                      InsideCase{
                          "dryNeverShowsTheBottle", 1, 1, 0, 1, 0, 0, {"main_b_door_open_no_water.jpg"}},
                      InsideCase{"windowDark", 0, 0, 0, 1, 1, 0, {"main_b_door_open_window.jpg"}},
                      InsideCase{"windowLit",
                                 1,
                                 0,
                                 0,
                                 0,
                                 1,
                                 1,
                                 {"main_b_door_open_syarin.jpg", "main_b_door_open_no_water.jpg",
                                  "main_b_door_open_w_l.jpg"}},
                      InsideCase{"lightsWithoutWindow", 0, 0, 0, 1, 0, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewB, BackFromViewETheDoorShutsWithin300ms) {
    toB(holding({}, knob));
    tap(kToDoor);
    tap(kDoorKnob);
    tap(kEnter);
    ASSERT_EQ(scene(), "main_e");
    EXPECT_EQ(saved()->value("main_b_door_knob", 0), 1);
    // The door has sounded on the way in. Clearing the list leaves only what coming back plays.
    clearSounds();
    tap(kBackArrow, 0);
    ASSERT_EQ(scene(), "main_b_door");
    // Shutting by itself on the return uses channel 9, while shutting the door by a tap uses
    // channel 1.
    EXPECT_EQ(channelsOf("door_tyotto.wav"), std::vector<int>{9});
    EXPECT_EQ(boxesOf("main_b_door_open.jpg"), std::vector<Box>{kFull}) << "the open door, for an instant";
    EXPECT_EQ(spots(), std::vector<std::string>{}) << "neither opening nor entering while it shuts";

    tap(kDoorKnob, 0);
    EXPECT_TRUE(played("door_open.wav").empty()) << "the door cannot be opened while it shuts";
    wait(100);
    // A third of the way through the 300 ms. The bounds are wide on purpose: they prove that the
    // shut door is fading in without fixing the curve.
    const double cover = alphaOf("main_b_door.jpg");
    EXPECT_GT(cover, 0.1);
    EXPECT_LT(cover, 0.9);
    // Makes 350 ms in all, so the fade has ended and the spot for opening must be back.
    wait(250);
    EXPECT_EQ(alphaOf("main_b_door.jpg"), 1.0);
    EXPECT_GT(indexOf("main_b_door.jpg"), indexOf("main_b_door_open.jpg"))
        << "the shut door lies over the open one";
    EXPECT_EQ(alphaOf("main_b_door_item_knob.jpg"), 1.0);
    EXPECT_EQ(spots(), std::vector<std::string>{"open"});

    tap(kDoorKnob);
    EXPECT_EQ(channelsOf("door_open.wav"), std::vector<int>{4}) << "it opens again at once";
    // indexOf gives -1 for a picture that is not there, so anything above it means that the open
    // door is shown again after the fade has used both pictures.
    EXPECT_GT(indexOf("main_b_door_open.jpg"), -1);
    EXPECT_FALSE(shows("main_b_door.jpg"));
    EXPECT_EQ(spots(), (std::vector<std::string>{"enter", "close"}));
    tap(kCloseDoor);
    EXPECT_EQ(alphaOf("main_b_door.jpg"), 1.0);
    EXPECT_EQ(spots(), std::vector<std::string>{"open"});
}

TEST_F(ViewB, LeavingWhileTheDoorShutsIsSafe) {
    toB(holding({}, knob));
    tap(kToDoor);
    tap(kDoorKnob);
    tap(kEnter);
    tap(kBackArrow, 0);
    ASSERT_EQ(scene(), "main_b_door");
    // Leaves in the middle of the shutting and then waits 500 ms, longer than what was left of it,
    // so a leftover fade or timer would run while view B is on the screen.
    tap(kBackArrow, 500);
    EXPECT_EQ(scene(), "main_b");
    tap(kToDoor);
    // Coming from view B there is no shutting to play, so the door must be ready at once, with no
    // trace of the visit that was cut short.
    EXPECT_EQ(spots(), std::vector<std::string>{"open"});
    EXPECT_FALSE(shows("main_b_door_open.jpg"));
}

// ---- the flower pot ----

TEST_F(ViewB, FlowerCloserLooksSoundWhenPutAway) {
    toB();
    tap(kToFlower);
    ASSERT_EQ(scene(), "main_b_flower");

    tap(kPlant);
    EXPECT_TRUE(shows("main_b_flower_ki.jpg"));
    EXPECT_EQ(spots(), std::vector<std::string>{"putAway"});
    EXPECT_TRUE(played("ki.wav").empty()) << "the sound belongs to putting it away";
    // While a closer look is open a single spot takes the tap, so a point away from the plant puts
    // it away too.
    tap(kAnywhere);
    EXPECT_EQ(channelsOf("ki.wav"), std::vector<int>{2});
    EXPECT_FALSE(shows("main_b_flower_ki.jpg"));
    EXPECT_EQ(spots(), (std::vector<std::string>{"plant", "pot"}));

    tap(kPot);
    EXPECT_TRUE(shows("main_b_flower_pot.jpg"));
    EXPECT_TRUE(played("pot.wav").empty());
    tap(kAnywhere);
    EXPECT_EQ(channelsOf("pot.wav"), std::vector<int>{1});
    // The plant is opened again after the pot. Putting it away must play only the plant's sound,
    // so pot.wav stays at one.
    tap(kPlant);
    tap(kAnywhere);
    EXPECT_EQ(channelsOf("ki.wav"), (std::vector<int>{2, 2})) << "the pot's flag was cleared";
    EXPECT_EQ(channelsOf("pot.wav"), std::vector<int>{1});

    tap(kPot);
    tap(kBackArrow);
    EXPECT_EQ(scene(), "main_b") << "the back arrow leaves even while a closer look is open";
}

// ---- the mailbox ----

class ViewBPost : public Play {
protected:
    // Opens view B with the given items, with or without the tip on the chain, and ends in front
    // of the opened box with the chain hanging. The extra callback runs last, so it can override
    // what was set before.
    void toPost(std::vector<int> items, int tipOnChain, std::function<void(json&)> more = {}) {
        toB(holding(items, [tipOnChain, more](json& r) {
            r["post_driver_saki"] = tipOnChain;
            if (more) more(r);
        }));
        tap(kToPost);
        // A failed ASSERT inside a helper leaves only the helper, and the calling test goes on, so
        // later failures there may be mere consequences of this one.
        ASSERT_EQ(scene(), "main_b_post");
        tap(kOpenPost);
    }
    // Taken from the last dump, and a JSON null when no alert is open.
    json alert() const { return last["alert"]; }
};

TEST_F(ViewBPost, OpenRaiseAndDropTheEmptyChain) {
    toPost({}, 0);
    EXPECT_EQ(channelsOf("hikidasi_open2.wav"), std::vector<int>{3});
    tap(kChain);
    EXPECT_EQ(channelsOf("chain.wav"), std::vector<int>{1});
    EXPECT_EQ(spots(), (std::vector<std::string>{"close", "hook"}));
    // With nothing selected the hook drops the raised chain. That plays the chain sound again, now
    // on the next channel, together with the sound of the metal landing.
    tap(kHook);
    EXPECT_EQ(channelsOf("chain.wav"), (std::vector<int>{1, 2}));
    EXPECT_EQ(channelsOf("put_kanagu.wav"), std::vector<int>{5});
    EXPECT_EQ(spots(), (std::vector<std::string>{"close", "chain"}));
    tap(kClosePost);
    EXPECT_EQ(channelsOf("hikidasi_close2.wav"), std::vector<int>{4});
    EXPECT_TRUE(shows("main_b_post.jpg"));
    EXPECT_FALSE(shows("main_b_post_open.jpg"));
    EXPECT_EQ(spots(), std::vector<std::string>{"open"});
}

TEST_F(ViewBPost, AttachTheTipThenTheSameTapDropsItWithoutAsking) {
    toPost({16}, 0);
    tap(kChain);
    select(16);
    // The same spot that dropped the empty chain takes the tip when item 16 is selected. The chain
    // stays raised, and the spot is replaced by "tool".
    tap(kHook);
    EXPECT_EQ(channelsOf("kkj380.wav"), std::vector<int>{2});
    EXPECT_EQ(field("post_driver_saki"), 1);
    EXPECT_EQ(item(16), 0);
    EXPECT_EQ(last["panel"]["held"], json::array());
    EXPECT_TRUE(shows("main_b_post_saki_move.jpg"));
    EXPECT_EQ(spots(), (std::vector<std::string>{"close", "tool"}));

    // Attaching sets a flag for this visit, and the next tap on the tip uses it up. It saves the
    // player from being asked about something just done.
    tap(kTool);
    EXPECT_EQ(alert(), nullptr) << "right after attaching the tip the chain drops without asking";
    EXPECT_EQ(channelsOf("put_kanagu.wav"), std::vector<int>{5});
    EXPECT_EQ(field("post_driver_saki"), 1) << "the tip stays on the chain";
    EXPECT_TRUE(shows("main_b_post_open_saki.jpg"));

    // Raised again, the flag is clear: now the tap asks.
    tap(kChain);
    tap(kTool);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()["message"], "ドライバーの先を外しますか？");
    tap(kBackArrow);
    EXPECT_EQ(scene(), "main_b_post") << "only the alert takes touches";
    // Answer 2 is NO, which lets the chain drop and leaves the tip on it, as the save confirms
    // after leaving.
    answer(2);
    tap(kBackArrow);
    EXPECT_EQ(saved()->value("post_driver_saki", 0), 1);
}

TEST_F(ViewBPost, ClosingRightAfterAttachingKeepsTheFlag) {
    toPost({16}, 0);
    tap(kChain);
    select(16);
    tap(kHook);
    tap(kClosePost);
    // Closing also lowers the chain, which is why it has to be raised again before the tip can be
    // tapped.
    tap(kOpenPost);
    tap(kChain);
    tap(kTool);
    EXPECT_EQ(alert(), nullptr) << "closing the box does not clear the just-attached flag";
    EXPECT_TRUE(shows("main_b_post_open_saki.jpg"));
}

TEST_F(ViewBPost, AFreshVisitAsksAndYesTakesTheTipBack) {
    // The tip comes from the saved record and was not attached in this visit, so the flag is clear
    // and the very first tap asks.
    toPost({}, 1);
    EXPECT_TRUE(shows("main_b_post_open_saki.jpg"));
    tap(kChain);
    tap(kTool);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()["title"], "");
    EXPECT_EQ(alert()["message"], "ドライバーの先を外しますか？");
    EXPECT_EQ(alert()["buttons"], json::array({"YES", "NO"}));

    answer(2);  // NO: the chain drops with the tip
    EXPECT_EQ(channelsOf("chain.wav"), (std::vector<int>{1, 2}));
    EXPECT_EQ(channelsOf("put_kanagu.wav"), std::vector<int>{5});
    EXPECT_EQ(field("post_driver_saki"), 1);
    EXPECT_TRUE(shows("main_b_post_open_saki.jpg"));
    EXPECT_EQ(spots(), (std::vector<std::string>{"close", "chain"}));

    tap(kChain);
    tap(kTool);
    answer(1);  // YES
    // Taking the tip off uses channel 1 of this sound, attaching it uses channel 2.
    EXPECT_EQ(channelsOf("kkj380.wav"), std::vector<int>{1});
    EXPECT_EQ(field("post_driver_saki"), 0);
    EXPECT_EQ(item(16), 1);
    EXPECT_EQ(last["panel"]["held"], json::array({16}));
    EXPECT_FALSE(shows("main_b_post_saki_move.jpg"));
    // After YES the chain stays up without the tip, so the hook is back and the tip could be
    // attached again.
    EXPECT_EQ(spots(), (std::vector<std::string>{"close", "hook"}));
    tap(kBackArrow);
    // The default of -1 keeps a missing field from being taken for a stored 0.
    EXPECT_EQ(saved()->value("post_driver_saki", -1), 0);
    // Item numbers count from 1 and the list from 0, so item 16 is at index 15.
    EXPECT_EQ((*saved())["item"][15], 1);
}

// Oiler and box: a cut-scene of 1.6 s, then the worked item stays until a tap anywhere.
struct WorkCase {
    const char* name;
    int item;
    const char* first;  // picture and place of the item
    Box firstAt;
    const char* second;
    Box secondAt;
    // The oiler keeps its picture and gets a small second one on top, 50 by 42. The box is
    // replaced by a picture of the same size and place, so its first one must go.
    bool firstStays;
};
void PrintTo(const WorkCase& c, std::ostream* os) { *os << c.name; }

class ViewBWork : public ViewBPost, public ::testing::WithParamInterface<WorkCase> {
protected:
    // The spots named "dismiss" anywhere on the stage, shown or not.
    int dismissSpotsOnStage() {
        // Goes through the children of the stage itself instead of the dump, so a spot that was
        // merely hidden is still counted.
        int n = 0;
        for (const auto& c : h->engine().stage().children())
            if (c->name == "dismiss") ++n;
        return n;
    }
};

TEST_P(ViewBWork, TheTipTurnsTheScrewsOutAndNothingElseActsMeanwhile) {
    const auto& c = GetParam();
    toPost({c.item, 17}, 1);
    tap(kChain);
    select(c.item);
    clearSounds();
    tap(kTool, 0);
    const double t0 = last["time"];
    // Waits until a moment counted from the start of the work. The taps in between use up time of
    // their own, so adding fixed waits would drift past the 1.6 s that are being checked.
    auto until = [&](double ms) { wait(t0 + ms - last["time"].get<double>()); };
    // The item counts as worked from the first moment of the cut-scene, not from its end. The
    // value 2 stands for worked on, where 1 is held and 0 not held.
    EXPECT_EQ(item(c.item), 2);
    EXPECT_TRUE(shows(c.first));
    EXPECT_EQ(boxOfImage(c.first), c.firstAt);
    EXPECT_GT(indexOf(c.first), indexOf("img/arrow_002.png")) << "above everything in the scene";
    EXPECT_FALSE(last["panel"]["open"].get<bool>());
    EXPECT_FALSE(shows("img/arrow_002.png"));
    EXPECT_FALSE(shows("img/modoru_4848.png"));
    EXPECT_FALSE(shows("img/panelButton_001_4848.png"));
    EXPECT_EQ(spots(), std::vector<std::string>{});

    // Nothing takes a touch for 1.6 s: not the scene, the panel button, an item slot or the menu.
    for (P p : {kBackArrow, kPanelButton, kMenuButton, kTool, kClosePost, P{104, 296}}) {
        tap(p, 50);
        EXPECT_EQ(scene(), "main_b_post");
        EXPECT_FALSE(last["panel"]["open"].get<bool>());
        EXPECT_EQ(last["selectedItem"], 0);
    }
    until(900);
    // By 900 ms the second picture has come in, roughly halfway through the cut-scene.
    EXPECT_TRUE(shows(c.second));
    EXPECT_EQ(boxOfImage(c.second), c.secondAt);
    EXPECT_EQ(shows(c.first), c.firstStays);
    EXPECT_EQ(channelsOf("kachi12.wav"), std::vector<int>{10});
    // One more try after the change of pictures: the block on touches must hold to the end and not
    // just for the first part.
    tap(kPanelButton, 0);
    until(1500);
    EXPECT_FALSE(last["panel"]["open"].get<bool>());
    EXPECT_EQ(named("dismiss"), nullptr) << "not before 1.6 s";

    until(1650);  // the dismiss spot lies over everything, the buttons come back
    json dismiss = named("dismiss");
    ASSERT_NE(dismiss, nullptr);
    EXPECT_EQ(boxOf(dismiss), kFull);
    // A higher index is nearer the front. The spot has to lie above the panel and menu buttons, or
    // a tap on one of them would act before the item is put away.
    EXPECT_GT(indexOf("img/sikaku.png"), indexOf("img/panelButton_001_4848.png"));
    EXPECT_GT(indexOf("img/sikaku.png"), indexOf("img/modoru_4848.png"));
    // The buttons come back by fading, so their final alpha is checked only after a further 600
    // ms.
    wait(600);
    EXPECT_NEAR(alphaOf("img/panelButton_001_4848.png"), 0.8, 1e-6);
    EXPECT_NEAR(alphaOf("img/modoru_4848.png"), 0.8, 1e-6);
    EXPECT_NEAR(alphaOf("img/arrow_002.png"), 0.8, 1e-6);
    tap(kPanelButton);
    EXPECT_FALSE(last["panel"]["open"].get<bool>()) << "the first tap only puts the item away";
    EXPECT_FALSE(shows(c.first));
    EXPECT_FALSE(shows(c.second));
    EXPECT_EQ(spots(), (std::vector<std::string>{"close", "tool"}));
    EXPECT_EQ(dismissSpotsOnStage(), 0) << "the dismiss spot is removed, not only hidden";

    // The worked item is refused now: the tap falls through to asking about the tip.
    select(c.item);
    // The item is selected again but its state is 2, so the cut-scene may not run a second time.
    // The just-attached flag is not set either, which leaves the question.
    tap(kTool);
    ASSERT_NE(last["alert"], nullptr);
    answer(2);
    EXPECT_EQ(item(c.item), 2);
    tap(kBackArrow);
    EXPECT_EQ((*saved())["item"][c.item - 1], 2);
}

INSTANTIATE_TEST_SUITE_P(ViewB, ViewBWork,
                         ::testing::Values(WorkCase{"oiler",
                                                    3,
                                                    "img/tolvane/item_oiler.png",
                                                    {115, 60, 300, 200},
                                                    "img/tolvane/item_oiler_off.png",
                                                    {194, 145.5, 50, 42},
                                                    true},
                                           WorkCase{"box",
                                                    31,
                                                    "img/tolvane/item_box.png",
                                                    {120, 60, 200, 200},
                                                    "img/tolvane/item_box_neji_nasi.png",
                                                    {120, 60, 200, 200},
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewBPost, BothWorksInARowLeaveNothingBehind) {
    toPost({3, 31}, 1);
    tap(kChain);
    for (int n : {3, 31}) {
        select(n);
        // The 1700 ms carry past the 1.6 s cut-scene, so the dismiss spot must be there. The chain
        // stays raised after a work, so the second item needs no new tap on it.
        tap(kTool, 1700);
        ASSERT_NE(named("dismiss"), nullptr) << n;
        tap(kAnywhere);
        EXPECT_EQ(named("dismiss"), nullptr) << n;
    }
    EXPECT_EQ(item(3), 2);
    EXPECT_EQ(item(31), 2);
    int left = 0;
    // The comparison adds 1 for each match. Both spots had to be removed, since one left on the
    // stage would go on taking touches.
    for (const auto& c : h->engine().stage().children()) left += c->name == "dismiss";
    EXPECT_EQ(left, 0);
    // Right after a work, a tap with nothing selected asks (the tip was not just attached).
    tap(kTool);
    EXPECT_NE(last["alert"], nullptr);
}

// Worked-on items are not accepted: the tap falls through to the drop (just attached) or the question.
TEST_F(ViewBPost, WorkedItemsFallThroughToTheOtherRules) {
    for (int n : {3, 31}) {
        SCOPED_TRACE(n);
        // The recorded sounds add up over the rounds of the loop. Without clearing them the second
        // round would find put_kanagu.wav twice and fail.
        sounds.clear();
        // The callback runs on the prepared record and raises the item from held to worked, so it
        // is in the panel but no longer accepted.
        toPost({16, n}, 0, [n](json& r) { r["item"][n - 1] = 2; });
        tap(kChain);
        select(16);
        tap(kHook);
        select(n);
        // The worked item is refused and the tip was attached one tap earlier, so the chain drops
        // without a question. That uses up the flag, and the second tap on the tool below has to
        // ask.
        tap(kTool);
        EXPECT_EQ(last["alert"], nullptr);
        EXPECT_EQ(channelsOf("put_kanagu.wav"), std::vector<int>{5}) << "dropped: just attached";
        tap(kChain);
        ASSERT_EQ(last["selectedItem"], n) << "still selected";
        tap(kTool);
        ASSERT_NE(last["alert"], nullptr);
        EXPECT_EQ(last["alert"]["message"], "ドライバーの先を外しますか？");
        answer(2);
        // No cut-scene may have run in either attempt, and this sound is the sign of one.
        EXPECT_TRUE(played("kachi12.wav").empty());
    }
}

}  // namespace
}  // namespace viewbc
