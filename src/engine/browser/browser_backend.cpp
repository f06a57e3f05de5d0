// The browser backend. The display tree is turned into a flat list of drawing commands each time
// the game has moved on; the list goes to the page's canvas only when it differs from the one
// drawn last (or the canvas changed size, or a picture finished loading), so that a still scene
// costs no drawing at all.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/browser/browser.h"
#include "engine/engine.h"
#include "engine/script.h"
#include "engine/web.h"

// The JavaScript half lives in page.js (Module.kb); these are the calls into it.
// clang-format off
EM_JS(int, kb_canvas_width, (), { return Module.kb.canvasWidth(); });
EM_JS(int, kb_canvas_height, (), { return Module.kb.canvasHeight(); });
EM_JS(int, kb_scripted, (), { return Module.kb.scripted ? 1 : 0; });
EM_JS(int, kb_take_repaint, (), { return Module.kb.takeRepaint() ? 1 : 0; });
EM_JS(int, kb_wants_repaint, (), { return Module.kb.repaint ? 1 : 0; });
// The pointer counts bytes; shifting by 3 turns it into an index of 8-byte doubles. The strings go
// over as a raw pointer because the buffer holds many NUL-terminated strings, which a single
// UTF8ToString would cut at the first.
EM_JS(void, kb_draw, (const double* cmds, int count, const char* strings), {
    Module.kb.draw(cmds >> 3, count, strings);
});
EM_JS(double, kb_measure, (const char* font, double px, const char* text), {
    return Module.kb.measure(UTF8ToString(font), px, UTF8ToString(text));
});
// picture() reads the answer as 0 for still loading, 1 for ready and anything else as unreadable.
EM_JS(int, kb_image_state, (const char* path), { return Module.kb.imageState(UTF8ToString(path)); });
EM_JS(void, kb_audio_load, (int id, const char* path), { Module.kb.audioLoad(id, UTF8ToString(path)); });
EM_JS(void, kb_audio_play, (int id, int channel, int loops), { Module.kb.audioPlay(id, channel, loops); });
EM_JS(void, kb_audio_stop, (int channel), { Module.kb.audioStop(channel); });
EM_JS(void, kb_audio_volume, (int channel, double v), { Module.kb.audioVolume(channel, v); });
EM_JS(void, kb_open_url, (const char* url), { Module.kb.openURL(UTF8ToString(url)); });
EM_JS(void, kb_keep_awake, (int on), { Module.kb.keepAwake(!!on); });
EM_JS(void, kb_sync_saves, (), { Module.kb.syncSaves(); });
EM_JS(int, kb_screenshot, (const char* path), { return Module.kb.screenshot(UTF8ToString(path)) ? 1 : 0; });
EM_JS(void, kb_quit, (), { Module.kb.quit(); });
EM_JS(void, kb_mark, (const char* what), { Module.kb.mark(UTF8ToString(what)); });
EM_JS(void, kb_content_size, (double w, double h), { Module.kb.content = {w : w, h : h}; });
// clang-format on

namespace eng::browser {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Drawing commands: [op, then a fixed number of numbers per op]. Strings are offsets into one
// buffer of NUL-terminated strings. Colours are 0..1; alpha is the final alpha of the command.
enum Op : int {
    kImage = 1,        // path, sx, sy, sw, sh (sw < 0: whole picture), m[6], x, y, w, h, alpha
    kFill = 2,         // r, g, b, alpha, m[6], x, y, w, h
    kStroke = 3,       // r, g, b, alpha, width, m[6], x, y, w, h
    kText = 4,         // text, font, size, r, g, b, alpha, m[6], x, baseline, output pixels per point
    kPlaceholder = 5,  // path, m[6], x, y, w, h, alpha
    kWeb = 6,          // id, url, left, top, width, height (output pixels), alpha, background
};

// A point maps to (a*x + c*y + tx, b*x + d*y + ty). then(n) gives the matrix that applies n first
// and this one second, so parents stand on the left: a parent with scale 2 and tx 10 and a child
// moved by 5 give tx = 2*5 + 10 = 20.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Affine then(const Affine& n) const {
        return {a * n.a + c * n.b, b * n.a + d * n.b,        a * n.c + c * n.d,
                b * n.c + d * n.d, a * n.tx + c * n.ty + tx, b * n.tx + d * n.ty + ty};
    }
    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
};

// Scales first, then turns by degrees, then moves to the object's position. With rotation 90 and
// xScale 2, the local point (1, 0) lands at about (0, 2) from that position. An unturned object
// skips the trigonometry.
Affine localTransform(const DisplayObject& o) {
    double rad = o.rotation * kPi / 180.0;
    double cs = o.rotation == 0 ? 1 : std::cos(rad), sn = o.rotation == 0 ? 0 : std::sin(rad);
    return {cs * o.xScale, sn * o.xScale, -sn * o.yScale, cs * o.yScale, o.x, o.y};
}

bool fileExists(const std::string& p) {
    struct stat st {};
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// "dir/name.ext" -> "dir/name@2x.ext".
std::string hiResPath(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "@2x";
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

class BrowserBackend;
BrowserBackend* gBackend = nullptr;  // the page has one game

class BrowserBackend : public Backend {
public:
    BrowserBackend() { gBackend = this; }
    ~BrowserBackend() override {
        if (gBackend == this) gBackend = nullptr;
        // The measuring function installed by attach() captures this object, so it has to be taken
        // out before the object goes.
        setTextMeasure({});
    }

    void attach(Engine& e) override {
        engine_ = &e;
        kb_content_size(e.contentWidth(), e.contentHeight());
        setTextMeasure([this](const std::string& font, double size, const std::string& s) {
            return measure(font, size, s);
        });
    }

    void render() override {
        if (!engine_) return;
        updateLetterbox();
        build();
        // The first frame of the first scene (the title), drawn or not: under the loading cover
        // it may look the same as the frame before.
        if (!firstSceneMarked_ && !engine_->scenes().currentName().empty()) {
            firstSceneMarked_ = true;
            kb_mark("firstScene");
        }
        // Asked on every render, ahead of the comparison, so a repaint request is taken even when
        // the lists differ and would cause drawing anyway.
        const bool repaint = kb_take_repaint() != 0;
        // Both buffers must be compared. The commands hold only offsets into the strings, so a
        // score going from "12" to "13" at the same width can leave the numbers identical and
        // change only the text.
        if (!repaint && cmds_ == drawn_ && strings_ == drawnStrings_ && outW_ == drawnW_ && outH_ == drawnH_)
            return;
        kb_draw(cmds_.data(), static_cast<int>(cmds_.size()), strings_.c_str());
        // The new list becomes the reference for the next comparison. The old one moves into the
        // working buffers, which build() clears before filling them.
        drawn_.swap(cmds_);
        drawnStrings_.swap(strings_);
        drawnW_ = outW_;
        drawnH_ = outH_;
        ++framesDrawn_;
    }

    bool screenshot(const std::string& pngPath) override {
        // windowWidth() is at least 1, so -1 can never match and render() is bound to draw.
        drawnW_ = -1;  // draw now, whatever was drawn before
        render();
        return kb_screenshot(pngPath.c_str()) != 0;
    }
    int windowWidth() const override { return std::max(1, kb_canvas_width()); }
    int windowHeight() const override { return std::max(1, kb_canvas_height()); }

    // Sound.
    bool load(int id, const std::string& fullPath) override {
        // A false result makes Audio::load count and log the failure. True only means that the
        // page was given the file, not that it has been decoded.
        if (!fileExists(fullPath)) return false;
        kb_audio_load(id, fullPath.c_str());
        return true;
    }
    void play(int id, int channel, int loops) override {
        if (channel >= 1 && channel <= kChannels) kb_audio_play(id, channel, loops);
    }
    void stop(int channel) override {
        if (channel >= 1 && channel <= kChannels) kb_audio_stop(channel);
    }
    void setVolume(int channel, double v) override {
        if (channel >= 1 && channel <= kChannels) kb_audio_volume(channel, std::clamp(v, 0.0, 1.0));
    }

    // System.
    void openURL(const std::string& url) override { kb_open_url(url.c_str()); }
    // Works out the same fit as updateLetterbox(), but can be called before attach(), when it
    // assumes 480 x 320. A 960 x 720 canvas then gives min(2, 2.25) = 2.
    double displayScale() const override {
        double cw = engine_ ? engine_->contentWidth() : 480, ch = engine_ ? engine_->contentHeight() : 320;
        double s = std::min(windowWidth() / cw, windowHeight() / ch);
        return s > 0 ? s : 1;
    }
    // What phones' canvases take without trouble.
    int maxTextureSize() const override { return 4096; }
    void keepAwake(bool on) override { kb_keep_awake(on ? 1 : 0); }

    // Input, in output pixels of the canvas.
    void pointer(TouchPhase phase, double px, double py) {
        if (!engine_) return;
        // The canvas may have changed size since the last render, so the scale and offsets are
        // refreshed before the position is converted. With 480 x 320 content on 960 x 720, offY_
        // is 40 and the pixel (480, 360) becomes (240, 160). Touches on the bars give positions
        // outside the content.
        updateLetterbox();
        engine_->touch(phase, (px - offX_) / scale_, (py - offY_) / scale_);
    }
    bool key(bool down, const std::string& name) {
        if (!engine_) return false;
        return engine_->key(KeyEvent{down ? "down" : "up", name});
    }
    // A followed link inside the iframe of a web view.
    void webLink(int id, const std::string& url) {
        // The page may still name a view that has gone. Its number is then missing from the map,
        // or its handle is empty until the next build(), and the link is dropped in both cases.
        auto it = views_.find(id);
        if (it == views_.end()) return;
        if (WebView* w = it->second.get()) w->request(url, "link");
    }
    long framesDrawn() const { return framesDrawn_; }

private:
    // Fits the whole content into the canvas and centres it, leaving bars on two sides when the
    // proportions differ. engine_ must be set; the callers check that first.
    void updateLetterbox() {
        outW_ = windowWidth();
        outH_ = windowHeight();
        double cw = engine_->contentWidth(), ch = engine_->contentHeight();
        scale_ = std::min(outW_ / cw, outH_ / ch);
        if (!(scale_ > 0)) scale_ = 1;
        offX_ = (outW_ - cw * scale_) / 2;
        offY_ = (outH_ - ch * scale_) / 2;
    }

    // Returns content units although the page measures whole pixel sizes: size 12 at scale 1.5 is
    // measured at 18 pixels, and a result of 90 pixels is returned as 60. The cache keeps the
    // pixel width, so two scales that round to the same pixel size can share an entry.
    double measure(const std::string& font, double size, const std::string& s) {
        // Measured at the pixel size text is drawn at now, as the window build does.
        double px = std::max(1.0, std::round(size * scale_));
        std::string key = font;
        // The separator keeps font, size and text apart in the key, so that digits at the start of
        // the text cannot run into the size.
        key += '\x1f';
        key += std::to_string(static_cast<int>(px));
        key += '\x1f';
        key += s;
        if (auto it = measured_.find(key); it != measured_.end()) return it->second / scale_;
        // Changing texts such as counters would let the cache grow without end. Emptying it costs
        // only new measurements, since every entry can be worked out again.
        if (measured_.size() > 8192) measured_.clear();
        double w = kb_measure(font.c_str(), px, s.c_str());
        measured_.emplace(std::move(key), w);
        return w / scale_;
    }

    // Returns the offset at which the string starts. Offsets hold only until build() clears the
    // buffer, so they must not be kept from one frame to the next.
    double str(const std::string& s) {
        double off = static_cast<double>(strings_.size());
        strings_ += s;
        strings_ += '\0';
        return off;
    }
    void pushM(const Affine& m) { cmds_.insert(cmds_.end(), {m.a, m.b, m.c, m.d, m.tx, m.ty}); }
    void warnOnce(const std::string& msg) {
        if (warned_.insert(msg).second && engine_) engine_->warnOnce(msg);
    }

    void build() {
        cmds_.clear();
        strings_.clear();
        // The outermost matrix takes content coordinates to output pixels, so every matrix in the
        // list already includes the letterbox.
        Affine view{scale_, 0, 0, scale_, offX_, offY_};
        drawObject(engine_->root(), view, 1.0);
        // Views that are gone lose their number.
        for (auto it = views_.begin(); it != views_.end();)
            it = it->second ? std::next(it) : views_.erase(it);
    }

    // The picture to draw for a path: the "@2x" file at a large scale when it exists. Returns
    // false when nothing is drawn now (missing files draw a placeholder; pictures still loading
    // draw nothing until they are ready).
    enum class Pic { Ready, Loading, Missing };
    // The outcome is for this frame only and is asked again on each build. chosen is set only for
    // Ready, and hiRes tells the caller whether source rectangles must be given in the larger
    // picture's pixels.
    Pic picture(const std::string& rel, std::string& chosen, bool& hiRes) {
        hiRes = false;
        auto full = [&](const std::string& p) { return engine_->assetPath(p); };
        if (scale_ >= 1.8) {
            const std::string hp = full(hiResPath(rel));
            if (fileExists(hp)) {
                int st = kb_image_state(hp.c_str());
                if (st == 1) {
                    chosen = hp;
                    hiRes = true;
                    return Pic::Ready;
                }
                // While the large file loads, the ordinary one is not drawn in its place. Only an
                // unreadable large file falls through to the ordinary one below.
                if (st == 0) return Pic::Loading;
                warnOnce("cannot read image " + hiResPath(rel));
            }
        }
        const std::string fp = full(rel);
        if (!fileExists(fp)) {
            warnOnce("missing image " + rel);
            return Pic::Missing;
        }
        int st = kb_image_state(fp.c_str());
        if (st == 0) return Pic::Loading;
        if (st != 1) {
            warnOnce("cannot read image " + rel);
            return Pic::Missing;
        }
        chosen = fp;
        return Pic::Ready;
    }

    // Without a source frame the width -1 asks for the whole picture. As with each op, the count
    // and order of the numbers must match the layout at Op, here 17 with the op itself, or the
    // rest of the list would be read out of step.
    void image(const std::string& path, const SpriteFrame* src, double lx, double ly, double w, double h,
               const Affine& m, double alpha) {
        cmds_.push_back(kImage);
        cmds_.push_back(str(path));
        if (src)
            cmds_.insert(cmds_.end(), {src->x, src->y, src->w, src->h});
        else
            cmds_.insert(cmds_.end(), {0, 0, -1, -1});
        pushM(m);
        cmds_.insert(cmds_.end(), {lx, ly, w, h, alpha});
    }
    void placeholder(const std::string& path, double lx, double ly, double w, double h, const Affine& m,
                     double alpha) {
        cmds_.push_back(kPlaceholder);
        // Shows the file name without its directories. With no slash, find_last_of gives npos, and
        // npos + 1 wraps to 0, which keeps the whole path.
        cmds_.push_back(str(path.substr(path.find_last_of('/') + 1)));
        pushM(m);
        cmds_.insert(cmds_.end(), {lx, ly, w, h, alpha});
    }
    void fill(Color c, double alpha, double lx, double ly, double w, double h, const Affine& m) {
        cmds_.insert(cmds_.end(), {double(kFill), c.r, c.g, c.b, c.a * alpha});
        pushM(m);
        cmds_.insert(cmds_.end(), {lx, ly, w, h});
    }
    void stroke(Color c, double alpha, double width, double lx, double ly, double w, double h,
                const Affine& m) {
        cmds_.insert(cmds_.end(), {double(kStroke), c.r, c.g, c.b, c.a * alpha, width});
        pushM(m);
        cmds_.insert(cmds_.end(), {lx, ly, w, h});
    }

    // Walks the tree depth first in child order, so later children come later in the list. Matrix
    // and alpha are handed down: a child at 0.5 in a group at 0.5 is drawn at 0.25. A hidden or
    // fully transparent group drops its whole subtree.
    void drawObject(const DisplayObject& o, const Affine& parent, double parentAlpha) {
        if (o.isSink() || !o.isVisible) return;
        const double alpha = parentAlpha * o.alpha;
        if (!(alpha > 0)) return;
        const Affine m = parent.then(localTransform(o));
        if (auto* g = dynamic_cast<const Group*>(&o)) {
            for (const auto& c : g->children()) drawObject(*c, m, alpha);
            return;
        }
        double fx = 0, fy = 0;
        // The object's position is that of its reference point, so the upper left corner lies at
        // minus the fraction times the size: 0.5 of a width of 100 gives -50. Groups return above
        // and take no such shift.
        refFractions(o.refPoint(), fx, fy);

        if (auto* t = dynamic_cast<const Text*>(&o)) {
            double w = t->boxWidth > 0 ? t->boxWidth : t->measuredWidth();
            double h = t->boxHeight > 0 ? t->boxHeight : t->measuredHeight();
            drawText(*t, -fx * w, -fy * h, m, alpha);
            return;
        }
        if (auto* web = dynamic_cast<const WebView*>(&o)) {
            drawWeb(*web, -fx * o.width(), -fy * o.height(), m, alpha);
            return;
        }
        if (auto* sp = dynamic_cast<const Sprite*>(&o)) {
            if (!sp->sheet || sp->sheet->frames.empty()) return;
            const auto& frames = sp->sheet->frames;
            // Frames count from 1. A number outside the sheet shows the nearest end: 0 gives the
            // first frame, 9 of 4 gives the last.
            size_t i = static_cast<size_t>(std::clamp(sp->frame, 1, static_cast<int>(frames.size())) - 1);
            SpriteFrame f = frames[i];
            // The size is settled from the ordinary frame before f may be replaced by its "@2x"
            // counterpart, so the sharper picture covers the same area.
            double w = o.width() > 0 ? o.width() : f.w, h = o.height() > 0 ? o.height() : f.h;
            std::string chosen;
            bool hi = false;
            switch (picture(sp->sheet->path, chosen, hi)) {
                case Pic::Loading:
                    return;
                case Pic::Missing:
                    placeholder(sp->sheet->path, -fx * w, -fy * h, w, h, m, alpha);
                    return;
                case Pic::Ready:
                    break;
            }
            // Uses the sheet's own large frame if it has one for this index, otherwise doubles the
            // ordinary rectangle: (10, 20, 32, 32) becomes (20, 40, 64, 64).
            if (hi)
                f = i < sp->sheet->frames2x.size() ? sp->sheet->frames2x[i]
                                                   : SpriteFrame{f.x * 2, f.y * 2, f.w * 2, f.h * 2};
            image(chosen, &f, -fx * w, -fy * h, w, h, m, alpha);
            return;
        }
        const double w = o.width(), h = o.height(), lx = -fx * w, ly = -fy * h;
        if (auto* rect = dynamic_cast<const RectObject*>(&o)) {
            // The fill goes into the list before the outline, which therefore stays visible on top
            // of it.
            if (rect->fill.a > 0) fill(rect->fill, alpha, lx, ly, w, h, m);
            if (rect->stroke && rect->strokeWidth > 0 && rect->stroke->a > 0)
                stroke(*rect->stroke, alpha, rect->strokeWidth, lx, ly, w, h, m);
            return;
        }
        // Stays null for types without a picture, which then draw nothing. A pressed button
        // without an image for that state keeps its default one.
        const std::string* path = nullptr;
        if (auto* img = dynamic_cast<const ImageRect*>(&o))
            path = &img->path;
        else if (auto* b = dynamic_cast<const Button*>(&o))
            path = (b->pressed && !b->overImage.empty()) ? &b->overImage : &b->defaultImage;
        if (!path || path->empty()) return;
        std::string chosen;
        bool hi = false;
        switch (picture(*path, chosen, hi)) {
            case Pic::Loading:
                return;
            case Pic::Missing:
                placeholder(*path, lx, ly, w, h, m, alpha);
                return;
            case Pic::Ready:
                image(chosen, nullptr, lx, ly, w, h, m, alpha);
                return;
        }
    }

    void drawText(const Text& t, double lx, double ly, const Affine& m, double alpha) {
        if (t.text.empty() || t.color.a <= 0) return;
        const auto& lines = t.lines();
        double maxW = 0;
        std::vector<double> widths;
        widths.reserve(lines.size());
        for (const auto& l : lines) {
            widths.push_back(measure(t.font, t.fontSize, l));
            maxW = std::max(maxW, widths.back());
        }
        // The box is never narrower than the longest line, so the shifts below cannot be negative.
        // In a box of 100 a line of 60 moves by 20 when centred and by 40 when set right.
        const double boxW = std::max(t.boxWidth > 0 ? t.boxWidth : maxW, maxW);
        // The font name is stored once, and all lines of this text share its offset.
        const double fontId = str(t.font);
        for (size_t i = 0; i < lines.size(); ++i) {
            // An empty line needs no command, but i still advances, so the lines after it keep
            // their distance.
            if (lines[i].empty()) continue;
            double x = lx;
            if (t.align == TextAlign::Center) x += (boxW - widths[i]) / 2;
            if (t.align == TextAlign::Right) x += boxW - widths[i];
            // Lines are spaced 1.25 times the size, the baseline just below the line's em box.
            const double baseline = ly + static_cast<double>(i) * t.lineHeight() + t.fontSize * 1.005;
            cmds_.push_back(kText);
            cmds_.push_back(str(lines[i]));
            cmds_.insert(cmds_.end(),
                         {fontId, t.fontSize, t.color.r, t.color.g, t.color.b, alpha * t.color.a});
            pushM(m);
            cmds_.insert(cmds_.end(), {x, baseline, scale_});
        }
    }

    // Gives a view the same number on every frame for as long as it lives. A fresh number each
    // time would make the command list differ on every build and defeat the comparison in
    // render(). Numbers are not reused, so a late link cannot reach a newer view.
    int viewId(const WebView& w) {
        for (auto& [id, h] : views_)
            if (h.get() == &w) return id;
        int id = nextView_++;
        views_.emplace(id, Handle<WebView>(const_cast<WebView*>(&w)));
        return id;
    }

    void drawWeb(const WebView& w, double lx, double ly, const Affine& m, double alpha) {
        // The iframe covers the view's rectangle (turned views take their upright bounds).
        double xs[4], ys[4];
        // All four corners are mapped because a turn can make any of them the outermost. At scale
        // 1, a view of 100 x 50 turned by 90 degrees takes up 50 x 100.
        m.apply(lx, ly, xs[0], ys[0]);
        m.apply(lx + w.width(), ly, xs[1], ys[1]);
        m.apply(lx, ly + w.height(), xs[2], ys[2]);
        m.apply(lx + w.width(), ly + w.height(), xs[3], ys[3]);
        const double x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
        const double y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
        cmds_.insert(cmds_.end(), {double(kWeb), double(viewId(w)), str(w.url), x0, y0, x1 - x0, y1 - y0,
                                   alpha, w.hasBackground ? 1.0 : 0.0});
    }

    Engine* engine_ = nullptr;
    // The drawn size starts at -1, which no canvas has, so the first render always draws.
    int outW_ = 1, outH_ = 1, drawnW_ = -1, drawnH_ = -1;
    double scale_ = 1, offX_ = 0, offY_ = 0;
    std::vector<double> cmds_, drawn_;
    std::string strings_, drawnStrings_;
    std::unordered_map<std::string, double> measured_;
    std::unordered_set<std::string> warned_;
    // The handles do not keep a number in use: build() tests each one and removes entries whose
    // view has gone.
    std::map<int, Handle<WebView>> views_;
    int nextView_ = 1;
    long framesDrawn_ = 0;
    bool firstSceneMarked_ = false;
};

// The running game, for the page's callbacks.
struct Loop {
    Engine* engine = nullptr;
    BrowserBackend* backend = nullptr;
    bool scripted = false;
    // Both in milliseconds: the time of the last frame() call, and the real time not yet used up
    // by game steps.
    double last = 0, acc = 0;
    bool dirty = true;  // an event or a script ran since the last look at the picture
    bool ended = false;
    std::unique_ptr<ScriptRunner> runner;
    std::ostringstream scriptOut;
};
// Global because the page's callbacks carry no object pointer, and because it must outlast
// runBrowserLoop(), which returns while the game goes on.
Loop gLoop;

// Can be called after any event. ended is set first, so the shutdown runs once and later callbacks
// turn away; the saves are handed over before the page is told to quit.
void finishIfQuit() {
    if (gLoop.ended || !gLoop.engine || !gLoop.engine->quitRequested()) return;
    gLoop.ended = true;
    emscripten_cancel_main_loop();
    kb_sync_saves();
    kb_quit();
}

void frame() {
    if (gLoop.ended) return;
    const double now = emscripten_get_now();
    bool stepped = false;
    if (!gLoop.scripted) {
        // Real time is collected and spent in whole game frames, with the remainder carried over.
        // On a 60 Hz display, with 30 game frames per second, about every second call makes a
        // step.
        gLoop.acc += now - gLoop.last;
        constexpr int kMaxCatchUp = 5;  // after a stall (a hidden tab), drop time rather than race
        // After ten seconds in a hidden tab, at most five steps are made up and the rest of the
        // time is lost to the game.
        gLoop.acc = std::min(gLoop.acc, kFrameMs * kMaxCatchUp);
        while (gLoop.acc >= kFrameMs && !gLoop.engine->quitRequested()) {
            gLoop.engine->step();
            gLoop.acc -= kFrameMs;
            stepped = true;
        }
    }
    gLoop.last = now;
    // Events only set dirty, so their effect is drawn here even if no step was due. The saves are
    // synchronised on the same occasions, as steps and events are what can change them.
    if (stepped || gLoop.dirty) {
        gLoop.backend->render();
        kb_sync_saves();
        gLoop.dirty = false;
    } else if (kb_wants_repaint()) {
        // A still scene: only a resize or a picture that finished loading changes the canvas.
        gLoop.backend->render();
    }
    finishIfQuit();
}

}  // namespace

std::unique_ptr<Backend> makeBrowserBackend() { return std::make_unique<BrowserBackend>(); }

bool scriptedPage() { return kb_scripted() != 0; }

void runBrowserLoop(Engine& e, Backend& b) {
    gLoop.engine = &e;
    // Null for any other kind of backend. The loop is then not started, and the pointer, key and
    // link callbacks return early.
    gLoop.backend = dynamic_cast<BrowserBackend*>(&b);
    gLoop.scripted = scriptedPage();
    gLoop.last = emscripten_get_now();
    gLoop.runner = std::make_unique<ScriptRunner>(e, b, &gLoop.scriptOut);
    if (!gLoop.backend) return;
    // Draws one picture before reporting ready, so the canvas is already filled when the page
    // hears of it.
    gLoop.backend->render();
    kb_mark("ready");
    // The first 0 selects the browser's animation frames instead of a fixed rate; the second makes
    // the call return instead of simulating an endless loop.
    emscripten_set_main_loop(frame, 0, 0);
}

}  // namespace eng::browser

// Calls from the page.
extern "C" {

EMSCRIPTEN_KEEPALIVE void kb_pointer(int phase, double x, double y) {
    using eng::browser::gLoop;
    if (!gLoop.backend || gLoop.ended) return;
    // The order is the contract with the page: 0 began, 1 moved, 2 ended, 3 cancelled. Other
    // numbers are ignored.
    static constexpr eng::TouchPhase kPhases[] = {eng::TouchPhase::Began, eng::TouchPhase::Moved,
                                                  eng::TouchPhase::Ended, eng::TouchPhase::Cancelled};
    if (phase < 0 || phase > 3) return;
    gLoop.backend->pointer(kPhases[phase], x, y);
    gLoop.dirty = true;
    // A quit asked for by this touch takes effect at once, without waiting for the next animation
    // frame.
    eng::browser::finishIfQuit();
}

// Returns 1 when the game consumed the key.
EMSCRIPTEN_KEEPALIVE int kb_key(int down, const char* name) {
    using eng::browser::gLoop;
    if (!gLoop.backend || gLoop.ended) return 0;
    const bool consumed = gLoop.backend->key(down != 0, name);
    gLoop.dirty = true;
    eng::browser::finishIfQuit();
    return consumed ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void kb_web_link(int id, const char* url) {
    using eng::browser::gLoop;
    if (!gLoop.backend || gLoop.ended) return;
    gLoop.backend->webLink(id, url);
    // There is no quit check here; a quit requested by the link handler is noticed at the end of
    // the next frame().
    gLoop.dirty = true;
}

// Runs script lines (as the headless mode reads them) and returns, as JSON, the dumps they made:
// {"dumps": [...], "error": null or "script line N: ...", "ended": bool}. The returned string is
// the caller's to free.
EMSCRIPTEN_KEEPALIVE char* kb_script(const char* text) {
    using eng::browser::gLoop;
    // After the game has ended no line is run, and the answer is an empty dump list with "ended"
    // true.
    nlohmann::json out = {{"dumps", nlohmann::json::array()}, {"error", nullptr}, {"ended", gLoop.ended}};
    if (gLoop.runner && !gLoop.ended) {
        std::istringstream in(text ? text : "");
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            // Emptied before each line, so that the test after execute() sees only what this line
            // wrote and does not add an earlier dump again.
            gLoop.scriptOut.str("");
            gLoop.scriptOut.clear();
            try {
                auto r = gLoop.runner->execute(line);
                if (gLoop.runner->lastDump() && !gLoop.scriptOut.str().empty())
                    out["dumps"].push_back(*gLoop.runner->lastDump());
                if (r == eng::ScriptRunner::Result::End) {
                    out["ended"] = true;
                    break;
                }
            } catch (const eng::ScriptError& x) {
                // The first failing line stops the script, but the dumps made before it are still
                // returned. Lines count from 1 within this call.
                out["error"] = "script line " + std::to_string(n) + ": " + x.what();
                break;
            } catch (const std::exception& x) {
                out["error"] = "script line " + std::to_string(n) + ": the game failed: " + x.what();
                break;
            }
        }
        gLoop.dirty = true;
        // Rendered before returning, so the caller finds the canvas and the saves in the state the
        // script left.
        gLoop.backend->render();
        kb_sync_saves();
        eng::browser::finishIfQuit();
    }
    const std::string s = out.dump();
    // Allocated with malloc because the page releases it with free. The extra byte holds the
    // terminator, and a failed allocation returns null.
    char* r = static_cast<char*>(std::malloc(s.size() + 1));
    if (r) std::memcpy(r, s.c_str(), s.size() + 1);
    return r;
}

// Counts only the renders that reached the canvas, so a still scene leaves the number unchanged.
// It is 0 before the loop has been set up.
EMSCRIPTEN_KEEPALIVE int kb_frames_drawn() {
    return eng::browser::gLoop.backend ? static_cast<int>(eng::browser::gLoop.backend->framesDrawn()) : 0;
}

}  // extern "C"
