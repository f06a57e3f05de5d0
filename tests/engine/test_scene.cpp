// Scenes: lifecycle order, purge on change, kept scenes, cross-fades, moves asked for mid-move.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"

using namespace eng;

namespace {

using Log = std::vector<std::string>;

// Steps the engine's scene manager through moves on a headless backend and checks the exact order
// of the scene callbacks. Each LogScene appends its name and callback to one log held by the
// fixture, so a test can compare the order across several scenes, clearing the log first to look
// at one move alone. Scenes are built by factories registered with the manager. Fades and timers
// are stepped by hand with engine->advance, and handles taken before a move show what it deleted.
class LogScene : public Scene {
public:
    LogScene(Log& log, std::function<void(LogScene&)> onCreate = {})
        : log_(log), onCreate_(std::move(onCreate)) {}
    void create(const SceneParams& params) override {
        log_.push_back(sceneName() + ":create");
        // The any_cast throws unless the value is exactly a std::string, so callers must wrap a
        // literal, which would otherwise be stored as const char*.
        if (auto it = params.find("tag"); it != params.end()) tag = std::any_cast<std::string>(it->second);
        picture = view()->newImageRect("img/a.png", {0, 0, 480, 320});
        // The hook runs last, so it may use the picture, throw, or ask for another move while
        // create is still on the stack.
        if (onCreate_) onCreate_(*this);
    }
    void enter() override { log_.push_back(sceneName() + ":enter"); }
    void exit() override { log_.push_back(sceneName() + ":exit"); }
    void destroy() override { log_.push_back(sceneName() + ":destroy"); }
    std::string tag;
    int touches = 0;
    // Tests false once the image is gone, which is how the tests observe deletion.
    Handle<ImageRect> picture;

private:
    Log& log_;
    std::function<void(LogScene&)> onCreate_;
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        backend = makeHeadlessBackend({});
        EngineConfig cfg;
        cfg.saveDir = ::testing::TempDir() + "/kormath-scene-test";
        engine = std::make_unique<Engine>(cfg, *backend);
        for (const char* n : {"a", "b"}) add(n);
    }
    void add(const std::string& name, std::function<void(LogScene&)> onCreate = {}) {
        // Each call builds a new LogScene with its own copy of the hook, so the hook runs again
        // for every fresh scene.
        engine->scenes().registerScene(
            name, [this, onCreate] { return std::make_unique<LogScene>(log, onCreate); });
    }
    SceneManager& sm() { return engine->scenes(); }
    LogScene* cur() { return dynamic_cast<LogScene*>(sm().current()); }

    // Members are destroyed bottom up: the engine goes first, while its backend and the log that
    // scenes write to still exist. Keep this order.
    Log log;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(SceneTest, MovesRunExitCreateEnterThenDestroyWhenPurging) {
    sm().setPurgeOnSceneChange(true);
    SceneParams p;
    p["tag"] = std::string("first");
    ASSERT_TRUE(sm().gotoScene("a", {}, p));
    EXPECT_EQ(log, (Log{"a:create", "a:enter"}));
    EXPECT_EQ(sm().previousName(), "");
    EXPECT_EQ(cur()->tag, "first");
    auto oldView = sm().current()->view();
    auto oldPicture = cur()->picture;
    bool lateRan = false;
    // Due at 500 ms and the clock is later advanced by 1000, so only the guard can keep it from
    // running.
    engine->clock().after(500, sm().current()->guard([&] { lateRan = true; }));

    log.clear();
    ASSERT_TRUE(sm().gotoScene("b"));
    EXPECT_EQ(log, (Log{"a:exit", "b:create", "b:enter", "a:destroy"}));
    EXPECT_EQ(sm().currentName(), "b");
    EXPECT_EQ(sm().previousName(), "a");
    EXPECT_FALSE(oldView);
    EXPECT_FALSE(oldPicture);
    // The kept names include the scene that is showing; with purging on it is the only one left.
    EXPECT_EQ(sm().keptNames(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(sm().layer()->numChildren(), 1);
    engine->advance(1000);
    EXPECT_FALSE(lateRan);  // guarded callbacks of a gone scene do not run
}

TEST_F(SceneTest, AnUnknownSceneIsRefusedAndTheCurrentOneStays) {
    sm().gotoScene("a");
    log.clear();
    EXPECT_FALSE(sm().gotoScene("nowhere"));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(sm().currentName(), "a");
    EXPECT_TRUE(sm().current()->view());
}

TEST_F(SceneTest, KeptScenesComeBackWithoutANewCreateAndCanBeRemoved) {
    // Purging is left at its default here, and the return to "a" logs no create, so that default
    // must be to keep scenes.
    sm().gotoScene("a");
    sm().gotoScene("b");
    log.clear();
    sm().gotoScene("a");
    EXPECT_EQ(log, (Log{"b:exit", "a:enter"}));
    EXPECT_TRUE(sm().current()->view()->isVisible);
    sm().removeScene("a");  // the current scene is not removed
    EXPECT_EQ(sm().currentName(), "a");
    sm().removeScene("b");
    // No second exit is logged, since "b" already had its exit when it was left.
    EXPECT_EQ(log.back(), "b:destroy");
    EXPECT_EQ(sm().keptNames(), (std::vector<std::string>{"a"}));
}

TEST_F(SceneTest, GoingToTheSceneThatIsShowingMakesAFreshOne) {
    sm().setPurgeOnSceneChange(true);
    sm().gotoScene("a");
    auto first = cur()->picture;
    log.clear();
    sm().gotoScene("a");
    // Unlike a move between two scenes, the old instance is destroyed before the new one is
    // created.
    EXPECT_EQ(log, (Log{"a:exit", "a:destroy", "a:create", "a:enter"}));
    EXPECT_FALSE(first);
    EXPECT_TRUE(cur()->picture);
    EXPECT_EQ(sm().previousName(), "a");
}

TEST_F(SceneTest, CrossFadeShowsTheNewViewOverTheOldAndHoldsSceneTouches) {
    sm().setPurgeOnSceneChange(true);
    sm().gotoScene("a");
    auto oldView = sm().current()->view();
    int oldTouches = 0;
    // The comma expression counts the touch and then returns true.
    oldView->addTouchListener([&](const TouchEvent&) { return ++oldTouches, true; });
    log.clear();
    sm().gotoScene("b", {Transition::Effect::CrossFade, 300});
    // Enter of the new scene and destroy of the old one wait for the end of the fade, though
    // current() already gives the new scene.
    EXPECT_EQ(log, (Log{"a:exit", "b:create"}));
    EXPECT_TRUE(sm().transitionRunning());
    auto newView = sm().current()->view();
    EXPECT_DOUBLE_EQ(newView->alpha, 0);
    EXPECT_TRUE(oldView);
    engine->advance(150);
    // 150 of 300 ms gives 0.5. One 33.3 ms frame is about 0.11 of the fade, so the tolerance
    // allows being one frame off.
    EXPECT_NEAR(newView->alpha, 0.5, 0.12);
    engine->touch(TouchPhase::Began, 100, 100);
    engine->touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(oldTouches, 0);
    EXPECT_TRUE(engine->input().hitTest({100, 100}).empty());
    // 150 + 200 = 350 ms, past the 300 ms fade.
    engine->advance(200);
    EXPECT_EQ(log, (Log{"a:exit", "b:create", "b:enter", "a:destroy"}));
    EXPECT_FALSE(sm().transitionRunning());
    EXPECT_DOUBLE_EQ(newView->alpha, 1);
    EXPECT_FALSE(oldView);
    EXPECT_EQ(engine->input().hitTest({100, 100}).size(), 1u);
}

TEST_F(SceneTest, MovesAskedForMidMoveWaitTheirTurn) {
    sm().setPurgeOnSceneChange(true);
    // "c" moves on to "a" from inside its own create.
    add("c", [this](LogScene&) { sm().gotoScene("a"); });
    sm().gotoScene("c");
    // The move is queued, not nested: "c" still gets its enter before its exit.
    EXPECT_EQ(log, (Log{"c:create", "c:enter", "c:exit", "a:create", "a:enter", "c:destroy"}));
    EXPECT_EQ(sm().currentName(), "a");
    EXPECT_EQ(sm().previousName(), "c");

    // A move asked for during a cross-fade starts when the fade is over.
    log.clear();
    sm().gotoScene("b", {Transition::Effect::CrossFade, 200});
    // True means accepted, not done: the log below has not moved on.
    EXPECT_TRUE(sm().gotoScene("a"));
    EXPECT_EQ(log, (Log{"a:exit", "b:create"}));
    engine->advance(300);
    EXPECT_EQ(log, (Log{"a:exit", "b:create", "b:enter", "a:destroy", "b:exit", "a:create", "a:enter",
                        "b:destroy"}));
    EXPECT_EQ(sm().currentName(), "a");
    EXPECT_EQ(sm().layer()->numChildren(), 1);
}

TEST_F(SceneTest, ASceneLeftInsideItsOwnHandlerStaysUsableUntilTheEventIsOver) {
    sm().setPurgeOnSceneChange(true);
    add("d", [this](LogScene& s) {
        auto b = s.view()->newButton("go", "img/sikaku.png", "img/sikaku.png", {0, 0, 100, 100});
        LogScene* self = &s;
        b->onRelease = [this, self](const TouchEvent&) {
            sm().gotoScene("a");
            self->touches++;             // the scene object is parked until the touch is over
            self->picture->alpha = 0.5;  // its pictures are gone: a no-op
        };
        // A timer of the gone scene that still points at its picture does nothing.
        engine->clock().after(100, [pic = s.picture] { pic->x = 10; });
    });
    sm().gotoScene("d");
    engine->touch(TouchPhase::Began, 50, 50);
    engine->touch(TouchPhase::Ended, 50, 50);
    EXPECT_EQ(sm().currentName(), "a");
    EXPECT_EQ(log.back(), "d:destroy");
    // Runs past the 100 ms timer, which is not guarded and so fires with an empty picture handle.
    engine->advance(200);
}

TEST_F(SceneTest, ASceneWhoseCreateThrowsDoesNotBlockLaterMoves) {
    add("broken", [](LogScene&) { throw std::runtime_error("bad record"); });
    sm().gotoScene("a");
    // The exception passes through gotoScene to the caller, and the manager must not be left
    // believing a move is still under way.
    EXPECT_THROW(sm().gotoScene("broken"), std::runtime_error);
    log.clear();
    EXPECT_TRUE(sm().gotoScene("b"));
    EXPECT_EQ(sm().currentName(), "b");
    EXPECT_EQ(log.back(), "b:enter");
}
