// The door-opening cut-scene and the ending, up to the return to the title.
#include "test_viewa_play.h"

namespace viewa {
namespace {

// The ending's buttons that only fade in (tapped before they are usable, by place).
constexpr P kEndExit{450, 290}, kEndMenu{450, 170}, kEndReview{170, 233.5};

// Both helpers stop the clock at a known moment, the tap on the unlocked door or 3300 ms after it,
// and the tests count their waits from there. An ASSERT inside a helper only returns from that
// helper, so the calling test runs on after a failed step.
class Ending : public Play {
protected:
    // Unlocks the last door and taps it; stops right after the tap.
    void openTheLastDoor(const std::string& isSE = "on") {
        startGame(holding({34}, [](json& r) { r["item_last_key"] = 1; }));
        tapOn("door");
        select(34);
        tapOn("door");
        ASSERT_EQ(field("last_door"), 1);
        // The setting changes only once the door is unlocked. The sounds gathered so far are then
        // dropped, so later counts start with the tap that opens the door.
        h->shell().isSE = isSE;
        sounds.clear();
        tapOn("door", 0);
    }
    void reachTheEnding(const std::string& isSE = "on") {
        openTheLastDoor(isSE);
        // The cut-scene test still finds the door scene after 950 + 1300 = 2250 ms and the ending
        // after 3250 ms, so 3300 ms is just past the change.
        wait(3300);
        ASSERT_EQ(scene(), "end");
    }
    bool anyCrickets() const { return !played("korogi.wav").empty(); }
    // A web view can exist and still be out of sight, so it must have both a y of 0 or more and
    // its visible flag. A name that is not in the list counts as not shown.
    bool adShown(const std::string& name) const {
        for (const auto& v : last["webViews"])
            if (v["name"] == name) return v["y"].get<double>() >= 0 && v["visible"].get<bool>();
        return false;
    }
};

TEST_F(Ending, DoorCutSceneLeadsToTheEnding) {
    openTheLastDoor();
    EXPECT_EQ(channelsOf("door_open.wav"), std::vector<int>{11});
    EXPECT_EQ(last["isBGM"], "off");
    EXPECT_FALSE(adShown("ad2")) << "the icon ad goes away";
    EXPECT_FALSE(shows("img/modoru_4848.png"));
    EXPECT_FALSE(shows("img/panelButton_001_4848.png"));
    EXPECT_FALSE(shows("img/arrow_002.png"));
    wait(950);
    EXPECT_EQ(channelsOf("test_open.wav"), std::vector<int>{12});
    EXPECT_TRUE(shows("main_a_door_open1.jpg"));
    EXPECT_FALSE(shows("main_a_door_open.jpg"));
    tapOn("door", 0);  // the door no longer answers
    wait(1300);
    EXPECT_TRUE(shows("main_a_door_open.jpg"));
    EXPECT_EQ(scene(), "main_a_door");
    wait(1000);
    ASSERT_EQ(scene(), "end");
    EXPECT_EQ(last["previousScene"], "main_a_door");
    // A second entry here would mean that the tap made during the cut-scene had started the door
    // again.
    EXPECT_EQ(channelsOf("door_open.wav").size(), 1u);
    // The door wrote its record on the way out: unlocked, the game still in progress.
    EXPECT_EQ(saved()->value("last_door", 0), 1);
    EXPECT_EQ(saved()->value("game_start", 0), 1);
    // The live record already says 0 while the file still says 1. The file follows only when the
    // ending is left for the title.
    EXPECT_EQ(field("game_start"), 0);
    EXPECT_TRUE(shows("img/tolvane/main_a_door_open.jpg"));
}

TEST_F(Ending, EndingPlaysItsMusicAndReturnsToANewGame) {
    reachTheEnding();
    wait(1600);
    auto music = played("Timidi95.mp3");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["channel"], 31);
    EXPECT_EQ(music[0]["loops"], -1);

    tapOn("menuButton", 100);
    EXPECT_EQ(last["alert"], nullptr) << "no button can be pressed during the first five seconds";
    // 1600 + 100 + 4000 makes 5700 ms since reachTheEnding, past the icon row's 5600 ms. Other
    // tests wait the 5700 ms in one go.
    wait(4000);
    EXPECT_TRUE(shows("img/cong_002.png"));
    EXPECT_TRUE(shows("img/tolvane/last_light.jpg"));
    EXPECT_TRUE(adShown("ad3")) << "the icon row shows after 5600 ms";
    for (const char* b : {"img/menu/other_001.png", "img/menu/exit.png", "img/menu/menu_001.png",
                          "img/menu/goal.png", "img/moreApp_15052.png"})
        EXPECT_NEAR(alphaOf(b), 1.0, 1e-6) << b;

    tapOn("menuButton");
    ASSERT_TRUE(last["alert"].is_object());
    EXPECT_EQ(last["alert"]["title"], "");
    EXPECT_EQ(last["alert"]["message"], "MENUに戻りますか？");
    EXPECT_EQ(last["alert"]["buttons"], json::array({"YES", "NO"}));
    // Answer 2 is NO. Leaving takes less than 2100 ms after YES, so still being here after 2500 ms
    // shows that no delayed change was started.
    run("alert 2\nwait 2500");
    EXPECT_EQ(scene(), "end");
    EXPECT_TRUE(last["stopped"].empty());

    tapOn("menuButton", 0);
    run("alert 1\nwait 1000");
    // On the way to the title the buttons offer nothing more.
    for (P b : {kEndMenu, kEndExit, kEndReview}) {
        tap(b, 0);
        EXPECT_EQ(last["alert"], nullptr);
    }
    // 1000 + 900 = 1900 ms after YES the ending is still up, and 200 ms later the title is there.
    // The ads have switched to the title's set before the scene does.
    wait(900);
    EXPECT_EQ(scene(), "end");
    EXPECT_EQ(last["adScene"], "opening");
    wait(200);
    ASSERT_EQ(scene(), "Opening");
    EXPECT_NE(std::find(last["stopped"].begin(), last["stopped"].end(), 31), last["stopped"].end())
        << "the ending music stops when the ending is left";
    // The default of -1 makes a missing field fail instead of passing as the expected 0.
    EXPECT_EQ(saved()->value("game_start", -1), 0);
    EXPECT_EQ(saved()->value("last_door", 0), 1);
    // Only the two taps that brought up the question made a sound. The early tap and the three on
    // the way out added none.
    EXPECT_EQ(channelsOf("CLICKS026.wav"), (std::vector<int>{2, 3}));

    // The crickets stay silent from the door on, on the title too.
    wait(30000);
    EXPECT_FALSE(anyCrickets());

    // Continue does nothing; start begins a new game without asking.
    tap(kContinue, 500);
    EXPECT_EQ(scene(), "Opening");
    tap(kStart, 100);
    EXPECT_EQ(last["alert"], nullptr);
    ASSERT_EQ(scene(), "main_a");
    // The file still had last_door at 1 on the title, so a 0 here shows that the new game began
    // from a fresh record.
    EXPECT_EQ(field("last_door"), 0);
    EXPECT_EQ(field("game_start"), 1);
    EXPECT_EQ(last["panel"]["held"], json::array());
    // The room takes taps only about 2600 ms after it is entered, so a shorter wait would lose the
    // tap on the door.
    wait(2700);
    tapOn("door");
    EXPECT_EQ(scene(), "main_a_door");
    tapOn("arrowBackButton");
    // The sound list has not been cleared since the last door was opened, so this covers the
    // ending, the title and the new game's first steps.
    EXPECT_FALSE(anyCrickets());
}

TEST_F(Ending, WithSoundEffectsOffTheEndingIsSilent) {
    reachTheEnding("off");
    wait(6000);
    tapOn("reviewButton");
    run("alert 2\nwait 100");
    tapOn("menuButton");
    run("alert 1\nwait 2100");
    ASSERT_EQ(scene(), "Opening");
    // The list starts at the tap on the door, so it takes in the door, the music and the buttons.
    // Each entry is reported by itself to show which sound ignored the setting.
    for (const auto& s : sounds) ADD_FAILURE() << "played " << s.dump();
}

TEST_F(Ending, ReviewOtherAppsMoreAppsAndExit) {
    reachTheEnding();
    wait(5700);
    const std::string review =
        "脱出成功おめでとうございます！\n楽しんで頂けましたらとても嬉しく思います。\n"
        "よろしければ、マーケットで評価やコメントを\n頂けると大変励みになります。\nお疲れ様でした！";
    tapOn("reviewButton");
    ASSERT_TRUE(last["alert"].is_object());
    EXPECT_EQ(last["alert"]["title"], "thank you for playing!");
    EXPECT_EQ(last["alert"]["message"], review);
    EXPECT_EQ(last["alert"]["buttons"], json::array({"レビューします！", "また今度！"}));
    run("alert 2\nwait 100");
    EXPECT_EQ(scene(), "end");
    EXPECT_TRUE(last["opened"].empty()) << "また今度 leaves the ending as it was";
    tapOn("reviewButton");
    run("alert 1\nwait 100");
    // The shipped settings name no package: the review then opens no store page that leads nowhere.
    const std::string& id = h->shell().settings.packageId;
    if (id.empty())
        EXPECT_TRUE(last["opened"].empty());
    else
        EXPECT_EQ(last["opened"], json::array({"market://details?id=" + id}));

    tapOn("moreAppButton");
    const auto& st = h->shell().settings;
    // Only this one address is expected even if the review opened a page just before, because the
    // opened list covers the latest step alone.
    if (st.promotionUrl.empty())
        EXPECT_TRUE(last["opened"].empty());
    else
        EXPECT_EQ(last["opened"], json::array({st.promotionUrl + "?pcode=" + st.pcode}));

    // The list is recognised only by the objects it adds, so their number is taken before the tap.
    const size_t before = last["objects"].size();
    tapOn("otherAppButton", 500);
    EXPECT_GT(last["objects"].size(), before) << "the other-apps list opens over the ending";
    EXPECT_EQ(scene(), "end");

    // Button sounds rotate over channels 1 to 3, starting on 2.
    EXPECT_EQ(channelsOf("CLICKS026.wav"), (std::vector<int>{2, 3, 1, 2}));
}

TEST_F(Ending, ExitAsksAndEndsTheAppKeepingTheDoorsSave) {
    reachTheEnding();
    wait(5700);
    tapOn("exitButton");
    ASSERT_TRUE(last["alert"].is_object());
    EXPECT_EQ(last["alert"]["title"], "EXIT");
    EXPECT_EQ(last["alert"]["message"], "ゲームを終了します");
    EXPECT_EQ(last["alert"]["buttons"], json::array({"YES", "CANCEL"}));
    run("alert 2\nwait 100");
    EXPECT_FALSE(h->ended());
    tapOn("exitButton");
    run("alert 1\nwait 100");
    EXPECT_TRUE(h->ended());
    // The way back to the title writes 0 instead, so after an exit the saved game still counts as
    // in progress.
    EXPECT_EQ(saved()->value("game_start", 0), 1) << "ending the app here keeps the door's save";
}

}  // namespace
}  // namespace viewa
