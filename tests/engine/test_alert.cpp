// Alerts: drawing, answers, the queue, and touch routing while one is open.
#include <gtest/gtest.h>

#include "engine/alert.h"
#include "support/harness.h"

namespace {

// Exercises alert boxes twice over: alone on a bare group, and inside a running engine. The
// fixture's specs carry a callback that appends title and index to one shared list, so that list
// shows which alert answered and in what order. Touches for the bare alerts are built by hand and
// passed to handleTouch, while the engine tests send script lines through the harness and so cover
// touch routing and the dump as well. Button rectangles come from the open alert, so an alert has
// to be shown before its buttons can be aimed at.
eng::TouchEvent touchAt(eng::TouchPhase ph, eng::Point p) {
    eng::TouchEvent e;
    e.phase = ph;
    e.x = p.x;
    e.y = p.y;
    return e;
}
eng::Point centre(const eng::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

class AlertTest : public ::testing::Test {
protected:
    // Declared before alerts because members are initialised in order, and alerts needs a handle
    // to a group that already exists.
    eng::Group layer;
    eng::Alerts alerts{layer.groupHandle()};
    std::vector<std::string> answers;
    eng::AlertSpec spec(const std::string& title, std::vector<std::string> buttons) {
        // The title is captured by value since the callback outlives this call; button 3 of alert
        // "a" is logged as "a:3".
        return {title, "一行目\n二行目", std::move(buttons),
                [this, title](int i) { answers.push_back(title + ":" + std::to_string(i)); }};
    }
};

TEST_F(AlertTest, ShowsTitleMessageAndButtonsSideBySide) {
    alerts.show(spec("確認", {"いいえ", "はい"}));
    ASSERT_TRUE(alerts.isOpen());
    EXPECT_EQ(alerts.current()->title, "確認");
    std::vector<std::string> texts;
    // Children come in drawing order, and the cast skips whatever is not text, leaving title,
    // message and then the labels from left to right.
    for (const auto& c : layer.children())
        if (auto* t = dynamic_cast<eng::Text*>(c.get())) texts.push_back(t->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"確認", "一行目\n二行目", "いいえ", "はい"}));
    const auto& r = alerts.buttonRects();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[0].y, r[1].y);
    // The first button ends exactly where the second begins, so there is no gap between them.
    EXPECT_DOUBLE_EQ(r[0].x + r[0].w, r[1].x);
    // Centred in the content area.
    EXPECT_NEAR((r[0].x + r[1].x + r[1].w) / 2, 240, 0.01);
}

TEST_F(AlertTest, PressAnswersWithTheOneBasedIndexAndCloses) {
    alerts.show(spec("a", {"1", "2", "3"}));
    // With three buttons, 0 and 4 are the nearest numbers out of range. Both are refused without
    // calling back and without closing the alert.
    EXPECT_FALSE(alerts.press(0));
    EXPECT_FALSE(alerts.press(4));
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(alerts.press(3));
    EXPECT_EQ(answers, std::vector<std::string>{"a:3"});
    EXPECT_FALSE(alerts.isOpen());
    EXPECT_EQ(layer.numChildren(), 0);
    // With nothing open, even an index that was valid a moment ago is refused.
    EXPECT_FALSE(alerts.press(1));
}

TEST_F(AlertTest, AlertsOpenedMeanwhileWaitTheirTurn) {
    alerts.show(spec("first", {"OK"}));
    alerts.show(spec("second", {"OK", "Cancel"}));
    EXPECT_EQ(alerts.current()->title, "first");
    ASSERT_TRUE(alerts.press(1));
    ASSERT_TRUE(alerts.isOpen());
    EXPECT_EQ(alerts.current()->title, "second");
    // The rectangles now belong to the second alert: two buttons, where the first had one.
    EXPECT_EQ(alerts.buttonRects().size(), 2u);
    ASSERT_TRUE(alerts.press(2));
    EXPECT_EQ(answers, (std::vector<std::string>{"first:1", "second:2"}));
}

TEST_F(AlertTest, AnAnswerMayOpenTheNextAlert) {
    // The callback calls show from inside press, so press must not clear or overwrite the alert
    // that was opened while it was still running.
    eng::AlertSpec a{"", "続けますか", {"はい"}, [this](int) { alerts.show(spec("next", {"OK"})); }};
    alerts.show(std::move(a));
    ASSERT_TRUE(alerts.press(1));
    ASSERT_TRUE(alerts.isOpen());
    EXPECT_EQ(alerts.current()->title, "next");
}

TEST_F(AlertTest, AnAlertWithoutButtonsGetsOneToCloseIt) {
    // An empty button list is filled in with a single "OK", since otherwise no press could ever
    // close the alert.
    alerts.show({"t", "m", {}, nullptr});
    ASSERT_EQ(alerts.current()->buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(alerts.press(1));  // no callback: nothing to call
}

TEST_F(AlertTest, TheButtonShowsPressedOnlyWhileTheFingerIsOverIt) {
    alerts.show(spec("t", {"A", "B"}));
    // Plain auto makes a copy, so the rectangles stay valid after the last touch has closed the
    // alert.
    const auto r = alerts.buttonRects();
    // The highlight is an extra child of the layer, so counting children shows whether a button is
    // drawn as pressed.
    const int idle = layer.numChildren();
    alerts.handleTouch(touchAt(eng::TouchPhase::Began, centre(r[0])));
    const int pressed = layer.numChildren();
    EXPECT_EQ(pressed, idle + 1);  // the highlight
    // The point (5, 5) is off both buttons. The highlight goes, but the touch still belongs to A
    // and lights it again on return.
    alerts.handleTouch(touchAt(eng::TouchPhase::Moved, {5, 5}));
    EXPECT_EQ(layer.numChildren(), idle);
    alerts.handleTouch(touchAt(eng::TouchPhase::Moved, centre(r[1])));
    EXPECT_EQ(layer.numChildren(), idle);  // B was not where the touch began
    alerts.handleTouch(touchAt(eng::TouchPhase::Moved, centre(r[0])));
    EXPECT_EQ(layer.numChildren(), pressed);
    alerts.handleTouch(touchAt(eng::TouchPhase::Ended, centre(r[0])));
    EXPECT_EQ(answers, std::vector<std::string>{"t:1"});
}

TEST_F(AlertTest, ATouchPressesTheButtonItBeganAndEndedOn) {
    alerts.show(spec("t", {"A", "B"}));
    const auto r = alerts.buttonRects();
    struct Case {
        const char* what;
        eng::Point began, ended;
        bool answers;
    };
    // The cases share one alert and run in order. The tap that answers must stay last, because it
    // closes the alert and the next case would fail the isOpen check.
    const Case cases[] = {
        {"began and ended outside", {5, 5}, {5, 5}, false},
        {"slid from A to B", centre(r[0]), centre(r[1]), false},
        {"slid off A", centre(r[0]), {5, 5}, false},
        {"began outside, ended on B", {5, 5}, centre(r[1]), false},
        {"tap on B", centre(r[1]), centre(r[1]), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(alerts.isOpen());
        alerts.handleTouch(touchAt(eng::TouchPhase::Began, c.began));
        alerts.handleTouch(touchAt(eng::TouchPhase::Moved, c.ended));
        alerts.handleTouch(touchAt(eng::TouchPhase::Ended, c.ended));
        // The bare name is the fixture's list, still empty until the last case; c.answers is the
        // expected outcome.
        EXPECT_EQ(!answers.empty(), c.answers);
    }
    EXPECT_EQ(answers, std::vector<std::string>{"t:2"});
}

TEST(AlertInEngine, TheStageTakesNoTouchesWhileAnAlertIsOpen) {
    test::Harness h(test::HarnessOptions().noBoot());
    auto& e = h.engine();
    int stageTouches = 0;
    // The rectangle covers the whole 480 by 320 content area, so a tap that gets through to the
    // stage is certain to be counted.
    auto under = e.stage().newRect({0, 0, 480, 320}, {1, 0, 0, 1});
    under->addTouchListener([&](const eng::TouchEvent& t) {
        if (t.phase == eng::TouchPhase::Began) ++stageTouches;
        return true;
    });
    int answer = 0;
    e.alerts().show({"タイトル", "本文", {"はい", "いいえ"}, [&](int i) { answer = i; }});

    auto d = h.run("tap 10 10\ndump");
    EXPECT_EQ(stageTouches, 0);
    EXPECT_EQ(d["alert"],
              (nlohmann::json{{"title", "タイトル"}, {"message", "本文"}, {"buttons", {"はい", "いいえ"}}}));

    // The alert is drawn above the stage.
    EXPECT_FALSE(test::Harness::objectsWithText(d, "本文").empty());

    // A tap on the second button answers 2; the clock kept running meanwhile.
    const auto b = e.alerts().buttonRects().at(1);
    h.wait(100);
    h.tapCenter(b);
    EXPECT_EQ(answer, 2);
    d = h.run("tap 10 10\ndump");
    // The same tap at (10, 10) that the alert swallowed before now reaches the rectangle.
    EXPECT_EQ(stageTouches, 1);
    EXPECT_TRUE(d["alert"].is_null());
    // Only the wait moved the clock; the taps and dumps took no game time.
    EXPECT_EQ(d["time"], 100);
    EXPECT_TRUE(test::Harness::objectsWithText(d, "本文").empty());
}

TEST(AlertInEngine, ScriptPressesAButton) {
    test::Harness h(test::HarnessOptions().noBoot());
    std::vector<int> got;
    h.engine().alerts().show({"", "m", {"a", "b", "c"}, [&](int i) { got.push_back(i); }});
    // The script uses the same one-based index as press, and the answer has arrived by the time
    // run returns.
    h.run("alert 3");
    EXPECT_EQ(got, std::vector<int>{3});
    EXPECT_THROW(h.run("alert 1"), std::runtime_error);  // none open now
}

}  // namespace
