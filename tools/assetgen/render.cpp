#include "render.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "error.h"
#include "painter.h"

using nlohmann::json;

namespace assetgen {

namespace {

// The entry painted: its bases first, each with its background colour and its shapes.
void paintLayers(const Description& d, Fonts& fonts, const json& e, const Xf& xf, Canvas& c) {
    for (const json* layer : d.layers(e)) {
        if (layer->contains("bg"))
            c.fill({rectContour(0, 0, c.width(), c.height())}, parseColor((*layer)["bg"].get<std::string>()));
        if (layer->contains("shapes")) paintShapes(d, fonts, c, (*layer)["shapes"], xf);
    }
}

// An "on" or "crop" chain longer than this is taken for a loop.
constexpr int kMaxChain = 16;

// The picture an entry lies on in the end: follows "on" and "crop" down to a picture drawn by
// itself (the stage picture, for the overlays of a scene).
const json& ground(const Description& d, const json& e) {
    const json* g = &e;
    for (int depth = 0; g->contains("on") || g->contains("crop"); ++depth) {
        if (depth == kMaxChain) throw Error("\"on\" and \"crop\" entries form a loop at " + entryId(e));
        g = &d.entry((*g)[g->contains("on") ? "on" : "crop"].get<std::string>());
    }
    return *g;
}

// The entry painted where it lies on its ground picture: that picture first, then every overlay
// of the chain up to this one with its own shapes, all in the ground picture's coordinates. A
// cut-out stands for the picture it is cut from.
void paintInPlace(const Description& d, Fonts& fonts, const json& e, const Xf& xf, Canvas& c, int depth = 0) {
    if (depth > kMaxChain) throw Error("\"on\" and \"crop\" entries form a loop at " + entryId(e));
    if (e.contains("on")) {
        paintInPlace(d, fonts, d.entry(e["on"].get<std::string>()), xf, c, depth + 1);
        if (e.contains("shapes")) paintShapes(d, fonts, c, e["shapes"], xf);
    } else if (e.contains("crop")) {
        paintInPlace(d, fonts, d.entry(e["crop"].get<std::string>()), xf, c, depth + 1);
    } else {
        paintLayers(d, fonts, e, xf, c);
    }
}

// The pixel rectangle of a cut-out at "at", the entry's size.
Canvas cutOut(const Canvas& full, const json& e, int scale, std::pair<int, int> size) {
    double ax = e.at("at")[0].get<double>(), ay = e.at("at")[1].get<double>();
    return full.crop(static_cast<int>(std::lround(ax * scale)), static_cast<int>(std::lround(ay * scale)),
                     size.first, size.second);
}

}  // namespace

std::shared_ptr<const Canvas> Renderer::get(const std::string& id, int scale) {
    return cache_.get(id + "@" + std::to_string(scale), [&] { return draw(id, scale); });
}

std::pair<int, int> Renderer::pixelSize(const json& e, int scale) {
    auto sz = entrySize(e);
    return {std::max(1, static_cast<int>(std::lround(sz.first * scale))),
            std::max(1, static_cast<int>(std::lround(sz.second * scale)))};
}

Canvas Renderer::draw(const std::string& id, int scale) {
    const json& e = d_.entry(id);
    auto px = pixelSize(e, scale);
    if (e.contains("crop")) return cutOut(*get(e["crop"].get<std::string>(), scale), e, scale, px);
    // Drawn with 3 x 3 samples per pixel at scale 1, 2 x 2 at scale 2.
    const int ss = scale == 1 ? 3 : 2;
    Xf xf;
    xf.k = scale * ss;
    if (e.contains("on")) {
        // An overlay drawn in place: the picture it lies on (down to the stage picture, when that
        // one is an overlay too), with this entry's shapes added in that picture's coordinates, cut
        // out at "at" - so it lines up with what lies beneath.
        auto [uw, uh] = pixelSize(ground(d_, e), scale);
        Canvas full(uw * ss, uh * ss);
        paintInPlace(d_, fonts_, e, xf, full);
        return cutOut(full.downsample(ss), e, scale, px);
    }
    Canvas c(px.first * ss, px.second * ss);
    bool drawn = e.contains("shapes") || e.contains("base") || e.contains("bg");
    if (!drawn) {
        // Not yet described: a visible placeholder that names the file.
        auto [w, h] = entrySize(e);
        json placeholder = json::array({{{"t", "rect"},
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
                                         {"text", std::filesystem::path(id).stem().string()},
                                         {"size", std::min(10.0, h / 3)}}});
        paintShapes(d_, fonts_, c, placeholder, xf);
    } else {
        paintLayers(d_, fonts_, e, xf, c);
    }
    return c.downsample(ss);
}

}  // namespace assetgen
