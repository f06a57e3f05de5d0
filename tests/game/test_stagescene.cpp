// The stage-scene base: where the record comes from, saving on exit, hotspots, arrows, rattle,
// replacing the background, pick-up and timers that outlive their scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/data/initSaveDataT.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"
#include "game/shell.h"
#include "support/harness.h"

namespace {

using nlohmann::json;

// A small room built by a test: a callback gets the scene to add what the case needs.
class TestRoom : public game::StageScene {
public:
    // The base part is constructed before build_ is set, so build() can work only once this
    // constructor has finished. The messages flag goes straight to the base and decides whether
    // the scene uses the message strip.
    TestRoom(game::Shell& s, std::function<void(TestRoom&)> build, bool messages)
        : StageScene(s, messages), build_(std::move(build)) {}

    using StageScene::after;
    using StageScene::arrows;
    using StageScene::backArrow;
    using StageScene::backdrop;
    using StageScene::background;
    using StageScene::f;
    using StageScene::leftArrow;
    using StageScene::move;
    using StageScene::pickUp;
    using StageScene::picture;
    using StageScene::rattle;
    using StageScene::rightArrow;
    using StageScene::set;
    using StageScene::showMessage;
    using StageScene::snd;
    using StageScene::spot;

    // Hotspot callbacks write here. The log belongs to one scene object, so entering the room
    // again starts with an empty one.
    std::vector<std::string> log;
    // Runs over channels 1 to 5 and steps before it plays, so the first sound comes out on 2 and
    // the fifth wraps round to 1.
    game::RotatingChannel channel{1, 5};

protected:
    void build() override {
        // Rooms registered with nullptr have no callback, and calling an empty std::function would
        // throw. The check turns them into bare rooms that serve as targets.
        if (build_) build_(*this);
    }

private:
    std::function<void(TestRoom&)> build_;
};

class StageSceneTest : public ::testing::Test {
protected:
    // A new harness for each case means a new scene registry too, so rooms with the same name,
    // such as test_a, do not clash between cases.
    void SetUp() override {
        h_ = std::make_unique<test::Harness>();
        h_->run("wait 2000");  // the title is up and the cover gone
    }
    // Registers a room under a name; `build` fills it.
    void room(const std::string& name, std::function<void(TestRoom&)> build, bool messages = false) {
        // The factory runs long after this call has returned, so build and messages are captured
        // by value. S refers to the shell held by the harness, which outlives the scenes. A new
        // TestRoom is made on each entry.
        game::Shell& S = h_->shell();
        h_->engine().scenes().registerScene(
            name, [&S, build, messages] { return std::make_unique<TestRoom>(S, build, messages); });
    }
    // The target is looked up when the move happens, so rooms may be registered in any order
    // before it. The 50 ms let the new scene settle before the case looks at it.
    void go(const std::string& name, eng::SceneParams p = {}) {
        h_->engine().scenes().gotoScene(name, {}, std::move(p));
        h_->run("wait 50");
    }
    // Gives null when the current scene is not a TestRoom, for example on the title, which is why
    // the cases assert on it before using it.
    TestRoom* current() { return dynamic_cast<TestRoom*>(h_->engine().scenes().current()); }
    std::unique_ptr<test::Harness> h_;
};

TEST_F(StageSceneTest, RecordComesFromTheMoveAndTravelsOn) {
    room("test_a", [](TestRoom& r) { r.rightArrow(game::SceneId{"test_b"}); });
    room("test_b", [](TestRoom& r) { r.leftArrow(game::SceneId{"test_a"}); });
    auto rec = std::make_shared<json>(game::initialKormathData());
    (*rec)["extra"] = "kept";
    go("test_a", {{"data", rec}});
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->record(), rec);  // the very object, not a copy
    current()->set(game::Field::tubo_water, 1);

    // The point lies inside the right arrow, which covers x 430 to 475 and y 130 to 190. The case
    // never asks for a save: the move alone must write the file.
    h_->run("tap 450 160\nwait 50");
    ASSERT_EQ(h_->engine().scenes().currentName(), "test_b");
    EXPECT_EQ(current()->record(), rec);
    // Leaving saved the record whole, unknown fields included.
    auto file = h_->readSave("kormathData");
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)["tubo_water"], 1);
    EXPECT_EQ((*file)["extra"], "kept");
}

TEST_F(StageSceneTest, WithoutParametersTheRecordIsReadFromTheFile) {
    room("test_a", nullptr);
    json saved = game::initialKormathData();
    // One field differs from the initial record. Without it a scene that ignored the file and fell
    // back to the initial values would pass as well.
    saved["main_a_stone"] = 2;
    h_->writeSave("kormathData", saved);
    go("test_a");
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(*current()->record(), saved);
}

TEST_F(StageSceneTest, AnUnusableSavedRecordGivesTheInitialOneAndNeverCrashes) {
    room("test_a", nullptr);
    // The first text does not parse at all. The others are valid JSON but no object, so a check
    // for parse errors alone would let them through.
    for (const char* text : {"garbage{", "[]", "[1,2]", "5", "\"text\""}) {
        h_->writeSaveText("kormathData", text);
        go("test_a");
        ASSERT_NE(current(), nullptr) << text;
        EXPECT_EQ(*current()->record(), game::initialKormathData()) << text;
        // Leaving the room saves its record over the bad text. The next text is therefore written
        // after this move and before the next entry, otherwise the scene would read a good file.
        go("Opening");
    }
    // A move that passes something else than a record is no crash either.
    go("test_a", {{"data", std::string("not a record")}});
    ASSERT_NE(current(), nullptr);
    EXPECT_TRUE(current()->record()->is_object());
}

TEST_F(StageSceneTest, MessageStripFadesOutWhenAMessageSceneIsLeft) {
    room(
        "test_msg", [](TestRoom& r) { r.rightArrow(game::SceneId{"test_plain"}); }, true);
    // Both rooms have their right arrow in the same place, so one tap position leads from the
    // message room to the plain one and later back again.
    room("test_plain", [](TestRoom& r) { r.rightArrow(game::SceneId{"test_msg"}); });
    go("test_msg");
    current()->showMessage("手が届かない・・・・", 170);
    h_->run("wait 300");
    EXPECT_EQ(h_->dump()["message"]["alpha"], 0.6);
    h_->run("tap 450 160\nwait 250");
    double mid = h_->dump()["message"]["alpha"];
    EXPECT_GT(mid, 0);  // 500 ms, not 300
    EXPECT_LT(mid, 0.6);
    // Together with the 250 ms above this makes 550 ms since the tap, just past the 500 ms fade.
    h_->run("wait 300");
    EXPECT_EQ(h_->dump()["message"]["alpha"], 0);

    // A scene without messages leaves the strip alone.
    h_->shell().showMessage("x", 170, 20);
    // This tap leaves the plain room. The 600 ms are longer than the fade, so a strip that had
    // wrongly begun to fade would be at 0 by now instead of 0.6.
    h_->run("wait 300\ntap 450 160\nwait 600");
    EXPECT_EQ(h_->dump()["message"]["alpha"], 0.6);
}

TEST_F(StageSceneTest, HotspotsActOnEndedAndSwallowTheTouch) {
    room("test_a", [](TestRoom& r) {
        r.background(game::pic::main_a);
        // This spot covers 100 to 200 in both directions and the next one 150 to 250, so 120,120
        // hits only the first and 175,175 lies in both.
        auto below = r.spot("s", {100, 100, 100, 100});
        below.onTap([&r] { r.log.push_back("below"); });
        auto above = r.spot("s", {150, 150, 100, 100});
        above.onTap([&r] { r.log.push_back("above"); });
        auto off = r.spot("s", {300, 0, 100, 100});
        off.onTap([&r] { r.log.push_back("off"); });
        off.enabled(false);
        EXPECT_EQ(below.button()->defaultImage, "img/sikaku.png");
        EXPECT_FALSE(off.isEnabled());
    });
    go("test_a");
    TestRoom* r = current();
    h_->run("down 120 120\nwait 50");
    EXPECT_TRUE(r->log.empty());  // nothing before the touch ends
    h_->run("up 120 120\nwait 50");
    h_->run("tap 175 175\nwait 50");                         // the overlap: the later one takes it
    h_->run("tap 350 50\nwait 50");                          // disabled
    h_->run("down 120 120\nmove 30 30\nup 30 30\nwait 50");  // ended away from it
    // The whole log is compared, so a touch that reached both overlapping spots, the disabled one
    // or the spot the finger had left would show up as an extra entry.
    EXPECT_EQ(r->log, (std::vector<std::string>{"below", "above"}));
}

TEST_F(StageSceneTest, AHotspotDisabledWhenTheTouchBeginsStillSeesItsEnd) {
    room("test_a", [](TestRoom& r) {
        auto spot = r.spot("s", {100, 100, 100, 100});
        // Lies exactly over the first spot and was added later, so it would win the touch if it
        // were enabled. Being disabled at first, it lets the touch through to the one below.
        auto other = r.spot("s", {100, 100, 100, 100});
        other.enabled(false);
        other.onTap([&r] { r.log.push_back("other"); });
        // The handles are captured by value because the local ones are gone when the touch
        // arrives; mutable allows non-const calls on these copies.
        spot.onTouch([&r, spot, other](const eng::TouchEvent& e) mutable {
            r.log.push_back(eng::toString(e.phase));
            if (e.phase == eng::TouchPhase::Began) {
                // The two spots swap roles in the middle of the touch. The running touch must stay
                // with the spot where it began, and must not count as a tap on the one that is now
                // enabled.
                spot.enabled(false);
                other.enabled(true);
            }
        });
    });
    go("test_a");
    h_->run("tap 150 150\nwait 50");
    auto& log = current()->log;
    // Other phases may come between the first and the last, so the count is only a lower bound. It
    // also protects front() and back(), which are undefined on an empty vector.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), std::string(eng::toString(eng::TouchPhase::Began)));
    EXPECT_EQ(log.back(), std::string(eng::toString(eng::TouchPhase::Ended)));
    EXPECT_EQ(std::count(log.begin(), log.end(), "other"), 0);
}

TEST_F(StageSceneTest, ArrowsHaveTheirIdsPicturesAndPlaces) {
    room("test_a", [](TestRoom& r) {
        r.leftArrow(game::SceneId{"test_l"});
        r.rightArrow(game::SceneId{"test_r"});
        r.backArrow(game::SceneId{"test_b"});
    });
    for (const char* n : {"test_l", "test_r", "test_b"}) room(n, nullptr);
    go("test_a");
    struct Expect {
        const char* id;
        const char* image;
        const char* over;
        eng::Rect r;
        const char* target;
    };
    const Expect expected[] = {
        {"arrowLeftButton", "img/arrowLeft.png", "img/arrowLeft_over.png", {0, 130, 45, 60}, "test_l"},
        {"arrowRightButton", "img/arrowRight.png", "img/arrowRight_over.png", {430, 130, 45, 60}, "test_r"},
        {"arrowBackButton", "img/arrow_002.png", "img/arrow_002_over.png", {-5, 215, 60, 45}, "test_b"},
    };
    // The arrows come in the order in which the room made them, left, right, back, and the table
    // above follows that order. The size is asserted first because the loop indexes both by
    // position.
    const auto arrows = current()->arrows();
    ASSERT_EQ(arrows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const auto& e = expected[i];
        const auto& b = arrows[i];
        EXPECT_EQ(b->id, e.id);
        EXPECT_EQ(b->defaultImage, e.image);
        EXPECT_EQ(b->overImage, e.over);
        EXPECT_EQ(b->alpha, 0.8);
        eng::Rect r = b->contentBounds();
        EXPECT_EQ(r.x, e.r.x) << e.id;
        EXPECT_EQ(r.y, e.r.y) << e.id;
        EXPECT_EQ(r.w, e.r.w) << e.id;
        EXPECT_EQ(r.h, e.r.h) << e.id;
    }
    for (const auto& e : expected) {
        go("test_a");
        // Taps the middle of the arrow. For the back arrow that is -5 + 60 / 2 = 25 and 215 + 45 /
        // 2 = 237.5, so the strip of it beyond the left edge does not matter.
        h_->tap(std::max(1.0, e.r.x + e.r.w / 2), e.r.y + e.r.h / 2);
        h_->run("wait 50");
        EXPECT_EQ(h_->engine().scenes().currentName(), e.target) << e.id;
        EXPECT_EQ(h_->engine().scenes().previousName(), "test_a") << e.id;
    }
}

TEST_F(StageSceneTest, RattlePlaysOnTheRotatingChannelAndShowsThePictureWhileDown) {
    // Lives in the test because it is filled while the room is built and then used both by the
    // touch callback and by the checks below. The callbacks hold a reference to it, so it must
    // outlive the room.
    eng::Handle<eng::ImageRect> pulled;
    room("test_a", [&pulled](TestRoom& r) {
        pulled = r.picture("img/tolvane/main_a_door_hiku.jpg", {123, 0, 239, 320}, 0);
        auto spot = r.spot("s", {110, 140, 100, 120});
        spot.onTouch([&r, &pulled](const eng::TouchEvent& e) {
            r.rattle(e, r.snd().door_tyotto_sound, r.channel, pulled);
        });
    });
    go("test_a");
    std::vector<int> channels;
    for (int i = 0; i < 6; ++i) {
        // Each run ends with a dump, which takes the sounds played so far.
        json d = h_->run("down 150 200\nwait 50");
        EXPECT_EQ(pulled->alpha, 1);
        for (const auto& snd : d["sounds"])
            if (snd["file"] == "sound/door-close.wav") channels.push_back(snd["channel"]);
        h_->run("up 150 200\nwait 50");
        EXPECT_EQ(pulled->alpha, 0);
    }
    // Six presses go once round the five channels and one step further, which shows both the start
    // on 2 and the wrap from 5 to 1.
    EXPECT_EQ(channels, (std::vector<int>{2, 3, 4, 5, 1, 2}));

    h_->shell().isSE = "off";
    json d = h_->run("down 150 200\nwait 50");
    EXPECT_EQ(pulled->alpha, 1);  // the picture shows without sound
    EXPECT_TRUE(d["sounds"].empty());
    h_->run("up 150 200");
}

TEST_F(StageSceneTest, ReplacedBackgroundSitsAboveTheBaseAndIsKeptSingle) {
    room("test_a", [](TestRoom& r) {
        r.background(game::pic::main_b_door);
        r.picture("img/tolvane/overlay.png", {10, 10, 20, 20});
        r.spot("s", {0, 0, 10, 10});
        r.backdrop(game::pic::main_b_door_open);
        r.backdrop(game::pic::main_b_door_knob);
    });
    go("test_a");
    auto view = current()->view();
    // Children count from 1: the base, the replacing background, the overlay and the spot. A fifth
    // would mean that the first backdrop stayed when the second one came. The replacement sits at
    // 2 although it was added last.
    ASSERT_EQ(view->numChildren(), 4);
    auto second = view->child(2).as<eng::ImageRect>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->path, game::pic::main_b_door_knob.path);
    EXPECT_EQ(second->contentBounds().w, 480);
    EXPECT_EQ(view->child(1).as<eng::ImageRect>()->path, "img/tolvane/main_b_door.jpg");
}

TEST_F(StageSceneTest, PickUpTakesTheItemIntoTheRecordAndThePanel) {
    eng::Handle<eng::ImageRect> lying;
    room("test_a", [&lying](TestRoom& r) {
        lying = r.picture("img/tolvane/item_oiler_gamen.jpg", {121.5, 91.7, 115.5, 61.5});
        auto spot = r.spot("s", {130, 80, 100, 100});
        spot.onTap([&r, spot, &lying] { r.pickUp(game::Item::oiler, spot, lying); });
    });
    room("test_after", nullptr);
    go("test_a", {{"data", std::make_shared<json>(game::initialKormathData())}});
    json d = h_->run("tap 180 130\nwait 50\ndump");
    // The item list is indexed from 0, so item 3, the oiler, is at index 2. Picking up sets this
    // entry and the separate item_oiler field, and both have to agree.
    EXPECT_EQ(d["record"]["item"][2], 1);
    EXPECT_EQ(d["record"]["item_oiler"], 1);
    EXPECT_FALSE(lying->isVisible);
    bool sound = false;
    for (const auto& s : d["sounds"])
        sound = sound || (s["file"] == "sound/item03.wav" && s["channel"] == 30);
    EXPECT_TRUE(sound);
}

TEST_F(StageSceneTest, TimersOfALeftSceneDoNothing) {
    // Declared outside the rooms so that a timer firing after its scene has gone would still have
    // a valid counter to raise, and the mistake would show as a number.
    int fired = 0;
    room("test_a", [&fired](TestRoom& r) {
        r.after(1000, [&fired] { ++fired; });
        r.rightArrow(game::SceneId{"test_b"});
    });
    room("test_b", nullptr);
    go("test_a");
    h_->run("tap 450 160\nwait 2000");
    EXPECT_EQ(fired, 0);
    go("test_a");
    // With the 50 ms inside go() the new scene has lived 1150 ms, so its 1000 ms timer has fired.
    // A count of 2 would mean that the timer of the first visit came through as well.
    h_->run("wait 1100");
    EXPECT_EQ(fired, 1);
}

TEST(SceneRegistry, KnowsEverySceneOfTheGameAndGoingToAMissingOneStays) {
    const auto& names = game::allSceneNames();
    EXPECT_EQ(names.size(), 54u);
    for (const char* n : {"Opening", "end", "main_a", "main_c_spring_susumu_up", "main_h_switch_angou",
                          "main_d_metalbox_key", "main_e_window"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    // std::unique finds only equal neighbours, so the names are sorted first, in a copy because
    // the registry list is const. It returns the end when no name occurs twice.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());

    test::Harness h;
    h.run("wait 2000");
    EXPECT_FALSE(h.engine().scenes().gotoScene("no_such_scene"));
    EXPECT_EQ(h.dump()["scene"], "Opening");
    EXPECT_TRUE(h.engine().scenes().isRegistered("Opening"));
}

}  // namespace
