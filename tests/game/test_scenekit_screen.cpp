// The scene kit's spots over the whole screen and its alerts: a spot above the item panel and the
// menu button that goes with its scene, and alert answers that settle the scene like a spot's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/data/initSaveDataT.h"
#include "game/getItemPanelGroup.h"
#include "game/scene/stageScene.h"
#include "game/shell.h"
#include "support/harness.h"

namespace {

using nlohmann::json;

// A stage scene whose content comes from the test: build() hands the room to the stored function,
// and a null function leaves it empty. The using lines make the inherited members callable from
// the tests' lambdas.
class ScreenRoom : public game::StageScene {
public:
    ScreenRoom(game::Shell& s, std::function<void(ScreenRoom&)> build)
        : StageScene(s), build_(std::move(build)) {}

    using StageScene::ask;
    using StageScene::screenSpot;
    using StageScene::spot;

    int refreshes = 0;
    std::vector<std::string> log;
    // Handle of a spot, kept in the room so that the spot's own tap handler can remove it.
    game::Spot kept;

protected:
    void build() override {
        if (build_) build_(*this);
    }
    void refresh() override { ++refreshes; }

private:
    std::function<void(ScreenRoom&)> build_;
};

class SceneKitScreen : public ::testing::Test {
protected:
    void SetUp() override {
        h_ = std::make_unique<test::Harness>();
        h_->run("wait 2000");
        room("kit_other", nullptr);
    }
    // The maker holds its own copy of `build`, so each visit makes a new room with an empty log
    // and a refresh count from zero.
    void room(const std::string& name, std::function<void(ScreenRoom&)> build) {
        game::Shell& S = h_->shell();
        h_->engine().scenes().registerScene(name,
                                            [&S, build] { return std::make_unique<ScreenRoom>(S, build); });
    }
    // Each call passes newly made initial data, and the short wait lets the move take effect
    // before current() is read.
    void go(const std::string& name) {
        h_->engine().scenes().gotoScene(name, {},
                                        {{"data", std::make_shared<json>(game::initialKormathData())}});
        h_->run("wait 50");
    }
    // Null when the scene showing is not a ScreenRoom, such as one of the game's own rooms.
    ScreenRoom* current() { return dynamic_cast<ScreenRoom*>(h_->engine().scenes().current()); }
    // Counts the stage's direct children whether they show or not, so 0 means a spot was taken off
    // and not just made invisible.
    int onStage(const std::string& name) {
        int n = 0;
        for (const auto& c : h_->engine().stage().children()) n += c->name == name;
        return n;
    }
    std::unique_ptr<test::Harness> h_;
};

TEST_F(SceneKitScreen, AScreenSpotLiesOverThePanelAndTheMenuButtonUntilRemoved) {
    room("kit_a", [](ScreenRoom& r) {
        r.spot("put", {0, 0, 100, 100}).onTap([&r] {
            r.kept = r.screenSpot("over", {0, 0, 480, 320}).onTap([&r] {
                r.log.push_back("over");
                // The first tap makes the log size 1 and the spot stays for the next check; the
                // second makes it 2 and the spot goes.
                if (r.log.size() == 2) r.kept.remove();
            });
        });
    });
    game::Shell& S = h_->shell();
    h_->run("wait 100\ntap 55 233.5\nwait 2700");  // a new game: the room builds the panel
    go("kit_a");
    ASSERT_TRUE(S.itemPanelHandler->itemButton);
    h_->run("tap 50 50\nwait 50");
    ASSERT_EQ(onStage("over"), 1);
    // Read after the tap on "put", whose own answer also refreshes, so the +1 below belongs to the
    // tap on "over" alone.
    const int before = current()->refreshes;
    // A tap on the menu button or the panel button reaches the spot instead.
    h_->run("tap 452 92\nwait 400");
    EXPECT_FALSE(S.isViewMunu);
    EXPECT_EQ(current()->refreshes, before + 1) << "the scene settles after its answer";
    h_->run("tap 27.5 292.5\nwait 400");
    EXPECT_EQ(current()->log, (std::vector<std::string>{"over", "over"}));
    EXPECT_FALSE(S.itemPanelHandler->isOpen());
    EXPECT_EQ(onStage("over"), 0) << "removed, not hidden";
    // The same point as the tap before: it opens the panel now, so it was the spot that held it
    // back.
    h_->run("tap 27.5 292.5\nwait 400");
    EXPECT_TRUE(S.itemPanelHandler->isOpen()) << "the panel button works again";
}

TEST_F(SceneKitScreen, ScreenSpotsGoWithTheirScene) {
    room("kit_a", [](ScreenRoom& r) {
        r.screenSpot("first", {0, 0, 480, 320});
        r.screenSpot("second", {0, 0, 100, 100});
    });
    go("kit_a");
    EXPECT_EQ(onStage("first") + onStage("second"), 2);
    go("kit_other");
    EXPECT_EQ(onStage("first") + onStage("second"), 0);
    // This point lay inside "first" (480 by 320) but outside "second".
    json d = h_->run("tap 240 160\nwait 50\ndump");
    EXPECT_EQ(d["scene"], "kit_other");
}

TEST_F(SceneKitScreen, AnAlertAnswerSettlesTheSceneAndIsDroppedOnceTheSceneIsGone) {
    room("kit_a", [](ScreenRoom& r) {
        r.spot("ask", {0, 0, 100, 100}).onTap([&r] {
            // The callback gets the button's number counted from 1, so "alert 2" below picks NO
            // and logs "answer 2".
            r.ask("どちら？", {"YES", "NO"}, [&r](int b) { r.log.push_back("answer " + std::to_string(b)); });
        });
    });
    go("kit_a");
    json d = h_->run("tap 50 50\nwait 50\ndump");
    ASSERT_NE(d["alert"], nullptr);
    EXPECT_EQ(d["alert"]["title"], "");
    EXPECT_EQ(d["alert"]["message"], "どちら？");
    EXPECT_EQ(d["alert"]["buttons"], json::array({"YES", "NO"}));
    // Read with the alert already open, so the tap that asked is not counted.
    const int before = current()->refreshes;
    h_->run("alert 2\nwait 50");
    EXPECT_EQ(current()->log, std::vector<std::string>{"answer 2"});
    EXPECT_EQ(current()->refreshes, before + 1);

    // Leaves a second alert unanswered while the scene changes. Its callback refers to the old
    // room, so running it later would write to an object that no longer exists.
    h_->run("tap 50 50\nwait 50");
    go("kit_other");
    h_->run("alert 1\nwait 50");  // the scene that asked is gone: nothing runs
    EXPECT_EQ(h_->dump()["scene"], "kit_other");
}

}  // namespace
