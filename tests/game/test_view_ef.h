#pragma once
// Playing views E and F headless: a game continued from a prepared save, then taken straight to
// the scene under test with the live record (as a move would), so that every test starts where it
// needs to. Scenes of other views that are not built yet stand in as empty stage scenes.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "game/scene/stageScene.h"
#include "test_viewa_play.h"

namespace viewef {

using nlohmann::json;
using viewa::Box;
using viewa::boxOf;
using viewa::holding;
using viewa::P;

inline constexpr P kBackArrow = viewa::kBackArrow, kLeftArrow = viewa::kLeftArrow;

// A stage scene of another view, built only as far as carrying the record on.
class Elsewhere : public game::StageScene {
public:
    explicit Elsewhere(game::Shell& s) : StageScene(s) {}

protected:
    void build() override { picture("img/tolvane/" + sceneName() + ".jpg", {0, 0, 480, 320}); }
};

class Inner : public viewa::Play {
protected:
    // Continues a game over the initial record changed by `prepare` and goes to `scene` (through
    // `via` first when given, so that the scene sees it as the scene before).
    void enter(const std::string& scene, const std::function<void(json&)>& prepare = {},
               const std::string& via = "") {
        startGame(holding({}, prepare));
        for (const char* name : {"main_b_door", "main_g", "main_h", "main_c_spring_susumu_up"}) standIn(name);
        if (!via.empty()) jump(via);
        jump(scene);
    }
    void standIn(const std::string& name) {
        game::Shell& S = h->shell();
        if (!h->engine().scenes().isRegistered(name))
            h->engine().scenes().registerScene(name, [&S] { return std::make_unique<Elsewhere>(S); });
    }
    // Goes to the scene with the live record, as a move from the current scene would.
    void jump(const std::string& name) {
        auto* here = dynamic_cast<game::StageScene*>(h->engine().scenes().current());
        ASSERT_NE(here, nullptr) << "not in a stage scene";
        h->engine().scenes().gotoScene(name, {}, {{"data", std::any(here->record())}});
        run("wait 50");
        ASSERT_EQ(scene(), name);
    }
    json down(P p, double waitMs = 50) { return run(cmd("down", p) + "\nwait " + std::to_string(waitMs)); }
    json move(P p, double waitMs = 50) { return run(cmd("move", p) + "\nwait " + std::to_string(waitMs)); }
    json up(P p, double waitMs = 50) { return run(cmd("up", p) + "\nwait " + std::to_string(waitMs)); }
    json cancel(double waitMs = 50) { return run("cancel\nwait " + std::to_string(waitMs)); }

    // The enabled controls by name (hotspots and arrows), in drawing order.
    std::vector<std::string> controls() const {
        std::vector<std::string> out;
        for (const auto& o : last["objects"])
            if (o["kind"] == "button" && o["image"].is_string() &&
                (o["image"] == "img/sikaku.png" || o["name"].get<std::string>().rfind("arrow", 0) == 0))
                out.push_back(o["name"]);
        return out;
    }
    bool enabled(const std::string& name) const {
        for (const auto& c : controls())
            if (c == name) return true;
        return false;
    }
    // The shown picture of the scene with that file name ("main_e_door_tyotto"), or null.
    json pictureNamed(const std::string& name) const {
        for (const auto& o : last["objects"])
            if (o["kind"] == "image" && o["name"] == name) return o;
        return nullptr;
    }
    bool showsPicture(const std::string& name) const { return !pictureNamed(name).is_null(); }
    // Shown pictures of the stage by name, in drawing order (not the panel's item pictures).
    std::vector<std::string> pictures() const {
        std::vector<std::string> out;
        for (const auto& o : last["objects"]) {
            const std::string name = o["name"];
            const bool panelItem = name.size() > 4 && name.rfind("item", 0) == 0 && isdigit(name[4]);
            if (o["kind"] == "image" && o["image"].is_string() &&
                o["image"].get<std::string>().rfind("img/tolvane/", 0) == 0 && !panelItem)
                out.push_back(name);
        }
        return out;
    }

private:
    static std::string cmd(const char* c, P p) {
        return std::string(c) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
    }
};

// Record changes as a table can write them.
inline std::function<void(json&)> with(std::vector<std::pair<std::string, int>> fields,
                                       std::vector<std::pair<int, int>> items = {}) {
    return [fields, items](json& r) {
        for (const auto& [k, v] : fields) r[k] = v;
        for (const auto& [n, v] : items) r["item"][n - 1] = v;
    };
}

}  // namespace viewef
