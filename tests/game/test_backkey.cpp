// The back key: taken from the platform so that it never leaves the game nor changes the scene.
#include <gtest/gtest.h>

#include "game/android/hardKeyListener.h"
#include "game/shell.h"
#include "test_menu_helpers.h"

namespace {

using namespace menutest;

// One event given to the handler and the answer expected from it: true when the game keeps the
// key, false when it is passed on.
struct KeyStep {
    const char* phase;
    const char* key;
    bool consumed;
};

// The steps go through one handler in order, because the answer to a release depends on the
// presses before it.
struct KeyCase {
    const char* name;
    std::vector<KeyStep> steps;
};

class BackKeyHandler : public ::testing::TestWithParam<KeyCase> {};

// Each case starts with a fresh handler. In "secondRelease" the press is taken, the first release
// is taken with it, and the second release has no press left to belong to, so it is passed on.
TEST_P(BackKeyHandler, ConsumesAPressAndItsReleaseOnly) {
    game::BackKeyHandler handler;
    for (const auto& s : GetParam().steps)
        EXPECT_EQ(handler(eng::KeyEvent{s.phase, s.key}), s.consumed) << s.phase << " " << s.key;
}

// A repeated press still needs just one release, and another key's release in between must not use
// up the remembered press.
INSTANTIATE_TEST_SUITE_P(
    Sequences, BackKeyHandler,
    ::testing::Values(
        KeyCase{"pressAndRelease", {{"down", "back", true}, {"up", "back", true}}},
        KeyCase{"loneRelease", {{"up", "back", false}}},
        KeyCase{"secondRelease", {{"down", "back", true}, {"up", "back", true}, {"up", "back", false}}},
        KeyCase{"repeatedPress", {{"down", "back", true}, {"down", "back", true}, {"up", "back", true}}},
        KeyCase{"volumeKeys",
                {{"down", "volumeUp", false}, {"up", "volumeUp", false}, {"down", "volumeDown", false}}},
        KeyCase{"otherKeyBetween", {{"down", "back", true}, {"up", "a", false}, {"up", "back", true}}}),
    [](const auto& i) { return std::string(i.param.name); });

// In every place of the game a press and release of the back key changes nothing.
struct Place {
    const char* name;
    bool room;
    // Script run before the key is pressed. It must be empty or end with a newline, since further
    // commands are appended directly to it.
    std::string setUp;
};

class BackKeyInGame : public ::testing::TestWithParam<Place> {};

TEST_P(BackKeyInGame, NeverLeavesAndNeverChangesTheScene) {
    const auto& p = GetParam();
    test::Harness h;
    if (p.room)
        toRoom(h);
    else
        toTitle(h);
    // The 600 ms let the opened panel or page settle, so that movement still under way is not
    // taken for an effect of the key.
    auto before = h.run(p.setUp + "wait 600\ndump");
    // No wait stands between the key events and the dump, so objects and web views can be compared
    // exactly.
    auto after = h.run("key back down\nkey back up\ndump");
    EXPECT_FALSE(h.ended());
    EXPECT_EQ(after["scene"], before["scene"]);
    EXPECT_EQ(after["objects"], before["objects"]);
    EXPECT_EQ(after["webViews"], before["webViews"]);  // the board and the ads stay on screen
    EXPECT_TRUE(after["opened"].empty());
    EXPECT_EQ(after["alert"], before["alert"]);
    // And the game goes on afterwards.
    after = h.run("wait 1000\nkey back down\nkey back up\nwait 100\ndump");
    // Over a second has passed by now, so just the scene and the running state are compared, not
    // every object.
    EXPECT_FALSE(h.ended());
    EXPECT_EQ(after["scene"], before["scene"]);
}

INSTANTIATE_TEST_SUITE_P(
    Places, BackKeyInGame,
    ::testing::Values(Place{"title", false, ""}, Place{"hintPages", false, "tap 450 140\n"},
                      Place{"otherApps", false, "tap 450 200\n"}, Place{"room", true, ""},
                      Place{"menuOpen", true, tapAt(kMenuX, kMenuY)},
                      Place{"board", true, tapAt(kMenuX, kMenuY) + "wait 300\n" + tapAt(kBbsX, kBbsY)},
                      Place{"soundPanel", true,
                            tapAt(kMenuX, kMenuY) + "wait 300\n" + tapAt(kSoundX, kSoundY)},
                      Place{"alert", true, tapAt(kMenuX, kMenuY) + "wait 300\n" + tapAt(kBackX, kBackY)},
                      Place{"itemPanel", true, "tap 27 292\n"}, Place{"closeUp", true, "tap 237 175\n"}),
    [](const auto& i) { return std::string(i.param.name); });

// Goes through the engine instead of a bare handler, which shows that the game has its listener
// installed and that the answer reaches the caller.
TEST(BackKey, OtherKeysArePassedOn) {
    test::Harness h;
    toTitle(h);
    EXPECT_FALSE(h.engine().key(eng::KeyEvent{"down", "volumeUp"}));
    EXPECT_FALSE(h.engine().key(eng::KeyEvent{"up", "volumeUp"}));
    EXPECT_TRUE(h.engine().key(eng::KeyEvent{"down", "back"}));
    EXPECT_TRUE(h.engine().key(eng::KeyEvent{"up", "back"}));
    EXPECT_FALSE(h.ended());
}

}  // namespace
