/*
 * Rasterises polygons into a float buffer of premultiplied RGBA and converts the result to
 * straight 8-bit pixels. The contour helpers produce point lists, fill paints them, and blitRGBA
 * lays ready-made pixels over what is there. Edges are hard at this stage: a pixel is either
 * inside or outside, and smoothing comes from drawing large and calling downsample. Premultiplied
 * storage is what lets blending and averaging treat the four channels alike, so code that writes
 * pixels must multiply colour by alpha first.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color parseColor(const std::string& s) {
    if (s == "none" || s == "transparent" || s.empty()) return {};
    if (s[0] != '#') throw std::runtime_error("colour \"" + s + "\" is not of the form #rrggbb");
    std::vector<int> d;
    for (size_t i = 1; i < s.size(); ++i) {
        int v = hexDigit(s[i]);
        if (v < 0) throw std::runtime_error("colour \"" + s + "\" has a character that is not hexadecimal");
        d.push_back(v);
    }
    // Joins two digits into one byte: "80" gives 8 * 16 + 0 = 128, or about 0.502.
    auto two = [&](size_t i) { return (d[i] * 16 + d[i + 1]) / 255.f; };
    // Dividing one digit by 15 equals doubling it: 8 / 15 is the same as 0x88 / 255.
    if (d.size() == 3) return {d[0] / 15.f, d[1] / 15.f, d[2] / 15.f, 1.f};
    if (d.size() == 4) return {d[0] / 15.f, d[1] / 15.f, d[2] / 15.f, d[3] / 15.f};
    if (d.size() == 6) return {two(0), two(2), two(4), 1.f};
    if (d.size() == 8) return {two(0), two(2), two(4), two(6)};
    throw std::runtime_error("colour \"" + s + "\" must have 3, 4, 6 or 8 hexadecimal digits");
}

// Overwrites the pixels without blending, so a transparent colour erases what was drawn.
void Canvas::clear(Color c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = c.r * c.a;
        px_[i + 1] = c.g * c.a;
        px_[i + 2] = c.b * c.a;
        px_[i + 3] = c.a;
    }
}

// Works one pixel row at a time: it collects where the edges of all contours cross the row's
// centre line, sorts the crossings and paints between the 1st and 2nd, the 3rd and 4th, and so on.
// A contour inside another therefore cuts a hole, whichever way its points run.
void Canvas::fill(const std::vector<Contour>& contours, Color c) {
    if (c.a <= 0) return;
    double minY = 1e18, maxY = -1e18;
    for (const auto& ct : contours)
        for (const auto& p : ct) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(maxY)));
    const float pr = c.r * c.a, pg = c.g * c.a, pb = c.b * c.a, pa = c.a, inv = 1.f - c.a;
    std::vector<double> xs;
    for (int y = y0; y <= y1; ++y) {
        double sy = y + 0.5;
        xs.clear();
        for (const auto& ct : contours) {
            size_t n = ct.size();
            for (size_t i = 0; i < n; ++i) {
                const Pt& a = ct[i];
                // The modulo joins the last point to the first, so contours need no repeated
                // closing point.
                const Pt& b = ct[(i + 1) % n];
                // One end of the edge is inclusive and the other exclusive, so a vertex lying
                // exactly on the line is not counted twice where an edge ends and the next goes
                // on. Horizontal edges never match, which also keeps the division below from being
                // by zero.
                if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
                    xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
                }
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Takes the pixels whose centres lie in the span, left end included and right end not.
            // A span from 2.3 to 5.7 gives pixels 2 to 5, and a neighbour starting at 5.7 begins
            // at pixel 6, so adjoining shapes do not blend twice along their seam.
            int xa = std::max(0, static_cast<int>(std::ceil(xs[i] - 0.5)));
            int xb = std::min(w_ - 1, static_cast<int>(std::ceil(xs[i + 1] - 0.5)) - 1);
            float* p = &px_[(static_cast<size_t>(y) * w_ + xa) * 4];
            for (int x = xa; x <= xb; ++x, p += 4) {
                p[0] = pr + p[0] * inv;
                p[1] = pg + p[1] * inv;
                p[2] = pb + p[2] * inv;
                p[3] = pa + p[3] * inv;
            }
        }
    }
}

void Canvas::blitRGBA(const uint8_t* src, int sw, int sh, int pitch, int x, int y, float alpha) {
    for (int j = 0; j < sh; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= h_) continue;
        // pitch is the byte distance between source rows, which may be more than sw * 4.
        const uint8_t* s = src + static_cast<size_t>(j) * pitch;
        for (int i = 0; i < sw; ++i) {
            int tx = x + i;
            if (tx < 0 || tx >= w_) continue;
            float a = s[i * 4 + 3] / 255.f * alpha;
            if (a <= 0) continue;
            float* p = &px_[(static_cast<size_t>(ty) * w_ + tx) * 4];
            float inv = 1.f - a;
            // The source is straight alpha, so its colour is multiplied by alpha here before it is
            // laid over the premultiplied pixel.
            p[0] = s[i * 4] / 255.f * a + p[0] * inv;
            p[1] = s[i * 4 + 1] / 255.f * a + p[1] * inv;
            p[2] = s[i * 4 + 2] / 255.f * a + p[2] * inv;
            p[3] = a + p[3] * inv;
        }
    }
}

Canvas Canvas::downsample(int f) const {
    if (f <= 1) return *this;
    // Integer division drops the rows and columns left over: a width of 10 with factor 4 gives 2,
    // and the last two columns are not read.
    Canvas out(w_ / f, h_ / f);
    const float n = static_cast<float>(f * f);
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < f; ++j) {
                const float* p = &px_[(static_cast<size_t>(y * f + j) * w_ + x * f) * 4];
                for (int i = 0; i < f; ++i, p += 4)
                    for (int k = 0; k < 4; ++k) acc[k] += p[k];
            }
            float* o = &out.px_[(static_cast<size_t>(y) * out.w_ + x) * 4];
            // Averaging premultiplied values keeps clear pixels from darkening edges: one opaque
            // red pixel and three clear ones give red 0.25 with alpha 0.25, which is still pure
            // red once divided by alpha.
            for (int k = 0; k < 4; ++k) o[k] = acc[k] / n;
        }
    return out;
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    // A new canvas starts transparent, so pixels skipped below stay so and the result keeps the
    // full w by h.
    Canvas out(w, h);
    for (int j = 0; j < h; ++j) {
        int sy = y + j;
        if (sy < 0 || sy >= h_) continue;
        for (int i = 0; i < w; ++i) {
            int sx = x + i;
            if (sx < 0 || sx >= w_) continue;
            const float* s = &px_[(static_cast<size_t>(sy) * w_ + sx) * 4];
            float* o = &out.px_[(static_cast<size_t>(j) * w + i) * 4];
            std::copy(s, s + 4, o);
        }
    }
    return out;
}

std::vector<uint8_t> Canvas::toRGBA8() const {
    std::vector<uint8_t> out(px_.size());
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = px_[i + 3];
        auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
        // Undoes the premultiplication: a stored 0.25 at alpha 0.5 becomes 0.5 and is written as
        // 128. Fully clear pixels have no colour to recover and are written as zeros.
        if (a > 0) {
            out[i] = q(px_[i] / a);
            out[i + 1] = q(px_[i + 1] / a);
            out[i + 2] = q(px_[i + 2] / a);
        } else {
            out[i] = out[i + 1] = out[i + 2] = 0;
        }
        out[i + 3] = q(a);
    }
    return out;
}

Contour rectContour(double x, double y, double w, double h, double r) {
    if (r <= 0) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    // Limits the radius to half the shorter side so the corners cannot overlap: 15 on a 40 x 20
    // box becomes 10.
    r = std::min({r, w / 2, h / 2});
    Contour c;
    const int seg = 8;
    auto corner = [&](double cx, double cy, double a0) {
        for (int i = 0; i <= seg; ++i) {
            double a = a0 + (M_PI / 2) * i / seg;
            c.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
    };
    // The corners follow one another around the outline, starting at the top right with y pointing
    // down; the straight sides arise from joining the end of one arc to the start of the next.
    corner(x + w - r, y + r, -M_PI / 2);
    corner(x + w - r, y + h - r, 0);
    corner(x + r, y + h - r, M_PI / 2);
    corner(x + r, y + r, M_PI);
    return c;
}

Contour ellipseContour(double cx, double cy, double rx, double ry, int segments) {
    // Picks the point count from the larger radius: 10 gives 15, raised to 24; 100 gives 150; 200
    // gives 300, cut to 256.
    if (segments <= 0) segments = std::clamp(static_cast<int>(std::max(rx, ry) * 1.5), 24, 256);
    Contour c;
    for (int i = 0; i < segments; ++i) {
        double a = 2 * M_PI * i / segments;
        c.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return c;
}

Contour reversed(Contour c) {
    std::reverse(c.begin(), c.end());
    return c;
}

std::vector<Contour> thickLine(Pt a, Pt b, double width) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::hypot(dx, dy);
    double hw = width / 2;
    std::vector<Contour> out;
    if (len > 1e-9) {
        // The normal scaled to half the width: from (0,0) to (10,0) with width 4 it is (0,2), so
        // the body spans y from -2 to 2. A segment of almost no length has no direction and yields
        // no contour.
        double nx = -dy / len * hw, ny = dx / len * hw;
        out.push_back(
            {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
    }
    // Round ends are filled separately so that they do not cancel the body under the even-odd rule.
    return out;
}

}  // namespace assetgen
