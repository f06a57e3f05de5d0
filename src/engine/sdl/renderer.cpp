/*
 * Walks a display tree and draws it through an SDL renderer, scaling content points to output
 * pixels and centring them between letterbox bars. draw picks up a changed output size, then
 * drawObject passes transform and alpha from parent to child and sends leaves to the texture,
 * rectangle, text or web drawing. Images and text blocks become textures on first use and stay in
 * caches stamped with the frame counter. Those caches are trimmed only after the tree is drawn, so
 * pointers into them hold during the walk. When record_ is set, drawTexture and fillQuad also log
 * what they draw.
 */
#include "engine/sdl/renderer.h"

#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/web.h"

namespace eng::sdl {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr size_t kTextCacheSoftLimit = 400;
constexpr uint64_t kTextKeepFrames = 90;
// How far the game's letterbox bars reach beyond the content area, in points.
constexpr double kBarPoints = 100;

// Clamps before scaling, so a component outside 0 to 1 cannot wrap round in the byte; 0.5 becomes
// 128.
Uint8 toByte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }
SDL_Color toSdl(Color c, double alpha) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a * alpha)};
}

bool fileExists(const std::string& p) {
    struct stat st {};
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string baseName(const std::string& p) {
    auto s = p.find_last_of('/');
    return s == std::string::npos ? p : p.substr(s + 1);
}

// Scales first, then rotates, then moves to the object's position in its parent. Rotation is in
// degrees and, with y pointing down, positive angles turn clockwise.
Affine localTransform(const DisplayObject& o) {
    Affine m;
    double rad = o.rotation * kPi / 180.0;
    double cs = std::cos(rad), sn = std::sin(rad);
    if (o.rotation == 0) cs = 1, sn = 0;
    m.a = cs * o.xScale;
    m.b = sn * o.xScale;
    m.c = -sn * o.yScale;
    m.d = cs * o.yScale;
    m.tx = o.x;
    m.ty = o.y;
    return m;
}

}  // namespace

// The result applies n first and this transform second, so the call reads parent.then(child). With
// a parent of scale 2 and offset 88, a child placed at x 10 gets tx = 2 * 10 + 88 = 108.
Affine Affine::then(const Affine& n) const {
    Affine r;
    r.a = a * n.a + c * n.b;
    r.b = b * n.a + d * n.b;
    r.c = a * n.c + c * n.d;
    r.d = b * n.c + d * n.d;
    r.tx = a * n.tx + c * n.ty + tx;
    r.ty = b * n.tx + d * n.ty + ty;
    return r;
}

SDL_FPoint Affine::apply(double x, double y) const {
    return {static_cast<float>(a * x + c * y + tx), static_cast<float>(b * x + d * y + ty)};
}

std::string hiResPath(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "@2x";
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

Renderer::Renderer(SDL_Renderer* r, RenderEnv env) : r_(r), env_(std::move(env)) {
    int w = 0, h = 0;
    if (r_ && SDL_GetRendererOutputSize(r_, &w, &h) == 0) setOutputSize(w, h);
}

// Must run while the SDL renderer still exists, because destroying that renderer frees its
// textures as well.
Renderer::~Renderer() {
    for (auto& cache : images_)
        for (auto& [k, t] : cache)
            if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [k, t] : texts_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    if (checker_) SDL_DestroyTexture(checker_);
}

void Renderer::setOutputSize(int w, int h) {
    outW_ = w;
    outH_ = h;
    double cw = env_.contentWidth > 0 ? env_.contentWidth : 480;
    double ch = env_.contentHeight > 0 ? env_.contentHeight : 320;
    // The tighter axis decides the scale and the other one gets the bars. For 480 x 320 content in
    // a 1136 x 640 output the ratios are 2.37 and 2, so the scale is 2, offX_ is (1136 - 960) / 2
    // = 88 and offY_ is 0.
    scale_ = std::min(w / cw, h / ch);
    // Also catches a zero-sized output, so that later divisions by scale_ are valid.
    if (!(scale_ > 0)) scale_ = 1;
    offX_ = (w - cw * scale_) / 2;
    offY_ = (h - ch * scale_) / 2;
}

// The inverse of the view transform in draw. With scale 2 and offX_ 88, output x 588 gives content
// x 250; a point on the bars comes out negative or beyond the content size.
SDL_FPoint Renderer::outputToContent(double x, double y) const {
    return {static_cast<float>((x - offX_) / scale_), static_cast<float>((y - offY_) / scale_)};
}

void Renderer::warnOnce(const std::string& msg) {
    if (!warned_.insert(msg).second) return;
    if (env_.warn) env_.warn(msg);
}

// Measures at the rounded pixel size that textTexture also uses, so layout and drawn glyphs agree,
// and converts back to points. At scale 2, size 14 is measured at 28 pixels, and a width of 57
// pixels returns 28.5.
double Renderer::measure(const std::string& font, double size, const std::string& utf8) {
    int px = std::max(1, static_cast<int>(std::lround(size * scale_)));
    // Layout, bounds and hit tests measure the same few labels over and over.
    std::string key;
    key.reserve(font.size() + utf8.size() + 8);
    key += font;
    key += '\x1f';
    key += std::to_string(px);
    key += '\x1f';
    key += utf8;
    // The cache holds pixel widths keyed by pixel size, so entries stay valid when the scale
    // changes; only the division uses the current scale.
    if (auto it = measured_.find(key); it != measured_.end()) return it->second / scale_;
    if (measured_.size() > 8192) measured_.clear();
    int w = fonts_.lineWidth(font, px, utf8);
    measured_.emplace(std::move(key), w);
    return w / scale_;
}

// Returns the cached entry for a path, loading it on first use. A failed load is cached with a
// null tex, so callers must test tex, and the file is not looked for again on each frame. The two
// resolutions have separate caches, so a change of scale never serves an entry chosen for the
// other one.
const Renderer::Texture& Renderer::image(const std::string& path) {
    bool hi = useHiRes();
    auto& cache = images_[hi ? 1 : 0];
    auto it = cache.find(path);
    if (it != cache.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }

    Texture t;
    auto resolve = [&](const std::string& p) { return env_.resolve ? env_.resolve(p) : p; };
    SDL_Surface* s = nullptr;
    if (hi) {
        std::string hp = resolve(hiResPath(path));
        // A missing high-resolution file is normal and falls through silently to the plain one;
        // only an unreadable file is reported.
        if (fileExists(hp)) {
            s = IMG_Load(hp.c_str());
            if (s)
                t.hiRes = true;
            else
                warnOnce("cannot read image " + hiResPath(path) + ": " + IMG_GetError());
        }
    }
    if (!s) {
        std::string full = resolve(path);
        if (!fileExists(full)) {
            warnOnce("missing image " + path);
        } else {
            s = IMG_Load(full.c_str());
            if (!s) warnOnce("cannot read image " + path + ": " + IMG_GetError());
        }
    }
    if (s) {
        t.tex = SDL_CreateTextureFromSurface(r_, s);
        t.w = s->w;
        t.h = s->h;
        SDL_FreeSurface(s);
        if (t.tex) {
            SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
        } else {
            warnOnce("cannot make a texture of " + path + ": " + SDL_GetError());
            t.hiRes = false;
        }
    }
    t.lastUsed = frame_;
    // Counts 4 bytes per pixel, the same sum trimImageCache takes off again; the two must stay
    // equal. A 1024 x 1024 picture counts as 4 MiB.
    if (t.tex) imageBytes_ += static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4;
    return cache.emplace(path, t).first->second;
}

void Renderer::draw(const DisplayObject& root) {
    // Advances first, so that whatever is used below carries this frame's number and survives the
    // trimming at the end.
    ++frame_;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r_, &w, &h) == 0 && (w != outW_ || h != outH_)) setOutputSize(w, h);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    // Drawing stops where the letterbox bars end, so that on a window of any shape nothing placed
    // beyond them shows: the rest of the window stays black.
    const double cw = env_.contentWidth > 0 ? env_.contentWidth : 480;
    const double ch = env_.contentHeight > 0 ? env_.contentHeight : 320;
    // In a 1600 x 640 output with 480 x 320 content, the scale is 2 and offX_ is 320. The visible
    // range then runs from 320 - 200 = 120 to 320 + 580 * 2 = 1480, and the outer 120 pixels on
    // each side stay black.
    const int x0 = std::max(0, static_cast<int>(std::floor(offX_ - kBarPoints * scale_)));
    const int y0 = std::max(0, static_cast<int>(std::floor(offY_ - kBarPoints * scale_)));
    const int x1 = std::min(outW_, static_cast<int>(std::ceil(offX_ + (cw + kBarPoints) * scale_)));
    const int y1 = std::min(outH_, static_cast<int>(std::ceil(offY_ + (ch + kBarPoints) * scale_)));
    // Up to about 2.4:1 the bars reach the window's edges and nothing needs cutting.
    const bool clipped = x0 > 0 || y0 > 0 || x1 < outW_ || y1 < outH_;
    const SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (clipped) SDL_RenderSetClipRect(r_, &clip);
    Affine view;
    view.a = view.d = scale_;
    view.tx = offX_;
    view.ty = offY_;
    drawObject(root, view, 1.0);
    if (clipped) SDL_RenderSetClipRect(r_, nullptr);
    // Trimming waits until the tree is done, since drawing holds references into both caches.
    trimTextCache();
    trimImageCache();
}

void Renderer::trimImageCache() {
    // Pictures not drawn for a while go once the cache is large (every view has its own
    // full-screen pictures); they load again when they are next drawn.
    constexpr size_t kBudget = 256u << 20;
    constexpr uint64_t kKeepFrames = 300;
    if (imageBytes_ <= kBudget) return;
    for (auto& cache : images_)
        for (auto it = cache.begin(); it != cache.end();) {
            const Texture& t = it->second;
            // Goes by age alone and does not stop once back under the budget; pictures in recent
            // use stay even if the total remains above it. Entries without a texture are kept as a
            // record of the failed load.
            if (t.tex && frame_ - t.lastUsed > kKeepFrames) {
                imageBytes_ -= static_cast<size_t>(t.w) * static_cast<size_t>(t.h) * 4;
                SDL_DestroyTexture(t.tex);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
}

// Draws one object and, for a group, its children in order, so later children cover earlier ones.
// Alpha multiplies on the way down, and a hidden or fully transparent group skips its whole
// subtree.
void Renderer::drawObject(const DisplayObject& o, const Affine& parent, double parentAlpha) {
    if (o.isSink() || !o.isVisible) return;
    double alpha = parentAlpha * o.alpha;
    if (!(alpha > 0)) return;
    Affine m = parent.then(localTransform(o));

    if (auto* g = dynamic_cast<const Group*>(&o)) {
        for (const auto& c : g->children()) drawObject(*c, m, alpha);
        return;
    }
    // The fractions say where the reference point lies within the object's size, and that point is
    // the local origin. With fx 0.5 and a width of 100, the left edge is at -50.
    double fx = 0, fy = 0;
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
        // Frame numbers count from 1 and are clamped to the sheet, so frame 0 shows the first
        // frame and a number past the end shows the last.
        size_t i = static_cast<size_t>(std::clamp(sp->frame, 1, static_cast<int>(frames.size())) - 1);
        SpriteFrame f = frames[i];
        // The drawn size is settled from the normal-resolution frame before f is replaced below;
        // otherwise a sprite without its own size would double when the @2x sheet is in use.
        double w = o.width() > 0 ? o.width() : f.w;
        double h = o.height() > 0 ? o.height() : f.h;
        double lx = -fx * w, ly = -fy * h;
        const Texture& tex = image(sp->sheet->path);
        if (!tex.tex) {
            drawPlaceholder(sp->sheet->path, lx, ly, w, h, m, alpha);
            return;
        }
        // Only the source rectangle changes for a high-resolution sheet. Without a listed 2x
        // frame, the normal one is doubled: x 10, width 32 becomes x 20, width 64.
        if (tex.hiRes) {
            if (i < sp->sheet->frames2x.size())
                f = sp->sheet->frames2x[i];
            else
                f = {f.x * 2, f.y * 2, f.w * 2, f.h * 2};
        }
        SDL_Rect src{static_cast<int>(std::lround(f.x)), static_cast<int>(std::lround(f.y)),
                     static_cast<int>(std::lround(f.w)), static_cast<int>(std::lround(f.h))};
        drawTexture(tex.tex, &src, lx, ly, w, h, m, alpha);
        return;
    }

    double w = o.width(), h = o.height();
    double lx = -fx * w, ly = -fy * h;
    if (auto* rect = dynamic_cast<const RectObject*>(&o)) {
        if (rect->fill.a > 0) fillQuad(lx, ly, w, h, m, toSdl(rect->fill, alpha));
        if (rect->stroke && rect->strokeWidth > 0 && rect->stroke->a > 0)
            strokeRect(lx, ly, w, h, rect->strokeWidth, m, toSdl(*rect->stroke, alpha));
        return;
    }
    const std::string* path = nullptr;
    if (auto* img = dynamic_cast<const ImageRect*>(&o)) {
        path = &img->path;
    } else if (auto* b = dynamic_cast<const Button*>(&o)) {
        path = (b->pressed && !b->overImage.empty()) ? &b->overImage : &b->defaultImage;
    }
    if (!path || path->empty()) return;
    const Texture& tex = image(*path);
    if (tex.tex)
        drawTexture(tex.tex, nullptr, lx, ly, w, h, m, alpha);
    else
        drawPlaceholder(*path, lx, ly, w, h, m, alpha);
}

void Renderer::drawTexture(SDL_Texture* tex, const SDL_Rect* src, double lx, double ly, double lw, double lh,
                           const Affine& m, double alpha) {
    // m = T * R(angle) * S(sx, sy): SDL draws an axis-aligned destination rectangle turned about a
    // centre, which is exactly that as long as no shear crept in through nested rotations.
    double sx = std::hypot(m.a, m.b);
    if (sx == 0) return;
    double det = m.a * m.d - m.b * m.c;
    double sy = det / sx;
    if (sy == 0) return;
    double angle = std::atan2(m.b, m.a) * 180.0 / kPi;
    double x0 = m.tx + sx * lx, x1 = m.tx + sx * (lx + lw);
    double y0 = m.ty + sy * ly, y1 = m.ty + sy * (ly + lh);
    SDL_FRect dst{static_cast<float>(std::min(x0, x1)), static_cast<float>(std::min(y0, y1)),
                  static_cast<float>(std::fabs(x1 - x0)), static_cast<float>(std::fabs(y1 - y0))};
    // Set before each copy, because cached textures are shared between objects with different
    // alpha.
    SDL_SetTextureAlphaMod(tex, toByte(alpha));
    bool flipV = sy < 0;
    if (!flipV && std::fabs(angle) < 1e-9) {
        SDL_RenderCopyF(r_, tex, src, &dst);
        if (record_) {
            DrawOp op;
            op.tex = tex;
            op.hasSrc = src != nullptr;
            if (src) op.src = *src;
            op.dst = dst;
            op.alpha = toByte(alpha);
            record_->push_back(std::move(op));
        }
        return;
    }
    // SDL takes the pivot relative to the destination's corner; this one is the object's own
    // origin, so it turns about its reference point.
    SDL_FPoint centre{static_cast<float>(m.tx - dst.x), static_cast<float>(m.ty - dst.y)};
    SDL_RenderCopyExF(r_, tex, src, &dst, angle, &centre, flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    if (record_) {
        DrawOp op;
        op.kind = DrawOp::CopyEx;
        op.tex = tex;
        op.hasSrc = src != nullptr;
        if (src) op.src = *src;
        op.dst = dst;
        op.angle = angle;
        op.centre = centre;
        op.flip = flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
        op.alpha = toByte(alpha);
        record_->push_back(std::move(op));
    }
}

void Renderer::fillQuad(double lx, double ly, double lw, double lh, const Affine& m, SDL_Color c) {
    if (c.a == 0) return;
    // Without rotation the quad is still a rectangle and goes through the plain fill. Taking the
    // minimum and the absolute size keeps it valid under negative scales. Rotated quads are drawn
    // as two triangles.
    if (m.b == 0 && m.c == 0) {
        SDL_FPoint p0 = m.apply(lx, ly), p1 = m.apply(lx + lw, ly + lh);
        SDL_FRect rc{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
                     std::fabs(p1.y - p0.y)};
        const SDL_BlendMode blend = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        SDL_SetRenderDrawBlendMode(r_, blend);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(r_, &rc);
        if (record_) {
            DrawOp op;
            op.kind = DrawOp::Fill;
            op.dst = rc;
            op.color = c;
            op.blend = blend;
            record_->push_back(std::move(op));
        }
        return;
    }
    SDL_Vertex v[4];
    SDL_FPoint pts[4] = {m.apply(lx, ly), m.apply(lx + lw, ly), m.apply(lx + lw, ly + lh),
                         m.apply(lx, ly + lh)};
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{pts[i], c, SDL_FPoint{0, 0}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
    if (record_) {
        DrawOp op;
        op.kind = DrawOp::Geometry;
        op.vertices.assign(v, v + 4);
        record_->push_back(std::move(op));
    }
}

void Renderer::strokeRect(double lx, double ly, double lw, double lh, double sw, const Affine& m,
                          SDL_Color c) {
    // The stroke is centred on the edge, half inside and half outside. For a 100 x 50 rectangle
    // with stroke 4, the top bar covers y -2 to 2, the bottom 48 to 52, and the side bars fill 2
    // to 48. The bars meet without overlapping, so a translucent stroke has no darker corners.
    double h = sw / 2;
    fillQuad(lx - h, ly - h, lw + sw, sw, m, c);       // top
    fillQuad(lx - h, ly + lh - h, lw + sw, sw, m, c);  // bottom
    fillQuad(lx - h, ly + h, sw, lh - sw, m, c);       // left
    fillQuad(lx + lw - h, ly + h, sw, lh - sw, m, c);  // right
}

// Marks an image that could not be loaded with a checkerboard, a cross and the file name. The
// checker texture is made once and shared; if that fails, the cross and name are still drawn and
// the next call tries again.
void Renderer::drawPlaceholder(const std::string& path, double lx, double ly, double lw, double lh,
                               const Affine& m, double alpha) {
    if (!checker_) {
        // 4 x 4 cells of magenta and black, stretched over the object's rectangle.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
            auto* px = static_cast<Uint32*>(s->pixels);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    px[y * (s->pitch / 4) + x] = ((x + y) % 2) ? 0xFF000000u : 0xFFFF00FFu;
            checker_ = SDL_CreateTextureFromSurface(r_, s);
            SDL_FreeSurface(s);
            if (checker_) {
                SDL_SetTextureBlendMode(checker_, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(checker_, SDL_ScaleModeNearest);
            }
        }
    }
    if (checker_) drawTexture(checker_, nullptr, lx, ly, lw, lh, m, alpha);
    // A cross corner to corner.
    SDL_Color white{255, 255, 255, toByte(alpha)};
    // Converts 1.5 output pixels to points, so the cross keeps its thickness at any window scale:
    // at scale 2 the line is 0.75 points wide.
    double t = 1.5 / std::max(scale_, 0.01);
    auto line = [&](double ax, double ay, double bx, double by) {
        double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
        if (len == 0) return;
        double nx = -dy / len * t / 2, ny = dx / len * t / 2;
        SDL_FPoint pts[4] = {m.apply(ax + nx, ay + ny), m.apply(bx + nx, by + ny), m.apply(bx - nx, by - ny),
                             m.apply(ax - nx, ay - ny)};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{pts[i], white, SDL_FPoint{0, 0}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
    };
    line(lx, ly, lx + lw, ly + lh);
    line(lx + lw, ly, lx, ly + lh);
    // The file name, small, in the middle.
    if (lw > 20 && lh > 8) {
        if (const TextTex* tt =
                textTexture(baseName(path), "", 8, Color{1, 1, 1, 1}, lw, 0, TextAlign::Center)) {
            double th = tt->h / scale_, tw = tt->w / scale_;
            fillQuad(lx + (lw - tw) / 2, ly + (lh - th) / 2, tw, th, m,
                     SDL_Color{0, 0, 0, toByte(alpha * 0.7)});
            drawTexture(tt->tex, nullptr, lx, ly + (lh - th) / 2, tt->w / scale_, th, m, alpha);
        }
    }
}

void Renderer::drawText(const Text& t, double lx, double ly, const Affine& m, double alpha) {
    if (t.text.empty() || t.color.a <= 0) return;
    const TextTex* tt = textTexture(t.text, t.font, t.fontSize, t.color, t.boxWidth, t.boxHeight, t.align);
    if (!tt) return;
    // The texture is opaque in colour, so the text's own alpha is applied here together with the
    // inherited one.
    drawTexture(tt->tex, nullptr, lx, ly, tt->w / scale_, tt->h / scale_, m, alpha * t.color.a);
}

// The texture stays owned by the cache and may be destroyed by a later trim, so it must not be
// freed or kept for long. The sizes returned are in output pixels, not points.
SDL_Texture* Renderer::textTextureFor(const Text& t, int* w, int* h) {
    if (t.text.empty()) return nullptr;
    const TextTex* tt = textTexture(t.text, t.font, t.fontSize, t.color, t.boxWidth, t.boxHeight, t.align);
    if (!tt) return nullptr;
    if (w) *w = tt->w;
    if (h) *h = tt->h;
    return tt->tex;
}

void Renderer::drawWeb(const WebView& w, double lx, double ly, const Affine& m, double alpha) {
    // A view with no page shows nothing at all, as a transparent web view would.
    if (w.url.empty()) return;
    double ww = w.width(), wh = w.height();
    if (w.hasBackground) fillQuad(lx, ly, ww, wh, m, SDL_Color{255, 255, 255, toByte(alpha)});
    // One output pixel, just inside the view's rectangle.
    double sw = 1.0 / scale_;
    // strokeRect centres its line on the edge, so moving the rectangle in by half a line keeps the
    // border within the view.
    strokeRect(lx + sw / 2, ly + sw / 2, ww - sw, wh - sw, sw, m, SDL_Color{150, 150, 150, toByte(alpha)});
    // A page of the app's own shows its name, not where the app is installed.
    std::string label = w.url;
    if (label.rfind("file://", 0) == 0) label = label.substr(label.find_last_of('/') + 1);
    double box = std::max(ww - 4, 1.0);
    // One line of the address, cut to the frame's width.
    std::string line = label;
    while (line.size() > 1 && measure("", 7, line) > box) {
        // Removes one whole UTF-8 character per round by stepping back over its continuation
        // bytes. For "aé", 3 bytes long, cut goes from 2 to 1 and leaves "a", never half a
        // character.
        size_t cut = line.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        line.resize(cut);
    }
    if (const TextTex* tt = textTexture(line, "", 7, Color{0.6, 0.6, 0.6, 1}, 0, 0, TextAlign::Left))
        drawTexture(tt->tex, nullptr, lx + 2, ly + 1, tt->w / scale_, tt->h / scale_, m, alpha);
}

// Returns the laid-out text as one cached texture, or nullptr if it could not be made; that
// failure is cached as well. The key holds what shapes the pixels but leaves out alpha, so a
// fading label reuses one texture instead of making a new one for each step.
const Renderer::TextTex* Renderer::textTexture(const std::string& text, const std::string& font, double size,
                                               Color color, double boxW, double boxH, TextAlign align) {
    int px = std::max(1, static_cast<int>(std::lround(size * scale_)));
    SDL_Color c = toSdl(color, 1.0);
    c.a = 255;
    std::string key;
    key.reserve(text.size() + font.size() + 48);
    key += text;
    key += '\x1f';
    key += font;
    key += '\x1f';
    key += std::to_string(px);
    key += '\x1f';
    key += std::to_string((c.r << 16) | (c.g << 8) | c.b);
    key += '\x1f';
    key += std::to_string(std::lround(boxW * 100));
    key += '\x1f';
    key += std::to_string(std::lround(boxH * 100));
    key += '\x1f';
    key += static_cast<char>('0' + static_cast<int>(align));
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.tex ? &it->second : nullptr;
    }

    TextTex out;
    out.lastUsed = frame_;
    TTF_Font* f = fonts_.get(font, px);
    if (f) {
        auto measureFn = [this](const std::string& fn, double sz, const std::string& s) {
            return measure(fn, sz, s);
        };
        std::vector<std::string> lines = layoutText(text, font, size, boxW, measureFn);
        // Lines are spaced as the display code lays them out (1.25 times the size), each glyph
        // line centred on its em box so that the text sits in its bounds.
        int skip = std::max(1, static_cast<int>(std::lround(size * 1.25 * scale_)));
        int baseline = static_cast<int>(std::lround(px * 1.005));
        int yShift = baseline - TTF_FontAscent(f);
        std::vector<int> widths;
        int maxW = 0;
        for (const auto& l : lines) {
            int w = fonts_.lineWidth(font, px, l);
            widths.push_back(w);
            maxW = std::max(maxW, w);
        }
        int surfW = boxW > 0 ? static_cast<int>(std::ceil(boxW * scale_)) : maxW;
        // A line wider than the box widens the surface instead of being cut, and the minimum of 1
        // keeps the surface valid for empty text.
        surfW = std::max({surfW, maxW, 1});
        int surfH = std::max(1, skip * static_cast<int>(lines.size()) + px / 8);  // room for descenders
        SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, surfW, surfH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surf) {
            // Transparent but already in the text colour, so blended and filtered glyph edges do
            // not pick up a dark fringe.
            SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, c.r, c.g, c.b, 0));
            for (size_t i = 0; i < lines.size(); ++i) {
                // An empty line needs no surface but still counts in i, so it keeps its height.
                if (lines[i].empty()) continue;
                SDL_Surface* ls = TTF_RenderUTF8_Blended(f, lines[i].c_str(), c);
                if (!ls) continue;
                int x = 0;
                // In a surface 200 pixels wide, a line of 120 starts at 40 when centred and at 80
                // when right-aligned.
                if (align == TextAlign::Center) x = (surfW - widths[i]) / 2;
                if (align == TextAlign::Right) x = surfW - widths[i];
                SDL_Rect dst{x, static_cast<int>(i) * skip + yShift, ls->w, ls->h};
                // Blending onto the transparent block keeps the overlapping edges of neighbouring
                // lines (the whole block is one colour, so only alpha adds up).
                SDL_SetSurfaceBlendMode(ls, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(ls, nullptr, surf, &dst);
                SDL_FreeSurface(ls);
            }
            out.tex = SDL_CreateTextureFromSurface(r_, surf);
            out.w = surfW;
            out.h = surfH;
            SDL_FreeSurface(surf);
            if (out.tex) {
                SDL_SetTextureBlendMode(out.tex, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(out.tex, SDL_ScaleModeLinear);
            }
        }
    }
    auto& slot = texts_[key];
    slot = out;
    return slot.tex ? &slot : nullptr;
}

// The limit is soft: above it, only entries unused for more than kTextKeepFrames frames are
// dropped, so a busy screen may hold more. Dropped failures get another attempt when the text is
// next drawn.
void Renderer::trimTextCache() {
    if (texts_.size() <= kTextCacheSoftLimit) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng::sdl
