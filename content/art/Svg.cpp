/*
 * Builds SVG text piece by piece. Fmt does the printf formatting beneath the colour, gradient,
 * stroke and document writers, while the path functions return the contents of a path's d
 * attribute. Colours arrive as hex strings, become floats in Rgb for mixing, and go back to hex. A
 * Doc gathers finished strings in two buffers, and Str joins them with the defs first, whatever
 * order the calls came in.
 */
#include "content/art/Svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <numbers>

namespace wp::svg {

std::string Fmt(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up a va_list, so it runs on a copy and args stays fresh for the pass
    // that writes.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // vsnprintf returns a negative number on an encoding error; the clamp turns that into an empty
    // string.
    std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
    // The extra 1 is room for the terminating null, which lands on the string's own terminator.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

// The '#' is optional, fewer than six digits give black, and digits past the sixth are ignored.
// "#ff8000" gives 1, about 0.502, and 0. std::stoi throws on a pair that doesn't begin with a hex
// digit.
Rgb Rgb::Hex(std::string_view hex) {
    if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
    auto byte = [&](size_t i) {
        return static_cast<float>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)) / 255.0f;
    };
    if (hex.size() < 6) return {};
    return {byte(0), byte(2), byte(4)};
}

// Clamping first keeps each channel to two digits; 0.5 becomes 127.5, rounds to 128 and prints as
// "80".
std::string Rgb::Str() const {
    auto c = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return Fmt("#%02x%02x%02x", c(r), c(g), c(b));
}

// Blends the stored channel values directly: t = 0 gives a, t = 1 gives b. Beyond that range it
// extrapolates, and Str clamps the result. White mixed 0.25 towards black is "#bfbfbf".
std::string Mix(std::string_view a, std::string_view b, float t) {
    const Rgb x = Rgb::Hex(a), y = Rgb::Hex(b);
    return Rgb{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t}.Str();
}

std::string Darker(std::string_view hex, float amount) {
    return Mix(hex, "#000000", amount);
}
std::string Lighter(std::string_view hex, float amount) {
    return Mix(hex, "#ffffff", amount);
}

namespace {

std::string Stops(std::initializer_list<Stop> stops) {
    std::string out;
    for (const Stop& s : stops)
        out += Fmt("<stop offset=\"%g%%\" stop-color=\"%s\" stop-opacity=\"%g\"/>", s.offset,
                   s.colour.c_str(), s.opacity);
    return out;
}

}  // namespace

std::string Linear(std::string_view id, float x1, float y1, float x2, float y2,
                   std::initializer_list<Stop> stops) {
    // A string_view need not end in a null, so "%.*s" is given its length as an int.
    return Fmt("<linearGradient id=\"%.*s\" x1=\"%g%%\" y1=\"%g%%\" x2=\"%g%%\" y2=\"%g%%\">",
               static_cast<int>(id.size()), id.data(), x1, y1, x2, y2) +
           Stops(stops) + "</linearGradient>";
}

std::string Radial(std::string_view id, float cx, float cy, float r, std::initializer_list<Stop> stops) {
    return Fmt("<radialGradient id=\"%.*s\" cx=\"%g%%\" cy=\"%g%%\" r=\"%g%%\">", static_cast<int>(id.size()),
               id.data(), cx, cy, r) +
           Stops(stops) + "</radialGradient>";
}

std::string LinearUser(std::string_view id, float x1, float y1, float x2, float y2,
                       std::initializer_list<Stop> stops) {
    // Coordinates carry no percent sign here because userSpaceOnUse reads them as plain units;
    // stop offsets remain percentages.
    return Fmt("<linearGradient id=\"%.*s\" gradientUnits=\"userSpaceOnUse\" x1=\"%g\" y1=\"%g\" x2=\"%g\" "
               "y2=\"%g\">",
               static_cast<int>(id.size()), id.data(), x1, y1, x2, y2) +
           Stops(stops) + "</linearGradient>";
}

std::string RadialUser(std::string_view id, float cx, float cy, float r, std::initializer_list<Stop> stops) {
    return Fmt("<radialGradient id=\"%.*s\" gradientUnits=\"userSpaceOnUse\" cx=\"%g\" cy=\"%g\" r=\"%g\">",
               static_cast<int>(id.size()), id.data(), cx, cy, r) +
           Stops(stops) + "</radialGradient>";
}

Doc& Doc::Def(std::string_view s) {
    defs += s;
    return *this;
}

Doc& Doc::Add(std::string_view s) {
    body += s;
    body += '\n';
    return *this;
}

std::string Doc::Str() const {
    // The viewBox matches the size, so one drawing unit is one unit of width and height.
    return Fmt("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" viewBox=\"0 0 %g "
               "%g\">\n",
               width, height, width, height) +
           "<defs>" + defs + "</defs>\n" + body + "</svg>\n";
}

// With y pointing down, a positive angle turns clockwise: 90 degrees takes (1, 0) to (0, 1), which
// is below the origin.
Xform Xform::Rotate(double degrees) {
    const double r = degrees * std::numbers::pi / 180, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

Xform Xform::Rotate(double degrees, double x, double y) {
    // Reads right to left: bring the point to the origin, turn, move back.
    return Translate(x, y) * Rotate(degrees) * Translate(-x, -y);
}

// The right-hand map applies first, so order matters: Translate(10, 0) * Scale(2) takes (1, 0) to
// (12, 0), the reverse to (22, 0).
Xform Xform::operator*(const Xform& in) const {
    return {a * in.a + c * in.b, b * in.a + d * in.b, a * in.c + c * in.d,
            b * in.c + d * in.d, a * in.e + c * in.f + e, b * in.e + d * in.f + f};
}

// Expects x, y pairs, 1 + 3n points for n curves. A lone last number is skipped.
std::string CubicPath(std::span<const float> points, const Xform& t) {
    // Thousands of numbers for a wallpaper: to_chars writes what "%.7g" would, without printf's cost.
    std::string d;
    d.reserve(points.size() * 9 + 2);
    char number[32];
    // to_chars adds no terminator, so the returned pointer marks where the number ends.
    auto put = [&](double v) { d.append(number, std::to_chars(number, number + sizeof number, v, std::chars_format::general, 7).ptr); };
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        const double x = points[i], y = points[i + 1];
        // i / 2 is the point's index; points 1, 4, 7 and so on open a new curve and get the "C".
        d += i == 0 ? "M" : (i / 2) % 3 == 1 ? " C" : " ";
        put(t.a * x + t.c * y + t.e);
        d += ',';
        put(t.b * x + t.d * y + t.f);
    }
    return d + " Z";
}

std::string EllipsePath(float cx, float cy, float rx, float ry, const Xform& t) {
    // The rasteriser's quarter-circle constant, so the curve is the one <ellipse> gives.
    constexpr float k = 0.5522847493f;
    // Thirteen points: the rightmost one, then three per quarter through bottom, left and top,
    // back to the start.
    const float p[] = {cx + rx,     cy,          cx + rx,     cy + ry * k, cx + rx * k, cy + ry, cx,      cy + ry,
                       cx - rx * k, cy + ry,     cx - rx,     cy + ry * k, cx - rx,     cy,      cx - rx, cy - ry * k,
                       cx - rx * k, cy - ry,     cx,          cy - ry,     cx + rx * k, cy - ry, cx + rx, cy - ry * k,
                       cx + rx,     cy};
    return CubicPath(p, t);
}

std::string Line(std::string_view colour, float width) {
    // The leading space lets this follow another attribute directly.
    return Fmt(" stroke=\"%.*s\" stroke-width=\"%g\" stroke-linecap=\"round\" stroke-linejoin=\"round\"",
               static_cast<int>(colour.size()), colour.data(), width);
}

// Places 2 * points corners, outer and inner in turn, 180 / points degrees apart. Five points give
// steps of 36 degrees, and the default rotation of -90 aims the first tip straight up.
std::string StarPath(float cx, float cy, float outer, float inner, int points, float rotationDeg) {
    std::string d;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        const float a = (rotationDeg + 180.0f * static_cast<float>(i) / static_cast<float>(points)) *
                        std::numbers::pi_v<float> / 180.0f;
        d += Fmt("%s%.2f,%.2f ", i == 0 ? "M" : "L", cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return d + "Z";
}

std::string RoundRectPath(float x, float y, float w, float h, float r) {
    // Limits the radius to half the shorter side, so corners never overlap: 100 by 40 with r = 30
    // uses 20 and becomes a pill.
    r = std::min({r, w / 2, h / 2});
    return Fmt(
        "M%g,%g H%g A%g,%g 0 0 1 %g,%g V%g A%g,%g 0 0 1 %g,%g H%g A%g,%g 0 0 1 %g,%g V%g A%g,%g 0 0 1 "
        "%g,%g Z",
        x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h, x + r, r, r, x, y + h - r,
        y + r, r, r, x + r, y);
}

}  // namespace wp::svg
