// Phone-style alerts: a dim veil over everything, a white panel with the title in bold, the
// message below it and the buttons side by side along the bottom edge.
#include "engine/alert.h"

#include <algorithm>

namespace eng {

namespace {
constexpr double kPanelW = 270;
constexpr double kPad = 16;
constexpr double kTitleSize = 16;
constexpr double kMessageSize = 13;
constexpr double kLineGap = 1.35;
constexpr double kButtonH = 42;
const Color kVeil{0, 0, 0, 0.4};
const Color kPanel{0.97, 0.97, 0.97, 1};
const Color kEdge{0.75, 0.75, 0.78, 1};
const Color kPressed{0.85, 0.85, 0.87, 1};
const Color kInk{0, 0, 0, 1};
const Color kButtonInk{0.0, 0.42, 0.95, 1};
}  // namespace

void Alerts::show(AlertSpec a) {
    if (a.buttons.empty()) a.buttons.push_back("OK");  // an alert without a button could never close
    queue_.push_back(std::move(a));
    if (queue_.size() == 1) {
        pressedIndex_ = beganIndex_ = 0;
        rebuild();
    }
}

bool Alerts::press(int index1) {
    if (queue_.empty()) return false;
    if (index1 < 1 || index1 > static_cast<int>(queue_.front().buttons.size())) return false;
    AlertSpec done = std::move(queue_.front());
    queue_.pop_front();
    pressedIndex_ = 0;
    beganIndex_ = 0;
    rebuild();  // the next alert in line, or nothing
    if (done.onAnswer) done.onAnswer(index1);
    return true;
}

int Alerts::buttonAt(double x, double y) const {
    for (size_t i = 0; i < buttonRects_.size(); ++i)
        if (buttonRects_[i].contains({x, y})) return static_cast<int>(i) + 1;
    return 0;
}

void Alerts::handleTouch(const TouchEvent& e) {
    if (queue_.empty()) return;
    const int at = buttonAt(e.x, e.y);
    switch (e.phase) {
        case TouchPhase::Began:
            beganIndex_ = pressedIndex_ = at;
            rebuild();
            break;
        case TouchPhase::Moved: {
            // The button the touch began on shows pressed while the finger is over it.
            const int shown = (beganIndex_ != 0 && at == beganIndex_) ? beganIndex_ : 0;
            if (shown != pressedIndex_) {
                pressedIndex_ = shown;
                rebuild();
            }
            break;
        }
        case TouchPhase::Ended: {
            const int was = beganIndex_;
            beganIndex_ = pressedIndex_ = 0;
            if (was != 0 && at == was) {
                press(was);
            } else {
                rebuild();
            }
            break;
        }
        case TouchPhase::Cancelled:
            beganIndex_ = pressedIndex_ = 0;
            rebuild();
            break;
    }
}

void Alerts::rebuild() {
    buttonRects_.clear();
    if (!layer_) return;
    layer_->removeAll();
    if (queue_.empty()) return;
    const AlertSpec& a = queue_.front();
    Group& g = *layer_;

    // The veil reaches well beyond the content area so that the margins dim too.
    g.newRect({-areaW_, -areaH_, areaW_ * 3, areaH_ * 3}, kVeil);

    const double textW = kPanelW - 2 * kPad;
    const TextMeasure& measure = textMeasure();
    auto linesOf = [&](const std::string& s, const std::string& font, double size) {
        if (s.empty()) return 0;
        return std::max<int>(1, static_cast<int>(layoutText(s, font, size, textW, measure).size()));
    };
    const int titleLines = linesOf(a.title, "bold", kTitleSize);
    const int messageLines = linesOf(a.message, "", kMessageSize);
    const double titleH = titleLines * kTitleSize * kLineGap;
    const double messageH = messageLines * kMessageSize * kLineGap;
    const double gap = (titleLines && messageLines) ? 6 : 0;
    const double bodyH = kPad + titleH + gap + messageH + kPad;
    const double panelH = std::max(bodyH, 50.0) + kButtonH;
    const double left = (areaW_ - kPanelW) / 2;
    const double top = std::max(4.0, (areaH_ - panelH) / 2);

    // Rounded corners from a few stacked rectangles (insets along a quarter circle); the edge
    // first, the panel one point inside it.
    auto rounded = [&g](Rect r, const Color& c) {
        static constexpr double kSteps[][2] = {{7, 0}, {4, 1}, {2, 2}, {1, 4}, {0, 7}};
        for (const auto& st : kSteps)
            g.newRect({r.x + st[0], r.y + st[1], r.w - 2 * st[0], r.h - 2 * st[1]}, c);
    };
    rounded({left - 1, top - 1, kPanelW + 2, panelH + 2}, kEdge);
    rounded({left, top, kPanelW, panelH}, kPanel);

    double y = top + kPad;
    if (titleLines) {
        auto t = g.newText(a.title, left + kPad, y, textW, titleH, "bold", kTitleSize);
        t->align = TextAlign::Center;
        t->color = kInk;
        y += titleH + gap;
    }
    if (messageLines) {
        auto m = g.newText(a.message, left + kPad, y, textW, messageH, "", kMessageSize);
        m->align = TextAlign::Center;
        m->color = kInk;
    }

    // Buttons side by side, divided by hairlines.
    const double by = top + panelH - kButtonH;
    g.newRect({left, by - 0.5, kPanelW, 1}, kEdge);
    const int n = static_cast<int>(a.buttons.size());
    const double bw = kPanelW / n;
    for (int i = 0; i < n; ++i) {
        Rect r{left + i * bw, by, bw, kButtonH};
        buttonRects_.push_back(r);
        if (pressedIndex_ == i + 1)
            g.newRect({r.x + (i == 0 ? 2 : 0), r.y, r.w - (i == 0 ? 2 : 0) - (i == n - 1 ? 2 : 0), r.h - 2},
                      kPressed);
        if (i > 0) g.newRect({r.x - 0.5, by, 1, kButtonH}, kEdge);
        const double labelSize = 15;
        auto label =
            g.newText(a.buttons[static_cast<size_t>(i)], r.x + 4, by + (kButtonH - labelSize * kLineGap) / 2,
                      bw - 8, labelSize * kLineGap, i == n - 1 && n > 1 ? "bold" : "", labelSize);
        label->align = TextAlign::Center;
        label->color = kButtonInk;
    }
}

}  // namespace eng
