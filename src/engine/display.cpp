#include "engine/display.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

void logError(const std::string& msg);  // engine.cpp

const char* toString(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "?";
}

// ---------------------------------------------------------------------------------------------
// Geometry helpers

namespace {

// cos/sin of a clockwise angle in degrees, exact for quarter turns so that rotated arrows keep
// whole-point bounds.
void rotationOf(double deg, double& c, double& s) {
    double q = deg / 90.0;
    if (std::abs(q - std::round(q)) < 1e-9) {
        int k = static_cast<int>(std::lround(q)) % 4;
        if (k < 0) k += 4;
        static const double cs[4] = {1, 0, -1, 0};
        static const double sn[4] = {0, 1, 0, -1};
        c = cs[k];
        s = sn[k];
        return;
    }
    double r = deg * M_PI / 180.0;
    c = std::cos(r);
    s = std::sin(r);
}

Rect boundsOfPoints(const Point* pts, int n) {
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -x0, y1 = -x0;
    for (int i = 0; i < n; ++i) {
        x0 = std::min(x0, pts[i].x);
        y0 = std::min(y0, pts[i].y);
        x1 = std::max(x1, pts[i].x);
        y1 = std::max(y1, pts[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void refFactors(RefPoint r, double& fx, double& fy) {
    switch (r) {
        case RefPoint::TopLeft:
            fx = 0, fy = 0;
            return;
        case RefPoint::TopCenter:
            fx = 0.5, fy = 0;
            return;
        case RefPoint::TopRight:
            fx = 1, fy = 0;
            return;
        case RefPoint::CenterLeft:
            fx = 0, fy = 0.5;
            return;
        case RefPoint::Center:
            fx = 0.5, fy = 0.5;
            return;
        case RefPoint::CenterRight:
            fx = 1, fy = 0.5;
            return;
        case RefPoint::BottomLeft:
            fx = 0, fy = 1;
            return;
        case RefPoint::BottomCenter:
            fx = 0.5, fy = 1;
            return;
        case RefPoint::BottomRight:
            fx = 1, fy = 1;
            return;
    }
    fx = fy = 0.5;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// DisplayObject

DisplayObject::~DisplayObject() = default;

Handle<Group> DisplayObject::parentHandle() const {
    return parent_ ? Handle<Group>(parent_) : Handle<Group>();
}

Point DisplayObject::anchorOffset() const {
    double fx, fy;
    refFactors(ref_, fx, fy);
    Point sz = boxSize();
    return {-fx * sz.x, -fy * sz.y};
}

Point DisplayObject::toParentVector(Point v) const {
    double c, s;
    rotationOf(rotation, c, s);
    double sx = v.x * xScale, sy = v.y * yScale;
    return {c * sx - s * sy, s * sx + c * sy};
}

void DisplayObject::setReferencePoint(RefPoint r) {
    if (r == ref_) return;
    Point before = anchorOffset();
    ref_ = r;
    Point after = anchorOffset();
    // The top-left corner must stay where it is: (x, y) + M * offset is unchanged.
    Point d = toParentVector({before.x - after.x, before.y - after.y});
    x += d.x;
    y += d.y;
}

void DisplayObject::removeSelf() {
    if (sink_) return;
    if (parent_) {
        std::unique_ptr<DisplayObject> owned = parent_->detach(this);
        endLife();
        if (owned) buryLater(std::move(owned));
    } else {
        endLife();
    }
}

void DisplayObject::endLife() {
    life_.end();
    if (auto* g = dynamic_cast<Group*>(this)) {
        for (auto& c : g->children_) c->endLife();
    }
}

void DisplayObject::toFront() {
    if (!parent_) return;
    Group* p = parent_;
    auto owned = p->detach(this);
    if (owned) p->insertOwned(p->children_.size(), std::move(owned));
}

void DisplayObject::toBack() {
    if (!parent_) return;
    Group* p = parent_;
    auto owned = p->detach(this);
    if (owned) p->insertOwned(0, std::move(owned));
}

bool DisplayObject::dispatchTouch(const TouchEvent& e) {
    if (touchListeners_.empty()) return false;
    // A listener may add listeners or remove the object: call copies.
    auto ls = touchListeners_;
    for (auto& l : ls) {
        if (l && l(e)) return true;
    }
    return false;
}

bool DisplayObject::dispatchTap(const TapEvent& e) {
    if (tapListeners_.empty()) return false;
    auto ls = tapListeners_;
    for (auto& l : ls) {
        if (l && l(e)) return true;
    }
    return false;
}

Rect DisplayObject::localBounds() const {
    Point sz = boxSize();
    Point a = anchorOffset();
    Point corners[4] = {{a.x, a.y}, {a.x + sz.x, a.y}, {a.x, a.y + sz.y}, {a.x + sz.x, a.y + sz.y}};
    for (auto& c : corners) {
        Point v = toParentVector(c);
        c = {x + v.x, y + v.y};
    }
    return boundsOfPoints(corners, 4);
}

Rect DisplayObject::contentBounds() const {
    Point sz = boxSize();
    Point corners[4] = {{0, 0}, {sz.x, 0}, {0, sz.y}, {sz.x, sz.y}};
    for (auto& c : corners) c = localToContent(c);
    return boundsOfPoints(corners, 4);
}

double DisplayObject::effectiveAlpha() const {
    double a = 1;
    for (const DisplayObject* o = this; o; o = o->parent_) a *= std::clamp(o->alpha, 0.0, 1.0);
    return a;
}

bool DisplayObject::effectivelyVisible() const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (!o->isVisible) return false;
    return true;
}

bool DisplayObject::canTakeTouches() const {
    if (sink_) return false;
    for (const DisplayObject* o = this; o; o = o->parent_) {
        bool shown = o->isVisible && o->alpha > 0;
        if (!shown && !o->isHitTestable) return false;
    }
    return true;
}

// Local coordinates have their origin at the object's top-left corner (unscaled units); a
// group's origin is its (x, y).
Point DisplayObject::localToContent(Point p) const {
    const DisplayObject* o = this;
    while (o) {
        Point a = o->anchorOffset();
        Point v = o->toParentVector({p.x + a.x, p.y + a.y});
        p = {o->x + v.x, o->y + v.y};
        o = o->parent_;
    }
    return p;
}

Point DisplayObject::contentToLocal(Point p) const {
    // Collect the chain root-first and undo each step.
    std::vector<const DisplayObject*> chain;
    for (const DisplayObject* o = this; o; o = o->parent_) chain.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const DisplayObject* o = *it;
        double dx = p.x - o->x, dy = p.y - o->y;
        double c, s;
        rotationOf(o->rotation, c, s);
        // Inverse rotation.
        double rx = c * dx + s * dy, ry = -s * dx + c * dy;
        double ux = o->xScale != 0 ? rx / o->xScale : std::numeric_limits<double>::infinity();
        double uy = o->yScale != 0 ? ry / o->yScale : std::numeric_limits<double>::infinity();
        Point a = o->anchorOffset();
        p = {ux - a.x, uy - a.y};
    }
    return p;
}

bool DisplayObject::hitsPoint(Point contentPoint) const {
    Point l = contentToLocal(contentPoint);
    Point sz = boxSize();
    const double eps = 1e-9;
    return l.x >= -eps && l.y >= -eps && l.x <= sz.x + eps && l.y <= sz.y + eps;
}

// ---------------------------------------------------------------------------------------------
// Text

namespace {

// Splits UTF-8 into code-point strings (invalid bytes stand alone).
std::vector<std::string> codePoints(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = 1;
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        if (i + n > s.size()) n = 1;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                n = 1;
                break;
            }
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

bool isLatinWordChar(const std::string& cp) {
    if (cp.size() != 1) return false;
    unsigned char c = static_cast<unsigned char>(cp[0]);
    return c > ' ' && c < 0x7F;
}

// Punctuation that must not begin a line; it stays on the line before, even past the edge.
bool isClosingPunct(const std::string& cp) {
    static const char* const closers[] = {"、", "。", "，", "．", "」", "』", "）", ")",  "！", "？", "!",
                                          "?",  ",",  ".",  "ー", "…",  "ッ", "っ", "ゃ", "ゅ", "ょ"};
    for (const char* c : closers)
        if (cp == c) return true;
    return false;
}

double fallbackMeasure(const std::string&, double size, const std::string& utf8) {
    double w = 0;
    for (const auto& cp : codePoints(utf8)) w += cp.size() == 1 ? 0.55 * size : size;
    return w;
}

TextMeasure& measureSlot() {
    static TextMeasure m;
    return m;
}

uint64_t& measureGenSlot() {
    static uint64_t g = 1;
    return g;
}
uint64_t measureGeneration() { return measureGenSlot(); }

}  // namespace

void setTextMeasure(TextMeasure m) {
    measureSlot() = std::move(m);
    ++measureGenSlot();  // every label lays itself out again with the new measure
}

const TextMeasure& textMeasure() {
    static const TextMeasure fallback = fallbackMeasure;
    const TextMeasure& m = measureSlot();
    return m ? m : fallback;
}

std::vector<std::string> layoutText(const std::string& utf8, const std::string& font, double size,
                                    double maxWidth, const TextMeasure& measureIn) {
    const TextMeasure& measure = measureIn ? measureIn : textMeasure();
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = utf8.find('\n', start);
        std::string para = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (maxWidth <= 0) {
            lines.push_back(para);
        } else {
            std::vector<std::string> cps = codePoints(para);
            std::string line;
            std::vector<std::string> lineCps;
            for (size_t i = 0; i < cps.size(); ++i) {
                const std::string& cp = cps[i];
                std::string tryLine = line + cp;
                if (lineCps.empty() || measure(font, size, tryLine) <= maxWidth || isClosingPunct(cp)) {
                    line = std::move(tryLine);
                    lineCps.push_back(cp);
                    continue;
                }
                if (cp == " ") {  // a space at the edge is swallowed by the break
                    lines.push_back(line);
                    line.clear();
                    lineCps.clear();
                    continue;
                }
                // Latin words break after their last space when there is one on the line.
                size_t breakAt = lineCps.size();
                if (isLatinWordChar(cp)) {
                    for (size_t k = lineCps.size(); k-- > 0;) {
                        if (lineCps[k] == " ") {
                            breakAt = k + 1;
                            break;
                        }
                        if (!isLatinWordChar(lineCps[k])) break;
                    }
                }
                std::string head, tail;
                for (size_t k = 0; k < lineCps.size(); ++k) (k < breakAt ? head : tail) += lineCps[k];
                while (!head.empty() && head.back() == ' ' && breakAt < lineCps.size()) head.pop_back();
                lines.push_back(head);
                std::vector<std::string> rest(lineCps.begin() + static_cast<std::ptrdiff_t>(breakAt),
                                              lineCps.end());
                lineCps = std::move(rest);
                lineCps.push_back(cp);
                line = tail + cp;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

const Text::LayoutCache& Text::layout() const {
    LayoutCache& c = cache_;
    uint64_t gen = measureGeneration();
    if (c.measureGen != gen || c.size != fontSize || c.boxWidth != boxWidth || c.font != font ||
        c.text != text) {
        const TextMeasure& m = textMeasure();
        c.text = text;
        c.font = font;
        c.size = fontSize;
        c.boxWidth = boxWidth;
        c.measureGen = gen;
        c.lines = layoutText(text, font, fontSize, boxWidth, m);
        c.width = 0;
        for (const auto& l : c.lines) c.width = std::max(c.width, m(font, fontSize, l));
    }
    return c;
}

const std::vector<std::string>& Text::lines() const { return layout().lines; }

double Text::measuredWidth() const { return layout().width; }

double Text::measuredHeight() const { return static_cast<double>(lines().size()) * lineHeight(); }

Point Text::boxSize() const {
    double w = boxWidth > 0 ? boxWidth : measuredWidth();
    double h = boxHeight > 0 ? boxHeight : measuredHeight();
    return {w, h};
}

// ---------------------------------------------------------------------------------------------
// Button

bool Button::dispatchTouch(const TouchEvent& e) {
    switch (e.phase) {
        case TouchPhase::Began:
            tracking_ = true;
            pressed = true;
            break;
        case TouchPhase::Moved:
            pressed = tracking_ && hitsPoint({e.x, e.y});
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            pressed = false;
            break;
    }
    bool released = e.phase == TouchPhase::Ended && tracking_;
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) tracking_ = false;
    // Copies: a handler may replace the handlers or remove the button.
    if (auto f = onEvent) f(e);
    if (released) {
        if (auto f = onRelease) f(e);
    }
    DisplayObject::dispatchTouch(e);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Sprite

const SpriteSequence* Sprite::findSequence(const std::string& n) const {
    for (const auto& s : sequences)
        if (s.name == n) return &s;
    return nullptr;
}

const SpriteFrame* Sprite::currentFrame() const {
    if (!sheet) return nullptr;
    if (frame < 1 || frame > static_cast<int>(sheet->frames.size())) return nullptr;
    return &sheet->frames[static_cast<size_t>(frame - 1)];
}

void Sprite::setSequence(const std::string& n) {
    const SpriteSequence* s = findSequence(n);
    if (!s) {
        logError("sprite has no sequence \"" + n + "\"");
        return;
    }
    sequence = n;
    frame = s->start;
    elapsed = 0;
}

void Sprite::play() {
    if (sequence.empty() && !sequences.empty()) setSequence(sequences.front().name);
    playing = true;
}

void Sprite::advance(double dt) {
    if (!playing) return;
    const SpriteSequence* s = findSequence(sequence);
    if (!s || s->count <= 0) return;
    elapsed += dt;
    const int count = s->count;
    const double per = s->time > 0 ? s->time / count : 1000.0 / 30.0;
    long step = static_cast<long>(std::floor(elapsed / per + 1e-9));
    switch (s->loop) {
        case SpriteLoop::Loop:
            frame = s->start + static_cast<int>(step % count);
            return;
        case SpriteLoop::Forward:
            if (step >= count) {
                frame = s->start + count - 1;
                break;
            }
            frame = s->start + static_cast<int>(step);
            return;
        case SpriteLoop::BounceOnce: {
            const long total = 2L * count - 1;  // forward, then back to the first frame
            if (step >= total) {
                frame = s->start;
                break;
            }
            long i = step < count ? step : total - 1 - step;
            frame = s->start + static_cast<int>(i);
            return;
        }
    }
    // A non-looping sequence has played to its end.
    playing = false;
    if (auto f = onEnd) f(sequence);
}

// ---------------------------------------------------------------------------------------------
// Group

Group::~Group() {
    // Children go first, top down, while the group is still whole.
    while (!children_.empty()) children_.pop_back();
}

void Group::insertOwned(size_t index0, std::unique_ptr<DisplayObject> obj) {
    obj->parent_ = this;
    index0 = std::min(index0, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index0), std::move(obj));
}

std::unique_ptr<DisplayObject> Group::detach(DisplayObject* obj) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == obj) {
            std::unique_ptr<DisplayObject> owned = std::move(*it);
            children_.erase(it);
            owned->parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

Handle<Group> Group::newGroup() { return add<Group>(); }

Handle<ImageRect> Group::newImageRect(const std::string& path, Rect r) {
    auto h = add<ImageRect>(path, r.w, r.h);
    if (h) {
        h->setReferencePointKeepXY(RefPoint::TopLeft);
        h->x = r.x;
        h->y = r.y;
    }
    return h;
}

Handle<RectObject> Group::newRect(Rect r, Color fill) {
    auto h = add<RectObject>(r.w, r.h);
    if (h) {
        h->setReferencePointKeepXY(RefPoint::TopLeft);
        h->x = r.x;
        h->y = r.y;
        h->fill = fill;
    }
    return h;
}

Handle<Text> Group::newText(const std::string& text, double left, double top, double boxW, double boxH,
                            const std::string& font, double size) {
    auto h = add<Text>();
    if (h) {
        h->text = text;
        h->font = font;
        h->fontSize = size;
        h->boxWidth = boxW;
        h->boxHeight = boxH;
        h->setReferencePointKeepXY(RefPoint::TopLeft);
        h->x = left;
        h->y = top;
    }
    return h;
}

Handle<Button> Group::newButton(const std::string& id, const std::string& defaultImage,
                                const std::string& overImage, Rect r) {
    auto h = add<Button>();
    if (h) {
        h->id = id;
        h->defaultImage = defaultImage;
        h->overImage = overImage;
        h->setSize(r.w, r.h);
        h->setReferencePointKeepXY(RefPoint::TopLeft);
        h->x = r.x;
        h->y = r.y;
    }
    return h;
}

void Group::insert(Handle<DisplayObject> obj) { insert(numChildren() + 1, obj); }

void Group::insert(int place, Handle<DisplayObject> obj) {
    DisplayObject* o = obj.get();
    if (!o || isSink() || o->isSink()) return;
    for (const DisplayObject* a = this; a; a = a->parent_) {
        if (a == o) {
            logError("a group cannot be inserted into itself or into one of its own children");
            return;
        }
    }
    Group* from = o->parent_;
    if (!from) {
        logError("only an object that belongs to a group can be moved into another group");
        return;
    }
    auto owned = from->detach(o);
    if (!owned) return;
    size_t index0 = place < 1 ? 0 : static_cast<size_t>(place - 1);
    insertOwned(index0, std::move(owned));
}

Handle<DisplayObject> Group::child(int index1) const {
    if (index1 < 1 || index1 > numChildren()) return {};
    return Handle<DisplayObject>(children_[static_cast<size_t>(index1 - 1)].get());
}

int Group::indexOf(const DisplayObject* obj) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == obj) return static_cast<int>(i) + 1;
    return 0;
}

Handle<DisplayObject> Group::findByName(const std::string& n) const {
    for (const auto& c : children_)
        if (c->name == n) return Handle<DisplayObject>(c.get());
    return {};
}

void Group::removeAll() {
    while (!children_.empty()) children_.back()->removeSelf();
}

Rect Group::contentBounds() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& c : children_) {
        if (!c->isVisible) continue;
        if (auto* g = dynamic_cast<const Group*>(c.get()); g && g->children_.empty()) continue;
        Rect r = c->contentBounds();
        if (!any) {
            x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
            any = true;
        } else {
            x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
        }
    }
    if (!any) {
        Point o = localToContent({0, 0});
        return {o.x, o.y, 0, 0};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// ---------------------------------------------------------------------------------------------
// Graveyard

namespace {
struct Graveyard {
    std::vector<std::unique_ptr<DisplayObject>> objects;
    std::vector<std::shared_ptr<void>> others;
};
Graveyard& graveyard() {
    static Graveyard g;
    return g;
}
}  // namespace

void buryLater(std::unique_ptr<DisplayObject> obj) {
    if (obj) graveyard().objects.push_back(std::move(obj));
}

void buryLaterAny(std::shared_ptr<void> obj) {
    if (obj) graveyard().others.push_back(std::move(obj));
}

void emptyGraveyard() {
    Graveyard& g = graveyard();
    // Destructors may bury more; keep going until nothing is left.
    while (!g.objects.empty() || !g.others.empty()) {
        auto objs = std::move(g.objects);
        auto others = std::move(g.others);
        g.objects.clear();
        g.others.clear();
        objs.clear();
        others.clear();
    }
}

size_t graveyardSize() { return graveyard().objects.size() + graveyard().others.size(); }

}  // namespace eng
