#pragma once
// A spot: an invisible tap area of a scene (a button with the transparent "img/sikaku.png" over a
// rectangle). It acts when a touch that began on it ends on it and swallows every phase; at alpha 0
// it is switched off. A spot answers by the item selected in the panel (`use`), with an answer for
// any other item or none (`otherwise`, also `onTap` when it does not care), or looks at the raw
// touch phases (`onTouch`, `onBegan`). After every answer the scene settles (see StageScene).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "game/data/names.h"

namespace game {

class Spot {
public:
    struct Hooks {
        std::function<int()> selected;  // the panel's selected item, 0 for none
        std::function<void()> settle;   // runs after every answer
    };

    Spot() = default;
    // Takes over the button's touch handling.
    Spot(eng::Handle<eng::Button> b, Hooks hooks);

    // The answer when the touch ends on it (with any item, unless a `use` matches).
    Spot& onTap(std::function<void()> fn);
    Spot& otherwise(std::function<void()> fn) { return onTap(std::move(fn)); }
    // The answer when the touch ends on it while item i is selected.
    Spot& use(Item i, std::function<void()> fn);
    // Every touch phase, before the tap answers (the locked door looks at each).
    Spot& onTouch(std::function<void(const eng::TouchEvent&)> fn);
    // The answer as the touch begins (drawers that give as soon as they are touched).
    Spot& onBegan(std::function<void()> fn);
    // A control held by the finger (a sash pushed up): where the touch begins, moves and lets go. A
    // cancelled touch lets go like an ended one, with `acted` false, and the control should then
    // only fall back, doing nothing an ended touch would do.
    struct Hold {
        std::function<void(eng::Point)> began, moved;
        std::function<void(eng::Point, bool acted)> released;
    };
    Spot& onHold(Hold h);

    Spot& id(const std::string& id);
    Spot& enabled(bool on);  // alpha 1 / 0
    bool isEnabled() const;
    void toFront();
    // Takes the spot away for good (safe inside its own answer).
    void remove();
    eng::Handle<eng::Button> button() const { return button_; }

private:
    struct Handlers {
        Hooks hooks;
        std::function<void()> tap, began;
        std::vector<std::pair<Item, std::function<void()>>> uses;
        std::function<void(const eng::TouchEvent&)> touch;
    };
    eng::Handle<eng::Button> button_;
    std::weak_ptr<Handlers> handlers_;  // owned by the button's listener
};

// A channel that turns round a small range: starts at `lower`, advances before each play, wraps
// from `upper` back to `lower`.
class RotatingChannel {
public:
    RotatingChannel(int lower, int upper) : lo_(lower), hi_(upper), cur_(lower) {}
    int next() {
        cur_ = (cur_ >= hi_) ? lo_ : cur_ + 1;
        return cur_;
    }

private:
    int lo_, hi_, cur_;
};

}  // namespace game
