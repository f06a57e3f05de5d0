#pragma once
// Touch dispatch, tap detection, touch focus and hardware keys.
#include <functional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace eng {

class Engine;

struct KeyEvent {
    std::string phase;    // "down" / "up"
    std::string keyName;  // "back", "volumeUp", "a", ...
};
// Returns true when the key was consumed (the default action then does not happen).
using KeyListener = std::function<bool(const KeyEvent&)>;

// What input needs from its surroundings. The engine fills these in; tests may drive a bare tree.
struct InputContext {
    std::function<Group*()> root;     // the whole tree, topmost last
    std::function<double()> now;      // game time, ms
    std::function<bool()> alertOpen;  // an alert takes every touch while open
    std::function<void(const TouchEvent&)> toAlert;
    std::function<Group*()> heldLayer;  // touches on it are held back (scene change running)
    std::function<void()> quit;         // the default action of an unconsumed "back"
};

class Input {
public:
    explicit Input(Engine& e);
    explicit Input(InputContext ctx) : ctx_(std::move(ctx)) {}

    // Raw input from a backend or the script driver, in content coordinates.
    void touch(TouchPhase phase, double x, double y);
    // Hardware key; returns true when a listener consumed it. An unconsumed "back" press means quit.
    bool key(const KeyEvent& e);

    // The object keeps the rest of the current touch (moved/ended/cancelled go to it directly).
    // An empty handle gives the touch back to the hit test.
    void setFocus(Handle<DisplayObject> obj);
    Handle<DisplayObject> focus() const { return focus_; }
    void addKeyListener(KeyListener l) { keyListeners_.push_back(std::move(l)); }

    // Hit test: topmost object at p able to take touches (visible and alpha > 0, or hit-testable)
    // whose chain is visible, searching from the top of the stage down. Objects hit are tried top
    // first; a listener that handles the touch stops it; an unhandled touch goes on to the object's
    // ancestors' listeners and then to the next object below.
    std::vector<Handle<DisplayObject>> hitTest(Point p) const;

    bool touchActive() const { return active_; }

private:
    // Tries the hit objects and, for each, its ancestors; returns the object that handled it.
    DisplayObject* dispatchToHits(const TouchEvent& base);
    void maybeTap(double x, double y);
    // Calls off the touch in progress: its focused object gets a cancelled phase at `at`.
    void cancelFocusedTouch(const TouchEvent& base, Point at);
    void collectHits(const DisplayObject& o, Point p, const Group* held,
                     std::vector<Handle<DisplayObject>>& out) const;
    double nowMs() const { return ctx_.now ? ctx_.now() : 0; }

    InputContext ctx_;
    Handle<DisplayObject> focus_;
    bool hasFocus_ = false;  // the rest of the touch goes to focus_ (or nowhere once it is gone)
    bool focusSet_ = false;  // a listener chose the focus during this dispatch
    bool active_ = false;
    bool moved_ = false;  // moved too far for a tap
    double startX_ = 0, startY_ = 0, startTime_ = 0;
    double lastTapTime_ = -1e9, lastTapX_ = -1e9, lastTapY_ = -1e9;
    int lastTapCount_ = 0;
    std::vector<KeyListener> keyListeners_;
};

}  // namespace eng
