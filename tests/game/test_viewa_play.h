#pragma once
// Playing view A and the ending headless: a game started from a prepared save, with helpers to
// walk the room, use the item panel and collect what was played.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "game/data/initSaveDataT.h"
#include "game/shell.h"
#include "support/harness.h"

namespace viewa {

using nlohmann::json;

// Tap points (centres of the rectangles the scenes use).
struct P {
    double x, y;
};
inline constexpr P kStart{55, 233.5}, kContinue{160, 233.5};
inline constexpr P kToHole{247.5, 290}, kToTubo{390, 197.5}, kToDoor{237.5, 175}, kToMiniTubo{95, 230};
inline constexpr P kLeftArrow{22.5, 160}, kRightArrow{452.5, 160}, kBackArrow{25, 237.5};
inline constexpr P kPanelButton{27.5, 292.5}, kCloseUp{240, 140};

// A rectangle as left, top, width, height.
struct Box {
    double x, y, w, h;
    bool operator==(const Box&) const = default;
};
inline void PrintTo(const Box& b, std::ostream* os) {
    *os << "{" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << "}";
}
inline Box boxOf(const json& o) {
    return {o["x"].get<double>(), o["y"].get<double>(), o["w"].get<double>(), o["h"].get<double>()};
}

// A scene of another view that is not built yet stands in as an empty scene, so that the room can
// be left by its arrows.
class StandIn : public eng::Scene {};

class Play : public ::testing::Test {
protected:
    // Boots over a save made from the initial record changed by `prepare` and enters view A through
    // the title (continue when the record has a game in progress, else start).
    void startGame(const std::function<void(json&)>& prepare = {}) {
        test::HarnessOptions o;
        o.boot = false;
        h = std::make_unique<test::Harness>(o);
        json rec = game::initialKormathData();
        if (prepare) prepare(rec);
        h->writeSave("isFirstAccess", json::object());
        h->writeSave("gameSelect", game::initialGameSelect());
        h->writeSave("kormathData", rec);
        h->boot();
        for (const char* name : {"main_b", "main_d"})
            if (!h->engine().scenes().isRegistered(name))
                h->engine().scenes().registerScene(name, [] { return std::make_unique<StandIn>(); });
        run("wait 2100");  // the title, once its loading cover is gone
        tap(rec.value("game_start", 0) == 1 ? kContinue : kStart);
        last = run("wait 2700");  // the opening dissolve
    }

    // Runs script lines, keeping every sound played on the way.
    json run(const std::string& lines) {
        last = h->run(lines);
        for (const auto& s : last["sounds"]) sounds.push_back(s);
        return last;
    }
    json tap(P p, double waitMs = 100) {
        return run("tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait " +
                   std::to_string(waitMs));
    }
    json wait(double ms) { return run("wait " + std::to_string(ms)); }
    // Taps the middle of the current scene's control or picture of that name (shown or not).
    json tapOn(const std::string& name, double waitMs = 100) {
        eng::Scene* s = h->engine().scenes().current();
        auto o = s ? s->view()->findByName(name) : eng::Handle<eng::DisplayObject>();
        if (!o) {
            ADD_FAILURE() << "no control named \"" << name << "\" in " << scene();
            return last;
        }
        const eng::Rect r = o->contentBounds();
        return tap({r.x + r.w / 2, r.y + r.h / 2}, waitMs);
    }

    // Selects item n in the panel (opening the panel first when it is closed).
    void select(int n) {
        if (!last["panel"]["open"].get<bool>()) {
            tap(kPanelButton, 600);
        }
        const json* button = nullptr;
        for (const auto& o : last["objects"])
            if (o["name"] == "item" + std::to_string(n)) button = &o;
        ASSERT_NE(button, nullptr) << "item " << n << " is not in the panel";
        tap({(*button)["x"].get<double>() + 24, (*button)["y"].get<double>() + 24});
        ASSERT_EQ(last["selectedItem"], n);
    }
    // Closes the pick-up close-up with a tap on its image.
    void closePickUp() { tap(kCloseUp); }

    std::string scene() const { return last["scene"]; }
    json record() const { return last["record"]; }
    int field(const std::string& k) const { return last["record"].value(k, -1); }
    int item(int n) const { return last["record"]["item"][n - 1]; }
    std::optional<json> saved() const { return h->readSave("kormathData"); }
    bool shows(const std::string& suffix) const { return test::Harness::hasImage(last, suffix); }
    // Whether an object with that image is shown (alpha > 0) and at what alpha.
    double alphaOf(const std::string& suffix) const {
        auto objs = test::Harness::objectsWithImage(last, suffix);
        return objs.empty() ? 0.0 : objs.back()["alpha"].get<double>();
    }
    // The enabled hotspots of the scene, in drawing order.
    std::vector<Box> hotspots() const {
        std::vector<Box> out;
        for (const auto& o : test::Harness::objectsWithImage(last, "img/sikaku.png")) out.push_back(boxOf(o));
        return out;
    }
    // Where the shown pictures with that image lie, in drawing order.
    std::vector<Box> boxesOf(const std::string& suffix) const {
        std::vector<Box> out;
        for (const auto& o : test::Harness::objectsWithImage(last, suffix)) out.push_back(boxOf(o));
        return out;
    }
    std::string message() const { return last["message"]["text"]; }
    double messageAlpha() const { return last["message"]["alpha"]; }

    // Sounds kept so far whose file ends with the suffix.
    std::vector<json> played(const std::string& suffix) const {
        std::vector<json> out;
        for (const auto& s : sounds) {
            const std::string f = s["file"];
            if (f.size() >= suffix.size() && f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(s);
        }
        return out;
    }
    std::vector<int> channelsOf(const std::string& suffix) const {
        std::vector<int> ch;
        for (const auto& s : played(suffix)) ch.push_back(s["channel"]);
        return ch;
    }

    std::unique_ptr<test::Harness> h;
    json last;
    std::vector<json> sounds;
};

// The record of a game in progress holding the given items (holding value 1).
inline std::function<void(json&)> holding(std::vector<int> items, std::function<void(json&)> more = {}) {
    return [items, more](json& r) {
        r["game_start"] = 1;
        for (int n : items) r["item"][n - 1] = 1;
        if (more) more(r);
    };
}

}  // namespace viewa
