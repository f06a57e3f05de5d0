/*
 * Advances game time one fixed frame at a time, firing timers and moving display object properties
 * along eased curves. Clock owns timers and tweens and hands out handles; cancelling only ends an
 * entry's life token, and step() sweeps dead entries out later. step() runs timers, then tweens,
 * then the per-frame callback, then emptyGraveyard(). Both passes walk raw pointers collected
 * beforehand, so callbacks may add entries, but nothing may be erased from the vectors until the
 * pass is over.
 */
#include "engine/clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

double ease(Easing e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case Easing::Linear:
            return t;
        case Easing::InQuad:
            return t * t;
        case Easing::OutQuad:
            return t * (2 - t);
        case Easing::InOutQuad:
            return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Easing::OutExpo:
            // The formula alone would stop at 1 - 2^-10, about 0.999, so the end is returned as
            // exactly 1.
            return t >= 1 ? 1 : 1 - std::pow(2.0, -10 * t);
    }
    return t;
}

namespace {
// Time comparisons allow for the rounding of 1000/30 steps.
constexpr double kEps = 1e-6;

// `which` acts as a mask: a property without a target stays empty in `out`, and applyProps() then
// leaves it alone.
void readProps(const DisplayObject& o, const TweenProps& which, TweenProps& out) {
    if (which.x) out.x = o.x;
    if (which.y) out.y = o.y;
    if (which.alpha) out.alpha = o.alpha;
    if (which.xScale) out.xScale = o.xScale;
    if (which.yScale) out.yScale = o.yScale;
    if (which.rotation) out.rotation = o.rotation;
}

void applyProps(DisplayObject& o, const TweenProps& from, const TweenProps& to, double k) {
    auto mix = [k](const std::optional<double>& a, const std::optional<double>& b, double& dst) {
        // At k >= 1 the target is copied, so the final value carries no rounding. From 10 to 20 at
        // k = 0.25 gives 12.5.
        if (a && b) dst = k >= 1 ? *b : *a + (*b - *a) * k;
    };
    mix(from.x, to.x, o.x);
    mix(from.y, to.y, o.y);
    mix(from.alpha, to.alpha, o.alpha);
    mix(from.xScale, to.xScale, o.xScale);
    mix(from.yScale, to.yScale, o.yScale);
    mix(from.rotation, to.rotation, o.rotation);
}
}  // namespace

TimerHandle Clock::after(double ms, std::function<void()> fn) {
    auto t = std::make_unique<Timer>();
    t->due = now_ + std::max(0.0, ms);
    t->period = std::max(0.0, ms);
    t->remaining = 1;
    t->order = nextOrder_++;
    t->fn = std::move(fn);
    TimerHandle h(t.get());
    timers_.push_back(std::move(t));
    return h;
}

TimerHandle Clock::every(double ms, std::function<void()> fn, int iterations) {
    TimerHandle h = after(ms, std::move(fn));
    h.get()->remaining = std::max(0, iterations);
    return h;
}

// The timer stays in timers_ until step() sweeps it, so pointers held by a running step() remain
// valid.
void Clock::cancel(TimerHandle t) {
    if (Timer* p = t.get()) {
        p->cancelled = true;
        p->life_.end();
    }
}

// With a delay, `from` stays empty until step() sees the delay over. A tween whose object is
// already gone is still queued; step() ends it without calling onComplete.
TweenHandle Clock::to(Handle<DisplayObject> obj, TweenProps props, TweenOptions opt) {
    auto tw = std::make_unique<Tween>();
    tw->target = obj;
    tw->to = props;
    tw->opt = std::move(opt);
    tw->opt.time = std::max(0.0, tw->opt.time);
    tw->opt.delay = std::max(0.0, tw->opt.delay);
    tw->start = now_;
    tw->order = nextOrder_++;
    if (tw->opt.delay <= 0) {
        // Without a delay the tween starts from the values the object has now.
        if (DisplayObject* o = obj.get()) readProps(*o, props, tw->from);
        tw->begun = true;
    }
    TweenHandle h(tw.get());
    tweens_.push_back(std::move(tw));
    return h;
}

void Clock::cancel(TweenHandle t) {
    if (Tween* p = t.get()) p->life_.end();
}

void Clock::cancelTweensOf(const DisplayObject* obj) {
    // A gone target also yields null, so a null argument would otherwise match tweens of removed
    // objects.
    if (!obj) return;
    for (auto& t : tweens_)
        if (t->life_.alive() && t->target.get() == obj) t->life_.end();
}

int Clock::random(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    std::uniform_int_distribution<int> d(lo, hi);
    return d(rng_);
}

void Clock::step(const std::function<void(double dt)>& perFrame) {
    ++frames_;
    // Computed from the frame count instead of summed, so rounding does not build up: frame 3 is
    // exactly 100 ms.
    now_ = static_cast<double>(frames_) * 1000.0 / 30.0;

    // Timers due now, in due order then creation order. Timers started by these callbacks wait for
    // a later frame; a timer cancelled by an earlier callback does not fire.
    std::vector<Timer*> due;
    for (auto& t : timers_)
        if (t->life_.alive() && t->due <= now_ + kEps) due.push_back(t.get());
    std::sort(due.begin(), due.end(), [](const Timer* a, const Timer* b) {
        if (std::abs(a->due - b->due) > kEps) return a->due < b->due;
        return a->order < b->order;
    });
    for (Timer* t : due) {
        if (!t->life_.alive()) continue;
        bool last = false;
        // A count of 0 skips this block and never runs out; a count of 3 goes 2, 1, 0 and the
        // third firing is the last.
        if (t->remaining > 0) {
            --t->remaining;
            last = t->remaining == 0;
        }
        if (last) {
            t->life_.end();  // handles turn empty before the callback: cancelling it is harmless
        } else {
            // The next due time builds on the previous one, not on now_, so lateness does not add
            // up: a 50 ms timer set at 0 fires at about 66.7, 100 and 166.7. A zero period
            // advances by one frame.
            t->due += t->period > 0 ? t->period : kFrameMs;
        }
        auto fn = t->fn;  // the callback may cancel its own timer
        if (fn) fn();
    }
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->life_.alive(); }),
        timers_.end());

    // Tweens that exist at the start of the frame; those started by onComplete go on next frame.
    std::vector<Tween*> running;
    running.reserve(tweens_.size());
    for (auto& t : tweens_)
        if (t->life_.alive()) running.push_back(t.get());
    for (Tween* t : running) {
        if (!t->life_.alive()) continue;
        DisplayObject* o = t->target.get();
        if (!o) {
            t->life_.end();  // the object is gone: end quietly
            continue;
        }
        double elapsed = now_ - t->start;
        if (!t->begun) {
            if (elapsed + kEps < t->opt.delay) continue;
            readProps(*o, t->to, t->from);
            t->begun = true;
        }
        // With time 500 and delay 100, elapsed 200 gives k = 0.2. A zero time finishes as soon as
        // the delay is over.
        double k = t->opt.time > 0 ? (elapsed - t->opt.delay + kEps) / t->opt.time : 1;
        k = std::clamp(k, 0.0, 1.0);
        applyProps(*o, t->from, t->to, k >= 1 ? 1 : ease(t->opt.easing, k));
        if (k >= 1) {
            t->life_.end();
            if (auto fn = t->opt.onComplete) fn();
        }
    }
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->life_.alive(); }),
        tweens_.end());

    if (perFrame) perFrame(kFrameMs);
    emptyGraveyard();
}

size_t Clock::pendingTimers() const {
    size_t n = 0;
    for (auto& t : timers_)
        if (t->life_.alive()) ++n;
    return n;
}

size_t Clock::runningTweens() const {
    size_t n = 0;
    for (auto& t : tweens_)
        if (t->life_.alive()) ++n;
    return n;
}

// The result can equal now_ or lie before it: right after after(0) it is now_ itself.
double Clock::nextWake() const {
    double w = std::numeric_limits<double>::infinity();
    for (const auto& t : timers_)
        if (t->life_.alive()) w = std::min(w, t->due);
    for (const auto& t : tweens_) {
        if (!t->life_.alive()) continue;
        if (t->begun) return now_ + kFrameMs;
        w = std::min(w, t->start + t->opt.delay);
    }
    return w;
}

}  // namespace eng
