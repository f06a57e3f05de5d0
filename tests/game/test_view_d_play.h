#pragma once
// Playing view D headless: a game continued from a prepared save, entered from view A by its left
// arrow, with the neighbouring scenes of other views standing in while they are missing.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/getItemPanelGroup.h"
#include "test_viewa_play.h"

namespace viewd {

using nlohmann::json;
using viewa::Box;
using viewa::holding;
using viewa::P;

// Tap points inside the spots of view D and its close-ups.
inline constexpr P kToCart{100, 260}, kToShelf{330, 250}, kToShelfTop{250, 40}, kToLastBox{260, 150},
    kToMetalBox{350, 150};
// main_d_shelf
inline constexpr P kShelfLastBox{160, 30}, kWire{60, 160}, kRightDoor{300, 150}, kWoodBox{330, 235},
    kRightClose{440, 200}, kShelfMetalBox{350, 30}, kUnderShelf{120, 255}, kBottle{165, 180},
    kLeftDoor{110, 160}, kLeftClose{265, 150};
// main_d_woodbox: the switches' middles, the lid
inline constexpr P kUp{241, 55}, kLeft{160, 96}, kDown{241, 160}, kRight{320, 95}, kLid{240, 220},
    kCloseLid{240, 40}, kPliers{227, 160};

class ViewD : public viewa::Play {
protected:
    // Continues a game over the prepared record and walks from view A into view D.
    void enterD(const std::function<void(json&)>& prepare = holding({})) {
        startGame(prepare);
        for (const char* name : {"main_c", "main_c_nidai", "main_d_nidai", "main_d_shelf_ue"})
            if (!h->engine().scenes().isRegistered(name))
                h->engine().scenes().registerScene(name, [] { return std::make_unique<viewa::StandIn>(); });
        tap(viewa::kLeftArrow, 300);
        ASSERT_EQ(scene(), "main_d");
    }
    // The names of the enabled spots (and shown arrows) of the scene, sorted.
    std::set<std::string> enabledSpots() const {
        std::set<std::string> out;
        for (const auto& o : last["objects"]) {
            const std::string img = o["image"].is_string() ? o["image"].get<std::string>() : "";
            if (img == "img/sikaku.png") out.insert(o["name"].get<std::string>());
        }
        return out;
    }
    bool arrowShown(const std::string& id) const {
        for (const auto& o : last["objects"])
            if (o["name"] == id) return true;
        return false;
    }
    const json* object(const std::string& name) const {
        for (const auto& o : last["objects"])
            if (o["name"] == name) return &o;
        return nullptr;
    }
    // Presses and lets go, with a pause between (a touch that begins and ends on the same point).
    void press(P p, double holdMs = 50, double afterMs = 50) {
        const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
        run("down " + at + "\nwait " + std::to_string(holdMs));
        const json held = last;
        run("up " + at + "\nwait " + std::to_string(afterMs));
        down_ = held;
    }
    // Whether all pictures with these file ends are shown and all of the others are not.
    void expectShown(const std::vector<std::string>& shown, const std::vector<std::string>& hidden) const {
        for (const auto& s : shown) EXPECT_TRUE(shows(s)) << s << " should show";
        for (const auto& s : hidden) EXPECT_FALSE(shows(s)) << s << " should not show";
    }
    json down_;  // the dump while the last `press` held the touch
};

}  // namespace viewd
