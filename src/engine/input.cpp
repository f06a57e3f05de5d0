#include "engine/input.h"

#include <cmath>
#include <unordered_set>

#include "engine/engine.h"

namespace eng {

namespace {
constexpr double kTapSlop = 10;        // points a touch may wander and still be a tap
constexpr double kDoubleTapMs = 300;   // between two taps of a double tap
constexpr double kDoubleTapDist = 20;  // points between two taps of a double tap

double dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }
}  // namespace

Input::Input(Engine& e) {
    Engine* eng = &e;
    ctx_.root = [eng] { return &eng->root(); };
    ctx_.now = [eng] { return eng->now(); };
    ctx_.alertOpen = [eng] { return eng->alerts().isOpen(); };
    ctx_.toAlert = [eng](const TouchEvent& ev) { eng->alerts().handleTouch(ev); };
    ctx_.heldLayer = [eng]() -> Group* {
        SceneManager& sm = eng->scenes();
        return sm.transitionRunning() ? sm.layer().get() : nullptr;
    };
    ctx_.quit = [eng] { eng->system().quit(); };
}

void Input::collectHits(const DisplayObject& o, Point p, const Group* held,
                        std::vector<Handle<DisplayObject>>& out) const {
    const auto* g = dynamic_cast<const Group*>(&o);
    if (!g) return;
    const auto& kids = g->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject* c = it->get();
        if (c == held) continue;
        bool shown = c->isVisible && c->alpha > 0;
        if (!shown && !c->isHitTestable) continue;  // nothing below an invisible object takes touches
        if (dynamic_cast<const Group*>(c)) {
            collectHits(*c, p, held, out);
        } else if (c->hitsPoint(p)) {
            out.push_back(c->handle());
        }
    }
}

std::vector<Handle<DisplayObject>> Input::hitTest(Point p) const {
    std::vector<Handle<DisplayObject>> out;
    Group* root = ctx_.root ? ctx_.root() : nullptr;
    if (!root) return out;
    const Group* held = ctx_.heldLayer ? ctx_.heldLayer() : nullptr;
    if (root == held) return out;
    bool shown = root->isVisible && root->alpha > 0;
    if (!shown && !root->isHitTestable) return out;
    collectHits(*root, p, held, out);
    return out;
}

DisplayObject* Input::dispatchToHits(const TouchEvent& base) {
    std::vector<Handle<DisplayObject>> hits = hitTest({base.x, base.y});
    std::unordered_set<const DisplayObject*> tried;
    TouchEvent ev = base;
    for (const auto& h : hits) {
        // Objects removed by an earlier listener no longer take the touch; their memory stays until
        // the dispatch is over, so walking up from a live one is safe.
        for (DisplayObject* o = h.get(); o; o = o->parent()) {
            if (!tried.insert(o).second) break;  // the rest of this chain has had its turn
            if (o->lifeToken().alive() == false) break;
            ev.target = o->handle();
            if (o->dispatchTouch(ev)) return o;
        }
    }
    return nullptr;
}

void Input::cancelFocusedTouch(const TouchEvent& base, Point at) {
    if (!hasFocus_) return;
    DisplayObject* f = focus_.get();
    if (!f) return;
    TouchEvent c = base;
    c.phase = TouchPhase::Cancelled;
    c.x = at.x;
    c.y = at.y;
    c.xStart = startX_;
    c.yStart = startY_;
    c.target = focus_;
    f->dispatchTouch(c);
}

void Input::touch(TouchPhase phase, double x, double y) {
    const double now = nowMs();
    TouchEvent ev;
    ev.phase = phase;
    ev.x = x;
    ev.y = y;
    ev.time = now;

    if (ctx_.alertOpen && ctx_.alertOpen()) {
        // The alert takes everything; a touch in progress below it is called off.
        if (active_) cancelFocusedTouch(ev, {x, y});
        active_ = false;
        hasFocus_ = false;
        focus_.reset();
        ev.xStart = phase == TouchPhase::Began ? x : startX_;
        ev.yStart = phase == TouchPhase::Began ? y : startY_;
        if (phase == TouchPhase::Began) startX_ = x, startY_ = y;
        if (ctx_.toAlert) ctx_.toAlert(ev);
        emptyGraveyard();
        return;
    }

    if (phase == TouchPhase::Began) {
        if (active_) {
            // A new touch while one is going on (a lost release): the old one is called off.
            cancelFocusedTouch(ev, {startX_, startY_});
        }
        active_ = true;
        moved_ = false;
        startX_ = x;
        startY_ = y;
        startTime_ = now;
        focus_.reset();
        hasFocus_ = false;
        focusSet_ = false;
        ev.xStart = x;
        ev.yStart = y;
        DisplayObject* handler = dispatchToHits(ev);
        // Buttons (and hotspots, which are buttons) keep the touch they began with, unless a
        // listener chose the focus itself.
        // A button that removed itself while handling began still owns the touch: the rest of it
        // then goes nowhere.
        if (!focusSet_ && handler && dynamic_cast<Button*>(handler)) {
            focus_ = handler->handle();
            hasFocus_ = true;
        }
        emptyGraveyard();
        return;
    }

    if (!active_) return;  // a stray move or release without a touch in progress
    ev.xStart = startX_;
    ev.yStart = startY_;
    if (dist(x, y, startX_, startY_) > kTapSlop) moved_ = true;

    if (hasFocus_) {
        // Only the focused object sees the rest of the touch; when it is gone, nothing does.
        if (DisplayObject* f = focus_.get()) {
            ev.target = focus_;
            f->dispatchTouch(ev);
        }
    } else {
        dispatchToHits(ev);
    }

    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        active_ = false;
        hasFocus_ = false;
        focus_.reset();
        if (phase == TouchPhase::Ended && !moved_ && !(ctx_.alertOpen && ctx_.alertOpen())) maybeTap(x, y);
    }
    emptyGraveyard();
}

void Input::maybeTap(double x, double y) {
    const double now = nowMs();
    TapEvent ev;
    ev.x = x;
    ev.y = y;
    ev.time = now;
    bool follows =
        now - lastTapTime_ <= kDoubleTapMs + 1e-6 && dist(x, y, lastTapX_, lastTapY_) <= kDoubleTapDist;
    ev.numTaps = follows ? 2 : 1;
    lastTapTime_ = now;
    lastTapX_ = x;
    lastTapY_ = y;
    lastTapCount_ = ev.numTaps;

    std::vector<Handle<DisplayObject>> hits = hitTest({x, y});
    std::unordered_set<const DisplayObject*> tried;
    for (const auto& h : hits) {
        for (DisplayObject* o = h.get(); o; o = o->parent()) {
            if (!tried.insert(o).second) break;
            if (!o->lifeToken().alive()) break;
            if (!o->hasTapListeners()) continue;
            ev.target = o->handle();
            if (o->dispatchTap(ev)) return;
        }
    }
}

void Input::setFocus(Handle<DisplayObject> obj) {
    focus_ = obj;
    hasFocus_ = static_cast<bool>(obj);
    focusSet_ = true;
}

bool Input::key(const KeyEvent& e) {
    auto ls = keyListeners_;  // a listener may add listeners
    bool consumed = false;
    for (auto& l : ls) {
        if (l && l(e)) {
            consumed = true;
            break;
        }
    }
    if (!consumed && e.keyName == "back" && e.phase == "down" && ctx_.quit) ctx_.quit();
    emptyGraveyard();
    return consumed;
}

}  // namespace eng
