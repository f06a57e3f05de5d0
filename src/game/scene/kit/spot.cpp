#include "game/scene/kit/spot.h"

namespace game {

namespace {

// A control acts when a touch that began on it ends on it.
bool endsOn(const eng::Handle<eng::Button>& b, const eng::TouchEvent& e) {
    return e.phase == eng::TouchPhase::Ended && b && b->contentBounds().contains({e.x, e.y});
}

}  // namespace

Spot::Spot(eng::Handle<eng::Button> b, Hooks hooks) : button_(b) {
    if (!button_) return;
    // The button owns the handlers; a Spot only points at them, so a handler may keep a copy of its
    // own Spot without keeping itself alive for ever.
    auto owned = std::make_shared<Handlers>();
    owned->hooks = std::move(hooks);
    handlers_ = owned;
    button_->onEvent = [h = owned, btn = button_](const eng::TouchEvent& e) {
        // Copies: an answer may replace the handlers or remove the spot (or the scene) while it runs.
        auto settle = h->hooks.settle;
        bool answered = false;
        if (auto touch = h->touch) {
            touch(e);
            answered = true;
        }
        if (e.phase == eng::TouchPhase::Began && h->began) {
            auto began = h->began;
            began();
            answered = true;
        }
        if (endsOn(btn, e)) {
            std::function<void()> answer = h->tap;
            if (!h->uses.empty()) {
                const int sel = h->hooks.selected ? h->hooks.selected() : 0;
                for (const auto& [item, fn] : h->uses)
                    if (number(item) == sel) {
                        answer = fn;
                        break;
                    }
            }
            if (answer) {
                answer();
                answered = true;
            }
        }
        if (answered && settle) settle();
    };
    button_->onRelease = nullptr;
}

Spot& Spot::onTap(std::function<void()> fn) {
    if (auto h = handlers_.lock()) h->tap = std::move(fn);
    return *this;
}

Spot& Spot::use(Item i, std::function<void()> fn) {
    if (auto h = handlers_.lock()) h->uses.emplace_back(i, std::move(fn));
    return *this;
}

Spot& Spot::onTouch(std::function<void(const eng::TouchEvent&)> fn) {
    if (auto h = handlers_.lock()) h->touch = std::move(fn);
    return *this;
}

Spot& Spot::onBegan(std::function<void()> fn) {
    if (auto h = handlers_.lock()) h->began = std::move(fn);
    return *this;
}

Spot& Spot::onHold(Hold hold) {
    return onTouch([hold = std::move(hold)](const eng::TouchEvent& e) {
        const eng::Point at{e.x, e.y};
        switch (e.phase) {
            case eng::TouchPhase::Began:
                if (hold.began) hold.began(at);
                break;
            case eng::TouchPhase::Moved:
                if (hold.moved) hold.moved(at);
                break;
            case eng::TouchPhase::Ended:
                if (hold.released) hold.released(at, true);
                break;
            case eng::TouchPhase::Cancelled:
                if (hold.released) hold.released(at, false);
                break;
        }
    });
}

Spot& Spot::id(const std::string& id) {
    if (button_) button_->id = id;
    return *this;
}

Spot& Spot::enabled(bool on) {
    if (button_) button_->alpha = on ? 1 : 0;
    return *this;
}

bool Spot::isEnabled() const { return button_ && button_->alpha > 0; }

void Spot::toFront() {
    if (button_) button_->toFront();
}

void Spot::remove() {
    if (button_) button_->removeSelf();
    button_.reset();
}

}  // namespace game
