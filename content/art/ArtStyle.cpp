/*
 * Turns tones, positions and path data into SVG fragments for the artwork functions to put in
 * their own documents. The gradient helpers return a definition whose id a shape must then name in
 * its fill. Depth comes from stacking: shadow or lip first, face and gloss last. The paw print is
 * one set of numbers rendered two ways, as separate elements or as a single mapped path.
 */
#include "content/art/ArtStyle.h"

namespace wp::art::style {

using svg::Fmt;
using svg::Line;

std::string ToneRadial(const char* id, const Tone& tone) {
    return svg::Radial(id, 36, 28, 80, {{0, tone.light}, {55, tone.base}, {100, tone.shade}});
}

std::string ToneLinear(const char* id, const Tone& tone) {
    return svg::Linear(id, 0, 0, 0, 100, {{0, tone.light}, {45, tone.base}, {100, tone.shade}});
}

std::string Gloss(float cx, float cy, float rx, float ry, float rotation, float opacity) {
    return Fmt(
        "<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"#ffffff\" opacity=\"%g\" "
        "transform=\"rotate(%g %g %g)\"/>",
        cx, cy, rx, ry, opacity, rotation, cx, cy);
}

void RoundButton(svg::Doc& doc, const Tone& tone) {
    doc.Def(ToneRadial("face", tone));
    // The lip is the face's circle 5 units lower, so only a crescent of it shows; with half its
    // stroke it ends at 53+43+2.5 = 98.5, still inside the box.
    doc.Add(Fmt("<circle cx=\"50\" cy=\"53\" r=\"43\" fill=\"%s\"%s/>", tone.shade,
                Line(tone.outline, 5).c_str()));
    doc.Add(
        Fmt("<circle cx=\"50\" cy=\"48\" r=\"43\" fill=\"url(#face)\"%s/>", Line(tone.outline, 5).c_str()));
    doc.Add(
        Fmt("<path d=\"M16,44 A35,35 0 0 1 84,44\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"3\" "
            "stroke-linecap=\"round\" opacity=\"0.45\"/>"));
    doc.Add(Gloss(34, 24, 13, 6, -28, 0.6f));
}

std::string Glyph(const std::string& d, const char* outline, float outlineWidth) {
    // Shadow first, then the outline, then the white face.
    return Fmt("<path d=\"%s\" fill=\"%s\" opacity=\"0.3\" transform=\"translate(0 3)\"%s/>", d.c_str(), kInk,
               Line(kInk, outlineWidth).c_str()) +
           Fmt("<path d=\"%s\" fill=\"#ffffff\"%s/>", d.c_str(), Line(outline, outlineWidth).c_str());
}

std::string StrokeGlyph(const std::string& d, const char* outline, float width, float outlineWidth) {
    // An outline must show on both sides of the line, so it adds twice outlineWidth: 5 and 3 give
    // an 11-wide stroke under a 5-wide white one.
    return Fmt("<path d=\"%s\" fill=\"none\" opacity=\"0.3\" transform=\"translate(0 3)\"%s/>", d.c_str(),
               Line(kInk, width + 2 * outlineWidth).c_str()) +
           Fmt("<path d=\"%s\" fill=\"none\"%s/>", d.c_str(),
               Line(outline, width + 2 * outlineWidth).c_str()) +
           Fmt("<path d=\"%s\" fill=\"none\"%s/>", d.c_str(), Line("#ffffff", width).c_str());
}

namespace {

// The main pad: a start point, then cubic curves of three points each.
constexpr float kPad[] = {0,   4,  18,  4,  34,  20,  34,  34,  34, 46, 24, 50, 12, 47,  6,   46, -6,
                          46, -12, 47, -24, 50, -34, 46, -34, 34, -34, 20, -18, 4, 0, 4};
struct Toe {
    float cx, cy, rx, ry, turn;
};
constexpr Toe kToes[] = {{-40, -10, 11, 14, -25}, {-15, -32, 12, 15, -8}, {15, -32, 12, 15, 8}, {40, -10, 11, 14, 25}};

}  // namespace

// attrs is pasted directly after a closing quote, so it has to bring its own leading space.
std::string PawPrintShapes(const std::string& attrs) {
    std::string pad = Fmt("M%g,%g", kPad[0], kPad[1]);
    // The first pair is the start, then each six values make one curve. The 32 values give i = 2,
    // 8, 14, 20, 26; a length other than 2 + 6n would make the last step read past the array.
    for (std::size_t i = 2; i < std::size(kPad); i += 6)
        pad += Fmt(" C%g,%g %g,%g %g,%g", kPad[i], kPad[i + 1], kPad[i + 2], kPad[i + 3], kPad[i + 4], kPad[i + 5]);
    std::string out = Fmt("<path d=\"%s Z\"%s/>", pad.c_str(), attrs.c_str());
    for (const Toe& t : kToes)
        out += Fmt("<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" transform=\"rotate(%g %g %g)\"%s/>", t.cx, t.cy,
                   t.rx, t.ry, t.turn, t.cx, t.cy, attrs.c_str());
    return out;
}

std::string PawPrintPath(const svg::Xform& t) {
    std::string d = svg::CubicPath(kPad, t);
    // The toe turns about its own centre before t maps the whole print, matching the rotate
    // attribute in PawPrintShapes; the order of the factors matters.
    for (const Toe& toe : kToes)
        d += " " + svg::EllipsePath(toe.cx, toe.cy, toe.rx, toe.ry, t * svg::Xform::Rotate(toe.turn, toe.cx, toe.cy));
    return d;
}

}  // namespace wp::art::style
