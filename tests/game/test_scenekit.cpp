// The scene kit's parts: the lock mechanics, sequences (blocking, cut-scenes, stopping), the record
// turned into what shows, named controls in the dump and moves that cannot happen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/data/initSaveDataT.h"
#include "game/data/itemCatalogue.h"
#include "game/getItemPanelGroup.h"
#include "game/scene/kit/locks.h"
#include "game/scene/sceneRegistry.h"
#include "game/scene/stageScene.h"
#include "game/shell.h"
#include "support/harness.h"

namespace {

using nlohmann::json;

// ---- locks ----

TEST(DialLock, TurnsWrapFromNineToZeroAndTheCodeIsComparedAfterEachTurnOnly) {
    game::DialLock lock({0, 0, 1});
    EXPECT_EQ(lock.digit(0), 0);
    // 0 0 0 is not the code; 0 0 1 is, on the turn that makes it.
    EXPECT_TRUE(lock.turn(2));
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(lock.turn(0));
    EXPECT_EQ(lock.digit(0), 9);
    EXPECT_TRUE(lock.turn(0));  // 9 -> 0: the code again
    EXPECT_EQ(lock.digit(0), 0);
    EXPECT_FALSE(lock.turn(7));  // no such dial: nothing turns
}

TEST(DialLock, OpensOnTheCompletingTurnWhicheverDialIsLast) {
    for (size_t last = 0; last < 3; ++last) {
        game::DialLock lock({4, 7, 1});
        const int code[3] = {4, 7, 1};
        bool opened = false;
        for (size_t d = 0; d < 3; ++d) {
            if (d == last) continue;
            for (int t = 0; t < code[d]; ++t) opened = lock.turn(d) || opened;
        }
        EXPECT_FALSE(opened) << last;
        for (int t = 0; t < code[last] - 1; ++t) EXPECT_FALSE(lock.turn(last));
        EXPECT_TRUE(lock.turn(last)) << "last dial " << last;
    }
}

TEST(SequenceLock, OpensWhenTheLastPressesEqualTheCode) {
    // Directions of a code with a repeat, so that a code start hides inside other presses.
    const std::vector<int> code = {0, 1, 0, 3, 2};
    struct Case {
        const char* what;
        std::vector<int> presses;
        bool opens;
        size_t progress;
    };
    const Case cases[] = {
        {"the code alone", {0, 1, 0, 3, 2}, true, 5},
        {"the code after other presses", {3, 3, 2, 0, 1, 0, 3, 2}, true, 5},
        {"a code start repeated", {0, 1, 0, 1, 0, 3, 2}, true, 5},
        {"a wrong press starts over", {0, 1, 0, 2, 3, 2}, false, 0},
        {"after a wrong press only a full code opens", {0, 1, 0, 2, 0, 1, 0, 3, 2}, true, 5},
        {"the start of the code", {0, 1, 0}, false, 3},
        {"one short", {1, 0, 3, 2}, false, 0},
    };
    for (const auto& c : cases) {
        game::SequenceLock lock(code);
        bool opened = false;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            const bool now = lock.press(c.presses[i]);
            if (i + 1 < c.presses.size() && now && !c.opens) ADD_FAILURE() << c.what << ": opened early";
            opened = now;
        }
        EXPECT_EQ(opened, c.opens) << c.what;
        EXPECT_EQ(lock.progress(), c.progress) << c.what;
    }
}

TEST(SequenceLock, ButtonsCodeWithRepeatedPresses) {
    game::SequenceLock lock({1, 1, 3, 3, 2, 2});
    for (int p : {1, 1, 3, 1, 1, 3, 3, 2}) EXPECT_FALSE(lock.press(p));
    EXPECT_EQ(lock.progress(), 5u);
    EXPECT_TRUE(lock.press(2));
    lock.clear();
    EXPECT_EQ(lock.progress(), 0u);
}

// ---- sequences and the record in scenes ----

// A room built by a test: `build` adds what the case needs, `refresh` counts its runs.
class KitRoom : public game::StageScene {
public:
    KitRoom(game::Shell& s, std::function<void(KitRoom&)> build) : StageScene(s), build_(std::move(build)) {}

    using StageScene::backArrow;
    using StageScene::f;
    using StageScene::picture;
    using StageScene::play;
    using StageScene::rightArrow;
    using StageScene::S;
    using StageScene::sequenceRunning;
    using StageScene::set;
    using StageScene::spot;
    using StageScene::viewPanel;

    int refreshes = 0;
    std::vector<std::string> log;
    std::function<void()> onRefresh;

protected:
    void build() override {
        if (build_) build_(*this);
    }
    void refresh() override {
        ++refreshes;
        if (onRefresh) onRefresh();
    }

private:
    std::function<void(KitRoom&)> build_;
};

class SceneKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        h_ = std::make_unique<test::Harness>();
        h_->run("wait 2000");
    }
    void room(const std::string& name, std::function<void(KitRoom&)> build) {
        game::Shell& S = h_->shell();
        h_->engine().scenes().registerScene(name,
                                            [&S, build] { return std::make_unique<KitRoom>(S, build); });
    }
    void go(const std::string& name) {
        h_->engine().scenes().gotoScene(name, {},
                                        {{"data", std::make_shared<json>(game::initialKormathData())}});
        h_->run("wait 50");
    }
    KitRoom* current() { return dynamic_cast<KitRoom*>(h_->engine().scenes().current()); }
    double blocker() { return h_->shell().no_click->alpha; }
    std::unique_ptr<test::Harness> h_;
};

TEST_F(SceneKitTest, ABlockingSequenceHoldsTheBlockerAndTheRefreshUntilItEnds) {
    room("kit_a", [](KitRoom& r) {
        r.spot("start", {100, 100, 100, 100}).onTap([&r] {
            r.set(game::Field::tubo_water, 1);
            r.play(game::blocking().wait(500).then([&r] { r.log.push_back("middle"); }).wait(500));
        });
    });
    go("kit_a");
    const int before = current()->refreshes;
    EXPECT_EQ(before, 1);  // once after building
    h_->run("tap 150 150\nwait 100");
    EXPECT_EQ(blocker(), 1);
    EXPECT_EQ(current()->refreshes, before);  // held off while the sequence runs
    h_->run("wait 500");
    EXPECT_EQ(current()->log, std::vector<std::string>{"middle"});
    EXPECT_EQ(blocker(), 1);
    h_->run("wait 500");
    EXPECT_EQ(blocker(), 0);
    EXPECT_FALSE(current()->sequenceRunning());
    EXPECT_EQ(current()->refreshes, before + 1);
}

TEST_F(SceneKitTest, ANewSequenceStopsTheOldOneAndLeavingStopsIt) {
    room("kit_a", [](KitRoom& r) {
        r.play(game::sequence().wait(300).then([&r] { r.log.push_back("old"); }));
        r.play(game::blocking().wait(600).then([&r] { r.log.push_back("new"); }));
        r.rightArrow(game::SceneId{"kit_b"});
    });
    room("kit_b", nullptr);
    go("kit_a");
    h_->run("wait 1000");
    EXPECT_EQ(current()->log, std::vector<std::string>{"new"});
    EXPECT_EQ(blocker(), 0);

    // Left in the middle of a blocking sequence (by a move the blocker cannot stop), the rest of it
    // never runs and the blocker goes with it.
    go("kit_a");
    h_->engine().scenes().gotoScene("kit_b");
    h_->run("wait 1000");
    EXPECT_EQ(h_->dump()["scene"], "kit_b");
    EXPECT_EQ(blocker(), 0);
}

TEST_F(SceneKitTest, ACutSceneTakesTheControlsAwayAndBringsThemBack) {
    room("kit_a", [](KitRoom& r) {
        r.backArrow(game::SceneId{"kit_b"});
        r.spot("start", {100, 100, 100, 100}).onTap([&r] { r.play(game::cutScene().wait(1000)); });
    });
    room("kit_b", nullptr);
    go("kit_a");
    game::Shell& S = h_->shell();
    S.backToOpeningButton->alpha = 1;
    h_->run("tap 150 150\nwait 100");
    auto arrow = current()->view()->findByName("arrowBackButton");
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->alpha, 0);
    EXPECT_EQ(S.backToOpeningButton->alpha, 0);
    h_->run("wait 1000\nwait 600");
    EXPECT_EQ(arrow->alpha, 0.8);
    EXPECT_EQ(S.backToOpeningButton->alpha, 0.8);
}

// The room's opening fades the menu button, the panel button and the arrows in from 1600 ms. A
// cut-scene that starts while they still fade keeps them away until it ends.
TEST(SceneKitOpening, ACutSceneStartedDuringTheOpeningFadesKeepsTheButtonsHidden) {
    test::Harness h;
    game::Shell& S = h.shell();
    // The view to the right of the room plays a cut-scene as soon as it is entered.
    h.engine().scenes().registerScene("main_b", [&S] {
        return std::make_unique<KitRoom>(S, [](KitRoom& r) { r.play(game::cutScene().wait(1500)); });
    });
    h.run("wait 2100\ntap 55 233.5\nwait 1700");  // new game; the opening fades have begun
    ASSERT_EQ(h.dump()["scene"], "main_a");
    ASSERT_GT(S.backToOpeningButton->alpha, 0);
    ASSERT_LT(S.backToOpeningButton->alpha, 1);
    h.run("tap 452.5 160\nwait 100");
    ASSERT_EQ(h.dump()["scene"], "main_b");
    for (int t = 0; t < 12; ++t) {
        EXPECT_EQ(S.backToOpeningButton->alpha, 0) << t * 100 << " ms into the cut-scene";
        EXPECT_EQ(S.itemPanelHandler->itemButton->alpha, 0) << t * 100 << " ms into the cut-scene";
        h.run("wait 100");
    }
    h.run("wait 1200");
    EXPECT_EQ(S.backToOpeningButton->alpha, 0.8);
    EXPECT_EQ(S.itemPanelHandler->itemButton->alpha, 0.8);
}

TEST_F(SceneKitTest, RefreshRunsAfterEveryAnswerAndDumpsNameTheControls) {
    room("kit_a", [](KitRoom& r) {
        auto lamp = r.picture(game::pic::main_a_stone, 0);
        r.onRefresh = [&r, lamp] { lamp->alpha = r.f(game::Field::main_a_stone) == 1 ? 1 : 0; };
        r.spot("switch", {100, 100, 100, 100}).onTap([&r] { r.set(game::Field::main_a_stone, 1); });
    });
    go("kit_a");
    json d = h_->run("tap 150 150\nwait 50\ndump");
    bool spot = false, stone = false;
    for (const auto& o : d["objects"]) {
        spot = spot || o["name"] == "switch";
        stone = stone || (o["name"] == "main_a_stone" && o["image"] == game::pic::main_a_stone.path);
    }
    EXPECT_TRUE(spot);
    EXPECT_TRUE(stone);  // shown by the refresh after the answer
}

TEST_F(SceneKitTest, AMoveToAMissingSceneHidesNothingAndStays) {
    room("kit_a", [](KitRoom& r) {
        r.rightArrow(game::SceneId{"kit_nowhere"});
        game::PanelSkin skin;
        skin.backImg = "img/itemPanel_003_43248.png";
        skin.frameImg = "img/itemFrame_003_4848.png";
        r.S.itemPanelHandler->newPanel(json::object(), skin, game::itemCatalogue(), false, 300, r.record(),
                                       "big");
        r.viewPanel();
    });
    go("kit_a");
    h_->run("wait 500");
    ASSERT_TRUE(h_->shell().itemPanelHandler->isOpen());
    json d = h_->run("tap 452.5 160\nwait 500\ndump");
    EXPECT_EQ(d["scene"], "kit_a");
    EXPECT_TRUE(h_->shell().itemPanelHandler->isOpen());
}

TEST(SceneNames, EveryNameTheGameCanMoveToIsAScene) {
    const auto& names = game::allSceneNames();
    EXPECT_EQ(names.front(), game::to::Opening.name);
    EXPECT_EQ(names.back(), game::to::main_h_switch_angou.name);
    // Every scene of the list has its class, so no move of the game can end on a missing one.
    const auto& made = game::sceneMakers();
    std::vector<std::string> missing;
    for (const auto& n : names)
        if (!made.count(n)) missing.push_back(n);
    EXPECT_TRUE(missing.empty()) << "scenes not built: " << ::testing::PrintToString(missing);
}

}  // namespace
