// Entering the first view: from the title (the opening timers: arrows from 1600 ms, hotspots from
// 2600 ms) and from the neighbouring views (the same panel, the menu button at once).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/data/initSaveDataT.h"
#include "game/getItemPanelGroup.h"
#include "game/scene/stageScene.h"
#include "game/shell.h"
#include "support/harness.h"

namespace {

using nlohmann::json;

struct P {
    double x, y;
};
constexpr P kStart{55, 233.5}, kContinue{160, 233.5};
constexpr P kLeftArrow{22.5, 160}, kRightArrow{452.5, 160}, kToDoor{237.5, 175};

// A neighbouring view with only its arrows back to the room (used while the real one is missing).
class Neighbour : public game::StageScene {
public:
    Neighbour(game::Shell& s, bool leftToRoom) : StageScene(s), leftToRoom_(leftToRoom) {}

protected:
    void build() override {
        picture("img/tolvane/" + sceneName() + ".jpg", {0, 0, 480, 320});
        if (leftToRoom_)
            leftArrow(game::to::main_a);
        else
            rightArrow(game::to::main_a);
    }

private:
    bool leftToRoom_;
};

std::unique_ptr<test::Harness> titleWith(const json* saved) {
    auto h = std::make_unique<test::Harness>(test::HarnessOptions().noBoot());
    if (saved) {
        h->writeSave("isFirstAccess", json::object());
        h->writeSave("gameSelect", game::initialGameSelect());
        h->writeSave("kormathData", *saved);
    }
    h->boot();
    game::Shell& S = h->shell();
    // main_b goes back by its left arrow, main_d by its right arrow.
    for (auto [name, goesLeft] : {std::pair{"main_b", true}, std::pair{"main_d", false}}) {
        bool left = goesLeft;  // a named copy: lambdas may not capture structured bindings everywhere
        if (!h->engine().scenes().isRegistered(name))
            h->engine().scenes().registerScene(name,
                                               [&S, left] { return std::make_unique<Neighbour>(S, left); });
    }
    h->run("wait 2100");  // the cover is gone
    return h;
}

void tap(test::Harness& h, P p) { h.tap(p.x, p.y); }

std::string scene(test::Harness& h) { return h.engine().scenes().currentName(); }

struct EntryTap {
    const char* label;
    double after;  // ms after the room was entered
    P at;
    const char* expected;  // scene after the tap
};

class OpeningTimers : public ::testing::TestWithParam<EntryTap> {};

TEST_P(OpeningTimers, TheRoomOpensInStages) {
    const EntryTap& c = GetParam();
    auto h = titleWith(nullptr);
    tap(*h, kStart);
    ASSERT_EQ(scene(*h), "main_a");
    h->wait(c.after);
    tap(*h, c.at);
    h->wait(50);
    EXPECT_EQ(scene(*h), c.expected) << c.label;
}

const EntryTap kEntryTaps[] = {
    {"left arrow while the title dissolves", 1000, kLeftArrow, "main_a"},
    {"right arrow while the title dissolves", 1000, kRightArrow, "main_a"},
    {"door while the title dissolves", 1000, kToDoor, "main_a"},
    {"left arrow fading in", 1700, kLeftArrow, "main_d"},
    {"right arrow fading in", 1700, kRightArrow, "main_b"},
    {"door while the arrows fade in", 1700, kToDoor, "main_a"},
    {"door just before the room opens", 2500, kToDoor, "main_a"},
    {"door once the room is open", 2650, kToDoor, "main_a_door"},
};

INSTANTIATE_TEST_SUITE_P(MainA, OpeningTimers, ::testing::ValuesIn(kEntryTaps), [](const auto& info) {
    std::string n = info.param.label;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Coming back from either neighbour keeps the panel that the title entry built, shows the menu
// button at once, and the file holds the started game with every field it had (unknown ones too).
TEST(MainAEntry, FromANeighbourKeepsThePanelAndTheRecord) {
    json saved = game::initialKormathData();
    saved["game_start"] = 1;
    saved["item"][2] = 1;
    saved["spring_fire"] = 1;
    saved["note"] = "kept";
    for (auto [via, back] : {std::pair{kLeftArrow, kRightArrow}, std::pair{kRightArrow, kLeftArrow}}) {
        auto h = titleWith(&saved);
        game::Shell& S = h->shell();
        tap(*h, kContinue);
        ASSERT_EQ(scene(*h), "main_a");
        h->wait(2700);
        eng::Handle<eng::Button> panelButton = S.itemPanelHandler->itemButton;
        ASSERT_TRUE(panelButton);

        tap(*h, via);
        h->wait(50);
        const std::string neighbour = scene(*h);
        ASSERT_TRUE(neighbour == "main_b" || neighbour == "main_d") << neighbour;
        auto file = h->readSave("kormathData");
        ASSERT_TRUE(file);
        EXPECT_EQ((*file)["game_start"], 1) << neighbour;
        EXPECT_EQ((*file)["spring_fire"], 1) << neighbour;
        EXPECT_EQ((*file)["note"], "kept") << neighbour;

        S.backToOpeningButton->alpha = 0;  // so that the room has to show it again
        tap(*h, back);
        json d = h->run("dump");
        ASSERT_EQ(d["scene"], "main_a") << neighbour;
        EXPECT_TRUE(panelButton) << "coming from " << neighbour << " built a second panel";
        EXPECT_EQ(S.itemPanelHandler->itemButton, panelButton) << neighbour;
        EXPECT_EQ(test::Harness::objectsWithImage(d, "img/itemPanel_003_43248.png").size(), 1u) << neighbour;
        EXPECT_EQ(S.backToOpeningButton->alpha, 1) << neighbour;
        EXPECT_EQ(d["record"]["item"][2], 1) << neighbour;
        EXPECT_EQ(d["record"]["note"], "kept") << neighbour;
    }
}

}  // namespace
