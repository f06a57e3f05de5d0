#pragma once
// Playing a close-up of a later view headless: a game started from a prepared save through the
// title (so that the item panel is built as in play), then the close-up entered with the live
// record as a move from the room would enter it. Scenes of other views that a close-up moves to
// stand in as empty scenes where they are not built.
#include <any>
#include <string>
#include <vector>

#include "game/scene/stageScene.h"
#include "test_viewa_play.h"

namespace views {

using nlohmann::json;
using viewa::Box;
using viewa::P;

class ClosePlay : public viewa::Play {
protected:
    // Starts a game over the initial record with a game in progress, holding `items`, changed by
    // `more`, and enters the scene.
    void enter(const std::string& scene, std::vector<int> items = {}, std::function<void(json&)> more = {}) {
        startGame(viewa::holding(std::move(items), std::move(more)));
        for (const auto& name : standIns_)
            if (!h->engine().scenes().isRegistered(name))
                h->engine().scenes().registerScene(name, [] { return std::make_unique<viewa::StandIn>(); });
        auto* room = dynamic_cast<game::StageScene*>(h->engine().scenes().current());
        ASSERT_NE(room, nullptr);
        live = room->record();
        jump(scene);
    }
    // Goes to the scene at once with the live record (as a move from wherever the player stands).
    void jump(const std::string& scene) {
        h->engine().scenes().gotoScene(scene, {}, {{"data", std::any(live)}});
        wait(50);
    }
    // Scenes that stand in as empty ones while they are not built.
    void standIn(std::vector<std::string> names) { standIns_ = std::move(names); }

    // The names of the enabled spots, in drawing order.
    std::vector<std::string> spots() const {
        std::vector<std::string> out;
        for (const auto& o : test::Harness::objectsWithImage(last, "img/sikaku.png"))
            out.push_back(o["name"]);
        return out;
    }
    // The names of the shown pictures of the stage (img/tolvane), in drawing order.
    std::vector<std::string> pictures() const {
        std::vector<std::string> out;
        for (const auto& o : last["objects"]) {
            if (!o["image"].is_string()) continue;
            const std::string image = o["image"];
            if (image.rfind("img/tolvane/", 0) == 0 && image.find("/item_") == std::string::npos)
                out.push_back(o["name"]);
        }
        return out;
    }
    // The shown object with that name (null when it does not show).
    json object(const std::string& name) const {
        for (const auto& o : last["objects"])
            if (o["name"] == name) return o;
        return nullptr;
    }
    // Where the shown object with that name or image lies in the drawing order (-1: not shown).
    int indexOf(const std::string& nameOrImage) const {
        for (size_t i = 0; i < last["objects"].size(); ++i) {
            const json& o = last["objects"][i];
            if (o["name"] == nameOrImage || o["image"] == nameOrImage) return static_cast<int>(i);
        }
        return -1;
    }
    // Taps the centre of the named shown object.
    json tapOn(const std::string& name, double waitMs = 100) {
        json o = object(name);
        EXPECT_FALSE(o.is_null()) << name << " does not show";
        if (o.is_null()) return last;
        return tap({o["x"].get<double>() + o["w"].get<double>() / 2,
                    o["y"].get<double>() + o["h"].get<double>() / 2},
                   waitMs);
    }
    int savedField(const std::string& k) const {
        auto s = saved();
        return s ? s->value(k, -1) : -1;
    }

    game::Record live;

private:
    std::vector<std::string> standIns_;
};

}  // namespace views
