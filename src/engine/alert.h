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

private:
    void rebuild();  // draws the current alert into the layer
    Handle<Group> layer_;
    std::deque<AlertSpec> queue_;
    std::vector<Rect> buttonRects_;
    int pressedIndex_ = 0;
};

}  // namespace eng
