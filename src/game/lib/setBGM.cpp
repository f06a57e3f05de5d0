#include "game/lib/setBGM.h"

#include <memory>

#include "game/shell.h"

namespace game {

namespace {

struct PanelState {
    eng::Handle<eng::Group> group;
    eng::Handle<eng::Button> bgm, se;
};

std::string flipped(const std::string& v) { return v == "off" ? "on" : "off"; }

void buildSwitches(Shell& S, const std::shared_ptr<PanelState>& st);

eng::Handle<eng::Button> makeSwitch(Shell& S, const std::shared_ptr<PanelState>& st, const std::string& name,
                                    std::string Shell::*value, double top) {
    const std::string img = "img/sound_" + S.*value + ".png";
    auto b = st->group->newButton(name, img, img, {200, top, 90, 80});
    b->name = name;
    eng::Handle<eng::Button> self = b;
    // The switch plays nothing: it only flips its value and redraws both switches. (The state holds
    // only handles, so the buttons sharing it make no cycle.)
    b->onRelease = S.guard([&S, self, st, value](const eng::TouchEvent& e) {
        if (!self || !self->contentBounds().contains({e.x, e.y})) return;
        S.*value = flipped(S.*value);
        buildSwitches(S, st);
    });
    return b;
}

void buildSwitches(Shell& S, const std::shared_ptr<PanelState>& st) {
    if (st->bgm) st->bgm->removeSelf();
    if (st->se) st->se->removeSelf();
    st->bgm = makeSwitch(S, st, "bgmButton", &Shell::isBGM, 70);
    st->se = makeSwitch(S, st, "seButton", &Shell::isSE, 170);
}

eng::Handle<eng::Text> label(Shell& S, eng::Group& g, const std::string& text, const std::string& name,
                             double top) {
    auto t = g.newText(text, 200, top, S.W, 27, "system", 18);
    t->name = name;
    t->color = {0, 0, 0, 1};
    return t;
}

}  // namespace

SoundPanel setBGM(Shell& S, eng::Handle<eng::Group> menuGroup) {
    // Nothing below the panel reacts while it is open; the menu's buttons stay above the veil.
    S.blockTouches();
    auto& stage = S.E.stage();
    auto veil = stage.newRect({0, 0, S.W, S.H}, eng::Color{1, 1, 1, 150.0 / 255.0});
    veil->name = "soundVeil";
    if (menuGroup) menuGroup->toFront();

    auto st = std::make_shared<PanelState>();
    st->group = stage.newGroup();
    st->group->name = "soundPanel";
    label(S, *st->group, "BGM", "bgmText", 50);
    label(S, *st->group, "SE", "seText", 150);
    buildSwitches(S, st);
    return {st->group, veil};
}

}  // namespace game
