/*
 * Steps the engine in fixed frames against wall time and draws only when a hash of the display
 * tree has changed. Each pass turns the engine's next deadline into a timeout, lets the host wait
 * and deliver input, then adds the elapsed time to an accumulator that pays for whole frames.
 * After stepping, the tree is hashed again and compared with the last picture drawn.
 */
#include "engine/frame_loop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/engine.h"

namespace eng {

namespace {

// FNV-1a over the bytes of each field.
class Hasher {
public:
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= b[i];
            h_ *= 1099511628211ull;
        }
    }
    void num(double v) {
        if (v == 0) v = 0;  // -0 draws as 0
        bytes(&v, sizeof v);
    }
    void num(uint64_t v) { bytes(&v, sizeof v); }
    void text(const std::string& s) {
        // The length goes first, so the pairs "ab", "c" and "a", "bc" feed different bytes.
        num(static_cast<uint64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    void text(const char* s) { text(std::string(s)); }
    void color(const Color& c) {
        num(c.r);
        num(c.g);
        num(c.b);
        num(c.a);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

// Each property that affects drawing has to be fed in here. One left out could change without a
// redraw, leaving the old picture on screen.
void hashObject(const DisplayObject& o, Hasher& h) {
    // What the renderer skips leaves no trace.
    if (o.isSink() || !o.isVisible || !(o.alpha > 0)) return;
    h.text(o.kind());
    h.num(o.x);
    h.num(o.y);
    h.num(o.alpha);
    h.num(o.rotation);
    h.num(o.xScale);
    h.num(o.yScale);
    h.num(static_cast<uint64_t>(o.refPoint()));
    h.num(o.width());
    h.num(o.height());
    if (auto* g = dynamic_cast<const Group*>(&o)) {
        // The child count and the closing "end" mark where a group stops, so moving an object out
        // of a group changes the hash even if its own fields stay the same.
        h.num(static_cast<uint64_t>(g->children().size()));
        for (const auto& c : g->children()) hashObject(*c, h);
        h.text("end");
        return;
    }
    if (auto* im = dynamic_cast<const ImageRect*>(&o)) {
        h.text(im->path);
    } else if (auto* r = dynamic_cast<const RectObject*>(&o)) {
        h.color(r->fill);
        // The flag tells a missing stroke from a present one before the optional colour is added.
        h.num(static_cast<uint64_t>(r->stroke.has_value()));
        if (r->stroke) h.color(*r->stroke);
        h.num(r->strokeWidth);
    } else if (auto* t = dynamic_cast<const Text*>(&o)) {
        h.text(t->text);
        h.text(t->font);
        h.num(t->fontSize);
        h.color(t->color);
        h.num(static_cast<uint64_t>(t->align));
        h.num(t->boxWidth);
        h.num(t->boxHeight);
    } else if (auto* b = dynamic_cast<const Button*>(&o)) {
        h.text(b->defaultImage);
        h.text(b->overImage);
        h.num(static_cast<uint64_t>(b->pressed));
    } else if (auto* s = dynamic_cast<const Sprite*>(&o)) {
        // The sheet counts by its address, not by its path or contents.
        const void* sheet = s->sheet.get();
        h.bytes(&sheet, sizeof sheet);
        h.num(static_cast<uint64_t>(static_cast<int64_t>(s->frame)));
    } else if (auto* w = dynamic_cast<const WebView*>(&o)) {
        h.text(w->url);
        h.num(static_cast<uint64_t>(w->hasBackground));
    }
}

}  // namespace

uint64_t displaySignature(const DisplayObject& root) {
    Hasher h;
    hashObject(root, h);
    return h.value();
}

int runFrameLoop(Engine& e, LoopHost& host, LoopStats* stats) {
    LoopStats local;
    LoopStats& st = stats ? *stats : local;
    // After a stall (a suspended machine, a debugger), drop time rather than run many frames at
    // once; a planned sleep is caught up in full so that timers keep their time.
    constexpr double kMaxCatchUpMs = kFrameMs * 5;

    uint64_t drawn = 0;
    // Needed because any 64-bit value, 0 included, may be a real signature; the first possible
    // draw must not depend on the comparison.
    bool haveDrawn = false;
    auto drawIfChanged = [&] {
        const bool asked = host.takeRedrawRequest();
        if (!host.canDraw()) return;
        const uint64_t sig = displaySignature(e.root());
        if (haveDrawn && sig == drawn && !asked) return;
        host.draw();
        // Recorded only after a real draw, so changes made while the window cannot be drawn still
        // show up as a difference later.
        drawn = sig;
        haveDrawn = true;
        ++st.framesDrawn;
    };

    // Draws once before the first wait, which may be a long one.
    drawIfChanged();
    double last = host.wallMs();
    double acc = 0;
    double planned = 0;
    while (!e.quitRequested()) {
        // How long until a frame has work: the next deadline in game time, turned into wall time
        // through the frames still to step.
        const double wake = e.nextWake();
        double timeout = kIdleWakeMs;
        if (std::isfinite(wake)) {
            // With a deadline 100 ms ahead and 10 ms already in acc, this gives 3 frames and a
            // timeout of 100 - 10 = 90 ms. An overdue deadline still counts as one frame, since
            // work happens only in a step.
            const double frames = std::max(1.0, std::ceil((wake - e.now()) / kFrameMs - 1e-6));
            timeout = std::min(kIdleWakeMs, frames * kFrameMs - acc);
        }
        timeout = std::max(0.0, timeout);
        planned = timeout;
        if (timeout > 0) ++st.waits;
        if (!host.waitAndPump(timeout)) break;
        // Input handled during the wait may have asked to quit, and no further frame should run
        // then.
        if (e.quitRequested()) break;

        const double now = host.wallMs();
        acc += now - last;
        last = now;
        // After a planned wait of 100 ms, acc is held to about 267 ms, or 8 frames, however long
        // the stall was.
        acc = std::min(acc, std::max(kMaxCatchUpMs, planned + kMaxCatchUpMs));
        // The slack lets a wait that falls a rounding error short of a frame still pay for it; the
        // clamp below keeps that from leaving a negative remainder.
        while (acc >= kFrameMs - 1e-6 && !e.quitRequested()) {
            e.step();
            ++st.steps;
            acc = std::max(0.0, acc - kFrameMs);
        }
        if (e.quitRequested()) break;
        drawIfChanged();
    }
    return 0;
}

}  // namespace eng
