// The title: start and continue by the saved game, the alerts, the button channels, the crickets,
// the fades, more apps and exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/data/initSaveDataT.h"
#include "game/settings.h"
#include "game/shell.h"
#include "support/harness.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The taps aim at the middle of the buttons: start spans x 5 to 105 and y 217 to 250, which gives
// 55,233, and exit spans 420 to 480 and 230 to 290, which gives 450,260.
constexpr const char* kStart = "tap 55 233";
constexpr const char* kContinue = "tap 160 233";
constexpr const char* kMoreApps = "tap 265 233";
constexpr const char* kExit = "tap 450 260";

// Keeps the order in which the sounds were played, so callers can read a sequence of channels from
// it as well as count the entries.
std::vector<json> soundsOn(const json& dump, const std::string& file) {
    std::vector<json> out;
    for (const auto& s : dump["sounds"])
        if (s["file"] == file) out.push_back(s);
    return out;
}

// Returns the first object of that name, or a JSON null when there is none. Callers test with
// is_null() before reading fields.
json objectNamed(const json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
        if (o["name"] == name) return o;
    return nullptr;
}

// Sets the item in both places where picking it up records it, the list and its own field. The
// other values differ from the initial record, so a reset or a lost save can be told apart from
// the saved game.
json gameInProgress() {
    json r = game::initialKormathData();
    r["game_start"] = 1;
    r["tubo_water"] = 1;
    r["item"][2] = 1;
    r["item_oiler"] = 1;
    return r;
}

// A harness on the title with the cover gone, with an optional saved game.
std::unique_ptr<test::Harness> onTitle(const json* saved = nullptr) {
    // Boot is held back so that the saves can be written first; the game then finds them as it
    // starts. Without a saved game nothing is written, which stands for a fresh install.
    auto h = std::make_unique<test::Harness>(test::HarnessOptions{.boot = false});
    if (saved) {
        h->writeSave("isFirstAccess", json::object());
        h->writeSave("gameSelect", game::initialGameSelect());
        h->writeSave("kormathData", *saved);
    }
    h->boot();
    h->run("wait 2000");
    return h;
}

TEST(Title, FreshInstallStartGoesStraightIntoTheRoom) {
    auto h = onTitle();
    json d = h->run(std::string(kStart) + "\nwait 50\ndump");
    EXPECT_TRUE(d["alert"].is_null());
    EXPECT_EQ(d["scene"], "main_a");
    EXPECT_EQ(d["previousScene"], "Opening");
    EXPECT_EQ(d["record"]["game_start"], 1);
}

TEST(Title, ContinueWithoutAGameDoesNothingButItsSound) {
    auto h = onTitle();
    // Compares the raw text, so even rewriting the same record in another form would be noticed.
    // The file can be read here because the boot has already created it.
    const std::string before = *h->readSaveText("kormathData");
    json d = h->run(std::string(kContinue) + "\nwait 500\ndump");
    EXPECT_EQ(d["scene"], "Opening");
    EXPECT_TRUE(d["alert"].is_null());
    EXPECT_EQ(soundsOn(d, "sound/CLICKS026.wav").size(), 1u);
    EXPECT_EQ(*h->readSaveText("kormathData"), before);
}

TEST(Title, StartWithAGameInProgressAsksFirst) {
    const json saved = gameInProgress();
    auto h = onTitle(&saved);
    const std::string before = *h->readSaveText("kormathData");

    json d = h->run(std::string(kStart) + "\nwait 50\ndump");
    ASSERT_FALSE(d["alert"].is_null());
    EXPECT_EQ(d["alert"]["title"], "START");
    EXPECT_EQ(d["alert"]["message"], "SAVEデータがありますが、消去して最初から始めますか？");
    EXPECT_EQ(d["alert"]["buttons"], json({"YES", "NO"}));

    // NO: nothing changes.
    d = h->run("alert 2\nwait 500\ndump");
    EXPECT_TRUE(d["alert"].is_null());
    EXPECT_EQ(d["scene"], "Opening");
    EXPECT_EQ(*h->readSaveText("kormathData"), before);

    // YES: the stage record starts over and the room opens with an empty panel.
    d = h->run(std::string(kStart) + "\nwait 50\nalert 1\nwait 50\ndump");
    EXPECT_EQ(d["scene"], "main_a");
    auto file = h->readSave("kormathData");
    ASSERT_TRUE(file);
    // The room is still open and has not saved on exit yet, so what the file holds here is the
    // reset written by answering YES. It is compared as a whole, so no field of the old game may
    // survive.
    EXPECT_EQ(*file, game::initialKormathData());
    EXPECT_EQ(d["record"]["tubo_water"], 0);
    EXPECT_EQ(d["record"]["game_start"], 1);
    // The panel must be built even though nothing is held. Checking only the empty list would not
    // tell an empty panel from a missing one.
    EXPECT_TRUE(d["panel"]["exists"]);
    EXPECT_EQ(d["panel"]["held"], json::array());
    EXPECT_EQ(h->readSave("gameSelect"), game::initialGameSelect());
}

TEST(Title, ContinueEntersTheSavedGame) {
    const json saved = gameInProgress();
    auto h = onTitle(&saved);
    json d = h->run(std::string(kContinue) + "\nwait 50\ndump");
    EXPECT_TRUE(d["alert"].is_null());
    EXPECT_EQ(d["scene"], "main_a");
    EXPECT_EQ(d["record"]["tubo_water"], 1);
    EXPECT_EQ(d["record"]["item"][2], 1);
}

TEST(Title, ButtonSoundsRotateOverChannelsOneToThree) {
    auto h = onTitle();
    // With no saved game the continue button stays on the title, so it can be pressed again and
    // again. Exit comes last because its alert would take the touches. Start at 2, wrap after 3:
    // five presses give 2, 3, 1, 2, 3.
    json d = h->run(std::string(kContinue) + "\n" + kContinue + "\n" + kContinue + "\n" + kContinue + "\n" +
                    kExit + "\nwait 50\ndump");
    std::vector<int> channels;
    for (const auto& s : soundsOn(d, "sound/CLICKS026.wav")) channels.push_back(s["channel"]);
    EXPECT_EQ(channels, (std::vector<int>{2, 3, 1, 2, 3}));
}

TEST(Title, ButtonsAreSilentWithSoundEffectsOff) {
    auto h = onTitle();
    // Switched off after the title is up, so the setting must be looked at when a button is
    // pressed, not when the title is built.
    h->shell().isSE = "off";
    json d = h->run(std::string(kContinue) + "\nwait 50\ndump");
    EXPECT_TRUE(soundsOn(d, "sound/CLICKS026.wav").empty());
}

TEST(Title, CricketsOnceASecondAfterTheTitleUnlessTheAmbientSoundIsOff) {
    for (const char* bgm : {"on", "off"}) {
        test::Harness h;
        h.shell().isBGM = bgm;
        // The title is built at 500 ms and the first chirp comes a second later, at 1500. Stopping
        // at 1600 leaves room for exactly one, since the next is due at 2500.
        json d = h.run("wait 1600\ndump");
        auto played = soundsOn(d, "sound/korogi.wav");
        // Converted to std::string because comparing two char pointers would compare addresses,
        // not the text.
        if (std::string(bgm) == "on") {
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(played[0]["channel"], 25);
            EXPECT_GE(played[0]["time"].get<double>(), 1500);
        } else {
            EXPECT_TRUE(played.empty());
        }
    }
}

TEST(Title, ControlsFadeInToTheirAlphas) {
    test::Harness h;
    // 2250 ms is 1750 after the title was built: long enough for the controls to finish fading,
    // but 50 ms short of the start of the badge at 2300.
    json d = h.run("wait 2250\ndump");
    struct Control {
        const char* name;
        eng::Rect r;
        double alpha;
    };
    for (const Control& c :
         {Control{"startButton", {5, 217, 100, 33}, 1}, Control{"continueButton", {110, 217, 100, 33}, 1},
          Control{"moreAppButton", {215, 217, 100, 33}, 1}, Control{"helpButton", {420, 110, 60, 60}, 0.6},
          Control{"otherAppButton", {420, 170, 60, 60}, 0.6},
          Control{"exitButton", {420, 230, 60, 60}, 0.6}}) {
        json o = objectNamed(d, c.name);
        ASSERT_FALSE(o.is_null()) << c.name;
        EXPECT_EQ(o["alpha"], c.alpha) << c.name;
        EXPECT_EQ(o["x"], c.r.x) << c.name;
        EXPECT_EQ(o["y"], c.r.y) << c.name;
        EXPECT_EQ(o["w"], c.r.w) << c.name;
        EXPECT_EQ(o["h"], c.r.h) << c.name;
    }
    // The badge waits 1800 ms after the first title, then fades in over 800 ms.
    EXPECT_TRUE(objectNamed(d, "badge").is_null());
    // Now at 3450 ms, past the end of the badge's fade at 2300 + 800 = 3100.
    d = h.run("wait 1200\ndump");
    json badge = objectNamed(d, "badge");
    ASSERT_FALSE(badge.is_null());
    EXPECT_EQ(badge["alpha"], 0.8);
    EXPECT_EQ(badge["x"], 395);
    EXPECT_EQ(badge["y"], 160);
    EXPECT_TRUE(objectNamed(d, "blackCover").is_null());
}

// Every fade of the title eases in and out: a third of the way through its time a control has
// gone 2/9 of the way (a straight fade would be at 1/3). The first title is built at 500 ms.
TEST(Title, FadesEaseInAndOut) {
    test::Harness h;
    struct Sample {
        const char* name;
        double at;     // game time of the dump
        double alpha;  // in-out-quad at a third of the fade
    };
    // The first half of the curve is 2t², which at t = 1/3 gives 2/9, about 0.222. A control that
    // ends at 0.6 is then at about 0.133 and the badge, ending at 0.8, at about 0.178.
    const double third = 2.0 / 9.0;
    const Sample samples[] = {
        {"startButton", 700, third},
        {"continueButton", 700, third},
        {"moreAppButton", 700, third},
        {"helpButton", 700, 0.6 * third},
        {"otherAppButton", 700, 0.6 * third},
        {"exitButton", 700, 0.6 * third},
        {"badge", 500 + 1800 + 800.0 / 3, 0.8 * third},
    };
    double now = 0;
    for (const auto& s : samples) {
        // The table holds absolute times while the script waits relative ones, so the time already
        // passed is taken off. The rows must stay in order of time, or the wait would become
        // negative.
        json d = h.run("wait " + std::to_string(s.at - now) + "\ndump");
        now = s.at;
        json o = objectNamed(d, s.name);
        ASSERT_FALSE(o.is_null()) << s.name;
        // The tolerance allows for frames that do not fall exactly on the sampled time. It is
        // still narrow enough to catch a straight fade, which would give 0.333 instead of 0.222
        // for the start button.
        EXPECT_NEAR(o["alpha"].get<double>(), s.alpha, 0.01) << s.name;
    }
}

TEST(Title, ShownAgainItFadesFromBlackAndTheBadgeComesSooner) {
    test::Harness h;
    h.run("wait 2000\ntap 55 233\nwait 3000");
    h.engine().scenes().gotoScene("Opening");
    // No time passes between the move and this dump, so the cover is caught while still fully
    // black.
    json d = h.run("dump");
    json cover = objectNamed(d, "blackCover");
    ASSERT_FALSE(cover.is_null());
    EXPECT_EQ(cover["alpha"], 1);
    // 1300 ms: the badge is starting, the cover is gone.
    d = h.run("wait 1250\ndump");
    EXPECT_TRUE(objectNamed(d, "blackCover").is_null());
    EXPECT_TRUE(objectNamed(d, "badge").is_null());
    d = h.run("wait 900\ndump");
    // The dumps add up to 2150 ms, past the badge's start at 1300 plus its 800 ms fade.
    EXPECT_EQ(objectNamed(d, "badge")["alpha"], 0.8);
}

TEST(Title, ExitAsksAndQuitsOnYes) {
    auto h = onTitle();
    json d = h->run(std::string(kExit) + "\nwait 50\ndump");
    ASSERT_FALSE(d["alert"].is_null());
    EXPECT_EQ(d["alert"]["title"], "EXIT");
    EXPECT_EQ(d["alert"]["message"], "ゲームを終了します");
    EXPECT_EQ(d["alert"]["buttons"], json({"YES", "CANCEL"}));
    // Answers count from 1 in the order of the buttons, so 2 is CANCEL here. The same exit button
    // must work again afterwards.
    d = h->run("alert 2\nwait 50\ndump");
    EXPECT_TRUE(d["alert"].is_null());
    EXPECT_FALSE(h->engine().system().quitRequested());
    h->run(std::string(kExit) + "\nwait 50\nalert 1\nwait 50");
    // Quitting may already have ended the harness run by the time it is checked, so either sign
    // counts.
    EXPECT_TRUE(h->engine().system().quitRequested() || h->ended());
}

TEST(Title, MoreAppsOpensThePromotionPageFromTheSettings) {
    {
        auto h = onTitle();
        // With empty settings there is no address, and the button must then open nothing at all.
        h->shell().settings = {};
        json d = h->run(std::string(kMoreApps) + "\nwait 50\ndump");
        EXPECT_EQ(d["opened"], json::array());
    }
    const std::string content = test::makeTempDir("kormath-content-");
    std::ofstream(fs::path(content) / "settings.json")
        << R"({"promotionUrl": "https://apps.example.org/promo", "pcode": "kormath01"})";
    {
        // The settings are read while the harness starts, so each version of the file needs a new
        // harness. The temporary stream above is closed at the end of its statement, which puts
        // the text on disk before this.
        test::Harness h({.contentDir = content});
        EXPECT_EQ(h.shell().settings.promotionUrl, "https://apps.example.org/promo");
        json d = h.run(std::string("wait 2000\n") + kMoreApps + "\nwait 50\ndump");
        EXPECT_EQ(d["opened"], json({"https://apps.example.org/promo?pcode=kormath01"}));
    }
    // An address that already carries a query gets the code as one more parameter.
    std::ofstream(fs::path(content) / "settings.json")
        << R"({"promotionUrl": "https://apps.example.org/promo?lang=ja", "pcode": "kormath01"})";
    {
        test::Harness h({.contentDir = content});
        json d = h.run(std::string("wait 2000\n") + kMoreApps + "\nwait 50\ndump");
        EXPECT_EQ(d["opened"], json({"https://apps.example.org/promo?lang=ja&pcode=kormath01"}));
    }
    std::ofstream(fs::path(content) / "settings.json") << "{ not json";
    {
        test::Harness h({.contentDir = content});
        EXPECT_EQ(h.shell().settings.promotionUrl, "");
    }
    fs::remove_all(content);
}

// Settings over the size or nesting limits are refused whole, with a warning: no addresses.
TEST(Title, SettingsOverTheLimitsGiveNoAddresses) {
    const std::string content = test::makeTempDir("kormath-content-");
    // Each case carries this valid address, so an empty result can only mean that the whole file
    // was refused.
    const std::string url = R"("promotionUrl": "https://apps.example.org/promo")";
    struct Case {
        const char* label;
        std::string text;
        bool read;
    };
    // The two bad files are well-formed JSON and fail by their limits alone. The long string has 2
    // << 20 = 2097152 characters, about twice the limit, while 20 levels of nesting are still
    // accepted.
    const Case cases[] = {
        {"nested 80000 deep",
         "{" + url + ", \"x\": " + std::string(80000, '[') + std::string(80000, ']') + "}", false},
        {"over 1 MB", "{" + url + ", \"x\": \"" + std::string(2 << 20, 'a') + "\"}", false},
        {"within the limits", "{" + url + ", \"x\": " + std::string(20, '[') + std::string(20, ']') + "}",
         true},
    };
    for (const auto& c : cases) {
        std::ofstream(fs::path(content) / "settings.json", std::ios::trunc) << c.text;
        auto s = game::Settings::load((fs::path(content) / "settings.json").string());
        EXPECT_EQ(s.promotionUrl, c.read ? "https://apps.example.org/promo" : "") << c.label;
    }
    fs::remove_all(content);
}

}  // namespace
