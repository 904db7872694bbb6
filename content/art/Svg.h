#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// A few helpers for writing SVG by hand. The rasteriser we ship with draws only
// a subset of SVG, so everything here sticks to it: hex colours, gradients in
// percentages or user space, <defs> ahead of the shapes that use them.
namespace wp::svg {

// printf into a std::string; %g keeps coordinates short.
std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "#rrggbb" arithmetic, so a palette can be derived from one base colour.
struct Rgb {
    float r = 0, g = 0, b = 0;
    static Rgb Hex(std::string_view hex);
    std::string Str() const;
};
std::string Mix(std::string_view a, std::string_view b, float t);
std::string Darker(std::string_view hex, float amount);   // towards black
std::string Lighter(std::string_view hex, float amount);  // towards white

struct Stop {
    float offset;  // 0..100 percent
    std::string colour;
    float opacity = 1;
};

// Gradients over the shape's bounding box, coordinates in percent.
std::string Linear(std::string_view id, float x1, float y1, float x2, float y2,
                   std::initializer_list<Stop> stops);
std::string Radial(std::string_view id, float cx, float cy, float r, std::initializer_list<Stop> stops);
// Gradients in the document's own units, for shapes (strokes, groups) whose
// bounding box would give the wrong spread.
std::string LinearUser(std::string_view id, float x1, float y1, float x2, float y2,
                       std::initializer_list<Stop> stops);
std::string RadialUser(std::string_view id, float cx, float cy, float r, std::initializer_list<Stop> stops);

// One document: defs are collected apart and written first.
class Doc {
  public:
    Doc(float width, float height) : width(width), height(height) {}
    Doc& Def(std::string_view s);
    Doc& Add(std::string_view s);
    std::string Str() const;

    float width, height;

  private:
    std::string defs;
    std::string body;
};

// An affine map of the plane, SVG's matrix(a b c d e f), for baking transforms
// into path data. The rasteriser's cost grows with the number of shapes times
// the picture's area, so many small shapes drawn alike are far cheaper as one path.
struct Xform {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    static Xform Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Xform Rotate(double degrees);  // about the origin, clockwise on screen as in SVG
    static Xform Scale(double s) { return {s, 0, 0, s, 0, 0}; }
    // About a point, as rotate(degrees x y).
    static Xform Rotate(double degrees, double x, double y);
    // This map after `inner` (the order an SVG transform list reads in).
    Xform operator*(const Xform& inner) const;
};
// A closed run of cubic curves: a start point, then three points per curve, mapped by t.
std::string CubicPath(std::span<const float> points, const Xform& t = {});
// An ellipse mapped by t, as the four cubic curves the rasteriser makes of <ellipse>.
std::string EllipsePath(float cx, float cy, float rx, float ry, const Xform& t = {});

// Round-capped, round-joined stroke attributes, the house outline.
std::string Line(std::string_view colour, float width);
// A regular star's outline as path data.
std::string StarPath(float cx, float cy, float outer, float inner, int points, float rotationDeg = -90);
// A rounded rectangle as path data (for shapes that need a path, e.g. gradients on strokes).
std::string RoundRectPath(float x, float y, float w, float h, float r);

}  // namespace wp::svg
