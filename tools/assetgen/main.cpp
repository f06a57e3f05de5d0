// kormath-assetgen: builds the content pack (pictures, sounds, sprite sheet, pages, settings) from the
// content description in content/*.json.
//
// Usage: kormath-assetgen --content <dir> --out <dir> [--tune-wav <file>] [--threads N] [--only <id>]
//
// The description is a set of JSON files, each an object with any of:
//   "defaults": {"labelSize": 11, ...}
//   "things":   {"name": {"defaults": {vars}, "shapes": [...]}}  drawings in a 100 x 100 box
//   "images":   [entry, ...]
//   "files":    [{"path": p, "text": t} | {"path": p, "json": j} | {"path": p, "copy": file in content}]
//   "sounds":   {"rules": [{"match": "substring", "kind": ...}], "files": {"sound/x.wav": recipe}}
//   "tune":     recipe of the ending tune
// An image entry: {"path": "img/x.png" or "name": "virtual", "size": [w, h], "bg": colour,
//   "base": id (drawn first), "shapes": [...]}, a cut-out {"path", "size", "crop": id, "at": [x, y]}, or an
//   overlay drawn in place {"path", "size", "at": [x, y], "on": id, "shapes": [... in id's coordinates]}.
// Every entry with a path is written at its size (rounded) and as "@2x" at twice the size.
// Shapes ("t"): rect, ellipse, circle, line, poly, text, label, arrow, dir, sym, star, tint, use, clue.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "canvas.h"
#include "game/data/puzzleSolutions.h"
#include "game/sounds.h"
#include "synth.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace assetgen {

namespace {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

double num(const json& j, const char* k, double dflt = 0) {
    auto it = j.find(k);
    if (it == j.end()) return dflt;
    if (!it->is_number()) throw Error(std::string("field \"") + k + "\" must be a number");
    return it->get<double>();
}

// ---------------------------------------------------------------- fonts

class Fonts {
public:
    Fonts() {
        if (TTF_Init() != 0) throw Error(std::string("SDL_ttf: ") + TTF_GetError());
        regular_ = find("Noto Sans CJK JP:style=Regular");
        bold_ = find("Noto Sans CJK JP:style=Bold");
    }
    ~Fonts() {
        for (auto& [k, f] : open_) TTF_CloseFont(f);
        TTF_Quit();
    }
    // Renders one line (straight-alpha RGBA surface); the caller frees it. Serialised: FreeType shares
    // one library object between all fonts.
    SDL_Surface* render(const std::string& text, int px, bool bold, int outline, Color c) {
        std::lock_guard lock(mu_);
        TTF_Font* f = font(px, bold, outline);
        SDL_Color col{static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                      static_cast<Uint8>(c.b * 255), 255};
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.empty() ? " " : text.c_str(), col);
        if (!s) throw Error(std::string("text rendering failed: ") + TTF_GetError());
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        return conv;
    }
    int lineSkip(int px, bool bold) {
        std::lock_guard lock(mu_);
        return TTF_FontLineSkip(font(px, bold, 0));
    }
    int textWidth(const std::string& text, int px, bool bold) {
        std::lock_guard lock(mu_);
        int w = 0, h = 0;
        TTF_SizeUTF8(font(px, bold, 0), text.c_str(), &w, &h);
        return w;
    }

private:
    struct Face {
        std::string file;
        int index = 0;
    };
    static Face find(const char* pattern) {
        FcInit();
        FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
        FcConfigSubstitute(nullptr, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult res;
        FcPattern* m = FcFontMatch(nullptr, p, &res);
        Face face;
        if (m) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch)
                face.file = reinterpret_cast<char*>(file);
            FcPatternGetInteger(m, FC_INDEX, 0, &face.index);
            FcPatternDestroy(m);
        }
        FcPatternDestroy(p);
        if (face.file.empty())
            throw Error(std::string("no font found for ") + pattern + " (install fonts-noto-cjk)");
        return face;
    }
    TTF_Font* font(int px, bool bold, int outline) {
        int key = px * 4 + (bold ? 1 : 0) + outline * 100000;
        auto it = open_.find(key);
        if (it != open_.end()) return it->second;
        const Face& face = bold ? bold_ : regular_;
        TTF_Font* f = TTF_OpenFontIndex(face.file.c_str(), px, face.index);
        if (!f) throw Error("cannot open font " + face.file + ": " + TTF_GetError());
        if (outline > 0) TTF_SetFontOutline(f, outline);
        open_[key] = f;
        return f;
    }
    std::mutex mu_;
    Face regular_, bold_;
    std::map<int, TTF_Font*> open_;
};

// ---------------------------------------------------------------- description

struct Description {
    json defaults = json::object();
    std::map<std::string, json> things;
    std::map<std::string, json> images;  // by id: path, or name for virtual entries
    std::vector<std::string> order;      // ids in file order
    std::vector<json> files;
    json soundRules = json::array();
    json soundFiles = json::object();
    json tune = json::object();
    fs::path dir;
};

std::string entryId(const json& e) {
    if (e.contains("path")) return e["path"].get<std::string>();
    if (e.contains("name")) return e["name"].get<std::string>();
    throw Error("an image entry has neither \"path\" nor \"name\": " + e.dump().substr(0, 120));
}

// One icon per entry of the other-apps list: a coloured tile with the app's short name.
void addAppIcons(Description& d, const json& spec, const fs::path& dir) {
    fs::path list = dir / spec.at("from").get<std::string>();
    std::ifstream f(list);
    if (!f) throw Error("cannot read " + list.string() + " (the other-apps list)");
    json apps = json::parse(f);
    static const char* colours[] = {"#c0504d", "#4f81bd", "#9bbb59", "#8064a2", "#f79646", "#4bacc6",
                                    "#7f6084", "#c09030", "#508060", "#a05070", "#406890", "#806040"};
    int n = 0;
    for (const auto& a : apps) {
        std::string path = a.at("icon").get<std::string>();
        std::string caption = a.value("caption", "");
        std::string first = caption.substr(0, caption.find('\n'));
        std::string name = first.substr(first.rfind(' ') == std::string::npos ? 0 : first.rfind(' ') + 1);
        json e = {{"path", path},
                  {"size", spec.value("size", json::array({40, 40}))},
                  {"shapes", json::array({{{"t", "rect"},
                                           {"x", 1},
                                           {"y", 1},
                                           {"w", 38},
                                           {"h", 38},
                                           {"r", 8},
                                           {"fill", colours[n % 12]},
                                           {"stroke", "#ffffff"},
                                           {"lw", 2}},
                                          {{"t", "text"},
                                           {"x", 20},
                                           {"y", 20},
                                           {"text", name},
                                           {"size", name.size() > 6 ? 9 : 13},
                                           {"align", "c"},
                                           {"valign", "m"},
                                           {"bold", true},
                                           {"color", "#ffffff"}}})}};
        ++n;
        if (d.images.count(path)) continue;
        d.images[path] = e;
        d.order.push_back(path);
    }
}

Description load(const fs::path& dir) {
    Description d;
    d.dir = dir;
    std::vector<fs::path> paths;
    for (auto& p : fs::recursive_directory_iterator(dir))
        if (p.path().extension() == ".json" && p.path().filename() != "otherApps.json")
            paths.push_back(p.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths) {
        std::ifstream f(p);
        json j;
        try {
            j = json::parse(f);
        } catch (const std::exception& e) {
            throw Error(p.string() + ": " + e.what());
        }
        if (j.contains("defaults")) d.defaults.update(j["defaults"]);
        if (j.contains("things"))
            for (auto& [k, v] : j["things"].items()) d.things[k] = v;
        if (j.contains("images"))
            for (auto& e : j["images"]) {
                std::string id = entryId(e);
                if (d.images.count(id)) throw Error(p.string() + ": \"" + id + "\" is described twice");
                d.images[id] = e;
                d.order.push_back(id);
            }
        if (j.contains("files"))
            for (auto& e : j["files"]) d.files.push_back(e);
        if (j.contains("sounds")) {
            if (j["sounds"].contains("rules"))
                for (auto& r : j["sounds"]["rules"]) d.soundRules.push_back(r);
            if (j["sounds"].contains("files")) d.soundFiles.update(j["sounds"]["files"]);
        }
        if (j.contains("tune")) d.tune = j["tune"];
        if (j.contains("appIcons")) addAppIcons(d, j["appIcons"], dir);
    }
    return d;
}

// ---------------------------------------------------------------- drawing

struct Xf {
    double ox = 0, oy = 0, sx = 1, sy = 1;  // logical = o + s * local
    double k = 1;                           // pixels per logical point
    Pt p(double x, double y) const { return {(ox + x * sx) * k, (oy + y * sy) * k}; }
    double len(double l) const { return l * std::min(std::fabs(sx), std::fabs(sy)) * k; }
    double lx(double l) const { return l * std::fabs(sx) * k; }
    double ly(double l) const { return l * std::fabs(sy) * k; }
};

class Painter {
public:
    Painter(const Description& d, Fonts& fonts, Canvas& c, double k) : d_(d), fonts_(fonts), c_(c), k_(k) {}

    void shapes(const json& list, const Xf& xf, const json& vars, int depth = 0) {
        if (depth > 12) throw Error("things nest too deeply (a thing uses itself?)");
        for (const auto& s : list) shape(s, xf, vars, depth);
    }

private:
    std::string str(const json& s, const char* key, const json& vars, const std::string& dflt = "") {
        auto it = s.find(key);
        if (it == s.end()) return dflt;
        std::string v = it->get<std::string>();
        // "$name" refers to a variable of the thing being drawn.
        for (int guard = 0; !v.empty() && v[0] == '$' && guard < 8; ++guard) {
            auto vi = vars.find(v.substr(1));
            if (vi == vars.end()) throw Error("variable " + v + " is not set");
            v = vi->get<std::string>();
        }
        return v;
    }
    Color color(const json& s, const char* key, const json& vars, const std::string& dflt, double alpha) {
        Color c = parseColor(str(s, key, vars, dflt));
        c.a *= static_cast<float>(alpha);
        return c;
    }
    void fillStroke(const json& s, const Xf& xf, const json& vars, const std::vector<Contour>& body,
                    const std::function<std::vector<Contour>(double)>& ring, double alpha) {
        if (s.contains("fill")) c_.fill(body, color(s, "fill", vars, "none", alpha));
        if (s.contains("stroke")) {
            double lw = xf.len(num(s, "lw", 1.5));
            c_.fill(ring(lw), color(s, "stroke", vars, "#000", alpha));
        }
    }
    void line(Pt a, Pt b, double w, Color c) {
        c_.fill(thickLine(a, b, w), c);
        if (w > 2) {
            // Round joints: a disc at each end, drawn at a slightly smaller alpha overlap is acceptable.
            c_.fill({ellipseContour(a.x, a.y, w / 2, w / 2)}, c);
            c_.fill({ellipseContour(b.x, b.y, w / 2, w / 2)}, c);
        }
    }
    std::vector<Pt> pts(const json& s, const Xf& xf) {
        std::vector<Pt> out;
        const auto& a = s.at("pts");
        for (size_t i = 0; i + 1 < a.size(); i += 2)
            out.push_back(xf.p(a[i].get<double>(), a[i + 1].get<double>()));
        return out;
    }

    void text(const json& s, const Xf& xf, const json& vars, double alpha, bool label) {
        std::string t = str(s, "text", vars);
        double size = num(s, "size", label ? d_.defaults.value("labelSize", 11.0) : 12.0);
        if (s.value("scaled", false)) size *= std::min(std::fabs(xf.sx), std::fabs(xf.sy));
        int px = std::max(4, static_cast<int>(std::lround(size * k_)));
        bool bold = s.value("bold", label);
        Color col = color(s, "color", vars, label ? "#1a1a1a" : "#000000", alpha);
        std::string align = s.value("align", label ? "c" : "l");
        std::vector<std::string> lines;
        size_t pos = 0;
        while (true) {
            size_t nl = t.find('\n', pos);
            lines.push_back(t.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
            if (nl == std::string::npos) break;
            pos = nl + 1;
        }
        int skip = fonts_.lineSkip(px, bold);
        int maxW = 0;
        for (auto& l : lines) maxW = std::max(maxW, fonts_.textWidth(l, px, bold));
        Pt anchor = xf.p(num(s, "x"), num(s, "y"));
        double totalH = skip * static_cast<double>(lines.size());
        double top = anchor.y;
        if (s.value("valign", label ? "m" : "t") == std::string("m")) top -= totalH / 2;
        auto leftOf = [&](int w) {
            if (align == "c") return anchor.x - w / 2.0;
            if (align == "r") return anchor.x - w;
            return anchor.x;
        };
        std::string plate = str(s, "plate", vars, label ? "#fffbeee0" : "none");
        if (plate != "none") {
            double pad = 0.25 * px;
            Color pc = parseColor(plate);
            pc.a *= static_cast<float>(alpha);
            c_.fill({rectContour(leftOf(maxW) - pad * 1.5, top - pad * 0.3, maxW + pad * 3,
                                 totalH + pad * 0.6, pad * 1.5)},
                    pc);
        }
        std::string halo = str(s, "halo", vars, "none");
        for (size_t i = 0; i < lines.size(); ++i) {
            int w = fonts_.textWidth(lines[i], px, bold);
            int x = static_cast<int>(std::lround(leftOf(w)));
            int y = static_cast<int>(std::lround(top + i * skip));
            if (halo != "none") {
                int o = std::max(1, px / 8);
                Color hc = parseColor(halo);
                SDL_Surface* h = fonts_.render(lines[i], px, bold, o, hc);
                c_.blitRGBA(static_cast<const uint8_t*>(h->pixels), h->w, h->h, h->pitch, x - o, y - o,
                            hc.a * static_cast<float>(alpha));
                SDL_FreeSurface(h);
            }
            SDL_Surface* g = fonts_.render(lines[i], px, bold, 0, col);
            c_.blitRGBA(static_cast<const uint8_t*>(g->pixels), g->w, g->h, g->pitch, x, y, col.a);
            SDL_FreeSurface(g);
        }
    }

    // A block arrow pointing in dir, centred at (cx, cy), s wide.
    void dirArrow(const std::string& dir, double cx, double cy, double sz, const Xf& xf, Color c) {
        // Pointing up in a unit box, then turned.
        const double P[][2] = {{0, -0.5},    {0.45, 0},  {0.18, 0}, {0.18, 0.5},
                               {-0.18, 0.5}, {-0.18, 0}, {-0.45, 0}};
        double ang = dir == "up" ? 0 : dir == "right" ? 90 : dir == "down" ? 180 : dir == "left" ? 270 : -1;
        if (ang < 0) throw Error("direction \"" + dir + "\" is not up, right, down or left");
        double a = ang * M_PI / 180;
        Contour ct;
        for (auto& p : P) {
            double x = p[0] * std::cos(a) - p[1] * std::sin(a);
            double y = p[0] * std::sin(a) + p[1] * std::cos(a);
            ct.push_back(xf.p(cx + x * sz, cy + y * sz));
        }
        c_.fill({ct}, c);
    }

    void symbol(const std::string& kind, double cx, double cy, double sz, double lw, const Xf& xf, Color c) {
        double r = sz / 2;
        Pt ctr = xf.p(cx, cy);
        double rx = xf.lx(r), ry = xf.ly(r), w = xf.len(lw);
        if (kind == "circle") {
            c_.fill({ellipseContour(ctr.x, ctr.y, rx, ry),
                     reversed(ellipseContour(ctr.x, ctr.y, rx - w, ry - w))},
                    c);
        } else if (kind == "square") {
            c_.fill({rectContour(ctr.x - rx, ctr.y - ry, 2 * rx, 2 * ry),
                     reversed(rectContour(ctr.x - rx + w, ctr.y - ry + w, 2 * (rx - w), 2 * (ry - w)))},
                    c);
        } else if (kind == "triangle") {
            Contour o{{ctr.x, ctr.y - ry}, {ctr.x + rx, ctr.y + ry * 0.8}, {ctr.x - rx, ctr.y + ry * 0.8}};
            double s = 1 - 2.2 * w / std::max(1.0, rx);
            Contour in;
            double gy = ctr.y + ry * 0.2;  // centroid
            for (auto& p : o) in.push_back({ctr.x + (p.x - ctr.x) * s, gy + (p.y - gy) * s});
            c_.fill({o, reversed(in)}, c);
        } else {
            throw Error("symbol \"" + kind + "\" is not circle, triangle or square");
        }
    }

    void clue(const json& s, const Xf& xf, const json& vars, double alpha) {
        using namespace game::puzzle;
        std::string kind = s.at("kind").get<std::string>();
        const auto& r = s.at("rect");
        double x = r[0], y = r[1], w = r[2], h = r[3];
        Color c = color(s, "color", vars, "#202020", alpha);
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
            static const char* names[] = {"up", "right", "down", "left"};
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

    void shape(const json& s, const Xf& xf, const json& vars, int depth) {
        const std::string t = s.at("t").get<std::string>();
        const double alpha = num(s, "alpha", 1);
        if (t == "rect") {
            Pt a = xf.p(num(s, "x"), num(s, "y"));
            Pt b = xf.p(num(s, "x") + num(s, "w"), num(s, "y") + num(s, "h"));
            double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y), w = std::fabs(b.x - a.x),
                   h = std::fabs(b.y - a.y);
            double r = xf.len(num(s, "r", 0));
            if (s.contains("fill2")) {
                // Vertical gradient from fill to fill2, in bands.
                Color c1 = color(s, "fill", vars, "#000", alpha), c2 = color(s, "fill2", vars, "#000", alpha);
                int bands = std::max(1, static_cast<int>(h / 2));
                for (int i = 0; i < bands; ++i) {
                    float f = bands > 1 ? static_cast<float>(i) / (bands - 1) : 0.f;
                    Color c{c1.r + (c2.r - c1.r) * f, c1.g + (c2.g - c1.g) * f, c1.b + (c2.b - c1.b) * f,
                            c1.a + (c2.a - c1.a) * f};
                    // Bands keep inside the rounded corners: each is narrowed by the corner's
                    // inset at its edge nearer to the rectangle's top or bottom.
                    double yb0 = y0 + h * i / bands, yb1 = yb0 + h / bands;
                    auto inset = [&](double y) {
                        double dy = std::min(y - y0, y0 + h - y);
                        if (r <= 0 || dy >= r) return 0.0;
                        double k = r - std::max(dy, 0.0);
                        return r - std::sqrt(std::max(0.0, r * r - k * k));
                    };
                    double in = std::max(inset(yb0), inset(yb1));
                    if (w - 2 * in <= 0) continue;
                    c_.fill({rectContour(x0 + in, yb0, w - 2 * in, h / bands + 0.01)}, c);
                }
                json rest = s;
                rest.erase("fill");
                rest.erase("fill2");
                fillStroke(
                    rest, xf, vars, {},
                    [&](double lw) {
                        return std::vector<Contour>{
                            rectContour(x0 - lw / 2, y0 - lw / 2, w + lw, h + lw, r + lw / 2),
                            reversed(rectContour(x0 + lw / 2, y0 + lw / 2, w - lw, h - lw,
                                                 std::max(0.0, r - lw / 2)))};
                    },
                    alpha);
                return;
            }
            std::vector<Contour> body{rectContour(x0, y0, w, h, r)};
            if (s.contains("hole")) {
                // A frame: the rectangle with a rectangular opening left transparent.
                const auto& hr = s["hole"];
                Pt ha = xf.p(hr[0].get<double>(), hr[1].get<double>());
                Pt hb = xf.p(hr[0].get<double>() + hr[2].get<double>(),
                             hr[1].get<double>() + hr[3].get<double>());
                body.push_back(reversed(rectContour(std::min(ha.x, hb.x), std::min(ha.y, hb.y),
                                                    std::fabs(hb.x - ha.x), std::fabs(hb.y - ha.y))));
            }
            fillStroke(
                s, xf, vars, body,
                [&](double lw) {
                    return std::vector<Contour>{
                        rectContour(x0 - lw / 2, y0 - lw / 2, w + lw, h + lw, r + lw / 2),
                        reversed(rectContour(x0 + lw / 2, y0 + lw / 2, w - lw, h - lw,
                                             std::max(0.0, r - lw / 2)))};
                },
                alpha);
        } else if (t == "ellipse" || t == "circle") {
            double cx, cy, rx, ry;
            if (t == "circle") {
                cx = num(s, "cx"), cy = num(s, "cy"), rx = ry = num(s, "r");
            } else if (s.contains("x")) {
                rx = num(s, "w") / 2, ry = num(s, "h") / 2, cx = num(s, "x") + rx, cy = num(s, "y") + ry;
            } else {
                cx = num(s, "cx"), cy = num(s, "cy"), rx = num(s, "rx"), ry = num(s, "ry");
            }
            Pt c = xf.p(cx, cy);
            double prx = xf.lx(rx), pry = xf.ly(ry);
            fillStroke(
                s, xf, vars, {ellipseContour(c.x, c.y, prx, pry)},
                [&](double lw) {
                    return std::vector<Contour>{ellipseContour(c.x, c.y, prx + lw / 2, pry + lw / 2),
                                                reversed(ellipseContour(c.x, c.y, std::max(0.0, prx - lw / 2),
                                                                        std::max(0.0, pry - lw / 2)))};
                },
                alpha);
        } else if (t == "line") {
            Color c = color(s, "color", vars, "#000", alpha);
            double w = xf.len(num(s, "lw", 1.5));
            if (s.contains("pts")) {
                auto p = pts(s, xf);
                for (size_t i = 0; i + 1 < p.size(); ++i) line(p[i], p[i + 1], w, c);
            } else {
                line(xf.p(num(s, "x1"), num(s, "y1")), xf.p(num(s, "x2"), num(s, "y2")), w, c);
            }
        } else if (t == "poly") {
            auto p = pts(s, xf);
            if (s.contains("fill")) c_.fill({p}, color(s, "fill", vars, "none", alpha));
            if (s.contains("stroke")) {
                Color c = color(s, "stroke", vars, "#000", alpha);
                double w = xf.len(num(s, "lw", 1.5));
                for (size_t i = 0; i < p.size(); ++i) line(p[i], p[(i + 1) % p.size()], w, c);
            }
        } else if (t == "text" || t == "label") {
            text(s, xf, vars, alpha, t == "label");
        } else if (t == "arrow") {
            Color c = color(s, "color", vars, "#000", alpha);
            Pt a = xf.p(num(s, "x1"), num(s, "y1")), b = xf.p(num(s, "x2"), num(s, "y2"));
            double w = xf.len(num(s, "lw", 2));
            double hd = xf.len(num(s, "head", num(s, "lw", 2) * 3.5));
            double len = std::hypot(b.x - a.x, b.y - a.y);
            if (len < 1e-6) return;
            double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
            Pt base{b.x - ux * hd, b.y - uy * hd};
            line(a, base, w, c);
            c_.fill({{b,
                      {base.x - uy * hd * 0.6, base.y + ux * hd * 0.6},
                      {base.x + uy * hd * 0.6, base.y - ux * hd * 0.6}}},
                    c);
        } else if (t == "dir") {
            dirArrow(str(s, "dir", vars), num(s, "cx"), num(s, "cy"), num(s, "s", 20), xf,
                     color(s, "color", vars, "#000", alpha));
        } else if (t == "sym") {
            double sz = num(s, "s", 20);
            symbol(str(s, "kind", vars), num(s, "cx"), num(s, "cy"), sz,
                   num(s, "lw", std::max(1.5, sz * 0.12)), xf, color(s, "color", vars, "#000", alpha));
        } else if (t == "star") {
            Pt c = xf.p(num(s, "cx"), num(s, "cy"));
            int n = static_cast<int>(num(s, "n", 4));
            double r1 = num(s, "r", 10), r2 = num(s, "r2", r1 * 0.3);
            Contour ct;
            for (int i = 0; i < 2 * n; ++i) {
                double a = M_PI * i / n - M_PI / 2 + num(s, "rot", 0) * M_PI / 180;
                double r = i % 2 ? r2 : r1;
                ct.push_back({c.x + xf.lx(r) * std::cos(a), c.y + xf.ly(r) * std::sin(a)});
            }
            c_.fill({ct}, color(s, "fill", vars, "#fff", alpha));
        } else if (t == "tint") {
            c_.fill({rectContour(0, 0, c_.width(), c_.height())}, color(s, "color", vars, "#000", alpha));
        } else if (t == "use") {
            std::string name = str(s, "thing", vars);
            auto it = d_.things.find(name);
            if (it == d_.things.end()) throw Error("thing \"" + name + "\" is not described");
            const json& th = it->second;
            const auto& r = s.at("rect");
            double rx = r[0], ry = r[1], rw = r[2], rh = r[3];
            Xf inner;
            inner.k = xf.k;
            bool flip = s.value("flip", false);
            double lx = flip ? rx + rw : rx;
            inner.ox = xf.ox + lx * xf.sx;
            inner.oy = xf.oy + ry * xf.sy;
            inner.sx = xf.sx * rw / 100.0 * (flip ? -1 : 1);
            inner.sy = xf.sy * rh / 100.0;
            json v = th.value("defaults", json::object());
            // Variables of the use resolve against the enclosing thing's variables first.
            if (s.contains("vars"))
                for (auto& [k, val] : s["vars"].items()) {
                    std::string sv = val.get<std::string>();
                    if (!sv.empty() && sv[0] == '$') {
                        auto vi = vars.find(sv.substr(1));
                        if (vi == vars.end()) throw Error("variable " + sv + " is not set");
                        sv = vi->get<std::string>();
                    }
                    v[k] = sv;
                }
            if (alpha < 1) v["_alpha"] = alpha;
            shapes(th.at("shapes"), inner, v, depth + 1);
            if (s.contains("label")) {
                std::string pos = s.value("labelAt", "bottom");
                double lyy = pos == "top"      ? ry + 8
                             : pos == "center" ? ry + rh / 2
                             : pos == "below"  ? ry + rh + 8
                                               : ry + rh - 8;
                json l = {{"t", "label"}, {"x", rx + rw / 2}, {"y", lyy}, {"text", s["label"]}};
                if (s.contains("labelSize")) l["size"] = s["labelSize"];
                text(l, xf, vars, 1, true);
            }
        } else if (t == "clue") {
            clue(s, xf, vars, alpha);
        } else {
            throw Error("shape type \"" + t + "\" is unknown");
        }
    }

    const Description& d_;
    Fonts& fonts_;
    Canvas& c_;
    double k_;
};

// ---------------------------------------------------------------- rendering with a shared cache

class Renderer {
public:
    Renderer(const Description& d, Fonts& f) : d_(d), fonts_(f) {}

    // The entry at the given scale (1 or 2), at its pixel size.
    std::shared_ptr<const Canvas> get(const std::string& id, int scale) {
        std::string key = id + "@" + std::to_string(scale);
        std::promise<std::shared_ptr<const Canvas>> mine;
        std::shared_future<std::shared_ptr<const Canvas>> fut;
        bool renderHere = false;
        {
            std::lock_guard lock(mu_);
            auto it = cache_.find(key);
            if (it != cache_.end()) {
                fut = it->second;
            } else {
                fut = mine.get_future().share();
                cache_[key] = fut;
                renderHere = true;
            }
        }
        // The first asker renders (outside the lock); the others wait for its result.
        if (renderHere) {
            try {
                mine.set_value(std::make_shared<const Canvas>(draw(id, scale)));
            } catch (...) {
                mine.set_exception(std::current_exception());
            }
        }
        return fut.get();
    }

    static std::pair<int, int> pixelSize(const json& e, int scale) {
        auto sz = size(e);
        return {std::max(1, static_cast<int>(std::lround(sz.first * scale))),
                std::max(1, static_cast<int>(std::lround(sz.second * scale)))};
    }
    static std::pair<double, double> size(const json& e) {
        if (!e.contains("size")) return {480, 320};
        return {e["size"][0].get<double>(), e["size"][1].get<double>()};
    }

private:
    const json& entry(const std::string& id) const {
        auto it = d_.images.find(id);
        if (it == d_.images.end()) throw Error("\"" + id + "\" is not described");
        return it->second;
    }

    void paint(const json& e, Painter& p, const Xf& xf, Canvas& c, int depth) {
        if (depth > 16) throw Error("\"base\" entries form a loop");
        if (e.contains("base")) paint(entry(e["base"].get<std::string>()), p, xf, c, depth + 1);
        if (e.contains("bg"))
            c.fill({rectContour(0, 0, c.width(), c.height())}, parseColor(e["bg"].get<std::string>()));
        if (e.contains("shapes")) p.shapes(e["shapes"], xf, json::object());
    }

    Canvas draw(const std::string& id, int scale) {
        const json& e = entry(id);
        auto [pw, ph] = pixelSize(e, scale);
        if (e.contains("crop")) {
            std::string src = e["crop"].get<std::string>();
            auto full = get(src, scale);
            double ax = e.at("at")[0].get<double>(), ay = e.at("at")[1].get<double>();
            return full->crop(static_cast<int>(std::lround(ax * scale)),
                              static_cast<int>(std::lround(ay * scale)), pw, ph);
        }
        const int ss = scale == 1 ? 3 : 2;
        if (e.contains("on")) {
            // An overlay drawn in place: the picture it lies on, with this entry's shapes added in that
            // picture's coordinates, cut out at "at" - so it lines up with what lies beneath.
            const json& under = entry(e["on"].get<std::string>());
            auto [uw, uh] = pixelSize(under, scale);
            Canvas full(uw * ss, uh * ss);
            Xf xf;
            xf.k = scale * ss;
            Painter p(d_, fonts_, full, xf.k);
            paint(under, p, xf, full, 0);
            if (e.contains("shapes")) p.shapes(e["shapes"], xf, json::object());
            Canvas down = full.downsample(ss);
            double ax = e.at("at")[0].get<double>(), ay = e.at("at")[1].get<double>();
            return down.crop(static_cast<int>(std::lround(ax * scale)),
                             static_cast<int>(std::lround(ay * scale)), pw, ph);
        }
        Canvas c(pw * ss, ph * ss);
        Xf xf;
        xf.k = scale * ss;
        Painter p(d_, fonts_, c, xf.k);
        bool drawn = e.contains("shapes") || e.contains("base") || e.contains("bg");
        if (!drawn) {
            // Not yet described: a visible placeholder that names the file.
            auto [w, h] = size(e);
            json ph_ = json::array({{{"t", "rect"},
                                     {"x", 0},
                                     {"y", 0},
                                     {"w", w},
                                     {"h", h},
                                     {"fill", "#c8b8e8"},
                                     {"stroke", "#604080"},
                                     {"lw", 2}},
                                    {{"t", "label"},
                                     {"x", w / 2},
                                     {"y", h / 2},
                                     {"text", fs::path(id).stem().string()},
                                     {"size", std::min(10.0, h / 3)}}});
            p.shapes(ph_, xf, json::object());
        } else {
            paint(e, p, xf, c, 0);
        }
        return c.downsample(ss);
    }

    const Description& d_;
    Fonts& fonts_;
    std::mutex mu_;
    std::map<std::string, std::shared_future<std::shared_ptr<const Canvas>>> cache_;
};

std::string at2x(const std::string& path) {
    auto dot = path.rfind('.');
    return path.substr(0, dot) + "@2x" + path.substr(dot);
}

void save(const Canvas& c, const fs::path& file) {
    fs::create_directories(file.parent_path());
    auto bytes = c.toRGBA8();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), c.width(), c.height(), 32,
                                                        c.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw Error(std::string("SDL: ") + SDL_GetError());
    int rc;
    std::string tmp = file.string() + ".tmp";
    if (file.extension() == ".jpg") {
        // JPEG has no alpha: flatten on black.
        SDL_Surface* rgb =
            SDL_CreateRGBSurfaceWithFormat(0, c.width(), c.height(), 24, SDL_PIXELFORMAT_RGB24);
        SDL_FillRect(rgb, nullptr, 0);
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(s, nullptr, rgb, nullptr);
        rc = IMG_SaveJPG(rgb, tmp.c_str(), 92);
        SDL_FreeSurface(rgb);
    } else {
        rc = IMG_SavePNG(s, tmp.c_str());
    }
    SDL_FreeSurface(s);
    if (rc != 0) throw Error("cannot write " + file.string() + ": " + IMG_GetError());
    fs::rename(tmp, file);
}

uint32_t hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

}  // namespace

int run(int argc, char** argv) {
    fs::path contentDir, outDir, tuneWav;
    unsigned threads = 0;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw Error(a + " needs a value");
            return argv[++i];
        };
        if (a == "--content")
            contentDir = next();
        else if (a == "--out")
            outDir = next();
        else if (a == "--tune-wav")
            tuneWav = next();
        else if (a == "--threads")
            threads = static_cast<unsigned>(std::stoul(next()));
        else if (a == "--only")
            only = next();
        else
            throw Error("unknown argument " + a);
    }
    if (contentDir.empty() || outDir.empty()) throw Error("usage: kormath-assetgen --content DIR --out DIR");
    Description d = load(contentDir);
    if (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) == 0) throw Error(std::string("SDL_image: ") + IMG_GetError());
    Fonts fonts;
    Renderer renderer(d, fonts);

    struct Job {
        std::function<void()> run;
        std::string what;
    };
    std::vector<Job> jobs;
    int images = 0;
    for (const auto& id : d.order) {
        const json& e = d.images[id];
        if (!e.contains("path")) continue;
        if (!only.empty() && id.find(only) == std::string::npos) continue;
        ++images;
        for (int scale : {1, 2}) {
            fs::path file = outDir / (scale == 1 ? id : at2x(id));
            jobs.push_back(
                {[&renderer, id, scale, file] { save(*renderer.get(id, scale), file); }, file.string()});
        }
    }
    int sounds = 0;
    if (only.empty()) {
        for (const auto& entry : game::kSoundTable) {
            std::string path(entry.file);
            if (path.ends_with(".mp3")) continue;  // the tune, encoded by the build
            ++sounds;
            json recipe = json::object();
            for (const auto& r : d.soundRules)
                if (path.find(r.at("match").get<std::string>()) != std::string::npos) {
                    recipe = r;
                    break;
                }
            if (d.soundFiles.contains(path)) recipe.update(d.soundFiles[path]);
            fs::path file = outDir / path;
            jobs.push_back({[recipe, file, path] {
                                fs::create_directories(file.parent_path());
                                writeWav(file.string(), synthEffect(recipe, hash(path)),
                                         recipe.value("peakDb", -18.0));
                            },
                            file.string()});
        }
        if (!tuneWav.empty()) {
            jobs.push_back({[&d, tuneWav] {
                                fs::create_directories(tuneWav.parent_path());
                                writeWav(tuneWav.string(), synthTune(d.tune), d.tune.value("peakDb", -14.0));
                            },
                            tuneWav.string()});
        }
        for (const auto& f : d.files) {
            fs::path file = outDir / f.at("path").get<std::string>();
            fs::create_directories(file.parent_path());
            if (f.contains("copy")) {
                fs::path src = d.dir / f["copy"].get<std::string>();
                if (!fs::exists(src)) throw Error("file to copy " + src.string() + " does not exist");
                fs::copy_file(src, file, fs::copy_options::overwrite_existing);
            } else {
                std::ofstream o(file, std::ios::binary);
                if (f.contains("json"))
                    o << f["json"].dump(2) << "\n";
                else
                    o << f.at("text").get<std::string>();
                if (!o) throw Error("cannot write " + file.string());
            }
        }
    }

    if (threads == 0) threads = std::max(2u, std::thread::hardware_concurrency());
    std::atomic<size_t> nextJob{0};
    std::mutex errMu;
    std::vector<std::string> errors;
    auto worker = [&] {
        while (true) {
            size_t i = nextJob++;
            if (i >= jobs.size()) return;
            try {
                jobs[i].run();
            } catch (const std::exception& e) {
                std::lock_guard lock(errMu);
                errors.push_back(jobs[i].what + ": " + e.what());
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    for (const auto& e : errors) std::cerr << "assetgen: " << e << "\n";
    if (!errors.empty()) return 1;
    std::cout << "assetgen: " << images << " images (" << images * 2 << " files with @2x), " << sounds
              << " sounds written to " << outDir.string() << "\n";
    IMG_Quit();
    return 0;
}

}  // namespace assetgen

int main(int argc, char** argv) {
    try {
        return assetgen::run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
}
