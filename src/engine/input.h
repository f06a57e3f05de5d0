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

class Input {
public:
    explicit Input(Engine& e) : engine_(e) {}

    // Raw input from a backend or the script driver, in content coordinates.
    void touch(TouchPhase phase, double x, double y);
    // Hardware key; returns true when a listener consumed it. Unconsumed "back" means quit.
    bool key(const KeyEvent& e);

    // The object keeps the rest of the current touch (moved/ended/cancelled go to it directly).
    void setFocus(Handle<DisplayObject> obj) { focus_ = obj; }
    Handle<DisplayObject> focus() const { return focus_; }
    void addKeyListener(KeyListener l) { keyListeners_.push_back(std::move(l)); }

    // Hit test: topmost object at p able to take touches (visible and alpha > 0, or hit-testable)
    // whose chain is visible, searching from the top of the stage down. Objects hit are tried top
    // first; a listener that handles the touch stops it; an unhandled touch goes on to the object's
    // ancestors' listeners and then to the next object below.
    std::vector<Handle<DisplayObject>> hitTest(Point p) const;

    bool touchActive() const { return active_; }

private:
    void dispatchToHits(const TouchEvent& base);
    void maybeTap(double x, double y);
    Engine& engine_;
    Handle<DisplayObject> focus_;
    bool active_ = false;
    double startX_ = 0, startY_ = 0, startTime_ = 0;
    double lastTapTime_ = -1e9, lastTapX_ = -1e9, lastTapY_ = -1e9;
    std::vector<KeyListener> keyListeners_;
};

}  // namespace eng
