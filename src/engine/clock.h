#pragma once
// One game clock at 30 frames per second, with timers and tweens on it.
//
// Time only moves when the engine steps a frame (the window backend steps in real time, the
// headless one when the script says `wait`). Timers fire on the first frame whose time reaches
// their due time, in due-time order, ties in creation order. A callback may start, cancel or
// remove anything, itself included.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "engine/display.h"
#include "engine/handle.h"

namespace eng {

constexpr double kFrameMs = 1000.0 / 30.0;

class Timer {
public:
    Timer() = default;
    const LifeToken& lifeToken() const { return life_; }
    void markSink() {}
    double due = 0;
    double period = 0;  // ms between repeats
    int remaining = 1;  // firings left; 0 = forever
    uint64_t order = 0;
    std::function<void()> fn;
    bool cancelled = false;
    LifeToken life_;
};
using TimerHandle = Handle<Timer>;

enum class Easing { Linear, InQuad, OutQuad, InOutQuad, OutExpo };
// The easing curve at progress t in 0..1 (returns 0 at 0 and 1 at 1).
double ease(Easing e, double t);

struct TweenProps {
    std::optional<double> x, y, alpha, xScale, yScale, rotation;
};
struct TweenOptions {
    double time = 500;  // ms (the platform default)
    double delay = 0;
    Easing easing = Easing::Linear;
    std::function<void()> onComplete;  // not called when cancelled or when the object is gone
};

class Tween {
public:
    Tween() = default;
    const LifeToken& lifeToken() const { return life_; }
    void markSink() {}
    Handle<DisplayObject> target;
    TweenProps from, to;
    TweenOptions opt;
    double start = 0;  // game time when the delay began
    bool begun = false;
    uint64_t order = 0;
    LifeToken life_;
};
using TweenHandle = Handle<Tween>;

class Clock {
public:
    double now() const { return now_; }
    uint64_t frameCount() const { return frames_; }

    TimerHandle after(double ms, std::function<void()> fn);
    // Repeats every ms; iterations 0 = without end.
    TimerHandle every(double ms, std::function<void()> fn, int iterations = 0);
    void cancel(TimerHandle t);

    // Tweens the given properties of the object from their values when the tween begins (after the
    // delay) to the targets. Cancelling leaves the object where it stopped.
    TweenHandle to(Handle<DisplayObject> obj, TweenProps props, TweenOptions opt = {});
    void cancel(TweenHandle t);
    // Cancels every tween of the object.
    void cancelTweensOf(const DisplayObject* obj);

    // Random whole number in lo..hi inclusive from the seeded source.
    int random(int lo, int hi);
    void seed(uint64_t s) { rng_.seed(s); }

    // Advances one frame: time += kFrameMs, fires due timers, steps tweens and sprites.
    // `sprites` is called to advance sprite animations (the engine walks the stage).
    void step(const std::function<void(double dt)>& perFrame = {});

    size_t pendingTimers() const;
    size_t runningTweens() const;
    // The earliest game time at which a frame has work to do: the next timer's due time, the end
    // of a tween's delay, or the next frame while a tween moves. Infinity when nothing is pending.
    double nextWake() const;

private:
    double now_ = 0;
    uint64_t frames_ = 0;
    uint64_t nextOrder_ = 1;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::mt19937_64 rng_{1};
};

}  // namespace eng
