#pragma once
// Plain geometry of the content area: points, rectangles, colours and reference points.

namespace eng {

struct Point {
    double x = 0, y = 0;
};
struct Rect {
    double x = 0, y = 0, w = 0, h = 0;  // left, top, width, height
    bool contains(Point p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};
struct Color {
    double r = 0, g = 0, b = 0, a = 1;  // each 0..1
};

enum class RefPoint {
    TopLeft,
    TopCenter,
    TopRight,
    CenterLeft,
    Center,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// Where the reference point sits within a box, as fractions of its width (fx) and height (fy).
void refFractions(RefPoint r, double& fx, double& fy);

}  // namespace eng
