// The hint pages of the title: the three pages, swiping, the arrows and the close button; the slider
// on its own.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/text_layout.h"
#include "game/lib/monkeySlider.h"
#include "game/shell.h"
#include "test_menu_helpers.h"

namespace {

using namespace menutest;

// These strings are harness script and are joined with +, so each one has to end its last line or
// the next command would run into it.
const std::string kOpenHints = "tap 450 140\nwait 100\n";
const std::string kLeftArrow = tapAt(72, 130);
const std::string kRightArrow = tapAt(402, 130);
const std::string kClose = tapAt(414, 29);

// Where page n (1..3) stands, from its picture (placed 133.5 points into the page).
double pageX(const json& d, int n) {
    auto v = test::Harness::objectsWithImage(d, "img/help_" + std::to_string(n) + ".jpg");
    EXPECT_EQ(v.size(), 1u) << "page " << n;
    return v.empty() ? NAN : v[0]["x"].get<double>() - 133.5;
}

// The page at x 0, the others beside it.
void expectOnPage(const json& d, int page) {
    // On page 1 this checks page 1 at 0 and page 2 at 480 and skips page 3, which may stand at 480
    // or at 960 depending on what was turned before.
    for (int n = 1; n <= 3; ++n) {
        double want = n < page ? -480 : n == page ? 0 : 480;
        if (std::abs(n - page) > 1) continue;  // only the neighbours have fixed places
        EXPECT_NEAR(pageX(d, n), want, 0.01) << "page " << n << " while on page " << page;
    }
}

// The finger goes down at x 240 and reaches dx in two equal moves, so -41 passes 219.5 and ends at
// 199. The closing 600 ms let the slide finish before positions are read.
std::string swipe(double dx, const std::string& end = "up") {
    const double x0 = 240, y = 150;
    return "down " + at(x0, y) + "\nmove " + at(x0 + dx / 2, y) + "\nmove " + at(x0 + dx, y) + "\n" + end +
           " " + at(x0 + dx, y) + "\nwait 600\n";
}

bool overlayOpen(const json& d) { return test::Harness::hasImage(d, "img/help_1.jpg"); }

TEST(Hints, ThreePagesWithTheirPicturesAndTexts) {
    test::Harness h;
    toTitle(h);
    auto d = h.run(kOpenHints + "dump");
    ASSERT_TRUE(overlayOpen(d));
    EXPECT_EQ(pageX(d, 1), 0);
    EXPECT_EQ(pageX(d, 2), 480);
    EXPECT_EQ(pageX(d, 3), 960);
    auto pic = test::Harness::objectsWithImage(d, "img/help_1.jpg")[0];
    EXPECT_EQ(pic["y"], 100 - 71 - 10);
    EXPECT_EQ(pic["w"], 213);
    EXPECT_EQ(pic["h"], 142);
    EXPECT_EQ(test::Harness::objectsWithImage(d, "img/back_004.png").size(), 3u);

    const std::vector<std::string> texts = {
        "     ボタン\nアイテムリストが開きます。\n     ボタン\nMENUとBBSに行く事が出来ます。",
        "〇アイテムの使い方\nアイテムリストから使用したいアイテムを一回タップする事でセレクト状態になります。"
        "その状態で使用したい箇所をタップして下さい。",
        "アイテムを二回タップすると、拡大出来ます。\n別のアイテムと合成したい時やアイテムを良く調べたい時に使"
        "用します"
        "。"};
    auto labels = named(d, "text");
    ASSERT_EQ(labels.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(labels[i]["text"], texts[i]);
    EXPECT_EQ(labels[0]["x"], 120);
    EXPECT_EQ(labels[0]["y"], 170);
    // Positions in the dump are on the stage, so the second page's own offset of 480 is added to
    // the label's 90.
    EXPECT_EQ(labels[1]["x"], 480 + 90);

    auto v2 = named(d, "view2"), v3 = named(d, "view3");
    ASSERT_EQ(v2.size(), 1u);
    ASSERT_EQ(v3.size(), 1u);
    EXPECT_EQ(v2[0]["image"], "img/panelButton_001_4848.png");
    // The icons stand in the five leading spaces and end before the first glyph of "ボタン".
    const double spaces = eng::textMeasure()("system", 14, "     ");
    const double x = v2[0]["x"];
    EXPECT_LE(x, 116);
    EXPECT_GE(x, 100);
    EXPECT_LE(x + 24, 120 + spaces) << "the icon covers the first glyph";
    EXPECT_EQ(v3[0]["x"], x);
    EXPECT_EQ(v2[0]["y"], 166);
    EXPECT_EQ(v3[0]["image"], "img/modoru_4848.png");
    // This icon stands 35 points below the first, beside the text's third line, which opens with
    // the same five spaces.
    EXPECT_EQ(v3[0]["y"], 201);
    EXPECT_NEAR(v3[0]["alpha"].get<double>(), 0.8, 1e-9);
    auto peke = named(d, "pekeButton");
    ASSERT_EQ(peke.size(), 1u);
    EXPECT_EQ(peke[0]["x"], 390);
    EXPECT_EQ(peke[0]["y"], 5);
}

// A negative dx drags left, towards the next page. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct SwipeCase {
    const char* name;
    int fromPage;  // reached with the right arrow first
    double dx;
    int toPage;
};

class HintSwipe : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(HintSwipe, TurnsOnlyBeyondFortyPointsAndNotPastTheEnds) {
    const auto& c = GetParam();
    test::Harness h;
    toTitle(h);
    h.run(kOpenHints);
    // Starting at 1 makes the number of taps fromPage - 1: none for page 1, two for page 3. Each
    // slide ends before the next tap.
    for (int i = 1; i < c.fromPage; ++i) h.run(kRightArrow + "wait 600\n");
    auto d = h.run(swipe(c.dx) + "dump");
    expectOnPage(d, c.toPage);
}

// The 40 and 41 pairs pin the limit from both sides in both directions: exactly 40 points springs
// back and one more turns. The 300-point case shows that a long drag still turns a single page.
INSTANTIATE_TEST_SUITE_P(
    Swipes, HintSwipe,
    ::testing::Values(SwipeCase{"left40SpringsBack", 1, -40, 1}, SwipeCase{"left41Turns", 1, -41, 2},
                      SwipeCase{"right40SpringsBack", 2, 40, 2}, SwipeCase{"right41Turns", 2, 41, 1},
                      SwipeCase{"rightOnFirstSpringsBack", 1, 150, 1},
                      SwipeCase{"leftOnLastSpringsBack", 3, -150, 3},
                      SwipeCase{"longLeftTurnsOne", 1, -300, 2}, SwipeCase{"tinyDragSpringsBack", 2, -5, 2}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Hints, PagesFollowTheFingerAndACancelledTouchSpringsBack) {
    test::Harness h;
    toTitle(h);
    h.run(kOpenHints);
    // The script ends with the finger still down, so the pages are read in mid-drag: 30 points
    // left puts page 1 at -30 and page 2 at 480 - 30 = 450.
    auto d = h.run("down 300 150\nmove 270 150\ndump");
    EXPECT_NEAR(pageX(d, 1), -30, 0.01);
    EXPECT_NEAR(pageX(d, 2), 450, 0.01);
    // The finger is now 200 points left of where it went down, far enough to turn the page on
    // release, so the return to page 1 comes from the cancel alone.
    d = h.run("move 100 150\ncancel\nwait 600\ndump");
    expectOnPage(d, 1);
}

TEST(Hints, GrabbingASlidingPageStopsTheSlide) {
    test::Harness h;
    toTitle(h);
    h.run(kOpenHints);
    // The touch lands 100 ms into the slide and moves 10 points, so page 2 is caught somewhere
    // between 480 and 0.
    auto d = h.run(kRightArrow + "wait 100\ndown 240 150\nmove 250 150\ndump");
    const double held = pageX(d, 2);
    EXPECT_GT(held, 0);  // stopped on its way in
    EXPECT_LT(held, 480);
    d = h.run("wait 600\ndump");
    EXPECT_NEAR(pageX(d, 2), held, 0.01);  // nothing slides while the finger holds it
    // The drag is only 10 points and turns nothing, but page 2 has been the current page since the
    // arrow was tapped, so the release finishes that slide.
    d = h.run("up 250 150\nwait 600\ndump");
    expectOnPage(d, 2);  // a short drag: back into place
}

TEST(Hints, ArrowsTurnWithASoundAndDoNothingAtTheEnds) {
    test::Harness h;
    toTitle(h);
    // A dump hands over the sounds since the one before it, so this one takes away the opening
    // tap's sound and the next check sees the arrow's alone.
    h.run(kOpenHints + "dump");
    auto d = h.run(kLeftArrow + "wait 600\ndump");
    EXPECT_EQ(sounds(d), (std::vector<std::pair<int, std::string>>{{29, kButtonSound}}));
    expectOnPage(d, 1);
    d = h.run(kRightArrow + "wait 600\ndump");
    EXPECT_EQ(sounds(d), (std::vector<std::pair<int, std::string>>{{29, kButtonSound}}));
    expectOnPage(d, 2);
    // The first tap goes from page 2 to page 3 and the second has nowhere to go.
    d = h.run(kRightArrow + "wait 600\n" + kRightArrow + "wait 600\ndump");
    expectOnPage(d, 3);
    d = h.run(kLeftArrow + "wait 600\ndump");
    expectOnPage(d, 2);
}

TEST(Hints, OnlyTheCloseButtonEndsTheOverlay) {
    test::Harness h;
    toTitle(h);
    h.run(kOpenHints + "dump");
    // The veil, a page, its picture, and the title's start and exit buttons underneath.
    auto d = h.run(
        "tap 20 300\nwait 300\ntap 240 140\nwait 300\ntap 240 90\nwait 300\ntap 55 233\nwait 300\n"
        "tap 450 260\nwait 300\ndump");
    EXPECT_TRUE(overlayOpen(d));
    EXPECT_EQ(d["scene"], "Opening");
    EXPECT_TRUE(d["alert"].is_null());
    EXPECT_TRUE(d["opened"].empty());
    EXPECT_TRUE(sounds(d).empty());
    expectOnPage(d, 1);

    // Press and release are run apart because they do different things: the sound comes with the
    // press, while the overlay stays until the release.
    d = h.run("down 414 29\ndump");
    EXPECT_EQ(sounds(d), (std::vector<std::pair<int, std::string>>{{29, kButtonSound}}));
    EXPECT_TRUE(overlayOpen(d));
    d = h.run("up 414 29\ndump");
    EXPECT_TRUE(sounds(d).empty());
    EXPECT_FALSE(overlayOpen(d));
    EXPECT_FALSE(shows(d, "pekeButton"));
    // The title reacts again.
    d = h.run("tap 450 260\ndump");
    EXPECT_FALSE(d["alert"].is_null());
}

TEST(Hints, EachOpeningStartsOnPageOne) {
    test::Harness h;
    toTitle(h);
    // Closing from page 2 matters here, as an overlay that kept its page would then open on the
    // wrong one.
    h.run(kOpenHints + kRightArrow + "wait 600\n" + kClose + "wait 100\n");
    auto d = h.run(kOpenHints + "dump");
    expectOnPage(d, 1);
}

TEST(Hints, SilentWithEffectsOff) {
    test::Harness h;
    toTitle(h);
    // The setting is changed after the title is up, so the buttons must look at it when they are
    // tapped.
    h.shell().isSE = "off";
    auto d = h.run(kOpenHints + kRightArrow + kLeftArrow + kClose + "dump");
    EXPECT_TRUE(sounds(d).empty());
}

// The slider on its own: a start page above 1 and a page listener.
struct Recorder : game::PageListener {
    // The page reported after each swipe, in order, with repeats kept.
    std::vector<int> pages;
    void changePageNum(int p) override { pages.push_back(p); }
};

TEST(MonkeySlider, StartPagePlacesThePagesAndTheListenerHearsEverySwipe) {
    test::Harness h;
    toTitle(h);
    auto& stage = h.engine().stage();
    auto host = stage.newGroup();
    std::vector<eng::Handle<eng::Group>> pages;
    for (int i = 0; i < 4; ++i) {
        auto p = host->newGroup();
        p->x = i * 480;
        auto mark = p->newImageRect("img/page" + std::to_string(i + 1) + ".png", {0, 0, 10, 10});
        pages.push_back(p);
    }
    auto rec = std::make_shared<Recorder>();
    auto slider = game::newMonkeySlider(h.shell(), host, pages, 3, rec);
    // The pages were laid out at 0, 480, 960 and 1440. Starting on page 3 stacks all earlier pages
    // at -480 and puts the next one at 480.
    EXPECT_EQ(pages[0]->x, -480);
    EXPECT_EQ(pages[1]->x, -480);
    EXPECT_EQ(pages[2]->x, 0);
    EXPECT_EQ(pages[3]->x, 480);
    EXPECT_EQ(slider.page(), 3);

    h.run(swipe(-60));
    EXPECT_EQ(rec->pages, (std::vector<int>{4}));
    h.run(swipe(-60));  // past the last page: springs back, still reported
    EXPECT_EQ(rec->pages, (std::vector<int>{4, 4}));
    // turn gives the new page number at once, without waiting for the slide. The second call comes
    // while the first slide is still due, and the places are checked only after both.
    EXPECT_EQ(slider.turn("prev"), 3);
    EXPECT_EQ(slider.turn("prev"), 2);
    h.wait(600);
    EXPECT_EQ(pages[0]->x, -480);  // the page before the new one waits on the left
    EXPECT_EQ(pages[1]->x, 0);
    EXPECT_EQ(pages[2]->x, 480);
    // An unknown operation leaves the page alone and returns the current number.
    EXPECT_EQ(slider.turn("sideways"), 2);
    EXPECT_TRUE(rec->pages.size() == 2u);  // turning by the operation tells no listener

    host->removeSelf();
    // Pages count from 1, so 0 cannot be mistaken for one of them.
    EXPECT_EQ(slider.turn("next"), 0);  // the pages are gone: nothing to turn
}

}  // namespace
