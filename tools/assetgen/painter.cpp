/*
 * Draws a JSON list of shapes onto a canvas. paintShapes makes a Brush, whose shapes() looks up
 * each entry's "t" in a table of painter functions and calls the match with the shape, its
 * transform, the variables in force and its alpha. The painters read their fields through num, str
 * and color, build contours and fill them. A "use" shape calls shapes() again with a transform and
 * variables of its own, which is how things nest. Order matters throughout, as later fills cover
 * earlier ones, and bad input ends the drawing with an Error.
 */
#include "painter.h"

#include <SDL.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "game/data/puzzleSolutions.h"

using nlohmann::json;

namespace assetgen {

namespace {

// A missing field gives the default, but one of another type is an error. "$name" variables are
// strings, so they cannot stand in for numbers read here.
double num(const json& j, const char* k, double dflt = 0) {
    auto it = j.find(k);
    if (it == j.end()) return dflt;
    if (!it->is_number()) throw Error(std::string("field \"") + k + "\" must be a number");
    return it->get<double>();
}

// Nested uses deeper than this are taken for a thing that uses itself.
constexpr int kMaxUseDepth = 12;

// The canvas and what every shape painter draws with: fonts, the description's things and defaults,
// and the composite marks (text, block arrows, symbols, clues) several shapes share.
class Brush {
public:
    // Keeps references to its arguments, so a Brush must not outlive them.
    Brush(const Description& d, Fonts& fonts, Canvas& canvas, double k)
        : d(d), fonts(fonts), canvas(canvas), k(k) {}

    // Draws the list in order. It is defined below the painter table, because the table leads to
    // paintUse and paintUse calls back into this method.
    void shapes(const json& list, const Xf& xf, const json& vars, int depth);

    // A string field; "$name" refers to a variable of the thing being drawn.
    std::string str(const json& s, const char* key, const json& vars, const std::string& dflt = "") {
        auto it = s.find(key);
        if (it == s.end()) return dflt;
        return resolveVar(it->get<std::string>(), vars);
    }
    // The shape's alpha multiplies the colour's own: a half transparent colour in a shape with
    // alpha 0.5 ends at 0.25.
    Color color(const json& s, const char* key, const json& vars, const std::string& dflt, double alpha) {
        Color c = parseColor(str(s, key, vars, dflt));
        c.a *= static_cast<float>(alpha);
        return c;
    }
    // Fills first so that the stroke lies over the edge of the body. The ring is a callback
    // because the stroke width is worked out here, while the outline's geometry is known to the
    // calling painter.
    void fillStroke(const json& s, const Xf& xf, const json& vars, const std::vector<Contour>& body,
                    const std::function<std::vector<Contour>(double)>& ring, double alpha) {
        if (s.contains("fill")) canvas.fill(body, color(s, "fill", vars, "none", alpha));
        if (s.contains("stroke")) {
            double lw = xf.len(num(s, "lw", 1.5));
            canvas.fill(ring(lw), color(s, "stroke", vars, "#000", alpha));
        }
    }
    // w is used as given, so callers convert it beforehand. Above 2, the discs make the line reach
    // w / 2 past both ends, which closes the gaps where segments of a path meet.
    void line(Pt a, Pt b, double w, Color c) {
        canvas.fill(thickLine(a, b, w), c);
        if (w > 2) {
            // Round joints: a disc at each end, drawn at a slightly smaller alpha overlap is acceptable.
            canvas.fill({ellipseContour(a.x, a.y, w / 2, w / 2)}, c);
            canvas.fill({ellipseContour(b.x, b.y, w / 2, w / 2)}, c);
        }
    }
    // "pts" is a flat list x0, y0, x1, y1 and so on. An odd last number is dropped: [0, 0, 10, 0,
    // 10] gives two points.
    std::vector<Pt> pts(const json& s, const Xf& xf) {
        std::vector<Pt> out;
        const auto& a = s.at("pts");
        for (size_t i = 0; i + 1 < a.size(); i += 2)
            out.push_back(xf.p(a[i].get<double>(), a[i + 1].get<double>()));
        return out;
    }

    // Draws plate, then halo, then letters, so each lies over the one before. The label flag
    // changes defaults alone (size, weight, colour, alignment and plate), and the shape's own
    // fields override them.
    void text(const json& s, const Xf& xf, const json& vars, double alpha, bool label) {
        std::string t = str(s, "text", vars);
        double size = num(s, "size", label ? d.defaults.value("labelSize", 11.0) : 12.0);
        // By default text keeps its size when the thing around it is stretched. With "scaled" it
        // follows the smaller of the two factors, so it does not outgrow the tighter direction;
        // fabs is needed because a flip makes sx negative.
        if (s.value("scaled", false)) size *= std::min(std::fabs(xf.sx), std::fabs(xf.sy));
        // Size 12 at k = 2 is opened at 24 px; very small text is held at 4 px.
        int px = std::max(4, static_cast<int>(std::lround(size * k)));
        bool bold = s.value("bold", label);
        Color col = color(s, "color", vars, label ? "#1a1a1a" : "#000000", alpha);
        std::string align = s.value("align", label ? "c" : "l");
        std::vector<std::string> lines;
        size_t pos = 0;
        // Splits at line breaks and keeps empty lines. An empty text still gives one line, so
        // lines has at least one entry.
        while (true) {
            size_t nl = t.find('\n', pos);
            lines.push_back(t.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
            if (nl == std::string::npos) break;
            pos = nl + 1;
        }
        int skip = fonts.lineSkip(px, bold);
        int maxW = 0;
        for (auto& l : lines) maxW = std::max(maxW, fonts.textWidth(l, px, bold));
        Pt anchor = xf.p(num(s, "x"), num(s, "y"));
        double totalH = skip * static_cast<double>(lines.size());
        double top = anchor.y;
        // Two lines with a skip of 30 are 60 high, so "m" puts the top 30 above the anchor.
        if (s.value("valign", label ? "m" : "t") == std::string("m")) top -= totalH / 2;
        // Takes the width as an argument because each line is aligned by its own width, while the
        // plate uses that of the widest line.
        auto leftOf = [&](int w) {
            if (align == "c") return anchor.x - w / 2.0;
            if (align == "r") return anchor.x - w;
            return anchor.x;
        };
        std::string plate = str(s, "plate", vars, label ? "#fffbeee0" : "none");
        if (plate != "none") {
            // The padding grows with the text: at 24 px pad is 6, so the plate reaches 9 px past
            // the widest line on both sides and 1.8 px above and below.
            double pad = 0.25 * px;
            Color pc = parseColor(plate);
            pc.a *= static_cast<float>(alpha);
            canvas.fill({rectContour(leftOf(maxW) - pad * 1.5, top - pad * 0.3, maxW + pad * 3,
                                     totalH + pad * 0.6, pad * 1.5)},
                        pc);
        }
        std::string halo = str(s, "halo", vars, "none");
        for (size_t i = 0; i < lines.size(); ++i) {
            int w = fonts.textWidth(lines[i], px, bold);
            int x = static_cast<int>(std::lround(leftOf(w)));
            int y = static_cast<int>(std::lround(top + i * skip));
            if (halo != "none") {
                // An eighth of the text size, so 3 px at 24 px, and at least 1. The outlined
                // surface is larger by o on each side, so it is shifted by -o to keep its letters
                // under the plain ones.
                int o = std::max(1, px / 8);
                Color hc = parseColor(halo);
                SDL_Surface* h = fonts.render(lines[i], px, bold, o, hc);
                canvas.blitRGBA(static_cast<const uint8_t*>(h->pixels), h->w, h->h, h->pitch, x - o, y - o,
                                hc.a * static_cast<float>(alpha));
                SDL_FreeSurface(h);
            }
            // Fonts::render draws with full opacity whatever the colour's alpha, so the
            // transparency is applied in the blit.
            SDL_Surface* g = fonts.render(lines[i], px, bold, 0, col);
            canvas.blitRGBA(static_cast<const uint8_t*>(g->pixels), g->w, g->h, g->pitch, x, y, col.a);
            SDL_FreeSurface(g);
        }
    }

    // A block arrow pointing in dir, centred at (cx, cy), s wide.
    void dirArrow(const std::string& dir, double cx, double cy, double sz, const Xf& xf, Color c) {
        // Pointing up in a unit box, then turned.
        const double P[][2] = {{0, -0.5},    {0.45, 0},  {0.18, 0}, {0.18, 0.5},
                               {-0.18, 0.5}, {-0.18, 0}, {-0.45, 0}};
        // An unknown name, or an empty one from a missing field, ends as -1 and is reported as an
        // error.
        double ang = dir == "up" ? 0 : dir == "right" ? 90 : dir == "down" ? 180 : dir == "left" ? 270 : -1;
        if (ang < 0) throw Error("direction \"" + dir + "\" is not up, right, down or left");
        double a = ang * M_PI / 180;
        Contour ct;
        for (auto& p : P) {
            // With y pointing down this turns clockwise on screen: for "right" the tip (0, -0.5)
            // becomes (0.5, 0).
            double x = p[0] * std::cos(a) - p[1] * std::sin(a);
            double y = p[0] * std::sin(a) + p[1] * std::cos(a);
            ct.push_back(xf.p(cx + x * sz, cy + y * sz));
        }
        canvas.fill({ct}, c);
    }

    // Draws the mark as an outline: the inner contour is reversed, so it cuts a hole into the
    // outer one and the background shows through.
    void symbol(const std::string& kind, double cx, double cy, double sz, double lw, const Xf& xf, Color c) {
        double r = sz / 2;
        Pt ctr = xf.p(cx, cy);
        double rx = xf.lx(r), ry = xf.ly(r), w = xf.len(lw);
        if (kind == "circle") {
            canvas.fill({ellipseContour(ctr.x, ctr.y, rx, ry),
                         reversed(ellipseContour(ctr.x, ctr.y, rx - w, ry - w))},
                        c);
        } else if (kind == "square") {
            canvas.fill({rectContour(ctr.x - rx, ctr.y - ry, 2 * rx, 2 * ry),
                         reversed(rectContour(ctr.x - rx + w, ctr.y - ry + w, 2 * (rx - w), 2 * (ry - w)))},
                        c);
        } else if (kind == "triangle") {
            // The tip is at -ry and the base at 0.8 ry, so the centroid lies at (-1 + 0.8 + 0.8) /
            // 3 = 0.2 of ry below the centre.
            Contour o{{ctr.x, ctr.y - ry}, {ctr.x + rx, ctr.y + ry * 0.8}, {ctr.x - rx, ctr.y + ry * 0.8}};
            // The inner triangle is the outer one shrunk towards the centroid: rx = 20 and w = 2
            // give 1 - 4.4 / 20 = 0.78. The lower bound of 1 keeps a tiny symbol from dividing by
            // zero.
            double s = 1 - 2.2 * w / std::max(1.0, rx);
            Contour in;
            double gy = ctr.y + ry * 0.2;  // centroid
            for (auto& p : o) in.push_back({ctr.x + (p.x - ctr.x) * s, gy + (p.y - gy) * s});
            canvas.fill({o, reversed(in)}, c);
        } else {
            throw Error("symbol \"" + kind + "\" is not circle, triangle or square");
        }
    }

    // Draws a puzzle's solution into "rect". The codes come from the game's own data and not from
    // the description, so the picture changes along with the puzzle when a code is edited.
    void clue(const json& s, const Xf& xf, const json& vars, double alpha) {
        using namespace game::puzzle;
        std::string kind = s.at("kind").get<std::string>();
        const auto& r = s.at("rect");
        double x = r[0], y = r[1], w = r[2], h = r[3];
        Color c = color(s, "color", vars, "#202020", alpha);
        // Writes a code as spaced digits, 1, 2, 3 becoming "1 2 3", by building a text shape
        // centred in the rectangle and handing it to text(). The colour is passed on without
        // alpha, which text() applies itself.
        auto digits = [&](const std::array<int, 3>& code) {
            std::string t;
            for (size_t i = 0; i < code.size(); ++i) t += (i ? " " : "") + std::to_string(code[i]);
            json tj = {{"x", x + w / 2}, {"y", y + h / 2},
                       {"text", t},      {"size", num(s, "size", h * 0.7)},
                       {"align", "c"},   {"valign", "m"},
                       {"bold", true},   {"color", str(s, "color", vars, "#202020")}};
            if (s.contains("halo")) tj["halo"] = s["halo"];
            text(tj, xf, vars, alpha, false);
        };
        if (kind == "woodbox") {
            // Indexed by the numeric value of a code entry, so this order must match the values
            // used in kWoodBoxCode.
            static const char* names[] = {"up", "right", "down", "left"};
            // Each arrow gets an equal cell and sits in its middle: with four entries and w = 100
            // the cells are 25 wide and the centres at 12.5, 37.5, 62.5 and 87.5. The factor 0.8
            // leaves a gap between them.
            double step = w / kWoodBoxCode.size();
            double sz = std::min(step * 0.8, h * 0.8);
            for (size_t i = 0; i < kWoodBoxCode.size(); ++i)
                dirArrow(names[static_cast<int>(kWoodBoxCode[i])], x + step * (i + 0.5), y + h / 2, sz, xf,
                         c);
        } else if (kind == "metalbox") {
            digits(kMetalBoxCode);
        } else if (kind == "switchbox") {
            digits(kSwitchBoxCode);
        } else if (kind == "shelf1" || kind == "shelf2") {
            static const char* shapes[] = {"circle", "triangle", "square"};  // left, middle, right button
            // One array holds the codes of both shelves: entries 0 to 2 belong to shelf1, 3 to 5
            // to shelf2.
            size_t from = kind == "shelf1" ? 0 : 3;
            double step = w / 3;
            double sz = std::min(step * 0.7, h * 0.8);
            for (size_t i = 0; i < 3; ++i)
                symbol(shapes[static_cast<int>(kShelfButtonCode[from + i])], x + step * (i + 0.5), y + h / 2,
                       sz, std::max(2.0, sz * 0.12), xf, c);
        } else {
            throw Error("clue \"" + kind + "\" is not woodbox, metalbox, shelf1, shelf2 or switchbox");
        }
    }

    const Description& d;
    Fonts& fonts;
    Canvas& canvas;
    const double k;  // pixels per logical point
};

// One shape as its painter gets it.
struct Shape {
    // These are references into the caller's data, valid while the painter runs; a painter must
    // not keep them.
    const json& s;
    const Xf& xf;
    const json& vars;  // of the thing being drawn
    int depth;         // of nested uses
    double alpha;
};

using ShapePainter = void (*)(Brush&, const Shape&);

// Has two paths: with "fill2" the body is painted as bands of colour and the stroke added after,
// otherwise body, optional hole and stroke go through fillStroke together.
void paintRect(Brush& b, const Shape& sh) {
    const json& s = sh.s;
    const Xf& xf = sh.xf;
    const json& vars = sh.vars;
    const double alpha = sh.alpha;
    Pt a = xf.p(num(s, "x"), num(s, "y"));
    Pt c = xf.p(num(s, "x") + num(s, "w"), num(s, "y") + num(s, "h"));
    // Taking the minimum and the absolute difference gives a proper box whichever corner is left
    // or on top, which a flipped thing can swap.
    double x0 = std::min(a.x, c.x), y0 = std::min(a.y, c.y), w = std::fabs(c.x - a.x),
           h = std::fabs(c.y - a.y);
    double r = xf.len(num(s, "r", 0));
    // The stroke straddles the edge, half outside and half inside. The radii move with it to keep
    // the width even round the corners: r = 6 and lw = 4 give 8 outside and 4 inside.
    auto ring = [&](double lw) {
        return std::vector<Contour>{
            rectContour(x0 - lw / 2, y0 - lw / 2, w + lw, h + lw, r + lw / 2),
            reversed(rectContour(x0 + lw / 2, y0 + lw / 2, w - lw, h - lw, std::max(0.0, r - lw / 2)))};
    };
    if (s.contains("fill2")) {
        // Vertical gradient from fill to fill2, in bands.
        Color c1 = b.color(s, "fill", vars, "#000", alpha), c2 = b.color(s, "fill2", vars, "#000", alpha);
        // Bands are about 2 high: h = 100 gives 50 of them. Dividing by bands - 1 makes the first
        // exactly "fill" and the last exactly "fill2"; a single band takes "fill", avoiding a
        // division by zero.
        int bands = std::max(1, static_cast<int>(h / 2));
        for (int i = 0; i < bands; ++i) {
            float f = bands > 1 ? static_cast<float>(i) / (bands - 1) : 0.f;
            Color bc{c1.r + (c2.r - c1.r) * f, c1.g + (c2.g - c1.g) * f, c1.b + (c2.b - c1.b) * f,
                     c1.a + (c2.a - c1.a) * f};
            // Bands keep inside the rounded corners: each is narrowed by the corner's
            // inset at its edge nearer to the rectangle's top or bottom.
            double yb0 = y0 + h * i / bands, yb1 = yb0 + h / bands;
            // How far the rounded corner cuts in at height y. With r = 10 and y 2 below the top, k
            // is 8 and the inset 10 - sqrt(100 - 64) = 4. Between the corners it is 0.
            auto inset = [&](double y) {
                double dy = std::min(y - y0, y0 + h - y);
                if (r <= 0 || dy >= r) return 0.0;
                double k = r - std::max(dy, 0.0);
                return r - std::sqrt(std::max(0.0, r * r - k * k));
            };
            // The larger inset of the band's two edges is used, so no corner of the band sticks
            // out; a band with no width left is skipped.
            double in = std::max(inset(yb0), inset(yb1));
            if (w - 2 * in <= 0) continue;
            // The extra 0.01 lets neighbouring bands overlap slightly instead of leaving a seam.
            b.canvas.fill({rectContour(x0 + in, yb0, w - 2 * in, h / bands + 0.01)}, bc);
        }
        // The bands have done the filling, so a copy without the fill fields goes to fillStroke,
        // which then adds at most the stroke and leaves the empty body alone.
        json rest = s;
        rest.erase("fill");
        rest.erase("fill2");
        b.fillStroke(rest, xf, vars, {}, ring, alpha);
        return;
    }
    std::vector<Contour> body{rectContour(x0, y0, w, h, r)};
    if (s.contains("hole")) {
        // A frame: the rectangle with a rectangular opening left transparent.
        const auto& hr = s["hole"];
        // The opening is [x, y, w, h] in the same coordinates as the rectangle, not relative to
        // its corner. The stroke still follows the outer edge alone.
        Pt ha = xf.p(hr[0].get<double>(), hr[1].get<double>());
        Pt hb = xf.p(hr[0].get<double>() + hr[2].get<double>(), hr[1].get<double>() + hr[3].get<double>());
        body.push_back(reversed(rectContour(std::min(ha.x, hb.x), std::min(ha.y, hb.y),
                                            std::fabs(hb.x - ha.x), std::fabs(hb.y - ha.y))));
    }
    b.fillStroke(s, xf, vars, body, ring, sh.alpha);
}

// The inner radii stop at 0, so a stroke wider than the ellipse covers it whole: prx = 3 with lw =
// 10 gives 8 outside and 0 inside.
void paintEllipseAt(Brush& b, const Shape& sh, double cx, double cy, double rx, double ry) {
    Pt c = sh.xf.p(cx, cy);
    double prx = sh.xf.lx(rx), pry = sh.xf.ly(ry);
    b.fillStroke(
        sh.s, sh.xf, sh.vars, {ellipseContour(c.x, c.y, prx, pry)},
        [&](double lw) {
            return std::vector<Contour>{
                ellipseContour(c.x, c.y, prx + lw / 2, pry + lw / 2),
                reversed(ellipseContour(c.x, c.y, std::max(0.0, prx - lw / 2), std::max(0.0, pry - lw / 2)))};
        },
        sh.alpha);
}

void paintCircle(Brush& b, const Shape& sh) {
    double r = num(sh.s, "r");
    paintEllipseAt(b, sh, num(sh.s, "cx"), num(sh.s, "cy"), r, r);
}

// An ellipse by its box (x, y, w, h) or by its centre and radii (cx, cy, rx, ry).
void paintEllipse(Brush& b, const Shape& sh) {
    const json& s = sh.s;
    // The presence of "x" decides the form. A box with x = 10 and w = 40 becomes centre 30 and
    // radius 20.
    if (s.contains("x")) {
        double rx = num(s, "w") / 2, ry = num(s, "h") / 2;
        paintEllipseAt(b, sh, num(s, "x") + rx, num(s, "y") + ry, rx, ry);
    } else {
        paintEllipseAt(b, sh, num(s, "cx"), num(s, "cy"), num(s, "rx"), num(s, "ry"));
    }
}

void paintLine(Brush& b, const Shape& sh) {
    const json& s = sh.s;
    Color c = b.color(s, "color", sh.vars, "#000", sh.alpha);
    double w = sh.xf.len(num(s, "lw", 1.5));
    // "pts" takes precedence over the two end points. A list with fewer than two points draws
    // nothing.
    if (s.contains("pts")) {
        auto p = b.pts(s, sh.xf);
        for (size_t i = 0; i + 1 < p.size(); ++i) b.line(p[i], p[i + 1], w, c);
    } else {
        b.line(sh.xf.p(num(s, "x1"), num(s, "y1")), sh.xf.p(num(s, "x2"), num(s, "y2")), w, c);
    }
}

void paintPoly(Brush& b, const Shape& sh) {
    const json& s = sh.s;
    auto p = b.pts(s, sh.xf);
    if (s.contains("fill")) b.canvas.fill({p}, b.color(s, "fill", sh.vars, "none", sh.alpha));
    if (s.contains("stroke")) {
        Color c = b.color(s, "stroke", sh.vars, "#000", sh.alpha);
        double w = sh.xf.len(num(s, "lw", 1.5));
        // The modulo closes the outline: three points give the edges 0-1, 1-2 and 2-0.
        for (size_t i = 0; i < p.size(); ++i) b.line(p[i], p[(i + 1) % p.size()], w, c);
    }
}

void paintText(Brush& b, const Shape& sh) { b.text(sh.s, sh.xf, sh.vars, sh.alpha, false); }

void paintLabel(Brush& b, const Shape& sh) { b.text(sh.s, sh.xf, sh.vars, sh.alpha, true); }

void paintArrow(Brush& b, const Shape& sh) {
    const json& s = sh.s;
    const Xf& xf = sh.xf;
    Color c = b.color(s, "color", sh.vars, "#000", sh.alpha);
    Pt p1 = xf.p(num(s, "x1"), num(s, "y1")), p2 = xf.p(num(s, "x2"), num(s, "y2"));
    double w = xf.len(num(s, "lw", 2));
    // Without "head" the head is 3.5 line widths long, so 7 for the default width of 2.
    double hd = xf.len(num(s, "head", num(s, "lw", 2) * 3.5));
    double len = std::hypot(p2.x - p1.x, p2.y - p1.y);
    // Without a length there is no direction, and the divisions below would give NaN.
    if (len < 1e-6) return;
    double ux = (p2.x - p1.x) / len, uy = (p2.y - p1.y) / len;
    // The shaft ends where the head begins, so its blunt end does not show around the tip. The
    // head's back corners lie 0.6 hd to either side, along the perpendicular (-uy, ux).
    Pt base{p2.x - ux * hd, p2.y - uy * hd};
    b.line(p1, base, w, c);
    b.canvas.fill({{p2,
                    {base.x - uy * hd * 0.6, base.y + ux * hd * 0.6},
                    {base.x + uy * hd * 0.6, base.y - ux * hd * 0.6}}},
                  c);
}

void paintDir(Brush& b, const Shape& sh) {
    const json& s = sh.s;
    b.dirArrow(b.str(s, "dir", sh.vars), num(s, "cx"), num(s, "cy"), num(s, "s", 20), sh.xf,
               b.color(s, "color", sh.vars, "#000", sh.alpha));
}

void paintSym(Brush& b, const Shape& sh) {
    const json& s = sh.s;
    double sz = num(s, "s", 20);
    // The default line width is 12 % of the size, 2.4 for 20, and does not go below 1.5.
    b.symbol(b.str(s, "kind", sh.vars), num(s, "cx"), num(s, "cy"), sz,
             num(s, "lw", std::max(1.5, sz * 0.12)), sh.xf, b.color(s, "color", sh.vars, "#000", sh.alpha));
}

void paintStar(Brush& b, const Shape& sh) {
    const json& s = sh.s;
    const Xf& xf = sh.xf;
    Pt c = xf.p(num(s, "cx"), num(s, "cy"));
    int n = static_cast<int>(num(s, "n", 4));
    double r1 = num(s, "r", 10), r2 = num(s, "r2", r1 * 0.3);
    Contour ct;
    // Outer and inner corners alternate, starting at the top because of the -90 degrees. With n =
    // 4 there are 8 corners 45 degrees apart; r = 10 puts the inner ones at 3 by default.
    for (int i = 0; i < 2 * n; ++i) {
        double a = M_PI * i / n - M_PI / 2 + num(s, "rot", 0) * M_PI / 180;
        double r = i % 2 ? r2 : r1;
        ct.push_back({c.x + xf.lx(r) * std::cos(a), c.y + xf.ly(r) * std::sin(a)});
    }
    b.canvas.fill({ct}, b.color(s, "fill", sh.vars, "#fff", sh.alpha));
}

// The whole picture, e.g. darkened.
void paintTint(Brush& b, const Shape& sh) {
    // Uses the canvas size and not the transform, so even inside a thing it covers the whole
    // picture.
    b.canvas.fill({rectContour(0, 0, b.canvas.width(), b.canvas.height())},
                  b.color(sh.s, "color", sh.vars, "#000", sh.alpha));
}

// A thing drawn into "rect" (its 100 x 100 box stretched, mirrored with "flip"), with an optional label.
void paintUse(Brush& b, const Shape& sh) {
    const json& s = sh.s;
    const Xf& xf = sh.xf;
    const json& th = b.d.thing(b.str(s, "thing", sh.vars));
    const auto& r = s.at("rect");
    double rx = r[0], ry = r[1], rw = r[2], rh = r[3];
    Xf inner;
    inner.k = xf.k;
    bool flip = s.value("flip", false);
    // A flip starts at the right edge and runs backwards: for x = 10 and w = 50, lx is 60 and the
    // horizontal factor -0.5, so the thing's 0 lands at 60 and its 100 at 10.
    double lx = flip ? rx + rw : rx;
    inner.ox = xf.ox + lx * xf.sx;
    inner.oy = xf.oy + ry * xf.sy;
    inner.sx = xf.sx * rw / 100.0 * (flip ? -1 : 1);
    inner.sy = xf.sy * rh / 100.0;
    // The raised depth is what lets shapes() stop a thing that contains itself.
    b.shapes(th.at("shapes"), inner, useVars(th, s, sh.vars), sh.depth + 1);
    if (s.contains("label")) {
        std::string pos = s.value("labelAt", "bottom");
        // For y = 100 and h = 50 the label is centred at 108 for "top", 125 for "center", 158 for
        // "below" and 142 for "bottom", which any other value falls back to.
        double lyy = pos == "top"      ? ry + 8
                     : pos == "center" ? ry + rh / 2
                     : pos == "below"  ? ry + rh + 8
                                       : ry + rh - 8;
        json l = {{"t", "label"}, {"x", rx + rw / 2}, {"y", lyy}, {"text", s["label"]}};
        if (s.contains("labelSize")) l["size"] = s["labelSize"];
        // Drawn after the thing and with the outer transform, so the label lies on top and is
        // neither mirrored nor stretched.
        b.text(l, xf, sh.vars, 1, true);
    }
}

void paintClue(Brush& b, const Shape& sh) { b.clue(sh.s, sh.xf, sh.vars, sh.alpha); }

// The table is built on the first call, which C++ guarantees to happen once even when several
// threads paint at the same time. A new shape type needs a painter and an entry here.
const std::map<std::string, ShapePainter, std::less<>>& shapePainters() {
    static const std::map<std::string, ShapePainter, std::less<>> table{
        {"rect", paintRect}, {"ellipse", paintEllipse}, {"circle", paintCircle}, {"line", paintLine},
        {"poly", paintPoly}, {"text", paintText},       {"label", paintLabel},   {"arrow", paintArrow},
        {"dir", paintDir},   {"sym", paintSym},         {"star", paintStar},     {"tint", paintTint},
        {"use", paintUse},   {"clue", paintClue},
    };
    return table;
}

void Brush::shapes(const json& list, const Xf& xf, const json& vars, int depth) {
    // The top list has depth 0, so twelve nested uses pass and the thirteenth throws.
    if (depth > kMaxUseDepth) throw Error("things nest too deeply (a thing uses itself?)");
    for (const auto& s : list) {
        const std::string t = s.at("t").get<std::string>();
        const double alpha = num(s, "alpha", 1);
        auto it = shapePainters().find(t);
        if (it == shapePainters().end()) throw Error("shape type \"" + t + "\" is unknown");
        it->second(*this, Shape{s, xf, vars, depth, alpha});
    }
}

}  // namespace

// Paints over what the canvas already holds. The top list starts without variables; they come in
// through "use".
void paintShapes(const Description& d, Fonts& fonts, Canvas& c, const json& shapes, const Xf& xf) {
    Brush b(d, fonts, c, xf.k);
    b.shapes(shapes, xf, json::object(), 0);
}

}  // namespace assetgen
