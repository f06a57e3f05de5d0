// Start-up: the permanent layers, the sound bank and channels, the crickets, the menu button, the
// loading cover and the move to the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell.h"
#include "game/sounds.h"
#include "support/harness.h"

namespace {

using nlohmann::json;

// Picks the dump's sound entries that play the given file, in dump order. An empty result means
// that the dump lists no such sound.
std::vector<json> soundsOn(const json& dump, const std::string& file) {
    std::vector<json> out;
    for (const auto& s : dump["sounds"])
        if (s["file"] == file) out.push_back(s);
    return out;
}

// The two dumps, at 450 ms and 550 ms, bracket the half second: no scene yet at the first, the
// title at the second.
TEST(Boot, GoesToTheTitleHalfASecondLater) {
    test::Harness h;
    EXPECT_EQ(h.run("wait 450\ndump")["scene"], "");
    json d = h.run("wait 100\ndump");
    EXPECT_EQ(d["scene"], "Opening");
    EXPECT_EQ(d["previousScene"], "");
    EXPECT_EQ(d["adScene"], "opening");
    EXPECT_EQ(d["isSE"], "on");
    EXPECT_EQ(d["isBGM"], "on");
}

// Compares the stacking order from back to front. Stage children that are not listed are filtered
// out first, so other objects may lie between the layers without failing the test.
TEST(Boot, StacksThePermanentLayers) {
    test::Harness h;
    game::Shell& S = h.shell();
    eng::Group& stage = h.engine().stage();
    const std::vector<const eng::DisplayObject*> expected = {
        S.itemText.get(),     S.baseBackGround.get(), h.engine().sceneLayer().get(),
        S.gameTextBack.get(), S.gameTextZone.get(),   S.backToOpeningButton.get(),
        S.no_click.get(),     S.pillar.get(),         S.nowLoading.get()};
    std::vector<const eng::DisplayObject*> actual;
    for (const auto& c : stage.children())
        if (std::find(expected.begin(), expected.end(), c.get()) != expected.end()) actual.push_back(c.get());
    EXPECT_EQ(actual, expected);
    // A null layer already breaks the comparison above; this check names that as the cause.
    for (const auto* o : expected) EXPECT_NE(o, nullptr);
}

// No time is run here, so these are the values as start-up leaves them: the loading cover is still
// opaque and the menu button still hidden.
TEST(Boot, SharedServicesHaveTheirSettings) {
    test::Harness h;
    game::Shell& S = h.shell();
    EXPECT_EQ(S.lang, "ja");
    EXPECT_EQ(S.W, 480);
    EXPECT_EQ(S.H, 320);

    // Message strip, band and item text.
    EXPECT_EQ(S.gameTextZone->contentBounds().x, 240);
    EXPECT_EQ(S.gameTextZone->contentBounds().y, 20);
    EXPECT_EQ(S.gameTextZone->fontSize, 16);
    EXPECT_EQ(S.gameTextZone->type, "sceneMes");
    EXPECT_EQ(S.gameTextZone->alpha, 0);
    EXPECT_EQ(S.itemText->fontSize, 14.5);
    EXPECT_EQ(S.itemText->alpha, 0);
    eng::Rect band = S.gameTextBack->contentBounds();
    EXPECT_EQ(band.x, 0);
    EXPECT_EQ(band.y, 0);
    EXPECT_EQ(band.w, 480);
    EXPECT_EQ(band.h, 70);
    EXPECT_EQ(S.gameTextBack->alpha, 0);

    // Where the permanent pictures lie, and how they start.
    struct Layer {
        const char* name;
        const eng::DisplayObject* obj;
        eng::Rect r;
        // The object's own alpha, which is separate from the alpha of its fill colour; both are
        // checked where it matters.
        double alpha;
    };
    // The base background spans -20 to 500 across and -20 to 340 down, so it reaches 20 beyond the
    // 480 by 320 screen on every side.
    for (const Layer& l : {Layer{"gameTextZone", S.gameTextZone.get(), {240, 20, 300, 50}, 0},
                           Layer{"itemText", S.itemText.get(), {240, 20, 300, 50}, 0},
                           Layer{"baseBackGround", S.baseBackGround.get(), {-20, -20, 520, 360}, 1},
                           Layer{"no_click", S.no_click.get(), {0, 0, 480, 320}, 0},
                           Layer{"nowLoading", S.nowLoading.get(), {0, 0, 480, 320}, 1}}) {
        ASSERT_NE(l.obj, nullptr) << l.name;
        eng::Rect r = l.obj->contentBounds();
        EXPECT_EQ(r.x, l.r.x) << l.name;
        EXPECT_EQ(r.y, l.r.y) << l.name;
        EXPECT_EQ(r.w, l.r.w) << l.name;
        EXPECT_EQ(r.h, l.r.h) << l.name;
        EXPECT_EQ(l.obj->alpha, l.alpha) << l.name;
    }
    EXPECT_EQ(S.itemText->type, "sceneMes");
    EXPECT_EQ(S.nowLoading->fill.a, 1);
    EXPECT_EQ(S.baseBackGround->fill.r + S.baseBackGround->fill.g + S.baseBackGround->fill.b, 0);

    // The touch blocker is open, the menu button hidden at its place.
    EXPECT_EQ(S.no_click->alpha, 0);
    EXPECT_EQ(S.no_click->fill.a, 0);
    EXPECT_EQ(S.backToOpeningButton->id, "backButton");
    EXPECT_EQ(S.backToOpeningButton->alpha, 0);
    // The button ends at 425 + 55 = 480, flush with the right edge. The menu test taps 452, 92,
    // close to its centre, so moving the button means moving that tap.
    eng::Rect menu = S.backToOpeningButton->contentBounds();
    EXPECT_EQ(menu.x, 425);
    EXPECT_EQ(menu.y, 65);
    EXPECT_EQ(menu.w, 55);
    EXPECT_EQ(menu.h, 55);

    // Letterbox bars.
    struct Bar {
        const char* name;
        eng::Rect r;
    };
    // The bars touch the screen's edges from outside: the top one covers -100 to 0 and the right
    // one begins at 480, so neither hides part of the picture.
    for (const Bar& b : {Bar{"top", {0, -100, 480, 100}}, Bar{"bottom", {0, 320, 480, 100}},
                         Bar{"left", {-100, 0, 100, 320}}, Bar{"right", {480, 0, 100, 320}}}) {
        auto bar = S.pillar->findByName(b.name);
        ASSERT_TRUE(bar) << b.name;
        eng::Rect r = bar->contentBounds();
        EXPECT_EQ(r.x, b.r.x) << b.name;
        EXPECT_EQ(r.y, b.r.y) << b.name;
        EXPECT_EQ(r.w, b.r.w) << b.name;
        EXPECT_EQ(r.h, b.r.h) << b.name;
    }

    // Channels 1..32 map to themselves at full volume.
    ASSERT_EQ(S.sChannel.size(), 33u);
    // The list has 33 entries so that an index equals its channel number; entry 0 is left out of
    // the check.
    for (int i = 1; i <= 32; ++i) {
        EXPECT_EQ(S.sChannel[i], i);
        EXPECT_EQ(h.engine().audio().volume(i), 1) << i;
    }
}

TEST(Boot, LoadsEverySoundOfTheBankUnderItsName) {
    test::Harness h;
    game::Shell& S = h.shell();
    std::vector<std::string> files;
    for (const auto& e : game::kSoundTable) {
        // The table holds a pointer to a member for each sound, which picks the matching id out of
        // the shell's bank. A row pointing at the wrong member shows up as a wrong file name.
        eng::SoundId id = S.sounds.*(e.member);
        EXPECT_EQ(h.engine().audio().fileOf(id), std::string(e.file)) << e.name;
        files.push_back(std::string(e.file));
    }
    // Sorting is needed because std::unique only detects equal neighbours. It returns the end of
    // the list just when no file occurs twice.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(std::unique(files.begin(), files.end()), files.end()) << "every sound has its own file";
    // The crossed pair.
    EXPECT_EQ(h.engine().audio().fileOf(S.sounds.door_tyotto_sound), "sound/door-close.wav");
    // These two names and their files are crossed on purpose as far as this test goes: pairing
    // them by name would fail here.
    EXPECT_EQ(h.engine().audio().fileOf(S.sounds.door_close_sound), "sound/door_tyotto.wav");
}

// The waits add up to 650, 1100 and 1450 ms at the three dumps. At each of them the title is
// already the scene, yet taps must cause no click, no alert and no change of scene.
TEST(Boot, NoTouchReachesAnythingBeforeTheCoverIsGone) {
    test::Harness h;
    // The title's start button lies under the cover until it has faded out.
    for (const char* t : {"wait 600", "wait 400", "wait 300"}) {
        json d = h.run(std::string(t) + "\ntap 55 233\ntap 160 233\ntap 450 260\nwait 50\ndump");
        EXPECT_EQ(d["scene"], "Opening") << t;
        EXPECT_TRUE(soundsOn(d, "sound/CLICKS026.wav").empty()) << t;
        EXPECT_TRUE(d["alert"].is_null()) << t;
    }
    json d = h.run("wait 700\ndump");
    EXPECT_FALSE(h.shell().nowLoading);
    // The same tap that had no effect under the cover now starts the game, which shows that the
    // position was right and the cover was what held it back.
    d = h.run("tap 55 233\nwait 50\ndump");
    EXPECT_EQ(d["scene"], "main_a");
}

// Runs all four settings of the two switches; the expected result follows isBGM and ignores isSE.
TEST(Boot, CricketsFollowTheAmbientSwitchOnly) {
    struct Case {
        const char* se;
        const char* bgm;
        bool crickets;
    };
    for (const Case c : {Case{"on", "on", true}, Case{"off", "on", true}, Case{"on", "off", false},
                         Case{"off", "off", false}}) {
        test::Harness h;
        h.run("wait 2000");  // the title's own crickets are behind us
        h.shell().isSE = c.se;
        h.shell().isBGM = c.bgm;
        // Five minutes hold 50 intervals of 6 seconds. The limit below 50 therefore demands at
        // least one interval without a cricket, while the switched-on cases need at least one with
        // it.
        json d = h.run("wait 300000\ndump");
        auto played = soundsOn(d, "sound/korogi.wav");
        EXPECT_EQ(!played.empty(), c.crickets) << c.se << "/" << c.bgm;
        for (const auto& s : played) EXPECT_EQ(s["channel"], 25);
        // Some draws miss: not every 6 seconds.
        EXPECT_LT(played.size(), 50u);
    }
}

TEST(Boot, MenuButtonOpensAndClosesTheMenu) {
    test::Harness h;
    // The first wait outlasts the loading cover, and the second gives the room time to bring the
    // menu button to full alpha, which is asserted before it is tapped.
    h.run("wait 2000\ntap 55 233\nwait 3000");
    ASSERT_EQ(h.dump()["scene"], "main_a");
    game::Shell& S = h.shell();
    ASSERT_EQ(S.backToOpeningButton->alpha, 1);
    EXPECT_FALSE(S.isViewMunu);
    json d = h.run("tap 452 92\nwait 50\ndump");
    EXPECT_TRUE(S.isViewMunu);
    auto s = soundsOn(d, "sound/CLICKS026.wav");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]["channel"], 29);
    d = h.run("tap 452 92\nwait 50\ndump");
    EXPECT_FALSE(S.isViewMunu);
    s = soundsOn(d, "sound/CLICKS026.wav");
    // Again one click and not two: the expected list does not carry over the click of the first
    // tap.
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]["channel"], 29);
}

TEST(Boot, MessageStripShowsAndHides) {
    test::Harness h;
    h.run("wait 2000");
    game::Shell& S = h.shell();
    S.showMessage("手が届かない・・・・", 170, 20);
    json d = h.run("wait 300\ndump");
    EXPECT_EQ(d["message"]["text"], "手が届かない・・・・");
    EXPECT_EQ(d["message"]["alpha"], 0.6);
    EXPECT_EQ(S.gameTextBack->alpha, 0.6);
    EXPECT_EQ(S.gameTextZone->x, 170);
    // The label is on top of the stage; the band stays where it was.
    EXPECT_EQ(h.engine().stage().children().back().get(), S.gameTextZone.get());
    // No time passes between this hide and the next show, so the hide's fade is still pending when
    // the new message arrives. If it were not cancelled, the strip would be at 0 after the wait
    // below instead of 0.6.
    S.hideMessage();
    // A show right after a hide wins over the hide still running.
    S.showMessage("ここの鍵では無いようだ", 155, 20);
    d = h.run("wait 400\ndump");
    EXPECT_EQ(d["message"]["alpha"], 0.6);
    S.hideMessage();
    d = h.run("wait 400\ndump");
    EXPECT_EQ(d["message"]["alpha"], 0);
    EXPECT_EQ(S.gameTextBack->alpha, 0);
}

TEST(Boot, DumpCarriesTheGameState) {
    test::Harness h;
    json d = h.run("wait 2000\ntap 55 233\nwait 100\ndump");
    // Only the presence of the keys is tested, so a key whose value is null passes too.
    for (const char* k :
         {"record", "selectedItem", "panel", "viewerItem", "message", "itemText", "isSE", "isBGM", "adScene"})
        EXPECT_TRUE(d.contains(k)) << k;
    // Set by the tap on the start button, so the dump shows the live record and not its initial
    // values.
    EXPECT_EQ(d["record"]["game_start"], 1);
    EXPECT_EQ(d["adScene"], "inGame");
    EXPECT_TRUE(d["panel"]["exists"]);
}

}  // namespace
