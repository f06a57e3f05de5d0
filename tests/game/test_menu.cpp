// The menu overlay in the room: opening and closing, the way back to the title with its automatic
// save, the bulletin board and the sound panel.
#include <gtest/gtest.h>

#include "game/getItemPanelGroup.h"
#include "game/record.h"
#include "game/scene/stageScene.h"
#include "game/shell.h"
#include "game/viewMenu.h"
#include "test_menu_helpers.h"

namespace {

using namespace menutest;

TEST(Menu, MenuButtonOpensAndClosesWithTheButtonSound) {
    test::Harness h;
    toRoom(h);

    auto d = h.run(tapAt(kMenuX, kMenuY) + "wait 300\ndump");
    EXPECT_EQ(sounds(d), (std::vector<std::pair<int, std::string>>{{29, kButtonSound}}));
    ASSERT_TRUE(shows(d, "menuButton"));
    EXPECT_EQ(named(d, "menuButton")[0]["x"], 424);
    EXPECT_EQ(named(d, "menuButton")[0]["y"], 115);
    EXPECT_EQ(named(d, "bbsButton")[0]["y"], 165);
    EXPECT_EQ(named(d, "soundButton")[0]["y"], 215);
    EXPECT_TRUE(h.shell().isViewMunu);

    d = h.run(tapAt(kMenuX, kMenuY) + "wait 300\ndump");
    EXPECT_EQ(sounds(d), (std::vector<std::pair<int, std::string>>{{29, kButtonSound}}));
    EXPECT_FALSE(shows(d, "menuButton"));
    EXPECT_FALSE(shows(d, "whiteEffect"));
    EXPECT_FALSE(h.shell().isViewMunu);
    EXPECT_FALSE(h.shell().viewGroup->g);
}

TEST(Menu, MenuSlidesDownAndFadesInOverATenthOfASecond) {
    test::Harness h;
    toRoom(h);
    // Halfway through the slide the group is between its two places.
    auto d = h.run(tapAt(kMenuX, kMenuY) + "wait 50\ndump");
    ASSERT_TRUE(shows(d, "menuButton"));
    double y = named(d, "menuButton")[0]["y"];
    EXPECT_GT(y, 85);
    EXPECT_LT(y, 115);
    EXPECT_GT(alphaOf(d, "menuButton"), 0);
    EXPECT_LT(alphaOf(d, "menuButton"), 1);
}

TEST(Menu, SecondViewBuildsNoSecondGroup) {
    test::Harness h;
    toRoom(h);
    auto& menu = *h.shell().viewGroup;
    menu.view();
    h.wait(200);
    auto first = menu.g;
    menu.view();
    h.wait(200);
    EXPECT_EQ(menu.g, first);
    EXPECT_EQ(named(h.dump(), "menuButton").size(), 1u);
    EXPECT_TRUE(h.shell().isViewMunu);
}

TEST(Menu, OpeningAgainWhileSlidingOutKeepsTheMenu) {
    test::Harness h;
    toRoom(h);
    h.run(tapAt(kMenuX, kMenuY) + "wait 300");
    h.shell().viewGroup->hide();
    h.wait(30);
    h.shell().viewGroup->view();
    auto d = h.run("wait 300\ndump");
    EXPECT_TRUE(shows(d, "menuButton"));
    EXPECT_EQ(alphaOf(d, "menuButton"), 1);
    EXPECT_TRUE(h.shell().isViewMunu);
}

TEST(Menu, AllHideRemovesAtOnceAndTakesTheMenuButtonAway) {
    test::Harness h;
    toRoom(h);
    h.run(tapAt(kMenuX, kMenuY) + "wait 300");
    h.shell().viewGroup->allHide();
    auto d = h.dump();
    EXPECT_FALSE(shows(d, "menuButton"));
    EXPECT_FALSE(shows(d, "backToOpeningButton"));
    EXPECT_FALSE(h.shell().isViewMunu);
    // The menu button, now transparent, takes no touch.
    d = h.run(tapAt(kMenuX, kMenuY) + "wait 300\ndump");
    EXPECT_FALSE(shows(d, "menuButton"));
}

TEST(Menu, ConstructorBuildsNothing) {
    test::Harness h;
    toTitle(h);
    auto before = h.dump()["objects"].size();
    auto other = game::viewMenu(h.shell(), "landscape");
    EXPECT_EQ(h.dump()["objects"].size(), before);
    EXPECT_FALSE(other->g);
}

TEST(Menu, LandscapeLayoutIsARow) {
    test::Harness h;
    toRoom(h);
    auto row = game::viewMenu(h.shell(), "landscape");
    row->view();
    auto d = h.run("wait 300\ndump");
    ASSERT_EQ(named(d, "menuButton").size(), 1u);
    EXPECT_EQ(named(d, "menuButton")[0]["x"], 240);
    EXPECT_EQ(named(d, "bbsButton")[0]["x"], 288);
    EXPECT_EQ(named(d, "soundButton")[0]["x"], 336);
    EXPECT_EQ(named(d, "soundButton")[0]["y"], 2);
    row->allHide();
}

// "NO" closes whichever sub-panel is open and leaves the menu open.
struct NoCase {
    const char* name;
    double x, y;  // the menu button that opens the sub-panel
};

class MenuNo : public ::testing::TestWithParam<NoCase> {};

TEST_P(MenuNo, ClosesTheSubPanelAndKeepsTheMenu) {
    test::Harness h;
    toRoom(h);
    h.run(tapAt(kMenuX, kMenuY) + "wait 300");
    auto d = h.run(tapAt(GetParam().x, GetParam().y) + "wait 100\ndump");
    const bool board = std::string(GetParam().name) == "board";
    if (board)
        ASSERT_TRUE(webView(d, "bbs"));
    else
        ASSERT_TRUE(shows(d, "bgmButton"));

    d = h.run(tapAt(kBackX, kBackY) + "dump");
    ASSERT_FALSE(d["alert"].is_null());
    EXPECT_EQ(d["alert"]["title"], "");
    EXPECT_EQ(d["alert"]["message"], "MENUに戻りますか？(オートセーブ)");
    EXPECT_EQ(d["alert"]["buttons"], (json{"YES", "NO"}));

    d = h.run("alert 2\nwait 3000\ndump");
    EXPECT_EQ(d["scene"], "main_a");
    EXPECT_FALSE(webView(d, "bbs"));
    EXPECT_FALSE(shows(d, "bbsVeil"));
    EXPECT_FALSE(shows(d, "bgmButton"));
    EXPECT_FALSE(shows(d, "soundVeil"));
    EXPECT_EQ(h.shell().no_click->alpha, 0);
    EXPECT_TRUE(shows(d, "menuButton"));
    EXPECT_TRUE(h.shell().isViewMunu);
    EXPECT_EQ(d["adScene"], "inGame");
    EXPECT_EQ((*webView(d, "ad1"))["y"], -320);  // the banner is hidden
    // The menu still works: the board opens again.
    d = h.run(tapAt(kBbsX, kBbsY) + "dump");
    EXPECT_TRUE(webView(d, "bbs"));
}

INSTANTIATE_TEST_SUITE_P(SubPanels, MenuNo,
                         ::testing::Values(NoCase{"board", kBbsX, kBbsY}, NoCase{"sound", kSoundX, kSoundY}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Menu, YesBlacksOutAndTwoSecondsLaterTheTitleStartsWithTheRecordSaved) {
    test::Harness h;
    toRoom(h);
    // A change the save file does not have yet.
    auto* stage = dynamic_cast<game::StageScene*>(h.engine().scenes().current());
    ASSERT_TRUE(stage);
    game::setField(*stage->record(), "tubo_water", 1);
    auto live = *stage->record();

    h.run(tapAt(kMenuX, kMenuY) + "wait 300\n" + tapAt(kBbsX, kBbsY) + tapAt(kBackX, kBackY));
    auto d = h.run("alert 1\ndump");
    EXPECT_FALSE(webView(d, "bbs"));  // the board closes at once

    d = h.run("wait 500\ndump");
    double half = alphaOf(d, "white_back");
    EXPECT_GT(half, 0.3);
    EXPECT_LT(half, 0.7);
    EXPECT_EQ((*webView(d, "ad1"))["y"], -320);
    EXPECT_EQ((*webView(d, "ad2"))["y"], -320);

    d = h.run("wait 600\ndump");
    EXPECT_EQ(alphaOf(d, "white_back"), 1);
    EXPECT_EQ(d["scene"], "main_a");

    d = h.run("wait 850\ndump");  // 1950 ms after the answer
    EXPECT_EQ(d["scene"], "main_a");

    d = h.run("wait 100\ndump");
    EXPECT_EQ(d["scene"], "Opening");
    EXPECT_FALSE(shows(d, "menuButton"));
    EXPECT_FALSE(shows(d, "backToOpeningButton"));
    EXPECT_FALSE(d["panel"]["exists"].get<bool>());
    EXPECT_FALSE(h.shell().isViewMunu);
    EXPECT_EQ(d["adScene"], "opening");
    EXPECT_EQ((*webView(d, "ad3"))["y"], 260);
    EXPECT_EQ((*webView(d, "ad1"))["y"], -320);
    EXPECT_EQ((*webView(d, "ad2"))["y"], -320);

    auto saved = h.readSave("kormathData");
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, live);

    // The title fades the black cover out.
    d = h.run("wait 1200\ndump");
    EXPECT_EQ(alphaOf(d, "white_back"), 0);
}

TEST(Menu, BoardOpensAndClosesWithItsAdContext) {
    test::Harness h;
    toRoom(h);
    h.shell().settings.bbsServer = "https://bbs.example.org";
    h.run(tapAt(kMenuX, kMenuY) + "wait 300");

    auto d = h.run(tapAt(kBbsX, kBbsY) + "dump");
    EXPECT_EQ(sounds(d), (std::vector<std::pair<int, std::string>>{{29, kButtonSound}}));
    auto board = webView(d, "bbs");
    ASSERT_TRUE(board);
    EXPECT_EQ((*board)["url"], "https://bbs.example.org/bbs/");
    EXPECT_EQ((*board)["x"], 0);
    EXPECT_EQ((*board)["y"], 0);
    EXPECT_EQ((*board)["w"], 424);
    EXPECT_EQ((*board)["h"], 270);
    auto veil = named(d, "bbsVeil");
    ASSERT_EQ(veil.size(), 1u);
    EXPECT_EQ(veil[0]["x"], 0);
    EXPECT_EQ(veil[0]["y"], 0);
    EXPECT_EQ(veil[0]["w"], 480);
    EXPECT_EQ(veil[0]["alpha"], 0.6);
    EXPECT_EQ(d["adScene"], "bbs");
    EXPECT_EQ((*webView(d, "ad1"))["y"], 270);
    EXPECT_EQ((*webView(d, "ad3"))["y"], -320);

    d = h.run(tapAt(kBbsX, kBbsY) + "dump");
    EXPECT_FALSE(webView(d, "bbs"));
    EXPECT_FALSE(shows(d, "bbsVeil"));
    EXPECT_EQ(d["adScene"], "inGame");
    EXPECT_EQ((*webView(d, "ad1"))["y"], -320);
    EXPECT_TRUE(shows(d, "menuButton"));
}

TEST(Menu, BoardWithoutServerShowsNothing) {
    test::Harness h;
    toRoom(h);
    h.shell().settings.bbsServer.clear();
    auto d = h.run(tapAt(kMenuX, kMenuY) + "wait 300\n" + tapAt(kBbsX, kBbsY) + "dump");
    auto board = webView(d, "bbs");
    ASSERT_TRUE(board);
    EXPECT_EQ((*board)["url"], "");
}

TEST(Menu, WhileTheBoardIsOpenNothingBelowReacts) {
    test::Harness h;
    toRoom(h);
    h.run(tapAt(kMenuX, kMenuY) + "wait 300\n" + tapAt(kBbsX, kBbsY));
    // The panel button, the scene's arrows and hotspots, the menu button.
    auto d =
        h.run("tap 27 300\nwait 600\ntap 20 160\nwait 600\ntap 390 200\nwait 600\ntap 240 175\nwait 600\n" +
              tapAt(kMenuX, kMenuY) + "wait 300\ndump");
    EXPECT_EQ(d["scene"], "main_a");
    EXPECT_FALSE(d["panel"]["open"].get<bool>());
    EXPECT_TRUE(sounds(d).empty());
    EXPECT_TRUE(shows(d, "menuButton"));
    EXPECT_TRUE(webView(d, "bbs"));
    EXPECT_TRUE(h.shell().isViewMunu);
}

TEST(Menu, SoundButtonWhileTheBoardIsOpenSwitchesToTheSoundPanel) {
    test::Harness h;
    toRoom(h);
    h.run(tapAt(kMenuX, kMenuY) + "wait 300\n" + tapAt(kBbsX, kBbsY));
    auto d = h.run(tapAt(kSoundX, kSoundY) + "dump");
    EXPECT_FALSE(webView(d, "bbs"));
    EXPECT_FALSE(shows(d, "bbsVeil"));
    EXPECT_TRUE(shows(d, "bgmButton"));
    EXPECT_EQ(d["adScene"], "inGame");
    EXPECT_EQ((*webView(d, "ad1"))["y"], -320);
    // And the board button closes the sound panel again and opens the board.
    d = h.run(tapAt(kBbsX, kBbsY) + "dump");
    EXPECT_FALSE(shows(d, "bgmButton"));
    EXPECT_FALSE(shows(d, "soundVeil"));
    EXPECT_TRUE(webView(d, "bbs"));
    EXPECT_EQ(h.shell().no_click->alpha, 0);
}

// A scene that closes the menu (a move, or a cut-scene taking it away at once) while the board or
// the sound panel is open takes them with it: without the menu's buttons nothing could close them,
// and the touch blocker of the sound panel would keep the game frozen.
struct CloseCase {
    const char* name;
    bool board;   // the board is open (else the sound panel)
    bool atOnce;  // allHide (else hide)
};

class MenuClosedUnderASubPanel : public ::testing::TestWithParam<CloseCase> {};

TEST_P(MenuClosedUnderASubPanel, TakesItAlongAndGivesTheGameBack) {
    const auto& c = GetParam();
    test::Harness h;
    toRoom(h);
    h.run(tapAt(kMenuX, kMenuY) + "wait 300\n" + (c.board ? tapAt(kBbsX, kBbsY) : tapAt(kSoundX, kSoundY)));
    if (c.atOnce)
        h.shell().viewGroup->allHide();
    else
        h.shell().viewGroup->hide();
    auto d = h.run("wait 300\ndump");
    EXPECT_FALSE(shows(d, "menuButton"));
    EXPECT_FALSE(webView(d, "bbs"));
    EXPECT_FALSE(shows(d, "bbsVeil"));
    EXPECT_FALSE(shows(d, "bgmButton"));
    EXPECT_FALSE(shows(d, "soundVeil"));
    EXPECT_EQ(h.shell().no_click->alpha, 0);
    // Back in the game: the banner under the board is gone, the icon block stays.
    EXPECT_EQ(d["adScene"], "inGame");
    EXPECT_EQ((*webView(d, "ad1"))["y"], -320);
    EXPECT_EQ((*webView(d, "ad2"))["y"], 5);
    if (c.atOnce) h.shell().backToOpeningButton->alpha = 1;  // as the end of a cut-scene does
    // The item panel reacts again, and the next opening of the board is a fresh one.
    d = h.run("tap 27 292\nwait 800\ndump");
    EXPECT_TRUE(d["panel"]["open"].get<bool>());
    d = h.run("tap 27 292\nwait 800\n" + tapAt(kMenuX, kMenuY) + "wait 300\n" + tapAt(kBbsX, kBbsY) + "dump");
    int boards = 0;
    for (const auto& v : d["webViews"]) boards += v["name"] == "bbs";
    EXPECT_EQ(boards, 1);
    EXPECT_EQ(d["adScene"], "bbs");
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuClosedUnderASubPanel,
                         ::testing::Values(CloseCase{"boardHide", true, false},
                                           CloseCase{"boardAllHide", true, true},
                                           CloseCase{"soundHide", false, false},
                                           CloseCase{"soundAllHide", false, true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
