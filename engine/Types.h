/*
 * Holds the points, sizes, rectangles, colours and affine transforms that the engine passes by
 * value. Coordinates are stored as float, while Affine works in double and narrows only when it
 * gives back a point. Nothing here checks its input, so a caller tests invertible before asking
 * for an inverse.
 */
#pragma once
// Plain value types shared by the whole engine layer.
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison with no tolerance: two points that differ by a rounding error are unequal.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// Origin at the lower-left corner. Edges count as inside; an empty rectangle holds nothing.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width * 0.5f; }
    float midY() const { return origin.y + size.height * 0.5f; }
    // Written as a negated greater-than so that a NaN size counts as empty, as zero and negative
    // sizes do.
    bool empty() const { return !(size.width > 0.0f) || !(size.height > 0.0f); }
    bool containsPoint(const Vec2& p) const {
        return !empty() && p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Touching edges count as meeting: x ranges 0 to 10 and 10 to 15 intersect, because 10 is not
    // less than 10.
    bool intersectsRect(const Rect& r) const {
        return !empty() && !r.empty() &&
               !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
};

struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine identity() { return {}; }
    // this applied after `inner` (this * inner).
    Affine operator*(const Affine& m) const {
        // Applying the product equals applying m first and this second. A scale by 2 times a shift
        // by 3 gives tx = 2 * 3 + 0 = 6.
        return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    Vec2 apply(const Vec2& p) const {
        return {static_cast<float>(a * p.x + c * p.y + tx), static_cast<float>(b * p.x + d * p.y + ty)};
    }
    double determinant() const { return a * d - b * c; }
    // A uniform scale of 0.001 has determinant 1e-6 and passes; a zero scale on one axis gives 0
    // and fails.
    bool invertible() const { return std::fabs(determinant()) > 1e-12; }
    Affine inverse() const {
        // Divides by the determinant, so it must not be zero. The shift is negated and sent
        // through the inverted matrix: a scale by 2 with tx 6 becomes 0.5 with tx -3.
        double det = determinant();
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Axis-aligned box of a rectangle under this transform.
    Rect applyRect(const Rect& r) const;
};

}  // namespace eng
