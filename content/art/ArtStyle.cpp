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
    return Fmt("<path d=\"%s\" fill=\"none\" opacity=\"0.3\" transform=\"translate(0 3)\"%s/>", d.c_str(),
               Line(kInk, width + 2 * outlineWidth).c_str()) +
           Fmt("<path d=\"%s\" fill=\"none\"%s/>", d.c_str(),
               Line(outline, width + 2 * outlineWidth).c_str()) +
           Fmt("<path d=\"%s\" fill=\"none\"%s/>", d.c_str(), Line("#ffffff", width).c_str());
}

std::string PawPrintShapes(const std::string& attrs) {
    return Fmt("<path d=\"M0,4 C18,4 34,20 34,34 C34,46 24,50 12,47 C6,46 -6,46 -12,47 C-24,50 -34,46 -34,34 "
               "C-34,20 -18,4 0,4 Z\"%s/>",
               attrs.c_str()) +
           Fmt("<ellipse cx=\"-40\" cy=\"-10\" rx=\"11\" ry=\"14\" transform=\"rotate(-25 -40 -10)\"%s/>",
               attrs.c_str()) +
           Fmt("<ellipse cx=\"-15\" cy=\"-32\" rx=\"12\" ry=\"15\" transform=\"rotate(-8 -15 -32)\"%s/>",
               attrs.c_str()) +
           Fmt("<ellipse cx=\"15\" cy=\"-32\" rx=\"12\" ry=\"15\" transform=\"rotate(8 15 -32)\"%s/>",
               attrs.c_str()) +
           Fmt("<ellipse cx=\"40\" cy=\"-10\" rx=\"11\" ry=\"14\" transform=\"rotate(25 40 -10)\"%s/>",
               attrs.c_str());
}

}  // namespace wp::art::style
