// The display list: ownership and handles, placement and bounds, text layout, buttons, sprites.
#include <gtest/gtest.h>

#include "engine/display.h"
#include "engine/web.h"

using namespace eng;

namespace {

// Exercises the display list from the object tree up to text layout, buttons, sprites and web
// views. Groups own their children, and the tests reach them through handles that empty as soon as
// the object is removed, while its memory stays parked until emptyGraveyard is called. Rectangles
// are compared through one helper with a small tolerance, because scaling and rotation leave
// rounding errors. Touches, sprite time and web requests are fed in by hand, so no engine or clock
// is involved.
void expectRect(const Rect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.w, w, 1e-9);
    EXPECT_NEAR(r.h, h, 1e-9);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Ownership and handles

TEST(Handles, RemovingAGroupEmptiesEveryDescendantHandleAtOnce) {
    Group root;
    auto g = root.newGroup();
    auto inner = g->newGroup();
    auto img = inner->newImageRect("img/a.png", {0, 0, 10, 10});
    auto rect = g->newRect({0, 0, 5, 5}, {1, 0, 0, 1});
    ASSERT_TRUE(img && rect && inner);
    // Only the outer group is removed, yet the handles two levels down must be empty as well,
    // before the graveyard is emptied.
    g->removeSelf();
    EXPECT_FALSE(g);
    EXPECT_FALSE(inner);
    EXPECT_FALSE(img);
    EXPECT_FALSE(rect);
    EXPECT_EQ(root.numChildren(), 0);
    emptyGraveyard();
    EXPECT_EQ(graveyardSize(), 0u);
}

TEST(Handles, EmptyHandleIsHarmless) {
    Group root;
    auto img = root.newImageRect("img/a.png", {0, 0, 10, 10});
    auto g = root.newGroup();
    img->removeSelf();
    g->removeSelf();
    // Frees the removed objects first, so the calls below are made through handles whose objects
    // no longer exist.
    emptyGraveyard();
    // Writes go to a detached sink, calls do nothing.
    img->x = 50;
    img->alpha = 0.5;
    img->removeSelf();
    img->toFront();
    // Creating a child through an empty handle gives another empty handle, so a chain of calls on
    // a removed group does nothing rather than fail.
    EXPECT_FALSE(g->newGroup());  // a gone group takes no children
    EXPECT_FALSE(g->newImageRect("img/b.png", {0, 0, 1, 1}));
    EXPECT_EQ(root.numChildren(), 0);
}

TEST(Handles, RemoveSelfInsideItsOwnListenerKeepsTheObjectUntilTheEventIsOver) {
    Group root;
    auto img = root.newImageRect("img/a.png", {0, 0, 10, 10});
    bool sawSelfDuringCallback = false;
    img->addTouchListener([&root, &sawSelfDuringCallback](const TouchEvent& e) {
        // Takes the raw pointer before removal, because the handle empties at once and later
        // writes through it would go to the detached sink instead of this object.
        DisplayObject* self = e.target.get();
        self->removeSelf();
        // The memory is still there (parked), only the handles are gone.
        self->x = 3;
        sawSelfDuringCallback = (self->x == 3) && root.numChildren() == 0;
        return true;
    });
    TouchEvent e;
    // dispatchTouch is called directly here, so the target the listener reads has to be filled in
    // by hand.
    e.target = img;
    EXPECT_TRUE(img->dispatchTouch(e));
    EXPECT_TRUE(sawSelfDuringCallback);
    EXPECT_FALSE(img);
    // Removal only parked the image. It stays in the graveyard after the event until it is emptied
    // explicitly.
    EXPECT_GT(graveyardSize(), 0u);
    emptyGraveyard();
}

TEST(Handles, InsertMovesAnObjectBetweenGroupsAndKeepsItAlive) {
    Group root;
    auto a = root.newGroup();
    auto b = root.newGroup();
    auto img = a->newImageRect("img/a.png", {0, 0, 10, 10});
    auto r1 = b->newRect({0, 0, 1, 1}, {});
    auto r2 = b->newRect({0, 0, 1, 1}, {});
    // Positions count from 1, the bottom of the drawing order, so img goes under both rectangles
    // and leaves its old group.
    b->insert(1, img);
    EXPECT_TRUE(img);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(b->indexOf(img.get()), 1);
    EXPECT_EQ(img->parent(), b.get());
    // The object leaves its old place before it is added again, so the top position is 3 and not
    // 4.
    b->insert(img);  // to the top of the same group
    EXPECT_EQ(b->indexOf(img.get()), 3);
    // A group cannot go inside itself or its own children.
    auto inner = a->newGroup();
    // Inner is a child of a, so accepting this would make a loop cut off from the root. The call
    // is refused and a stays where it was.
    inner->insert(a);
    EXPECT_EQ(a->parent(), &root);
    EXPECT_TRUE(a);
    (void)r1, (void)r2;
}

TEST(Handles, DrawingOrderToFrontToBack) {
    Group root;
    auto a = root.newRect({0, 0, 1, 1}, {});
    auto b = root.newRect({0, 0, 1, 1}, {});
    auto c = root.newRect({0, 0, 1, 1}, {});
    // Later children are drawn over earlier ones, so the front is the highest position. The order
    // becomes b, c, a, and after c goes to the back it is c, b, a, which puts b at 2.
    a->toFront();
    EXPECT_EQ(root.indexOf(a.get()), 3);
    c->toBack();
    EXPECT_EQ(root.indexOf(c.get()), 1);
    EXPECT_EQ(root.child(2), Handle<DisplayObject>(b));
    // A position past the end gives an empty handle.
    EXPECT_FALSE(root.child(4));
    root.removeAll();
    EXPECT_FALSE(a || b || c);
    emptyGraveyard();
}

// ---------------------------------------------------------------------------------------------
// Placement and bounds

TEST(Geometry, BoundsFollowReferencePointScaleRotationAndParents) {
    struct Case {
        const char* what;
        RefPoint ref;
        double x, y, xs, ys, rot;
        Rect expect;
    };
    // The box is 40 by 20 throughout. Scaling by 2 and 0.5 about the centre (100, 100) makes it 80
    // by 10, starting at (60, 95). A quarter turn swaps the sides to 20 by 40, so it starts at
    // (90, 80). A turn of -90 about the top-left corner points the long side upwards, covering y
    // 60 to 100.
    const Case cases[] = {
        {"top-left", RefPoint::TopLeft, 10, 20, 1, 1, 0, {10, 20, 40, 20}},
        {"centre", RefPoint::Center, 10, 20, 1, 1, 0, {-10, 10, 40, 20}},
        {"top-centre", RefPoint::TopCenter, 10, 20, 1, 1, 0, {-10, 20, 40, 20}},
        {"bottom-right", RefPoint::BottomRight, 10, 20, 1, 1, 0, {-30, 0, 40, 20}},
        {"centre scaled", RefPoint::Center, 100, 100, 2, 0.5, 0, {60, 95, 80, 10}},
        {"centre quarter turn", RefPoint::Center, 100, 100, 1, 1, 90, {90, 80, 20, 40}},
        {"top-left half turn", RefPoint::TopLeft, 100, 100, 1, 1, 180, {60, 80, 40, 20}},
        {"top-left quarter turn back", RefPoint::TopLeft, 100, 100, 1, 1, -90, {100, 60, 20, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Group root;
        auto img = root.add<ImageRect>("img/a.png", 40, 20);
        // Changes which point of the box x and y stand for without adjusting them, so the values
        // set next place that point directly.
        img->setReferencePointKeepXY(c.ref);
        img->x = c.x;
        img->y = c.y;
        img->xScale = c.xs;
        img->yScale = c.ys;
        img->rotation = c.rot;
        expectRect(img->contentBounds(), c.expect.x, c.expect.y, c.expect.w, c.expect.h);
        // Local bounds are in the parent's coordinates. The root is neither moved nor scaled, so
        // they agree with the content bounds.
        expectRect(img->localBounds(), c.expect.x, c.expect.y, c.expect.w, c.expect.h);
    }
}

TEST(Geometry, LeafObjectsDefaultToCentreGroupsToTopLeft) {
    Group root;
    // add keeps the class default, the centre. The new... calls that take a rectangle switch to
    // the top-left corner, so that the rectangle's x and y are the object's own.
    auto img = root.add<ImageRect>("img/a.png", 40, 20);
    EXPECT_EQ(img->refPoint(), RefPoint::Center);
    EXPECT_EQ(root.newGroup()->refPoint(), RefPoint::TopLeft);
    EXPECT_EQ(root.newImageRect("img/a.png", {1, 2, 3, 4})->refPoint(), RefPoint::TopLeft);
    auto b = root.newButton("b", "img/a.png", "img/a.png", {5, 6, 7, 8});
    expectRect(b->contentBounds(), 5, 6, 7, 8);
}

TEST(Geometry, SetReferencePointKeepsTheObjectInPlace) {
    Group root;
    auto g = root.newGroup();
    g->x = 30;
    auto img = g->newImageRect("img/a.png", {10, 20, 40, 20});
    // Scale and rotation are set first because they make the test harder: the shift between two
    // reference points has to be scaled and turned before it is added to x and y.
    img->xScale = 2;
    img->rotation = 90;
    Rect before = img->contentBounds();
    // The changes build on one another, so an error in one step would carry into the next
    // comparison.
    for (RefPoint r : {RefPoint::Center, RefPoint::BottomRight, RefPoint::TopCenter, RefPoint::TopLeft}) {
        img->setReferencePoint(r);
        Rect after = img->contentBounds();
        expectRect(after, before.x, before.y, before.w, before.h);
    }
    img->setReferencePoint(RefPoint::Center);
    // A 40x20 box at scale 2 turned a quarter about its top-left corner (10, 20) covers x -10..10,
    // y 20..100: its centre is (0, 60).
    EXPECT_NEAR(img->x, 0, 1e-9);
    EXPECT_NEAR(img->y, 60, 1e-9);
}

TEST(Geometry, ParentsMoveAndScaleTheirChildren) {
    Group root;
    auto g = root.newGroup();
    g->x = 100;
    g->y = 50;
    g->xScale = g->yScale = 0.5;
    auto img = g->newImageRect("img/a.png", {20, 40, 100, 60});
    // The child's offset and size are halved by the group's scale: x is 100 + 20 * 0.5 = 110, y is
    // 50 + 40 * 0.5 = 70, and the size becomes 50 by 30.
    expectRect(img->contentBounds(), 110, 70, 50, 30);
    expectRect(g->contentBounds(), 110, 70, 50, 30);
    // Local coordinates start at the image's own top-left corner: (135 - 110) / 0.5 = 50 and (85 -
    // 70) / 0.5 = 30.
    Point local = img->contentToLocal({135, 85});
    EXPECT_NEAR(local.x, 50, 1e-9);
    EXPECT_NEAR(local.y, 30, 1e-9);
    Point back = img->localToContent(local);
    EXPECT_NEAR(back.x, 135, 1e-9);
    EXPECT_NEAR(back.y, 85, 1e-9);
    // The top-left corner itself counts as a hit; one unit to its left does not.
    EXPECT_TRUE(img->hitsPoint({110, 70}));
    EXPECT_FALSE(img->hitsPoint({109, 70}));

    // An empty group sits at its origin; invisible children do not count.
    auto empty = root.newGroup();
    empty->x = 7;
    expectRect(empty->contentBounds(), 7, 0, 0, 0);
    // Placed far away on purpose, so the group's bounds would grow enormously if the hidden child
    // were counted.
    auto hidden = g->newImageRect("img/a.png", {-1000, -1000, 1, 1});
    hidden->isVisible = false;
    expectRect(g->contentBounds(), 110, 70, 50, 30);
}

TEST(Geometry, AlphaVisibilityAndTouchabilityFollowTheChain) {
    Group root;
    auto g = root.newGroup();
    auto img = g->newImageRect("img/a.png", {0, 0, 1, 1});
    g->alpha = 0.5;
    img->alpha = 0.5;
    // Alphas multiply down the chain: 0.5 * 0.5 = 0.25.
    EXPECT_DOUBLE_EQ(img->effectiveAlpha(), 0.25);
    EXPECT_TRUE(img->canTakeTouches());
    // A fully transparent parent stops touches for its children, whatever their own alpha.
    g->alpha = 0;
    EXPECT_FALSE(img->canTakeTouches());
    // Setting this on the transparent group lets touches through to the child again.
    g->isHitTestable = true;
    EXPECT_TRUE(img->canTakeTouches());
    g->alpha = 1;
    // Alpha goes back to 1 and the override is switched off, so only the group's visibility can be
    // what stops the touch below.
    g->isHitTestable = false;
    g->isVisible = false;
    EXPECT_FALSE(img->effectivelyVisible());
    EXPECT_FALSE(img->canTakeTouches());
}

// ---------------------------------------------------------------------------------------------
// Text layout (the fallback measure: size per full-width character, 0.55 size per ASCII one)

TEST(TextLayout, WrapsByCharacterAndBreaksAtNewlines) {
    // Every full-width character is 10 wide at size 10.
    struct Case {
        const char* what;
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no box", "あいうえおかきくけこ", 0, {"あいうえおかきくけこ"}},
        {"fits exactly", "あいうえお", 50, {"あいうえお"}},
        {"wraps by character", "あいうえおかきくけこさ", 50, {"あいうえお", "かきくけこ", "さ"}},
        {"newline always breaks", "あい\nうえ", 0, {"あい", "うえ"}},
        {"newline and wrap", "あいうえおか\nき", 50, {"あいうえお", "か", "き"}},
        {"empty line kept", "あ\n\nい", 50, {"あ", "", "い"}},
        {"closing mark stays on its line", "あいうえお。かき", 50, {"あいうえお。", "かき"}},
        {"space at the edge is swallowed", "ab cd efgh", 30, {"ab cd", "efgh"}},
        {"latin breaks after a space", "ab cdef", 30, {"ab", "cdef"}},
        {"long latin word breaks anywhere", "abcdefghij", 22, {"abcd", "efgh", "ij"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The empty last argument is a missing measuring function, which selects the built-in
        // estimate.
        EXPECT_EQ(layoutText(c.text, "", 10, c.width, {}), c.lines);
    }
}

TEST(TextLayout, LabelSizeComesFromTheBoxOrTheText) {
    Group root;
    // Zero width and height let the text decide: the longest line has three characters, 30 wide,
    // and the height is two lines.
    auto t = root.newText("あいう\nえ", 5, 6, 0, 0, "", 10);
    EXPECT_NEAR(t->boxSize().x, 30, 1e-9);
    EXPECT_NEAR(t->boxSize().y, 2 * t->lineHeight(), 1e-9);
    // A width of 40 holds four of the seven characters, giving two lines. The box keeps the height
    // of 100 although the text needs less.
    auto boxed = root.newText("あいうえおかき", 0, 0, 40, 100, "", 10);
    EXPECT_EQ(boxed->lines().size(), 2u);
    expectRect(boxed->contentBounds(), 0, 0, 40, 100);

    // A measuring function installed by the renderer is used instead of the estimate.
    setTextMeasure([](const std::string&, double, const std::string& s) { return 1.0 * s.size(); });
    // The installed function counts one unit per byte, so a width of 3 holds three letters. The
    // estimate would give 5.5 each and break the text differently.
    EXPECT_EQ(layoutText("abcdef", "", 10, 3, textMeasure()), (std::vector<std::string>{"abc", "def"}));
    // The measuring function is shared by all text, so it is cleared here to keep it from changing
    // the results of later tests.
    setTextMeasure({});
}

// ---------------------------------------------------------------------------------------------
// Buttons and sprites

TEST(ButtonTest, ReportsEveryPhaseAndReleasesOnlyATouchThatBeganOnIt) {
    Group root;
    auto b = root.newButton("b", "img/a.png", "img/b.png", {0, 0, 10, 10});
    std::vector<std::string> phases;
    int released = 0;
    b->onEvent = [&](const TouchEvent& e) { phases.push_back(toString(e.phase)); };
    b->onRelease = [&](const TouchEvent&) { ++released; };
    auto send = [&](TouchPhase p, double x, double y) {
        TouchEvent e;
        e.phase = p;
        e.x = x;
        e.y = y;
        e.target = b;
        return b->dispatchTouch(e);
    };
    EXPECT_TRUE(send(TouchPhase::Ended, 5, 5));  // began elsewhere
    EXPECT_EQ(released, 0);
    EXPECT_TRUE(send(TouchPhase::Began, 5, 5));
    EXPECT_TRUE(b->pressed);
    // x 50 is beyond the 10 wide button, so it stops looking pressed. The touch is still its own,
    // and moving back presses it again.
    EXPECT_TRUE(send(TouchPhase::Moved, 50, 5));
    EXPECT_FALSE(b->pressed);
    EXPECT_TRUE(send(TouchPhase::Moved, 6, 5));
    EXPECT_TRUE(b->pressed);
    EXPECT_TRUE(send(TouchPhase::Ended, 60, 5));  // ends outside: still a release
    EXPECT_FALSE(b->pressed);
    EXPECT_EQ(released, 1);
    send(TouchPhase::Began, 5, 5);
    // Cancelling ends the touch without a release, so the count stays at 1 even though the point
    // is on the button.
    send(TouchPhase::Cancelled, 5, 5);
    EXPECT_EQ(released, 1);
    // onEvent hears the first "ended" too, although that touch began elsewhere and caused no
    // release.
    EXPECT_EQ(phases,
              (std::vector<std::string>{"ended", "began", "moved", "moved", "ended", "began", "cancelled"}));
}

TEST(SpriteTest, SequencesPlayForwardBounceOnceAndLoop) {
    struct Case {
        SpriteLoop loop;
        std::vector<int> frames;  // after each 100 ms
        int endsAfter;            // step at which onEnd fired (0 = never)
    };
    // Three frames starting at 2, 300 ms: 100 ms per frame.
    const Case cases[] = {
        {SpriteLoop::Forward, {3, 4, 4, 4}, 3},
        {SpriteLoop::BounceOnce, {3, 4, 3, 2, 2, 2}, 5},
        {SpriteLoop::Loop, {3, 4, 2, 3, 4, 2, 3}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.loop));
        Group root;
        auto s = root.add<Sprite>();
        // The sequence under test is second in the list and starts at frame 2, so picking the
        // first entry or counting from frame 1 would fail.
        s->sequences = {{"other", 1, 1, 100, SpriteLoop::Loop}, {"seq", 2, 3, 300, c.loop}};
        int endedAt = 0, ends = 0, stepNo = 0;
        s->onEnd = [&](const std::string& name) {
            EXPECT_EQ(name, "seq");
            endedAt = stepNo;
            ++ends;
        };
        // Choosing a sequence shows its first frame at once, before play is called.
        s->setSequence("seq");
        EXPECT_EQ(s->frame, 2);
        s->play();
        std::vector<int> seen;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // Set before advance because onEnd runs inside it and reads the number. Forward shows
            // its last frame after step 2 and ends on step 3. BounceOnce is back on frame 2 after
            // step 4 and ends on step 5.
            stepNo = static_cast<int>(i) + 1;
            s->advance(100);
            seen.push_back(s->frame);
        }
        EXPECT_EQ(seen, c.frames);
        EXPECT_EQ(endedAt, c.endsAfter);
        // A sequence that has ended must not report it again: BounceOnce gets a sixth step after
        // its end. Zero is allowed for Loop, which does not end.
        EXPECT_LE(ends, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Web views

TEST(WebViewTest, EveryRequestGoesThroughTheListenerFirst) {
    Group root;
    auto w = root.add<WebView>();
    std::vector<std::string> seen;
    w->onRequest = [&](const WebRequest& r) {
        seen.push_back(r.type + " " + r.url);
        // The return value decides: true lets the view take the new address, false leaves it on
        // the page it has.
        return r.url.find("blocked") == std::string::npos;
    };
    // Without a second argument the request is reported as "load", as the list below shows.
    w->request("html/banner.html");
    EXPECT_EQ(w->url, "html/banner.html");
    w->request("http://example.invalid/blocked", "link");
    EXPECT_EQ(w->url, "html/banner.html");  // refused: the page stays
    w->request("");                         // nothing to load, nothing asked
    EXPECT_EQ(seen,
              (std::vector<std::string>{"load html/banner.html", "link http://example.invalid/blocked"}));

    // A listener that removes its own view inside the request is safe.
    w->onRequest = [&](const WebRequest&) {
        w->removeSelf();
        return false;
    };
    // A second handle made while the view still exists. It must empty too, showing that removal
    // reaches copies and not only the handle it was called through.
    auto keep = w;
    w->request("html/other.html");
    EXPECT_FALSE(keep);
    emptyGraveyard();
    // Without a listener the view loads whatever it is asked.
    auto plain = root.add<WebView>();
    plain->request("html/x.html");
    EXPECT_EQ(plain->url, "html/x.html");
}
