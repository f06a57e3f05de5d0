// Headless frames of known trees, checked pixel by pixel: letterbox, placement, @2x choice,
// placeholders, text, alpha, rotation, sprites and buttons.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/sdl/render_backend.h"
#include "engine/sdl/renderer.h"
#include "engine/web.h"

namespace fs = std::filesystem;
using eng::Color;
using eng::Rect;

namespace {

// Channels run from 0 to 255 but are held as int, so that subtracting two of them can go negative
// without wrapping before std::abs.
struct Rgb {
    int r, g, b;
};

// Writes a w x h PNG. With `right` given the right half has that colour (two-frame sheets).
void writePng(const fs::path& p, int w, int h, Rgb c, const Rgb* right = nullptr) {
    fs::create_directories(p.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
    if (right) {
        // The width is taken as w - w / 2 so that an odd width leaves no column uncovered on the
        // right.
        SDL_Rect half{w / 2, 0, w - w / 2, h};
        SDL_FillRect(s, &half, SDL_MapRGBA(s->format, right->r, right->g, right->b, 255));
    }
    // An ASSERT leaves only the function it stands in, and needs that function to return void. A
    // failure here is recorded, but the calling test goes on.
    ASSERT_EQ(IMG_SavePNG(s, p.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// A decoded screenshot with pixel access.
class Frame {
public:
    // Whatever pixel format the PNG decodes to, it is converted to ARGB8888, because at() relies
    // on that layout. A failed load leaves s_ null.
    explicit Frame(const std::string& png) {
        SDL_Surface* raw = IMG_Load(png.c_str());
        if (raw) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Frame() {
        if (s_) SDL_FreeSurface(s_);
    }
    // The other accessors dereference s_ unchecked, so they may be used only when this is true.
    bool ok() const { return s_ != nullptr; }
    int width() const { return s_->w; }
    int height() const { return s_->h; }
    Rgb at(int x, int y) const {
        // The pitch is the row length in bytes and may include padding, so it is divided by the 4
        // bytes of a pixel instead of using the width. Coordinates are not range-checked.
        Uint32 px = static_cast<const Uint32*>(s_->pixels)[y * (s_->pitch / 4) + x];
        return {static_cast<int>((px >> 16) & 0xFF), static_cast<int>((px >> 8) & 0xFF),
                static_cast<int>(px & 0xFF)};
    }
    // Pixels in [x0, x1) x [y0, y1) that are not black.
    int litPixels(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = at(x, y);
                // The three channels are summed, so a pixel counts as lit only above 60 in total:
                // (20, 20, 20) is still black, (61, 0, 0) is lit.
                if (c.r + c.g + c.b > 60) ++n;
            }
        return n;
    }
    int pixelsLike(int x0, int y0, int x1, int y1, Rgb want, int tol = 40) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = at(x, y);
                // The tolerance applies to each channel on its own. With the default 40, a wanted
                // (150, 150, 150) accepts 110 to 190 in each.
                if (std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol &&
                    std::abs(c.b - want.b) <= tol)
                    ++n;
            }
        return n;
    }

private:
    SDL_Surface* s_ = nullptr;
};

::testing::AssertionResult near(Rgb got, Rgb want, int tol = 12) {
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel is (" << got.r << "," << got.g << "," << got.b << "), expected (" << want.r << ","
           << want.g << "," << want.b << ")";
}

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// A headless engine on a fresh asset directory.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/kormath-render-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // The engine was built on a reference to the backend, so it goes first. The files are
        // removed last, and the error_code overload keeps a failed removal from throwing.
        engine_.reset();
        backend_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Builds a new engine and backend on the same asset directory and may be called repeatedly
    // within a test. The old engine is dropped before the assignment destroys the backend it
    // refers to, so references and handles from an earlier call must not be used afterwards.
    eng::Engine& start(int w = 960, int h = 640) {
        engine_.reset();
        backend_ = eng::makeHeadlessBackend(eng::BackendOptions{w, h, "kormath"});
        eng::EngineConfig cfg;
        cfg.assetsDir = (dir_ / "assets").string();
        cfg.saveDir = (dir_ / "save").string();
        engine_ = std::make_unique<eng::Engine>(cfg, *backend_);
        return *engine_;
    }
    fs::path asset(const std::string& rel) const { return dir_ / "assets" / rel; }
    std::unique_ptr<Frame> shot() {
        // Numbered names keep several shots of one test from overwriting each other. The decoded
        // Frame is independent of the file and of the engine.
        std::string p = (dir_ / ("shot" + std::to_string(shots_++) + ".png")).string();
        EXPECT_TRUE(backend_->screenshot(p));
        auto f = std::make_unique<Frame>(p);
        EXPECT_TRUE(f->ok());
        return f;
    }

    fs::path dir_;
    int shots_ = 0;
    std::unique_ptr<eng::Backend> backend_;
    // Declared after backend_, so even without TearDown the engine would be destroyed first.
    std::unique_ptr<eng::Engine> engine_;
};

TEST_F(RenderTest, ContentIsScaledIntoTheWindow) {
    eng::Engine& e = start();
    e.stage().newRect(Rect{10, 10, 50, 50}, Color{1, 0, 0, 1});
    auto f = shot();
    ASSERT_EQ(f->width(), 960);
    ASSERT_EQ(f->height(), 640);
    // At scale 2 the rectangle from 10 to 60 covers pixels 20 to 120. The samples stay a few
    // pixels away from the edges on either side, so rounding there cannot decide the result.
    EXPECT_TRUE(near(f->at(21, 21), kRed));
    EXPECT_TRUE(near(f->at(118, 118), kRed));
    EXPECT_TRUE(near(f->at(70, 70), kRed));
    EXPECT_TRUE(near(f->at(17, 70), kBlack));
    EXPECT_TRUE(near(f->at(123, 70), kBlack));
    EXPECT_TRUE(near(f->at(70, 123), kBlack));
    EXPECT_TRUE(near(f->at(500, 400), kBlack));  // cleared to black
}

TEST_F(RenderTest, WiderWindowLetterboxesAndMarginsShowWhatIsDrawnThere) {
    // 1000 x 640: scale 2, content centred with 20-pixel margins left and right.
    eng::Engine& e = start(1000, 640);
    e.stage().newRect(Rect{0, 0, 480, 320}, Color{1, 1, 1, 1});
    auto f = shot();
    EXPECT_TRUE(near(f->at(10, 320), kBlack));
    EXPECT_TRUE(near(f->at(990, 320), kBlack));
    EXPECT_TRUE(near(f->at(22, 320), kWhite));
    EXPECT_TRUE(near(f->at(978, 320), kWhite));
    EXPECT_TRUE(near(f->at(22, 2), kWhite));

    // The game paints into the margins itself (its black bars); drawing there must show.
    e.stage().newRect(Rect{-10, 0, 10, 320}, Color{0, 0, 1, 1});
    auto g = shot();
    EXPECT_TRUE(near(g->at(10, 320), kBlue));
    EXPECT_TRUE(near(g->at(990, 320), kBlack));
}

TEST_F(RenderTest, NothingShowsBeyondTheReachOfTheBarsAtAnyShape) {
    // 1600 x 320 (5:1): scale 1, content from x 560 to 1040; the bars reach 100 points further,
    // 460 to 1140. A picture spread over the whole window shows only there.
    struct Case {
        int w, h;
        int inX, inY, outX, outY;  // a pixel the bars cover, and one beyond them
    };
    // The tall case mirrors the wide one: at 480 x 1600 the scale is 1, content rows run from 640
    // to 960 and the bars reach up to 540, so row 550 shows and row 530 does not.
    for (const Case& c : {Case{1600, 320, 470, 160, 450, 160}, Case{480, 1600, 240, 550, 240, 530},
                          Case{1600, 320, 1130, 160, 1150, 160}}) {
        eng::Engine& e = start(c.w, c.h);
        // It spans -2000 to 2480 across and -2000 to 2320 down, more than either window shows, so
        // any black found is due to clipping and not to the picture ending.
        e.stage().newRect(Rect{-2000, -2000, 4480, 4320}, Color{1, 1, 1, 1});
        auto f = shot();
        EXPECT_TRUE(near(f->at(c.inX, c.inY), kWhite)) << c.w << "x" << c.h;
        EXPECT_TRUE(near(f->at(c.outX, c.outY), kBlack)) << c.w << "x" << c.h;
    }
}

TEST_F(RenderTest, TallerWindowLetterboxesTopAndBottom) {
    // 960 x 800: scale 2, content 640 high centred, 80-pixel bars above and below.
    eng::Engine& e = start(960, 800);
    e.stage().newRect(Rect{0, 0, 480, 320}, Color{1, 1, 1, 1});
    auto f = shot();
    EXPECT_TRUE(near(f->at(480, 70), kBlack));
    // Content fills rows 80 to 720, so the four samples lie 10 pixels to either side of its top
    // and bottom edges.
    EXPECT_TRUE(near(f->at(480, 90), kWhite));
    EXPECT_TRUE(near(f->at(480, 710), kWhite));
    EXPECT_TRUE(near(f->at(480, 730), kBlack));
}

TEST_F(RenderTest, HighResolutionVariantFollowsTheWindowScale) {
    // Each file has its own colour, so the colour on screen tells which one was loaded. In the
    // case just under the limit, 850 / 480 is about 1.77 and the plain file is used.
    writePng(asset("img/pic.png"), 40, 40, kGreen);
    writePng(asset("img/pic@2x.png"), 80, 80, kBlue);
    writePng(asset("img/only1x.png"), 40, 40, kRed);
    struct Case {
        int w, h;
        const char* path;
        Rgb expect;
    } cases[] = {
        {960, 640, "img/pic.png", kBlue},    // scale 2
        {864, 576, "img/pic.png", kBlue},    // scale 1.8 exactly
        {850, 566, "img/pic.png", kGreen},   // just under 1.8
        {480, 320, "img/pic.png", kGreen},   // scale 1
        {960, 640, "img/only1x.png", kRed},  // no @2x file: the plain one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.path);
        eng::Engine& e = start(c.w, c.h);
        // The picture is stretched over the whole content area whatever its own size, so the
        // window's centre pixel is enough to identify it.
        e.stage().newImageRect(c.path, Rect{0, 0, 480, 320});
        auto f = shot();
        EXPECT_TRUE(near(f->at(c.w / 2, c.h / 2), c.expect));
    }
}

TEST_F(RenderTest, MissingImageDrawsAPlaceholderAndWarnsOnce) {
    eng::Engine& e = start();
    // Listen to the renderer's warnings on their way to the engine.
    auto* rb = dynamic_cast<eng::sdl::RenderBackend*>(backend_.get());
    ASSERT_NE(rb, nullptr);
    std::vector<std::string> warnings;
    eng::sdl::RenderEnv env = rb->renderer()->env();
    auto toEngine = env.warn;
    // The environment is copied, its warn wrapped and the copy set back. The earlier callback is
    // still called, so the engine keeps getting its warnings.
    env.warn = [&warnings, toEngine](const std::string& m) {
        warnings.push_back(m);
        if (toEngine) toEngine(m);
    };
    rb->renderer()->setEnv(env);

    e.stage().newImageRect("img/nothing_here.png", Rect{100, 100, 100, 60});
    e.stage().newImageRect("img/nothing_here.png", Rect{300, 100, 50, 50});
    auto f = shot();
    auto g = shot();
    // Magenta cells over the object's rectangle, nothing outside it.
    EXPECT_GT(f->pixelsLike(200, 200, 400, 320, Rgb{255, 0, 255}), 2000);
    EXPECT_EQ(f->litPixels(0, 0, 190, 190), 0);
    // This object covers 100 x 100 pixels, and the check asks for only 1000 magenta ones, since
    // the cells need not fill the rectangle.
    EXPECT_GT(f->pixelsLike(600, 200, 700, 300, Rgb{255, 0, 255}), 1000);
    // Two objects in two frames make four draws of the same missing path.
    ASSERT_EQ(warnings.size(), 1u) << "one warning for one missing path, however often it is drawn";
    EXPECT_NE(warnings[0].find("img/nothing_here.png"), std::string::npos) << warnings[0];
}

TEST_F(RenderTest, JapaneseTextDrawsGlyphs) {
    eng::Engine& e = start();
    auto t = e.stage().newText("こんにちは、世界", 50, 50, 0, 0, "", 20);
    t->color = Color{1, 1, 1, 1};
    const eng::TextMeasure& m = eng::textMeasure();
    ASSERT_TRUE(static_cast<bool>(m)) << "the backend installs its text measure";
    // The measure answers in content points, not window pixels: eight characters of 20 points give
    // about 160, which become about 320 pixels at scale 2.
    double w = m("", 20, "こんにちは、世界");
    EXPECT_NEAR(w, 8 * 20, 8) << "full-width characters are about one em wide";
    auto f = shot();
    // The label sits at (100, 100) in the window and is about 320 x 50 pixels.
    int lit = f->litPixels(100, 100, 100 + 330, 100 + 55);
    // Glyph shapes depend on the font, so the test counts lit pixels in a region instead of
    // comparing single ones. The two checks after it prove that nothing is drawn above or to the
    // right of the label.
    EXPECT_GT(lit, 800);
    EXPECT_EQ(f->litPixels(0, 0, 960, 95), 0);
    EXPECT_EQ(f->litPixels(440, 0, 960, 640), 0);
}

TEST_F(RenderTest, TextWrapsAtItsBoxAndAligns) {
    eng::Engine& e = start();
    // Six characters of 20 points in a 60-point box: two lines of three.
    auto t = e.stage().newText("あいうえおか", 0, 0, 60, 0, "", 20);
    auto f = shot();
    EXPECT_GT(f->litPixels(0, 0, 120, 50), 100);
    // The box is 120 pixels wide, and a line takes roughly 50 pixels of height here, so the second
    // line is looked for in rows 50 to 100.
    EXPECT_GT(f->litPixels(0, 50, 120, 100), 100);
    EXPECT_EQ(f->litPixels(125, 0, 960, 640), 0);

    // The first label is removed so that the pixels of the next shot can only come from the
    // right-aligned one.
    t->removeSelf();
    auto r = e.stage().newText("あ", 0, 0, 200, 0, "", 20);
    r->align = eng::TextAlign::Right;
    auto g = shot();
    // The 200-point box ends at pixel 400 and a character is about 40 pixels wide, so it should
    // start near 360. The limit of 340 leaves some slack.
    EXPECT_EQ(g->litPixels(0, 0, 340, 60), 0);
    EXPECT_GT(g->litPixels(340, 0, 400, 60), 50);
}

TEST_F(RenderTest, AlphaAndVisibility) {
    struct Case {
        const char* what;
        double alpha, groupAlpha;
        bool visible;
        Rgb expect;
    } cases[] = {
        {"opaque", 1, 1, true, kRed},
        {"alpha 0", 0, 1, true, kBlack},
        {"half", 0.5, 1, true, Rgb{128, 0, 0}},
        {"group at alpha 0", 1, 0, true, kBlack},
        {"half of half", 0.5, 0.5, true, Rgb{64, 0, 0}},
        {"invisible", 1, 1, false, kBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Engine& e = start();
        auto g = e.stage().newGroup();
        g->alpha = c.groupAlpha;
        auto r = g->newRect(Rect{100, 100, 100, 100}, Color{1, 0, 0, 1});
        r->alpha = c.alpha;
        r->isVisible = c.visible;
        auto f = shot();
        // The square covers pixels 200 to 400, so this is its centre. Alphas multiply down the
        // tree over black: 255 x 0.5 x 0.5 is about 64. The tolerance is tighter than the default.
        EXPECT_TRUE(near(f->at(300, 300), c.expect, 8));
    }
}

TEST_F(RenderTest, RotationTurnsAboutTheReferencePoint) {
    writePng(asset("img/bar.png"), 100, 20, kGreen);
    eng::Engine& e = start();
    // An object made through add is placed by its centre, whereas newRect takes a rectangle with
    // its top left corner.
    auto r = e.stage().add<eng::RectObject>(100.0, 20.0);
    r->fill = Color{1, 0, 0, 1};
    r->x = 240;
    r->y = 160;
    r->rotation = 90;
    auto img = e.stage().add<eng::ImageRect>("img/bar.png", 100.0, 20.0);
    img->x = 100;
    img->y = 160;
    img->rotation = 90;
    auto f = shot();
    // Both stand upright about their centres: 20 wide, 100 high.
    EXPECT_TRUE(near(f->at(480, 320 - 90), kRed));
    EXPECT_TRUE(near(f->at(480, 320 + 90), kRed));
    EXPECT_TRUE(near(f->at(480 + 40, 320), kBlack));
    EXPECT_TRUE(near(f->at(200, 320 - 90), kGreen));
    EXPECT_TRUE(near(f->at(200 + 40, 320), kBlack));
}

TEST_F(RenderTest, ScaleAndGroupOffsetsCompose) {
    eng::Engine& e = start();
    auto g = e.stage().newGroup();
    g->x = 100;
    g->y = 50;
    g->xScale = 2;
    g->yScale = 2;
    g->newRect(Rect{10, 10, 20, 20}, Color{0, 0, 1, 1});  // content (120..160, 70..110)
    auto f = shot();
    // The content rectangle becomes pixels 240 to 320 across and 140 to 220 down. If the group's
    // scale were left off its child's offset, the square would start at pixel 220 and the black
    // sample at 235 would fail.
    EXPECT_TRUE(near(f->at(245, 145), kBlue));
    EXPECT_TRUE(near(f->at(315, 215), kBlue));
    EXPECT_TRUE(near(f->at(235, 145), kBlack));
    EXPECT_TRUE(near(f->at(325, 215), kBlack));
}

TEST_F(RenderTest, ButtonShowsItsPressedPicture) {
    writePng(asset("img/up.png"), 40, 40, kGreen);
    writePng(asset("img/down.png"), 40, 40, kBlue);
    eng::Engine& e = start();
    auto b = e.stage().newButton("b", "img/up.png", "img/down.png", Rect{0, 0, 40, 40});
    // The temporary Frame lives until the end of the full expression, and at() returns a copy, so
    // the pixel may be used directly.
    EXPECT_TRUE(near(shot()->at(40, 40), kGreen));
    // The state is set by hand, without a touch, so only the choice of picture is under test.
    b->pressed = true;
    EXPECT_TRUE(near(shot()->at(40, 40), kBlue));
}

TEST_F(RenderTest, SpriteDrawsItsFrameAndTheDoubleTableWithTheDoubleSheet) {
    const Rgb left = kRed, right = kBlue;
    writePng(asset("sheet/a.png"), 20, 10, left, &right);
    writePng(asset("sheet/b.png"), 20, 10, left, &right);
    // Only the left half differs between the plain and the double sheet, so frame 1 tells which
    // was used. Frame 2 is blue in both and checks that the frame's rectangle is scaled along with
    // the sheet.
    writePng(asset("sheet/b@2x.png"), 40, 20, kGreen, &right);  // left frame green in the double sheet
    struct Case {
        const char* path;
        int frame, window;
        Rgb expect;
    } cases[] = {
        {"sheet/a.png", 1, 960, kRed},  {"sheet/a.png", 2, 960, kBlue}, {"sheet/b.png", 1, 960, kGreen},
        {"sheet/b.png", 2, 960, kBlue}, {"sheet/b.png", 1, 480, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " frame " + std::to_string(c.frame) + " window " +
                     std::to_string(c.window));
        eng::Engine& e = start(c.window, c.window * 2 / 3);
        auto sheet = std::make_shared<eng::SpriteSheet>();
        sheet->path = c.path;
        // Frames are numbered from 1 and given in pixels of the plain 20 x 10 sheet. In the double
        // sheet the second one, 10 to 20, has to be read from 20 to 40.
        sheet->frames = {{0, 0, 10, 10}, {10, 0, 10, 10}};
        sheet->sheetWidth = 20;
        sheet->sheetHeight = 10;
        auto s = e.stage().add<eng::Sprite>();
        s->sheet = sheet;
        s->frame = c.frame;
        s->x = 240;
        s->y = 160;
        s->xScale = s->yScale = 4;  // 40 x 40 points
        auto f = shot();
        double k = c.window / 480.0;
        EXPECT_TRUE(near(f->at(static_cast<int>(240 * k), static_cast<int>(160 * k)), c.expect));
        // The sprite is centred on 240 and reaches from 220 to 260 points, so 215 lies just
        // outside its left edge.
        EXPECT_TRUE(near(f->at(static_cast<int>(215 * k), static_cast<int>(160 * k)), kBlack));
    }
}

TEST_F(RenderTest, WebViewIsAFramedPanelWithItsAddress) {
    eng::Engine& e = start();
    auto w = e.newWebView("bbs", Rect{40, 40, 400, 240});
    w->request("http://example.invalid/bbs/");
    auto f = shot();
    // Thin grey frame, transparent inside (the black behind shows), the address at the top.
    EXPECT_GT(f->pixelsLike(80, 200, 82, 500, Rgb{150, 150, 150}), 100);
    EXPECT_EQ(f->litPixels(200, 200, 700, 500), 0);
    EXPECT_GT(f->litPixels(84, 82, 400, 100), 20);
}

TEST_F(RenderTest, AWebViewWithNoPageShowsNothing) {
    eng::Engine& e = start();
    // No request is made on this view, which is the only thing that separates it from the framed
    // panel of the test above.
    auto w = e.newWebView("ad2", Rect{40, 40, 400, 240});
    auto f = shot();
    EXPECT_EQ(f->litPixels(0, 0, 960, 640), 0);
}

TEST_F(RenderTest, ScreenshotIsWindowSized) {
    // This shape is neither the content's 3:2 nor a whole multiple of it, so the picture must
    // include the margins to reach the full window size.
    start(700, 500);
    auto f = shot();
    EXPECT_EQ(f->width(), 700);
    EXPECT_EQ(f->height(), 500);
    EXPECT_EQ(backend_->windowWidth(), 700);
    EXPECT_EQ(backend_->windowHeight(), 500);
}

TEST(HiResPath, SuffixGoesBeforeTheExtensionOfTheFileName) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"img/sikaku.png", "img/sikaku@2x.png"},
        {"img/tolvane/main_a.jpg", "img/tolvane/main_a@2x.jpg"},
        {"img/a.b.png", "img/a.b@2x.png"},
        {"img/v1.2/noext", "img/v1.2/noext@2x"},
        {"plain", "plain@2x"},
    };
    // Only a dot after the last slash starts an extension: "img/v1.2/noext" has its dot in a
    // directory name, so the suffix goes at the very end. Of several dots in the file name, the
    // last one counts.
    for (const auto& c : cases) EXPECT_EQ(eng::sdl::hiResPath(c.in), c.out) << c.in;
}

TEST(Letterbox, OutputPointsMapBackToContentPoints) {
    // The small surface is there only because a Renderer needs an SDL_Renderer to work on. The
    // mapping depends on the size given to setOutputSize, not on these 16 pixels.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    ASSERT_NE(r, nullptr);
    {
        // The inner block ends the life of this object before the SDL_Renderer it was given is
        // destroyed.
        eng::sdl::Renderer rr(r, eng::sdl::RenderEnv{});
        struct Case {
            int w, h;
            double wx, wy, cx, cy;
        } cases[] = {
            {960, 640, 20, 20, 10, 10},     // scale 2
            {1000, 640, 20, 0, 0, 0},       // 20-pixel margin left
            {1000, 640, 10, 320, -5, 160},  // inside the margin: outside the content
            {960, 800, 480, 80, 240, 0},    // 80-pixel bar on top
            {480, 320, 479, 319, 479, 319},
        };
        for (const auto& c : cases) {
            rr.setOutputSize(c.w, c.h);
            // The margin is subtracted and the rest divided by the scale. At 1000 x 640, pixel 10
            // gives (10 - 20) / 2 = -5: points in the margin are not clamped to the content.
            SDL_FPoint p = rr.outputToContent(c.wx, c.wy);
            EXPECT_NEAR(p.x, c.cx, 1e-4) << c.w << "x" << c.h;
            EXPECT_NEAR(p.y, c.cy, 1e-4) << c.w << "x" << c.h;
        }
    }
    // The renderer draws into the surface, so it has to be destroyed before the surface is freed.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

}  // namespace
