// Render on change: which frames the real-time loop draws, and that it sleeps without losing time.
// The loop runs against a virtual wall clock: waiting moves the clock on to the timeout or to the
// next scripted input event.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/frame_loop.h"
#include "support/harness.h"

using namespace eng;

namespace {

class VirtualHost : public LoopHost {
public:
    explicit VirtualHost(Engine& e) : e_(e) {}
    // Input at a wall time (ms from the start of the loop).
    void at(double ms, std::function<void()> fn) { events_.push_back({ms, std::move(fn)}); }
    double stopAt = 5000;  // the window closes then
    bool visible = true;
    bool exposed = false;
    std::vector<double> frames;  // game time of each frame drawn

    double wallMs() override { return t_; }
    bool waitAndPump(double timeoutMs) override {
        double until = t_ + timeoutMs;
        double next = until;
        for (const auto& ev : events_)
            if (!ev.done && ev.at < next) next = std::max(ev.at, t_);
        t_ = std::min(next, stopAt);
        for (auto& ev : events_)
            if (!ev.done && ev.at <= t_) {
                ev.done = true;
                ev.fn();
            }
        return t_ < stopAt;
    }
    bool canDraw() override { return visible; }
    bool takeRedrawRequest() override {
        bool r = exposed;
        exposed = false;
        return r;
    }
    void draw() override { frames.push_back(e_.now()); }
    // Frames drawn at or after a game time.
    size_t framesFrom(double gameMs) const {
        size_t n = 0;
        for (double f : frames)
            if (f >= gameMs - 1e-6) ++n;
        return n;
    }

private:
    struct Ev {
        double at;
        std::function<void()> fn;
        bool done = false;
    };
    Engine& e_;
    double t_ = 0;
    std::vector<Ev> events_;
};

TweenProps toX(double x) {
    TweenProps p;
    p.x = x;
    return p;
}
TweenOptions lasting(double ms, double delay = 0) {
    TweenOptions o;
    o.time = ms;
    o.delay = delay;
    return o;
}

class FrameLoopTest : public ::testing::Test {
protected:
    FrameLoopTest() {
        backend = makeHeadlessBackend({});
        EngineConfig cfg;
        cfg.saveDir = ::testing::TempDir() + "/kormath-frame-loop-test";
        engine = std::make_unique<Engine>(cfg, *backend);
        box = engine->stage().newRect({100, 100, 50, 50}, Color{1, 0, 0, 1});
        host = std::make_unique<VirtualHost>(*engine);
    }
    LoopStats run() {
        LoopStats st;
        runFrameLoop(*engine, *host, &st);
        return st;
    }
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Engine> engine;
    Handle<RectObject> box;
    std::unique_ptr<VirtualHost> host;
};

TEST_F(FrameLoopTest, StillSceneDrawsOnlyTheFirstFrameAndSleeps) {
    LoopStats st = run();
    EXPECT_EQ(host->frames.size(), 1u);
    // Nothing pending: the loop wakes only now and then, without stepping a frame for every wake.
    EXPECT_LE(st.waits, static_cast<uint64_t>(5000 / kIdleWakeMs + 1));
}

TEST_F(FrameLoopTest, TweenDrawsOneFramePerStepWhileItMovesThenStops) {
    // 500 ms from game time 0: 15 frames of movement after the first frame, then quiet.
    engine->clock().to(box, toX(300), lasting(500));
    LoopStats st = run();
    EXPECT_EQ(host->frames.size(), 1u + 15u);
    EXPECT_DOUBLE_EQ(box->x, 300);
    EXPECT_LT(st.steps, 5000 / kFrameMs);  // it stops stepping once nothing moves
}

TEST_F(FrameLoopTest, DelayedTweenSleepsThroughItsDelay) {
    TweenProps fade;
    fade.alpha = 0.5;
    engine->clock().to(box, fade, lasting(100, 2000));
    LoopStats st = run();
    // The first frame, then the fade's frames: the one its delay ends on, and three more.
    ASSERT_EQ(host->frames.size(), 1u + 4u);
    EXPECT_GE(host->frames[1], 2000);
    EXPECT_LE(st.waits, 12u);
}

TEST_F(FrameLoopTest, SpriteDrawsOnlyWhenItsPictureChanges) {
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->path = "img/sheet.png";
    for (int i = 0; i < 4; ++i) sheet->frames.push_back({i * 10.0, 0, 10, 10});
    auto sp = engine->stage().add<Sprite>();
    sp->sheet = sheet;
    sp->setSize(10, 10);
    // Four frames in 400 ms, looping: a new picture every 100 ms (every third step).
    sp->sequences.push_back({"spin", 1, 4, 400, SpriteLoop::Loop});
    sp->setSequence("spin");
    sp->play();
    host->stopAt = 1000;
    LoopStats st = run();
    EXPECT_GE(st.steps, 29u);
    EXPECT_NEAR(static_cast<double>(host->frames.size()), 1 + 10, 1);
}

TEST_F(FrameLoopTest, TouchDrawsOnlyWhatItChanges) {
    auto mover = engine->stage().newRect({0, 0, 40, 40}, Color{0, 1, 0, 1});
    mover->addTouchListener([m = mover](const TouchEvent& e) {
        if (e.phase == TouchPhase::Began) m->x += 5;
        return true;
    });
    auto still = engine->stage().newRect({200, 200, 40, 40}, Color{0, 0, 1, 1});
    still->addTouchListener([](const TouchEvent&) { return true; });
    host->at(1000, [this] {
        engine->touch(TouchPhase::Began, 10, 10);
        engine->touch(TouchPhase::Ended, 10, 10);
    });
    host->at(2000, [this] {
        engine->touch(TouchPhase::Began, 210, 210);
        engine->touch(TouchPhase::Ended, 210, 210);
    });
    run();
    ASSERT_EQ(host->frames.size(), 2u);  // the first frame and the move; the other touch shows nothing
    EXPECT_NEAR(host->frames[1], 1000, kFrameMs + 1e-6);
}

TEST_F(FrameLoopTest, TimerDueInTwoSecondsFiresOnTimeWhileTheLoopSleeps) {
    double firedGame = -1, firedWall = -1;
    engine->clock().after(2000, [&] {
        firedGame = engine->now();
        firedWall = host->wallMs();
        box->alpha = 0.5;  // something to show for it
    });
    LoopStats st = run();
    EXPECT_NEAR(firedGame, 2000, kFrameMs);
    EXPECT_GE(firedGame, 2000 - 1e-6);
    EXPECT_NEAR(firedWall, 2000, kFrameMs);
    // It slept towards the deadline instead of waking every frame.
    EXPECT_LE(st.waits, 8u);
    EXPECT_EQ(host->frames.size(), 2u);
}

TEST_F(FrameLoopTest, NothingIsDrawnWhileHiddenAndTheFrameComesBackWhenShown) {
    engine->clock().to(box, toX(300), lasting(500));
    host->visible = false;
    host->at(3000, [this] {
        host->visible = true;
        host->exposed = true;
    });
    run();
    // No frame while hidden (not even the first); one when shown again, with the tween finished.
    ASSERT_EQ(host->frames.size(), 1u);
    EXPECT_GE(host->frames[0], 3000 - kFrameMs);
    EXPECT_DOUBLE_EQ(box->x, 300);
}

TEST_F(FrameLoopTest, ExposedWindowIsDrawnAgainThoughNothingChanged) {
    host->at(1000, [this] { host->exposed = true; });
    run();
    EXPECT_EQ(host->frames.size(), 2u);
}

TEST_F(FrameLoopTest, QuitEndsTheLoop) {
    engine->clock().after(500, [this] { engine->system().quit(); });
    run();
    EXPECT_LT(engine->now(), 600);
}

// Every change the renderer would show changes the signature; changes it would not show do not.
TEST(DisplaySignature, FollowsWhatIsDrawn) {
    auto backend = makeHeadlessBackend({});
    EngineConfig cfg;
    cfg.saveDir = ::testing::TempDir() + "/kormath-signature-test";
    Engine e(cfg, *backend);
    auto g = e.stage().newGroup();
    auto img = g->newImageRect("img/a.png", {0, 0, 10, 10});
    auto label = g->newText("扉", 0, 0, 0, 0, "", 12);
    auto button = g->newButton("b", "img/b.png", "img/b_over.png", {0, 0, 10, 10});
    auto hidden = g->newRect({0, 0, 5, 5}, Color{});
    hidden->isVisible = false;
    struct Case {
        const char* what;
        std::function<void()> change;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"moved", [&] { img->x += 1; }, true},
        {"faded", [&] { img->alpha = 0.5; }, true},
        {"picture", [&] { img->path = "img/c.png"; }, true},
        {"text", [&] { label->text = "鍵"; }, true},
        {"text colour", [&] { label->color.g = 0.5; }, true},
        {"pressed", [&] { button->pressed = true; }, true},
        {"group scaled", [&] { g->xScale = 2; }, true},
        {"restacked", [&] { img->toFront(); }, true},
        {"added",
         [&] {
             g->newRect({1, 1, 1, 1}, Color{});
         },
         true},
        {"removed", [&] { label->removeSelf(); }, true},
        {"hidden object moved", [&] { hidden->x = 50; }, false},
        {"name changed", [&] { img->name = "other"; }, false},
    };
    for (const auto& c : cases) {
        const uint64_t before = displaySignature(e.root());
        c.change();
        EXPECT_EQ(displaySignature(e.root()) != before, c.shows) << c.what;
    }
}

// The real game: the title settles and then draws nothing more; a scene change draws while it
// runs and settles again.
TEST(FrameLoopGame, TitleSettlesAndASceneChangeDrawsOnlyWhileItRuns) {
    test::Harness h;
    VirtualHost host(h.engine());
    host.stopAt = 60000;
    const double startGame = h.engine().now();
    host.at(20000, [&] {
        h.engine().touch(TouchPhase::Began, 55, 233);  // start
        h.engine().touch(TouchPhase::Ended, 55, 233);
    });
    LoopStats st;
    runFrameLoop(h.engine(), host, &st);
    EXPECT_EQ(h.engine().scenes().currentName(), "main_a");
    // Between the title settling and the tap, and well after the room is built, nothing is drawn.
    EXPECT_EQ(host.framesFrom(startGame + 12000) - host.framesFrom(startGame + 19990), 0u);
    EXPECT_EQ(host.framesFrom(startGame + 45000), 0u);
    // The scene change drew frames.
    EXPECT_GT(host.framesFrom(startGame + 19990) - host.framesFrom(startGame + 45000), 1u);
}

// On the desktop, Escape answers an open alert with its last button; on a phone it does not.
TEST(BackKeyOnAlert, DesktopAnswersWithTheLastButton) {
    for (bool desktop : {true, false}) {
        test::Harness h;
        h.engine().setBackAnswersAlerts(desktop);
        h.run("wait 3000");
        int answered = 0;
        h.engine().alerts().show(
            {"EXIT", "ゲームを終了します", {"YES", "CANCEL"}, [&](int i) { answered = i; }});
        auto d = h.run("key back down\nkey back up\nwait 100");
        EXPECT_EQ(answered, desktop ? 2 : 0) << desktop;
        EXPECT_EQ(d["alert"].is_null(), desktop) << desktop;
        EXPECT_FALSE(h.ended()) << "the back key never leaves the game";
    }
}

}  // namespace
