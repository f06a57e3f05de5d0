// The sound panel of the menu: the two switches, what they silence and how long they last.
#include <gtest/gtest.h>

#include "game/shell.h"
#include "test_menu_helpers.h"

namespace {

using namespace menutest;

constexpr double kBgmX = 245, kBgmY = 110;  // the BGM switch
constexpr double kSeX = 245, kSeY = 210;    // the SE switch

std::string openPanel() { return tapAt(kMenuX, kMenuY) + "wait 300\n" + tapAt(kSoundX, kSoundY); }

std::vector<std::pair<int, std::string>> withoutCrickets(const json& d) { return sounds(d); }

TEST(Sound, PanelShowsTwoSwitchesOverAPaleVeil) {
    test::Harness h;
    toRoom(h);
    auto d = h.run(openPanel() + "dump");
    auto bgmText = named(d, "bgmText"), seText = named(d, "seText");
    ASSERT_EQ(bgmText.size(), 1u);
    ASSERT_EQ(seText.size(), 1u);
    EXPECT_EQ(bgmText[0]["text"], "BGM");
    EXPECT_EQ(bgmText[0]["x"], 200);
    EXPECT_EQ(bgmText[0]["y"], 50);
    EXPECT_EQ(seText[0]["text"], "SE");
    EXPECT_EQ(seText[0]["y"], 150);
    auto bgm = named(d, "bgmButton"), se = named(d, "seButton");
    ASSERT_EQ(bgm.size(), 1u);
    ASSERT_EQ(se.size(), 1u);
    EXPECT_EQ(bgm[0]["image"], "img/sound_on.png");
    EXPECT_EQ(se[0]["image"], "img/sound_on.png");
    EXPECT_EQ(bgm[0]["x"], 200);
    EXPECT_EQ(bgm[0]["y"], 70);
    EXPECT_EQ(bgm[0]["w"], 90);
    EXPECT_EQ(bgm[0]["h"], 80);
    EXPECT_EQ(se[0]["y"], 170);
    ASSERT_TRUE(shows(d, "soundVeil"));
    EXPECT_EQ(h.shell().no_click->alpha, 1);
    // The menu's buttons stay above the veil.
    EXPECT_TRUE(shows(d, "menuButton"));
}

TEST(Sound, WhileThePanelIsOpenOnlyTheMenuAndTheSwitchesReact) {
    test::Harness h;
    toRoom(h);
    h.run(openPanel());
    auto d = h.run("tap 27 300\nwait 600\ntap 240 175\nwait 600\ntap 20 160\nwait 600\n" +
                   tapAt(kMenuX, kMenuY) + "wait 300\ndump");
    EXPECT_EQ(d["scene"], "main_a");
    EXPECT_FALSE(d["panel"]["open"].get<bool>());
    EXPECT_TRUE(shows(d, "menuButton"));
    EXPECT_TRUE(shows(d, "bgmButton"));
    EXPECT_TRUE(withoutCrickets(d).empty());
    // The sound button closes the panel and gives the screen back.
    d = h.run(tapAt(kSoundX, kSoundY) + "dump");
    EXPECT_FALSE(shows(d, "bgmButton"));
    EXPECT_FALSE(shows(d, "soundVeil"));
    EXPECT_EQ(h.shell().no_click->alpha, 0);
}

TEST(Sound, SwitchesFlipPlayNothingAndRedraw) {
    test::Harness h;
    toRoom(h);
    h.run(openPanel() + "dump");  // the menu's own sounds are behind us

    auto d = h.run(tapAt(kBgmX, kBgmY) + "dump");
    EXPECT_TRUE(sounds(d).empty());
    EXPECT_TRUE(d["stopped"].empty());  // a cricket chirp already under way plays to its end
    EXPECT_EQ(h.shell().isBGM, "off");
    EXPECT_EQ(h.shell().isSE, "on");
    EXPECT_EQ(named(d, "bgmButton")[0]["image"], "img/sound_off.png");
    EXPECT_EQ(named(d, "seButton")[0]["image"], "img/sound_on.png");
    EXPECT_EQ(named(d, "bgmButton").size(), 1u);  // rebuilt, not added

    d = h.run(tapAt(kSeX, kSeY) + "dump");
    EXPECT_TRUE(sounds(d).empty());
    EXPECT_TRUE(d["stopped"].empty());
    EXPECT_EQ(h.shell().isSE, "off");
    EXPECT_EQ(named(d, "seButton")[0]["image"], "img/sound_off.png");

    d = h.run(tapAt(kBgmX, kBgmY) + "dump");
    EXPECT_TRUE(sounds(d).empty());
    EXPECT_EQ(h.shell().isBGM, "on");
    EXPECT_EQ(named(d, "bgmButton")[0]["image"], "img/sound_on.png");
}

TEST(Sound, AnythingButOffFlipsToOff) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"on", "off"}, {"off", "on"}, {"", "off"}, {"ON", "off"}};
    for (const auto& [before, after] : cases) {
        test::Harness h;
        toRoom(h);
        h.shell().isBGM = before;
        h.run(openPanel() + tapAt(kBgmX, kBgmY));
        EXPECT_EQ(h.shell().isBGM, after) << "from \"" << before << "\"";
    }
}

TEST(Sound, ValuesSurviveReopeningAndResetOnRestart) {
    {
        test::Harness h;
        toRoom(h);
        h.run(openPanel() + tapAt(kBgmX, kBgmY));
        // Closed with the sound button, then the whole menu closed and opened again.
        auto d = h.run(tapAt(kSoundX, kSoundY) + tapAt(kMenuX, kMenuY) + "wait 300\n" + openPanel() + "dump");
        EXPECT_EQ(named(d, "bgmButton")[0]["image"], "img/sound_off.png");
        EXPECT_EQ(named(d, "seButton")[0]["image"], "img/sound_on.png");
        EXPECT_EQ(d["isBGM"], "off");
    }
    test::Harness again;
    toRoom(again);
    auto d = again.run(openPanel() + "dump");
    EXPECT_EQ(named(d, "bgmButton")[0]["image"], "img/sound_on.png");
    EXPECT_EQ(d["isBGM"], "on");
    EXPECT_EQ(d["isSE"], "on");
}

// A value switched elsewhere (the last door turns the music off) is what the panel shows.
TEST(Sound, PanelShowsValuesSwitchedElsewhere) {
    test::Harness h;
    toRoom(h);
    h.shell().isBGM = "off";
    auto d = h.run(openPanel() + "dump");
    EXPECT_EQ(named(d, "bgmButton")[0]["image"], "img/sound_off.png");
    EXPECT_EQ(named(d, "seButton")[0]["image"], "img/sound_on.png");
    // And the switch turns it back on from there.
    h.run(tapAt(kBgmX, kBgmY));
    EXPECT_EQ(h.shell().isBGM, "on");
}

// The same play with the sound effects on and off: the menu, the panel and the scene.
class SoundEffects : public ::testing::TestWithParam<bool> {};

TEST_P(SoundEffects, FollowTheSwitch) {
    const bool on = GetParam();
    test::Harness h;
    toRoom(h);
    h.run(openPanel());
    if (!on) h.run(tapAt(kSeX, kSeY));
    h.run(tapAt(kSoundX, kSoundY) + "wait 100\ndump");

    std::string play = tapAt(kBbsX, kBbsY) + tapAt(kBbsX, kBbsY) + tapAt(kMenuX, kMenuY) + "wait 300\n" +
                       tapAt(kMenuX, kMenuY) + "wait 300\n" + tapAt(kMenuX, kMenuY) + "wait 300\n" +
                       // the item panel opens and closes
                       "tap 27 292\nwait 800\ntap 27 292\nwait 800\n" +
                       // into the door close-up and a few taps on it
                       "tap 237 175\nwait 1000\n";
    for (int x = 60; x < 420; x += 60)
        for (int y = 40; y < 260; y += 60) play += tapAt(x, y) + "wait 400\n";
    auto d = h.run(play + "dump");
    if (on)
        EXPECT_FALSE(withoutCrickets(d).empty());
    else
        EXPECT_TRUE(withoutCrickets(d).empty()) << d["sounds"].dump();
}

INSTANTIATE_TEST_SUITE_P(OnOff, SoundEffects, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "on" : "off"); });

// The crickets follow only the music switch.
class Crickets : public ::testing::TestWithParam<bool> {};

TEST_P(Crickets, FollowTheMusicSwitchNotTheEffects) {
    const bool bgm = GetParam();
    test::Harness h;
    toRoom(h);
    h.run(openPanel() + tapAt(kSeX, kSeY) + (bgm ? "" : tapAt(kBgmX, kBgmY)) + tapAt(kSoundX, kSoundY) +
          "dump");
    auto d = h.run("wait 120000\ndump");
    int crickets = 0;
    for (auto& s : allSounds(d)) crickets += s.first == 25;
    if (bgm)
        EXPECT_GT(crickets, 0);
    else
        EXPECT_EQ(crickets, 0);
    EXPECT_TRUE(withoutCrickets(d).empty());
}

INSTANTIATE_TEST_SUITE_P(OnOff, Crickets, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "musicOn" : "musicOff"); });

}  // namespace
