#pragma once
// Playing views G and H headless: a game continued from a prepared save into view A, then taken to
// a scene of the inner area with the live record, the way a move from the view beside it brings it.
// Scenes of the other inner views that are not built yet stand in with just their way back.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/getItemPanelGroup.h"
#include "game/scene/stageScene.h"
#include "test_viewa_play.h"

namespace viewgh {

using nlohmann::json;
using viewa::Box;
using viewa::boxOf;
using viewa::holding;
using viewa::P;

inline constexpr P kLeftArrow = viewa::kLeftArrow, kRightArrow = viewa::kRightArrow,
                   kBackArrow = viewa::kBackArrow, kPanelButton = viewa::kPanelButton;
inline const Box kFull{0, 0, 480, 320};

// View G.
inline constexpr P kShelf{225, 205}, kCabinet{365, 235}, kFloor{180, 285};
// The lit floor.
inline constexpr P kFloorMemo{240, 170};
// The shelf.
inline constexpr P kShelfDoor{240, 160}, kShelfLock{235, 267.5}, kCloseLeft{90, 165}, kCloseRight{390, 165},
    kOilCan{175, 110};
// The button lock: circle (left), triangle (middle), square (right).
inline constexpr P kButtons[3] = {{164.5, 155}, {237.5, 155}, {307.5, 155}};
// View H.
inline constexpr P kHouseDoor{240, 185}, kLamp{105, 75}, kSwitchBox{110, 135};
// The lamp.
inline constexpr P kCord{272.5, 220}, kSocket{215, 120}, kToSwitch{265, 285};
// The switch box.
inline constexpr P kMemo{230, 60}, kLid{170, 160}, kDial{170, 250}, kLever{250, 195}, kCloseBox{410, 190};
// The dial lock.
inline constexpr P kDials[3] = {{167.5, 170}, {242.5, 170}, {317.5, 170}};

// A scene of another inner view, with only the arrows the inner area needs to get back here.
class StandIn : public game::StageScene {
public:
    StandIn(game::Shell& s, std::function<void(StandIn&)> make) : StageScene(s), make_(std::move(make)) {}
    using StageScene::backArrow;
    using StageScene::leftArrow;

protected:
    void build() override {
        picture("img/tolvane/" + sceneName() + ".jpg", {0, 0, 480, 320});
        if (make_) make_(*this);
    }

private:
    std::function<void(StandIn&)> make_;
};

class Inside : public viewa::Play {
protected:
    // Continues a game over the prepared record and moves to the scene with the live record.
    void enter(const std::string& scene, const std::function<void(json&)>& prepare = {}) {
        startGame(holding({}, prepare));
        standIns();
        moveTo(scene);
    }
    // Continues a game holding the items (value 1) and moves to the scene.
    void enterHolding(const std::string& scene, std::vector<int> items,
                      const std::function<void(json&)>& more = {}) {
        startGame(holding(std::move(items), more));
        standIns();
        moveTo(scene);
    }

    // The standard move, from wherever the game stands.
    void moveTo(const std::string& scene) {
        auto* current = dynamic_cast<game::StageScene*>(h->engine().scenes().current());
        ASSERT_NE(current, nullptr);
        game::Record rec = current->record();
        h->shell().itemPanelHandler->hide();
        h->engine().scenes().gotoScene(scene, {}, {{"data", std::any(rec)}});
        wait(100);
        ASSERT_EQ(this->scene(), scene);
    }

    void standIns() {
        game::Shell& S = h->shell();
        auto add = [&](const char* name, std::function<void(StandIn&)> make) {
            if (!h->engine().scenes().isRegistered(name))
                h->engine().scenes().registerScene(name,
                                                   [&S, make] { return std::make_unique<StandIn>(S, make); });
        };
        add("main_f", [](StandIn& s) { s.leftArrow(game::to::main_g); });
        add("main_f_bank", [](StandIn& s) { s.backArrow(game::to::main_g); });
        add("main_e_door", nullptr);
    }

    // Presses a control: touch down, then up, at the same place.
    json press(P p, double waitMs = 100) {
        run("down " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 30");
        return run("up " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait " +
                   std::to_string(waitMs));
    }
    json down(P p, double waitMs = 30) {
        return run("down " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait " +
                   std::to_string(waitMs));
    }
    json moveFinger(P p, double waitMs = 30) {
        return run("move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait " +
                   std::to_string(waitMs));
    }
    json up(P p, double waitMs = 30) {
        return run("up " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait " +
                   std::to_string(waitMs));
    }

    // The named control of the dump, or null.
    json named(const std::string& name) const {
        for (const auto& o : last["objects"])
            if (o.value("name", "") == name) return o;
        return nullptr;
    }
    double alphaOfNamed(const std::string& name) const {
        json o = named(name);
        return o.is_null() ? 0.0 : o["alpha"].get<double>();
    }
    // The names of the enabled spots, in drawing order.
    std::vector<std::string> spots() const {
        std::vector<std::string> out;
        for (const auto& o : test::Harness::objectsWithImage(last, "img/sikaku.png"))
            out.push_back(o.value("name", ""));
        return out;
    }
    std::vector<int> held() const { return last["panel"]["held"].get<std::vector<int>>(); }

    // The pictures show at their places in this drawing order (others may lie between them).
    void expectPictures(const std::vector<std::pair<std::string, Box>>& pictures) const {
        size_t after = 0;
        const json& objs = last["objects"];
        for (const auto& [image, box] : pictures) {
            size_t i = after;
            while (i < objs.size() && !(objs[i]["image"] == "img/tolvane/" + image && boxOf(objs[i]) == box))
                ++i;
            ASSERT_LT(i, objs.size())
                << image << " is not shown at its place after the pictures before it; shown at "
                << ::testing::PrintToString(boxesOf(image));
            after = i + 1;
        }
    }
};

}  // namespace viewgh
