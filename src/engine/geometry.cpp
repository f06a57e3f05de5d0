// Placement and transforms of display objects: reference points, scale and rotation, bounds, and
// the mapping between content and local coordinates that hit tests use.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/display.h"

namespace eng {

namespace {

// cos/sin of a clockwise angle in degrees, exact for quarter turns so that rotated arrows keep
// whole-point bounds.
void rotationOf(double deg, double& c, double& s) {
    // -90 gives q = -1; the remainder -1 is raised to 3, so c = 0 and s = -1. 450 gives q = 5 and
    // lands on index 1, the same as 90.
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

// Needs at least one point: with none, the starting infinities would come back as the result.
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

}  // namespace

void refFractions(RefPoint r, double& fx, double& fy) {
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
    // Reached only by a value outside the enum, which is treated as the centre.
    fx = fy = 0.5;
}

// The vector from the reference point to the top-left corner, before scale and rotation. A 40 by
// 20 box held at its centre gives (-20, -10).
Point DisplayObject::anchorOffset() const {
    double fx, fy;
    refFractions(ref_, fx, fy);
    Point sz = boxSize();
    return {-fx * sz.x, -fy * sz.y};
}

// Scales first, then rotates; swapping them would skew objects with unequal scales. (10, 0) with
// xScale 2 and a rotation of 90 becomes (0, 20). The position is not added, since this maps
// directions, not places.
Point DisplayObject::toParentVector(Point v) const {
    double c, s;
    rotationOf(rotation, c, s);
    double sx = v.x * xScale, sy = v.y * yScale;
    return {c * sx - s * sy, s * sx + c * sy};
}

// Changing an unscaled, unrotated 100 by 50 box from TopLeft to Center moves the offset from (0,
// 0) to (-50, -25), so x grows by 50 and y by 25 and nothing moves on screen.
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

// Bounds in the parent's coordinates: the object's own scale and rotation count, its ancestors' do
// not. All four corners are needed because rotation can make any of them the outermost; a 100 by
// 50 box turned by 90 is 50 wide and 100 high.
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
    // Measured from the top-left corner, without the anchor offset, because localToContent adds
    // that itself.
    Point corners[4] = {{0, 0}, {sz.x, 0}, {0, sz.y}, {sz.x, sz.y}};
    for (auto& c : corners) c = localToContent(c);
    return boundsOfPoints(corners, 4);
}

// Local coordinates have their origin at the object's top-left corner (unscaled units); a
// group's origin is its (x, y).
Point DisplayObject::localToContent(Point p) const {
    // Climbs from the object to the root; after each round p is in the coordinates of that
    // object's parent.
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
    // Stored leaf first and read backwards, because the outermost transform has to be undone
    // first.
    for (const DisplayObject* o = this; o; o = o->parent_) chain.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const DisplayObject* o = *it;
        double dx = p.x - o->x, dy = p.y - o->y;
        double c, s;
        rotationOf(o->rotation, c, s);
        // Inverse rotation.
        double rx = c * dx + s * dy, ry = -s * dx + c * dy;
        // A zero scale cannot be undone. The infinity, or a NaN that later steps make of it, fails
        // the range tests in hitsPoint, so a collapsed object is never hit.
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
    // Edges count as inside, with a tiny margin for rounding errors, so two boxes that share an
    // edge are both hit there.
    return l.x >= -eps && l.y >= -eps && l.x <= sz.x + eps && l.y <= sz.y + eps;
}

Rect Group::contentBounds() const {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& c : children_) {
        if (!c->isVisible) continue;
        // An empty group would report a zero-sized box at its origin and stretch the union towards
        // it.
        if (auto* g = dynamic_cast<const Group*>(c.get()); g && g->children_.empty()) continue;
        Rect r = c->contentBounds();
        // The first child sets the box outright; merging it with the initial zeros would pull the
        // content origin in.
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

}  // namespace eng
