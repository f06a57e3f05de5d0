// Touch dispatch over a bare display tree: hit order, bubbling, focus, taps, alerts, keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/input.h"

using namespace eng;

namespace {

// Input reaches its surroundings only through the callbacks of InputContext, so a test steers it
// by changing plain members: each lambda captures this and reads the member when it is called, so
// setting alertOpen mid-touch counts from the next event on.
class InputTest : public ::testing::Test {
protected:
    InputTest() {
        InputContext ctx;
        ctx.root = [this] { return &root; };
        ctx.now = [this] { return clock.now(); };
        ctx.alertOpen = [this] { return alertOpen; };
        ctx.toAlert = [this](const TouchEvent& e) { alertGot.push_back(toString(e.phase)); };
        ctx.heldLayer = [this]() -> Group* { return held ? held.get() : nullptr; };
        ctx.quit = [this] { quit = true; };
        input = std::make_unique<Input>(std::move(ctx));
    }
    // This body runs before the members are destroyed, so the log and the other members that
    // listeners refer to still exist while the tree is taken down. The graveyard is not part of
    // the fixture, hence the separate call to empty it between tests.
    ~InputTest() override {
        root.removeAll();
        emptyGraveyard();
    }

    // A rect whose listener logs "<name>:<phase>" and answers `handles`.
    Handle<RectObject> spot(Group& g, const std::string& name, Rect r, bool handles = true) {
        auto h = g.newRect(r, {});
        h->name = name;
        // The name and the answer are captured by value because the listener outlives this call.
        // Returning false lets the touch go on to the next object under the point.
        h->addTouchListener([this, name, handles](const TouchEvent& e) {
            log.push_back(name + ":" + toString(e.phase));
            return handles;
        });
        return h;
    }
    Handle<Button> button(Group& g, const std::string& name, Rect r) {
        auto b = g.newButton(name, "img/sikaku.png", "img/sikaku.png", r);
        // A completed press therefore leaves two entries after the began, "<name>:ended" and
        // "<name>:release", while a cancelled one leaves no release.
        b->onEvent = [this, name](const TouchEvent& e) { log.push_back(name + ":" + toString(e.phase)); };
        b->onRelease = [this, name](const TouchEvent&) { log.push_back(name + ":release"); };
        return b;
    }
    // Both events carry the same clock reading, as nothing steps the clock between them. Tests
    // step it themselves when the time between taps matters.
    void tap(double x, double y) {
        input->touch(TouchPhase::Began, x, y);
        input->touch(TouchPhase::Ended, x, y);
    }

    Group root;
    Clock clock;
    // Declared after root and clock so that it is destroyed before them; its callbacks refer to
    // both.
    std::unique_ptr<Input> input;
    std::vector<std::string> log;
    bool alertOpen = false;
    std::vector<std::string> alertGot;
    Handle<Group> held;
    bool quit = false;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(InputTest, TopmostHandlerTakesTheTouchAndUnhandledOnesFallThrough) {
    spot(root, "bottom", {0, 0, 100, 100});
    spot(root, "middle", {0, 0, 100, 100}, false);
    spot(root, "top", {50, 50, 10, 10});
    // The point (10, 10) misses "top", which covers 50 to 60 both ways. "middle" is asked first
    // and declines, so "bottom" gets the same event.
    input->touch(TouchPhase::Began, 10, 10);
    EXPECT_EQ(log, (Log{"middle:began", "bottom:began"}));
    log.clear();
    input->touch(TouchPhase::Ended, 55, 55);  // no focus: the release goes to whatever is hit
    EXPECT_EQ(log, (Log{"top:ended"}));
}

TEST_F(InputTest, GroupsSeeWhatTheirChildrenLeft) {
    spot(root, "below", {0, 0, 100, 100});
    auto g = root.newGroup();
    bool groupHandles = false;
    g->addTouchListener([this, &groupHandles](const TouchEvent& e) {
        log.push_back(std::string("group:") + toString(e.phase));
        return groupHandles;
    });
    spot(*g, "a", {0, 0, 20, 20}, false);
    spot(*g, "b", {0, 0, 20, 20}, false);
    input->touch(TouchPhase::Began, 5, 5);
    // Children top first, the group once after its first child let the touch go, then below.
    EXPECT_EQ(log, (Log{"b:began", "group:began", "a:began", "below:began"}));
    log.clear();
    groupHandles = true;
    // Now the group accepts what "b" declined, so the search ends there and neither "a" nor
    // "below" is asked.
    input->touch(TouchPhase::Ended, 5, 5);
    EXPECT_EQ(log, (Log{"b:ended", "group:ended"}));
    log.clear();
    // Away from its children the group is not hit at all.
    tap(50, 50);
    EXPECT_EQ(log, (Log{"below:began", "below:ended"}));
}

TEST_F(InputTest, HiddenAndTransparentObjectsTakeNoTouchesUnlessHitTestable) {
    struct Case {
        const char* what;
        double alpha, parentAlpha;
        bool visible, parentVisible, hitTestable;
        bool hit;
    };
    const Case cases[] = {
        {"plain", 1, 1, true, true, false, true},
        {"alpha 0", 0, 1, true, true, false, false},
        {"faint", 0.01, 1, true, true, false, true},
        {"invisible", 1, 1, false, true, false, false},
        {"parent alpha 0", 1, 0, true, true, false, false},
        {"parent invisible", 1, 1, true, false, false, false},
        {"alpha 0 hit-testable", 0, 1, true, true, true, true},
        {"invisible hit-testable", 1, 1, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        root.removeAll();
        log.clear();
        spot(root, "below", {0, 0, 100, 100});
        auto g = root.newGroup();
        g->alpha = c.parentAlpha;
        g->isVisible = c.parentVisible;
        auto s = spot(*g, "s", {0, 0, 100, 100});
        s->alpha = c.alpha;
        s->isVisible = c.visible;
        s->isHitTestable = c.hitTestable;
        input->touch(TouchPhase::Began, 5, 5);
        // The cancel closes the touch, so the next case does not start with one in progress. It is
        // logged too, which is why only the first entry is compared.
        input->touch(TouchPhase::Cancelled, 5, 5);
        // Calling front() on an empty vector is undefined, so an empty log must end the test here.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.hit ? "s:began" : "below:began");
    }
}

TEST_F(InputTest, AButtonKeepsItsTouchEvenWhenDisabledDuringBegan) {
    spot(root, "below", {0, 0, 480, 320});
    auto b = button(root, "hot", {10, 10, 50, 50});
    // This replaces only the onEvent that button() installed; its onRelease stays and supplies the
    // "hot:release" entry expected below.
    b->onEvent = [this, b](const TouchEvent& e) {
        log.push_back(std::string("hot:") + toString(e.phase));
        if (e.phase == TouchPhase::Began) b->alpha = 0;  // the hotspot switches itself off at once
    };
    input->touch(TouchPhase::Began, 20, 20);
    EXPECT_EQ(input->focus(), Handle<DisplayObject>(b));
    // The point (200, 200) lies over "below" and outside the button's 10 to 60 range. That "below"
    // logs nothing shows that a focused touch skips the hit test.
    input->touch(TouchPhase::Moved, 200, 200);  // far outside: still the button's
    input->touch(TouchPhase::Ended, 200, 200);
    EXPECT_EQ(log, (Log{"hot:began", "hot:moved", "hot:ended", "hot:release"}));
    EXPECT_FALSE(input->focus());
    log.clear();
    tap(20, 20);  // now at alpha 0 it is not hit any more
    EXPECT_EQ(log, (Log{"below:began", "below:ended"}));
}

TEST_F(InputTest, WhenTheFocusedObjectIsGoneTheRestOfTheTouchGoesNowhere) {
    spot(root, "below", {0, 0, 480, 320});
    auto b = button(root, "b", {10, 10, 50, 50});
    b->onEvent = [this, b](const TouchEvent& e) {
        log.push_back(std::string("b:") + toString(e.phase));
        // The object goes away while its own handler is still running, so its destruction has to
        // wait until the dispatch has returned from it.
        if (e.phase == TouchPhase::Began) b->removeSelf();  // removes itself inside its own handler
    };
    input->touch(TouchPhase::Began, 20, 20);
    // The handle turns false once its object has been removed, although this copy was never reset.
    EXPECT_FALSE(b);
    input->touch(TouchPhase::Moved, 21, 21);
    input->touch(TouchPhase::Ended, 21, 21);
    EXPECT_EQ(log, (Log{"b:began"}));
    // By now the removed button has really been destroyed, not just detached from the tree.
    EXPECT_EQ(graveyardSize(), 0u);
}

TEST_F(InputTest, AListenerMayChooseTheFocusItself) {
    auto dragged = root.newRect({0, 0, 20, 20}, {});
    spot(root, "over", {100, 100, 50, 50});
    dragged->addTouchListener([this](const TouchEvent& e) {
        log.push_back(std::string("drag:") + toString(e.phase));
        // Returning true from a plain listener consumes one event but takes no focus; without this
        // call the move to (120, 120) would go to "over".
        if (e.phase == TouchPhase::Began) input->setFocus(e.target);
        return true;
    });
    input->touch(TouchPhase::Began, 5, 5);
    input->touch(TouchPhase::Moved, 120, 120);
    input->touch(TouchPhase::Ended, 120, 120);
    EXPECT_EQ(log, (Log{"drag:began", "drag:moved", "drag:ended"}));
    // Giving the focus back mid-touch returns the touch to the hit test.
    log.clear();
    input->touch(TouchPhase::Began, 5, 5);
    // An empty handle clears the focus, so the ended event is hit-tested afresh at (120, 120) and
    // lands on "over".
    input->setFocus({});
    input->touch(TouchPhase::Ended, 120, 120);
    EXPECT_EQ(log, (Log{"drag:began", "over:ended"}));
}

TEST_F(InputTest, TapsAreSeparateFromTouchesAndCountDoubleTaps) {
    auto s = root.newRect({0, 0, 480, 320}, {});
    std::vector<int> counts;
    s->addTapListener([&](const TapEvent& e) {
        counts.push_back(e.numTaps);
        return true;
    });
    tap(100, 100);
    clock.step();
    clock.step();  // 67 ms later, 5 points away: a double tap
    tap(105, 100);
    for (int i = 0; i < 10; ++i) clock.step();  // 333 ms: too late
    tap(105, 100);
    clock.step();
    // This tap comes one step after the last, soon enough, but 45 points away, so the count starts
    // again at 1.
    tap(150, 100);  // too far
    // A touch that wanders more than a little is no tap.
    input->touch(TouchPhase::Began, 10, 10);
    // The touch ends only 2 points from where it began, but was 30 points away in between. The
    // farthest move decides, so comparing just the two ends would wrongly add a fifth count.
    input->touch(TouchPhase::Moved, 40, 10);
    input->touch(TouchPhase::Ended, 12, 10);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 1}));
}

TEST_F(InputTest, AnOpenAlertTakesEveryTouchAndCallsOffTheOneInProgress) {
    spot(root, "below", {0, 0, 480, 320});
    auto b = button(root, "b", {0, 0, 50, 50});
    input->touch(TouchPhase::Began, 10, 10);
    alertOpen = true;
    // The first event after the alert opens does two things: the focused button gets a cancelled
    // in place of the ended, so no release fires, and the ended itself goes to the alert.
    input->touch(TouchPhase::Ended, 10, 10);
    EXPECT_EQ(log, (Log{"b:began", "b:cancelled"}));
    EXPECT_EQ(alertGot, (Log{"ended"}));
    tap(300, 300);
    EXPECT_EQ(alertGot, (Log{"ended", "began", "ended"}));
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(InputTest, TouchesOnAHeldLayerWaitWhileASceneChangeRuns) {
    spot(root, "below", {0, 0, 480, 320});
    auto layer = root.newGroup();
    spot(*layer, "scene", {0, 0, 480, 320});
    spot(root, "panel", {0, 300, 480, 20});
    held = layer;
    // "scene" lies above "below" and would take this tap, but the held layer is passed over as if
    // it were not there. Objects outside it, such as "panel", keep working.
    tap(10, 10);
    tap(10, 310);
    EXPECT_EQ(log, (Log{"below:began", "below:ended", "panel:began", "panel:ended"}));
    held.reset();
    log.clear();
    tap(10, 10);
    EXPECT_EQ(log, (Log{"scene:began", "scene:ended"}));
}

TEST_F(InputTest, HardKeysGoToListenersAndAnUnconsumedBackQuits) {
    std::vector<std::string> seen;
    input->addKeyListener([&](const KeyEvent& e) {
        seen.push_back(e.keyName + ":" + e.phase);
        return e.keyName == "volumeUp";
    });
    // The return value tells whether some listener consumed the key. The listener answers true
    // only for volumeUp, so both back events below count as unconsumed.
    EXPECT_TRUE(input->key({"down", "volumeUp"}));
    EXPECT_FALSE(quit);
    EXPECT_FALSE(input->key({"up", "back"}));  // a release alone does nothing by default
    EXPECT_FALSE(quit);
    EXPECT_FALSE(input->key({"down", "back"}));
    EXPECT_TRUE(quit);
    EXPECT_EQ(seen, (Log{"volumeUp:down", "back:up", "back:down"}));

    quit = false;
    // The first listener still declines back, so this second one is what consumes it and keeps
    // quit from being called.
    input->addKeyListener([](const KeyEvent& e) { return e.keyName == "back"; });
    EXPECT_TRUE(input->key({"down", "back"}));
    EXPECT_FALSE(quit);
}
