#pragma once
// Phone-style alerts drawn inside the game window: title (may be empty), message (several lines),
// one to three buttons, and an asynchronous answer with the 1-based index of the pressed button.
// While an alert is open only the alert takes touches; the game clock keeps running. Alerts opened
// while one is showing wait their turn.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace eng {

struct AlertSpec {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    std::function<void(int index1)> onAnswer;
};

class Alerts {
public:
    explicit Alerts(Handle<Group> layer) : layer_(layer) {}
    void show(AlertSpec a);
    bool isOpen() const { return !queue_.empty(); }
    const AlertSpec* current() const { return queue_.empty() ? nullptr : &queue_.front(); }
    // Presses button i (1-based) of the open alert; false when none is open or i is out of range.
    bool press(int index1);
    // Touch routing while open: a touch ending on a button presses it; everything is swallowed.
    void handleTouch(const TouchEvent& e);
    // The content area the alert is centred in (default 480 x 320).
    void setArea(double w, double h) {
        areaW_ = w;
        areaH_ = h;
    }
    // Button rectangles of the open alert in content coordinates (1-based index = position + 1).
    const std::vector<Rect>& buttonRects() const { return buttonRects_; }

private:
    void rebuild();  // draws the current alert into the layer
    Handle<Group> layer_;
    std::deque<AlertSpec> queue_;
    std::vector<Rect> buttonRects_;
    int pressedIndex_ = 0;  // the button drawn pressed
    int beganIndex_ = 0;    // the button the current touch began on
    int buttonAt(double x, double y) const;
    double areaW_ = 480, areaH_ = 320;
};

}  // namespace eng
