#pragma once
// Draws the shapes of the content description on a canvas. Shapes ("t"): rect, ellipse, circle, line,
// poly, text, label, arrow, dir, sym, star, tint, use, clue.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "canvas.h"
#include "description.h"
#include "fonts.h"

namespace assetgen {

// Where shapes land: logical = o + s * local, then k pixels per logical point.
struct Xf {
    double ox = 0, oy = 0, sx = 1, sy = 1;
    double k = 1;
    Pt p(double x, double y) const { return {(ox + x * sx) * k, (oy + y * sy) * k}; }
    double len(double l) const { return l * std::min(std::fabs(sx), std::fabs(sy)) * k; }
    double lx(double l) const { return l * std::fabs(sx) * k; }
    double ly(double l) const { return l * std::fabs(sy) * k; }
};

// Paints the list of shapes of a picture (no thing variables are set at this level).
void paintShapes(const Description& d, Fonts& fonts, Canvas& c, const nlohmann::json& shapes, const Xf& xf);

}  // namespace assetgen
