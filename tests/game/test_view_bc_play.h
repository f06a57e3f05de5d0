#pragma once
// Playing views B and C headless from prepared saves: view A's player, with stand-ins for the
// scenes of other views that these views lead to where those are not built, and helpers that name
// the enabled spots.
#include <string>
#include <utility>
#include <vector>

#include "game/scene/stageScene.h"
#include "test_viewa_play.h"

namespace viewbc {

using nlohmann::json;
using viewa::Box;
using viewa::boxOf;
using viewa::holding;
using viewa::P;

inline constexpr P kLeftArrow = viewa::kLeftArrow, kRightArrow = viewa::kRightArrow,
                   kBackArrow = viewa::kBackArrow, kPanelButton = viewa::kPanelButton,
                   kCloseUp = viewa::kCloseUp;
inline constexpr P kMenuButton{452, 92};
const Box kFull{0, 0, 480, 320};

// A scene of another view: its ways on are spots (at the places the real scene has them) and
// arrows.
class StandInStage : public game::StageScene {
public:
    struct Way {
        game::Rect at;
        game::SceneId to;
    };
    StandInStage(game::Shell& s, std::vector<Way> ways, const game::SceneId* back)
        : StageScene(s), ways_(std::move(ways)), back_(back) {}

protected:
    void build() override {
        picture("img/black_back.jpg", {0, 0, 480, 320});
        for (const auto& w : ways_) spot(std::string("to_") + w.to.name, w.at).onTap(go(w.to));
        if (back_) backArrow(*back_);
    }

private:
    std::vector<Way> ways_;
    const game::SceneId* back_;
};

class Play : public viewa::Play {
protected:
    // Starts a game over the prepared record and walks from view A to view B (or on to view C).
    void toB(const std::function<void(json&)>& prepare = {}) {
        startGame(prepare);
        standIns();
        tap(kRightArrow);
        ASSERT_EQ(scene(), "main_b");
    }
    void toC(const std::function<void(json&)>& prepare = {}) {
        toB(prepare);
        tap(kRightArrow);
        ASSERT_EQ(scene(), "main_c");
    }

    // The neighbours of views B and C that other views build.
    void standIns() {
        using namespace game;
        static const SceneId kToDoor = to::main_b_door, kToC = to::main_c;
        standIn("main_e", {}, &kToDoor);
        standIn("main_d_nidai", {}, &kToC);
        // The spring's ladder (with the water off) and wall (with it on), where the spring has them.
        standIn("main_c_spring",
                {{{185, 30, 150, 180}, to::main_c_hasigo_ue}, {{115, 0, 100, 60}, to::main_c_wall}}, &kToC);
        standIn("main_c_spring_iriguti", {{{430, 130, 45, 60}, to::main_c_hasigo_sita}}, nullptr);
    }
    void standIn(const char* name, std::vector<StandInStage::Way> ways, const game::SceneId* back) {
        auto& scenes = h->engine().scenes();
        if (scenes.isRegistered(name)) return;
        game::Shell& S = h->shell();
        scenes.registerScene(name,
                             [&S, ways, back] { return std::make_unique<StandInStage>(S, ways, back); });
    }

    // The names of the enabled spots of the screen, in drawing order.
    std::vector<std::string> spots() const {
        std::vector<std::string> out;
        for (const auto& o : test::Harness::objectsWithImage(last, "img/sikaku.png"))
            out.push_back(o["name"]);
        return out;
    }
    // The shown object with that name, or null.
    json named(const std::string& name) const {
        for (const auto& o : last["objects"])
            if (o["name"] == name) return o;
        return nullptr;
    }
    Box boxOfImage(const std::string& suffix) const {
        auto objs = test::Harness::objectsWithImage(last, suffix);
        return objs.empty() ? Box{-1, -1, -1, -1} : boxOf(objs.back());
    }
    // Index of the last shown object with that image, -1 when none.
    int indexOf(const std::string& suffix) const {
        int i = 0, found = -1;
        for (const auto& o : last["objects"]) {
            if (o["image"].is_string()) {
                const std::string img = o["image"];
                if (img.size() >= suffix.size() &&
                    img.compare(img.size() - suffix.size(), suffix.size(), suffix) == 0)
                    found = i;
            }
            ++i;
        }
        return found;
    }
    void clearSounds() { sounds.clear(); }
    // Presses the open alert's button.
    json answer(int button) { return run("alert " + std::to_string(button) + "\nwait 100"); }
};

}  // namespace viewbc
