// The game clock: timers, tweens with easing, and the seeded random source.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/clock.h"

using namespace eng;

namespace {

// Steps until at least ms have passed.
void run(Clock& c, double ms) {
    // The small slack absorbs rounding in the sum of frame times. Without it, three frames adding
    // up to a hair under 100 ms would cause a fourth step.
    const double end = c.now() + ms - 1e-6;
    while (c.now() < end) c.step();
}

// Steps until the clock reads t.
void runTo(Clock& c, double t) {
    while (c.now() < t - 1e-6) c.step();
}

}  // namespace

TEST(Easing, StandardCurves) {
    struct Case {
        Easing e;
        double t, v;
    };
    // InOutQuad at 0.25 is 2 * 0.25 squared = 0.125, and 0.75 mirrors it at 0.875. OutExpo is 1 -
    // 2^(-10t): 0.1 gives 1 - 1/2 and 0.5 gives 1 - 1/32. That formula stops just short of 1 at t
    // = 1, so the end has to be exact for a tween to land on its target.
    const Case cases[] = {
        {Easing::Linear, 0, 0},        {Easing::Linear, 0.3, 0.3},
        {Easing::Linear, 1, 1},        {Easing::InQuad, 0.5, 0.25},
        {Easing::InQuad, 0.2, 0.04},   {Easing::InQuad, 1, 1},
        {Easing::OutQuad, 0.5, 0.75},  {Easing::InOutQuad, 0.25, 0.125},
        {Easing::InOutQuad, 0.5, 0.5}, {Easing::InOutQuad, 0.75, 0.875},
        {Easing::InOutQuad, 1, 1},     {Easing::OutExpo, 0, 0},
        {Easing::OutExpo, 0.1, 0.5},   {Easing::OutExpo, 0.5, 1 - 1.0 / 32},
        {Easing::OutExpo, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.e)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(ease(c.e, c.t), c.v, 1e-12);
    }
}

TEST(Timers, FireInDueOrderThenCreationOrderOnTheFirstFrameThatReachesThem) {
    Clock c;
    std::vector<std::string> log;
    c.after(100, [&] { log.push_back("b100"); });
    c.after(50, [&] { log.push_back("a50"); });
    c.after(100, [&] { log.push_back("c100"); });
    // Created last but due first, so it runs on the first step, before the timers created ahead of
    // it.
    c.after(0, [&] { log.push_back("zero"); });
    c.step();  // 33.3 ms
    EXPECT_EQ(log, (std::vector<std::string>{"zero"}));
    c.step();  // 66.7
    EXPECT_EQ(log.back(), "a50");
    c.step();  // 100: both due, in creation order
    EXPECT_EQ(log, (std::vector<std::string>{"zero", "a50", "b100", "c100"}));
    EXPECT_EQ(c.pendingTimers(), 0u);

    // 1000 ms is exactly 30 frames.
    Clock d;
    int fired = 0;
    // Stores the frame number at the moment of firing. The run goes on to 1100 ms, so a timer that
    // fired a few frames late would show up as a number above 30.
    d.after(1000, [&] { fired = static_cast<int>(d.frameCount()); });
    run(d, 1100);
    EXPECT_EQ(fired, 30);
}

TEST(Timers, CancelInsideACallbackStopsTimersDueInTheSameFrame) {
    Clock c;
    std::vector<std::string> log;
    // Both handles are declared first so that the callback can capture them by reference; second
    // is only filled in after the callback has been created.
    TimerHandle second;
    TimerHandle self;
    self = c.after(100, [&] {
        log.push_back("first");
        c.cancel(second);
        c.cancel(self);  // cancelling the running timer is harmless
    });
    second = c.after(100, [&] { log.push_back("second"); });
    // A timer started inside a callback waits for a later frame even with no delay.
    c.after(100, [&] { c.after(0, [&] { log.push_back("late"); }); });
    run(c, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    // Cancelling empties the caller's handle as well as stopping the timer.
    EXPECT_FALSE(second);
    c.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(Timers, RepeatingTimersCountAndCancel) {
    Clock c;
    int n = 0;
    // The last argument limits the number of calls: they come at 100, 200 and 300 ms, and the rest
    // of the 1000 ms passes without another.
    c.every(
        100, [&] { ++n; }, 3);
    run(c, 1000);
    EXPECT_EQ(n, 3);

    int m = 0;
    TimerHandle forever;
    forever = c.every(100, [&] {
        if (++m == 5) c.cancel(forever);
    });
    // There is time for twenty calls, but the fifth cancels its own timer from inside the
    // callback.
    run(c, 2000);
    EXPECT_EQ(m, 5);
    EXPECT_EQ(c.pendingTimers(), 0u);
}

TEST(Tweens, MoveAlongTheCurveAndCompleteAfterTheFinalValue) {
    Clock c;
    Group root;
    auto img = root.newImageRect("img/a.png", {0, 0, 10, 10});
    TweenProps p;
    p.x = 300;
    p.alpha = 0;
    TweenOptions o;
    o.time = 300;
    o.delay = 100;
    o.easing = Easing::InQuad;
    // Negative means not completed yet. The callback stores the x it sees, which shows that the
    // final value is written before onComplete runs.
    double xAtComplete = -1;
    o.onComplete = [&] { xAtComplete = img->x; };
    img->x = 0;
    c.to(img, p, o);
    runTo(c, 66);  // inside the delay
    EXPECT_NEAR(img->x, 0, 1e-9);
    img->x = 100;  // the tween starts from where the object is when the delay ends
    runTo(c, 200);
    // At 200 ms the delay has used 100, so 100 of 300 ms have run. InQuad turns 1/3 into 1/9: x is
    // 100 + 200/9, about 122.2, and alpha is 1 - 1/9.
    EXPECT_NEAR(img->x, 100 + 200 * std::pow(1.0 / 3, 2), 1e-6);
    EXPECT_NEAR(img->alpha, 1 - std::pow(1.0 / 3, 2), 1e-6);
    // Steps land on whole frames, so this stops at 366.7 ms, one frame before the tween ends at
    // 400.
    runTo(c, 366);
    EXPECT_LT(img->x, 300);
    EXPECT_LT(xAtComplete, 0);
    runTo(c, 400);
    EXPECT_DOUBLE_EQ(img->x, 300);
    EXPECT_DOUBLE_EQ(img->alpha, 0);
    EXPECT_DOUBLE_EQ(xAtComplete, 300);
    EXPECT_EQ(c.runningTweens(), 0u);
}

TEST(Tweens, DefaultTimeIsHalfASecond) {
    Clock c;
    Group root;
    auto img = root.newImageRect("img/a.png", {0, 0, 10, 10});
    TweenProps p;
    p.y = 50;
    bool done = false;
    TweenOptions o;
    o.onComplete = [&] { done = true; };
    c.to(img, p, o);
    // Rounds up to 14 frames, or 466.7 ms, the last frame before 500.
    run(c, 466);
    EXPECT_FALSE(done);
    // 34 ms is slightly more than one frame, so two steps are taken, to 533.3 ms, which is past
    // the end.
    run(c, 34);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(img->y, 50);
}

TEST(Tweens, CancelLeavesTheObjectWhereItStopped) {
    Clock c;
    Group root;
    auto img = root.newImageRect("img/a.png", {0, 0, 10, 10});
    TweenProps p;
    p.xScale = 3;
    bool done = false;
    TweenOptions o;
    o.time = 1000;
    o.onComplete = [&] { done = true; };
    auto t = c.to(img, p, o);
    run(c, 500);
    const double mid = img->xScale;
    // No easing was given and the change is linear: half of the time takes the scale from 1 to 2
    // on its way to 3.
    EXPECT_NEAR(mid, 2, 1e-6);
    c.cancel(t);
    EXPECT_FALSE(t);
    run(c, 1000);
    EXPECT_DOUBLE_EQ(img->xScale, mid);
    EXPECT_FALSE(done);

    // cancelTweensOf stops every tween of that object only.
    auto other = root.newImageRect("img/a.png", {0, 0, 10, 10});
    TweenProps q;
    q.rotation = 90;
    c.to(img, q, o);
    // Empty options mean the default half second, so this tween finishes within the run below
    // while the one on img is cancelled before its first step.
    c.to(other, q, {});
    c.cancelTweensOf(img.get());
    run(c, 1000);
    EXPECT_DOUBLE_EQ(img->rotation, 0);
    EXPECT_DOUBLE_EQ(other->rotation, 90);
}

TEST(Tweens, ATweenWhoseObjectIsGoneEndsQuietly) {
    Clock c;
    Group root;
    auto g = root.newGroup();
    auto img = g->newImageRect("img/a.png", {0, 0, 10, 10});
    TweenProps p;
    p.alpha = 0;
    bool done = false;
    TweenOptions o;
    o.onComplete = [&] { done = true; };
    c.to(img, p, o);
    run(c, 200);
    g->removeSelf();  // the parent goes: the image with it
    // Frees the image with 200 of its 500 ms run, so from here on the clock must not write to it.
    emptyGraveyard();
    run(c, 1000);
    EXPECT_FALSE(done);
    EXPECT_EQ(c.runningTweens(), 0u);
}

TEST(Tweens, TweensStartedInsideOnCompleteRun) {
    Clock c;
    Group root;
    auto img = root.newImageRect("img/a.png", {0, 0, 10, 10});
    int legs = 0;
    // Each tween gets a copy of next, but the copy still refers to the local next and legs, so
    // both must outlive the run.
    std::function<void()> next = [&] {
        if (++legs > 3) return;
        TweenProps p;
        p.x = legs * 10.0;
        TweenOptions o;
        o.time = 100;
        o.onComplete = next;
        c.to(img, p, o);
    };
    next();
    run(c, 1000);
    // Three tweens run, to 10, 20 and 30. The fourth call only raises the counter and returns,
    // which leaves x at 30.
    EXPECT_EQ(legs, 4);
    EXPECT_DOUBLE_EQ(img->x, 30);
}

TEST(Random, SeededWholeNumbersInRange) {
    Clock a, b;
    a.seed(42);
    b.seed(42);
    bool sawLo = false, sawHi = false;
    // The clocks draw in step, so equal seeds must give equal numbers throughout. Both limits are
    // inclusive, and 500 draws from five values leave almost no chance of missing 3 or 7; the
    // fixed seed makes the result repeatable.
    for (int i = 0; i < 500; ++i) {
        int v = a.random(3, 7);
        EXPECT_EQ(v, b.random(3, 7));
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        sawLo |= v == 3;
        sawHi |= v == 7;
    }
    EXPECT_TRUE(sawLo && sawHi);
    EXPECT_EQ(a.random(5, 5), 5);
}
