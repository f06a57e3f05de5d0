#pragma once
// A supersampled RGBA canvas with one fill primitive (even-odd polygons with several contours) on
// which every shape of the content description is built.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};

// "#rgb", "#rrggbb", "#rrggbbaa", "none"/"transparent"; throws std::runtime_error on anything else.
Color parseColor(const std::string& s);

struct Pt {
    double x, y;
};
using Contour = std::vector<Pt>;

class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.f) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Fills the even-odd interior of the contours (pixel coordinates) with c.
    void fill(const std::vector<Contour>& contours, Color c);
    void clear(Color c);
    // Composites a straight-alpha RGBA8 image (e.g. rendered text) at pixel (x, y), tinted by alpha.
    void blitRGBA(const uint8_t* src, int sw, int sh, int pitch, int x, int y, float alpha);
    // Box-filters down by an integer factor.
    Canvas downsample(int factor) const;
    // Copies the pixel rectangle (clamped to the canvas; outside is transparent).
    Canvas crop(int x, int y, int w, int h) const;
    // Straight-alpha RGBA8 bytes.
    std::vector<uint8_t> toRGBA8() const;

private:
    int w_, h_;
    std::vector<float> px_;  // premultiplied RGBA
};

// Contour helpers in pixel space.
Contour rectContour(double x, double y, double w, double h, double radius = 0);
Contour ellipseContour(double cx, double cy, double rx, double ry, int segments = 0);
Contour reversed(Contour c);
// A thick segment with round ends, as contours to fill.
std::vector<Contour> thickLine(Pt a, Pt b, double width);

}  // namespace assetgen
