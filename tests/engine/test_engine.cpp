// The engine object: layers, frames, sprites and the dump, proved on a small demo scene.
#include <gtest/gtest.h>

#include "support/harness.h"

namespace {

using nlohmann::json;

// A scene of every kind of object, with some that must not show in a dump.
class DemoScene : public eng::Scene {
public:
    // Everything goes in back to front, and the dump lists it in that order, so the tests below
    // depend on the sequence here: image, rect, text, button, sprite, then the rect in the
    // half-transparent group. Adding or moving a shown object changes the expected list of kinds
    // and the index 4 by which the sprite is found.
    void create(const eng::SceneParams&) override {
        eng::Group& v = *view();
        v.newImageRect("img/demo/back.jpg", {0, 0, 480, 320});
        auto r = v.newRect({10, 20, 30, 40}, {1, 0, 0, 1});
        r->name = "red";
        auto t = v.newText("こんにちは", 240, 20, 200, 50, "", 16);
        t->name = "hello";
        auto b = v.newButton("ok", "img/ok.png", "img/ok_over.png", {400, 250, 60, 40});
        b->name = "okButton";
        b->addTouchListener([](const eng::TouchEvent&) { return true; });

        auto sheet = std::make_shared<eng::SpriteSheet>();
        sheet->path = "spriteSheet/kira.png";
        // Four cells of 20 by 20 side by side, at x = 0, 20, 40 and 60, which fill the 80 by 20
        // sheet exactly.
        for (int i = 0; i < 4; ++i) sheet->frames.push_back({i * 20.0, 0, 20, 20});
        sheet->sheetWidth = 80;
        sheet->sheetHeight = 20;
        auto s = v.add<eng::Sprite>();
        s->sheet = sheet;
        // Frames count from 1. Four frames starting at frame 1 share 400 ms, so each picture stays
        // for 100 ms.
        s->sequences = {{"kira", 1, 4, 400, eng::SpriteLoop::Forward}};
        s->setSize(20, 20);
        s->x = 100;
        s->y = 100;
        s->setSequence("kira");
        s->play();
        // The sprite has no name, so tests reach it through this handle or by its place in the
        // dump.
        sprite = s;

        // Not shown: invisible, alpha 0, inside an invisible group.
        auto hidden = v.newRect({0, 0, 5, 5}, {0, 0, 0, 1});
        hidden->isVisible = false;
        auto clear = v.newRect({0, 0, 5, 5}, {0, 0, 0, 1});
        clear->alpha = 0;
        auto off = v.newGroup();
        // Only the group is switched off; its child keeps its own visible state. The child stays
        // out of the dump only if visibility is taken from the parents too.
        off->isVisible = false;
        off->newRect({0, 0, 5, 5}, {0, 0, 0, 1});

        // Half-transparent group: its child shows at the product of the alphas.
        auto half = v.newGroup();
        half->alpha = 0.5;
        // The child sits at 0 inside the group, so on the stage it is at 100 + 0 = 100.
        half->x = 100;
        auto inner = half->newRect({0, 0, 10, 10}, {0, 1, 0, 1});
        inner->alpha = 0.5;
        inner->name = "inner";
    }
    eng::Handle<eng::Sprite> sprite;
};

// Returns a copy of the first match in drawing order, or JSON null when no object has the name.
json objectNamed(const json& d, const std::string& name) {
    for (const auto& o : d["objects"])
        if (o["name"] == name) return o;
    return nullptr;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.engine().scenes().registerScene("demo", [this] {
            // The scene manager takes ownership of the scene; demo only borrows it and is good for
            // as long as that scene lives. It must be read from s before the return gives the
            // pointer away.
            auto s = std::make_unique<DemoScene>();
            demo = s.get();
            return s;
        });
        h.engine().scenes().gotoScene("demo");
    }
    // GoogleTest builds a new fixture for each test, so the engine, its recorded calls and the
    // scene do not carry over from one test to the next.
    test::Harness h{test::HarnessOptions().noBoot()};
    DemoScene* demo = nullptr;
};

// Children count from 1. The scene layer hangs under the stage and is not a fourth child of the
// root, and the scene manager must work on that very layer, which is why addresses are compared.
TEST_F(EngineTest, LayersAreStageThenNativeThenAlerts) {
    auto& e = h.engine();
    ASSERT_EQ(e.root().numChildren(), 3);
    EXPECT_EQ(e.root().child(1).get(), &e.stage());
    EXPECT_EQ(e.root().child(2).get(), &e.nativeLayer());
    EXPECT_EQ(e.root().child(3).get(), &e.alertLayer());
    EXPECT_EQ(e.sceneLayer()->parent(), &e.stage());
    EXPECT_EQ(e.scenes().layer(), e.sceneLayer());
}

// No dump extension is set here, so these are the engine's own values. The sound switches are the
// strings "on" and "off", not booleans, and an absent record or alert is null.
TEST_F(EngineTest, DumpHasEveryKeyWithTheEngineDefaults) {
    json d = h.dump();
    for (const char* k : {"time", "scene", "previousScene", "record", "selectedItem", "panel", "viewerItem",
                          "message", "itemText", "alert", "isSE", "isBGM", "adScene", "sounds", "stopped",
                          "opened", "webViews", "objects"})
        EXPECT_TRUE(d.contains(k)) << k;
    EXPECT_EQ(d["scene"], "demo");
    EXPECT_EQ(d["previousScene"], "");
    EXPECT_TRUE(d["record"].is_null());
    EXPECT_EQ(d["selectedItem"], 0);
    EXPECT_EQ(d["panel"], (json{{"exists", false}, {"open", false}, {"held", json::array()}}));
    EXPECT_EQ(d["viewerItem"], 0);
    EXPECT_EQ(d["message"], (json{{"text", ""}, {"alpha", 0}}));
    EXPECT_EQ(d["itemText"], (json{{"text", ""}, {"alpha", 0}}));
    EXPECT_TRUE(d["alert"].is_null());
    EXPECT_EQ(d["isSE"], "on");
    EXPECT_EQ(d["isBGM"], "on");
    EXPECT_EQ(d["adScene"], "");
    for (const char* k : {"sounds", "stopped", "opened", "webViews", "objects"})
        EXPECT_TRUE(d[k].is_array()) << k;
}

TEST_F(EngineTest, DumpListsShownObjectsInDrawingOrder) {
    json d = h.dump();
    std::vector<std::string> kinds;
    for (const auto& o : d["objects"]) {
        kinds.push_back(o["kind"]);
        for (const char* k : {"kind", "image", "text", "x", "y", "w", "h", "alpha"})
            EXPECT_TRUE(o.contains(k)) << k;
    }
    // Groups get no entry of their own; the last rect is the child of the half-transparent one.
    // The three objects that must stay out are rects as well, so one slipping through would show
    // as an extra "rect".
    EXPECT_EQ(kinds, (std::vector<std::string>{"image", "rect", "text", "button", "sprite", "rect"}));

    const json& img = d["objects"][0];
    EXPECT_EQ(img["image"], "img/demo/back.jpg");
    EXPECT_TRUE(img["text"].is_null());
    EXPECT_EQ(img["w"], 480);
    // The whole entry is compared, so an unexpected extra key fails the test as well as a wrong
    // value. The JSON library compares numbers by value, so 10 equals 10.0.
    EXPECT_EQ(objectNamed(d, "red"), (json{{"kind", "rect"},
                                           {"image", nullptr},
                                           {"text", nullptr},
                                           {"x", 10},
                                           {"y", 20},
                                           {"w", 30},
                                           {"h", 40},
                                           {"alpha", 1},
                                           {"name", "red"}}));
    EXPECT_EQ(objectNamed(d, "hello")["text"], "こんにちは");
    EXPECT_TRUE(objectNamed(d, "hello")["image"].is_null());
    EXPECT_EQ(objectNamed(d, "okButton")["image"], "img/ok.png");
    EXPECT_EQ(d["objects"][4]["image"], "spriteSheet/kira.png");
    const json inner = objectNamed(d, "inner");
    EXPECT_EQ(inner["alpha"], 0.25);
    EXPECT_EQ(inner["x"], 100);  // the group's offset applies
}

// The product 0.01 * 0.01 = 0.0001 would turn into 0 if the dump rounded it to three decimals, and
// the object would then look as if it were not shown.
TEST_F(EngineTest, AFaintObjectIsListedWithAnAlphaAboveZero) {
    auto g = h.engine().stage().newGroup();
    g->alpha = 0.01;
    auto r = g->newRect({0, 0, 10, 10}, {});
    r->name = "faint";
    r->alpha = 0.01;  // 0.0001 as seen
    EXPECT_GT(objectNamed(h.dump(), "faint")["alpha"].get<double>(), 0);
}

TEST_F(EngineTest, APressedButtonShowsItsPressedImage) {
    // The point is the middle of the button, which covers x 400 to 460 and y 250 to 290. The press
    // is held across the first dump and released only afterwards.
    h.run("down 430 270");
    EXPECT_EQ(objectNamed(h.dump(), "okButton")["image"], "img/ok_over.png");
    h.run("up 430 270");
    EXPECT_EQ(objectNamed(h.dump(), "okButton")["image"], "img/ok.png");
}

TEST_F(EngineTest, FramesAdvanceSpritesAndTheClock) {
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->sprite->frame, 1);
    // At 30 frames a second, 200 ms make 6 frames. The frame count below is exactly 6, so SetUp
    // must not have stepped the clock.
    h.wait(200);  // half of the 400 ms sequence
    EXPECT_GT(demo->sprite->frame, 1);
    EXPECT_EQ(h.engine().clock().frameCount(), 6u);
}

TEST_F(EngineTest, DumpExtensionOverwritesTheDefaults) {
    // The callback receives the dump with the defaults already in it: it can replace keys or add
    // new ones, and those it leaves alone, such as the scene, keep the engine's value.
    h.engine().setDumpExtension([](json& d) {
        d["record"] = {{"game_start", 1}};
        d["selectedItem"] = 5;
        d["isSE"] = "off";
        d["extra"] = true;
    });
    json d = h.dump();
    EXPECT_EQ(d["record"]["game_start"], 1);
    EXPECT_EQ(d["selectedItem"], 5);
    EXPECT_EQ(d["isSE"], "off");
    EXPECT_EQ(d["extra"], true);
    EXPECT_EQ(d["scene"], "demo");
}

TEST_F(EngineTest, OpenedUrlsAndWebViewsAreReported) {
    auto& e = h.engine();
    e.system().openURL("market://details?id=jp.example.app");
    auto v = e.newWebView("ad3", {0, 260, 420, 60});
    v->request("http://ads.example/devAd/");
    json d = h.dump();
    EXPECT_EQ(d["opened"], json::array({"market://details?id=jp.example.app"}));
    ASSERT_EQ(d["webViews"].size(), 1u);
    EXPECT_EQ(d["webViews"][0]["name"], "ad3");
    EXPECT_EQ(d["webViews"][0]["url"], "http://ads.example/devAd/");
    EXPECT_EQ(d["webViews"][0]["x"], 0);
    EXPECT_EQ(d["webViews"][0]["y"], 260);
    EXPECT_EQ(d["webViews"][0]["w"], 420);
    EXPECT_EQ(d["webViews"][0]["h"], 60);
    // Web views are not display objects of the dump.
    for (const auto& o : d["objects"]) EXPECT_NE(o["kind"], "web");
    // Each dump hands over the opened addresses and empties the list, so the first one is kept in
    // d for several checks. Web views are state, not events: they are reported until removeSelf.
    EXPECT_TRUE(h.dump()["opened"].empty());
    v->removeSelf();
    EXPECT_TRUE(h.dump()["webViews"].empty());
    EXPECT_FALSE(e.findWebView("ad3"));
}

TEST_F(EngineTest, WithoutRecordingNothingPilesUpForADump) {
    auto& e = h.engine();
    auto s = e.audio().load("sound/item03.wav");
    e.audio().play(s, 30);  // made before the switch: dropped with it
    e.setRecording(false);
    for (int i = 0; i < 100; ++i) {
        e.audio().play(s, 30);
        e.audio().stop(30);
        e.system().openURL("https://example.com/");
    }
    json d = h.dump();
    EXPECT_TRUE(d["sounds"].empty());
    EXPECT_TRUE(d["stopped"].empty());
    EXPECT_TRUE(d["opened"].empty());
    // Only calls made from here on count. The single sound expected below is the play on channel
    // 29, with nothing left from the play before the switch or the 100 in the loop.
    e.setRecording(true);
    e.audio().play(s, 29);
    EXPECT_EQ(h.dump()["sounds"].size(), 1u);
}

TEST_F(EngineTest, OnlyWebStoreAndMailAddressesAreHandedToTheSystem) {
    auto& e = h.engine();
    // Empties the record first, so that each dump in the loop holds only what its own call added.
    h.dump();
    const std::vector<std::pair<std::string, bool>> cases = {
        {"http://example.org/", true},
        {"https://example.org/?pcode=x", true},
        {"market://details?id=jp.example.app", true},
        {"mailto:someone@example.org", true},
        {"-version", false},  // would be an option of the opener
        {"--help http://example.org", false},
        {"file:///etc/passwd", false},  // a local file
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"http://example.org/\nsecond line", false},  // control characters
        {"", false},
    };
    for (const auto& [url, handed] : cases) {
        e.system().openURL(url);
        json opened = h.dump()["opened"];
        EXPECT_EQ(opened.size(), handed ? 1u : 0u) << url;
    }
}

TEST_F(EngineTest, LateTimersAndTweensOnRemovedObjectsAreHarmless) {
    auto& e = h.engine();
    auto r = e.stage().newRect({0, 0, 10, 10}, {1, 1, 1, 1});
    eng::TweenProps to;
    to.x = 200;
    eng::TweenOptions opt;
    opt.time = 1000;
    e.clock().to(r, to, opt);
    // The callbacks hold copies of the handle, and these do not keep the object alive: after
    // removal at 100 ms every copy tests false, r included. The wait of 1500 ms runs past the
    // second callback at 500 ms and the tween's planned end at 1000 ms.
    e.clock().after(100, [r] { r->removeSelf(); });
    e.clock().after(500, [r] {
        r->alpha = 0.5;  // the object is gone: this goes nowhere
        r->toFront();
    });
    h.wait(1500);
    EXPECT_FALSE(r);
    EXPECT_EQ(e.clock().runningTweens(), 0u);
}

TEST_F(EngineTest, WarnOnceWarnsOncePerMessage) {
    testing::internal::CaptureStderr();
    h.engine().warnOnce("missing picture img/x.png");
    h.engine().warnOnce("missing picture img/x.png");
    h.engine().warnOnce("missing picture img/y.png");
    const std::string err = testing::internal::GetCapturedStderr();
    // All of standard error is compared, so any other output during the capture fails too. The
    // full message text decides what is a repeat: the two pictures differ in one letter and both
    // are reported.
    EXPECT_EQ(err,
              "kormath: warning: missing picture img/x.png\n"
              "kormath: warning: missing picture img/y.png\n");
}

TEST_F(EngineTest, AssetPathsResolveUnderTheContentPack) {
    // Needs a harness of its own because the content directory is given at construction. Only
    // strings are compared, so /pack need not exist. An absolute path is returned unchanged.
    test::Harness other(test::HarnessOptions().noBoot().withContent("/pack"));
    EXPECT_EQ(other.engine().assetPath("img/sikaku.png"), "/pack/img/sikaku.png");
    EXPECT_EQ(other.engine().assetPath("/abs/x.png"), "/abs/x.png");
}

}  // namespace
