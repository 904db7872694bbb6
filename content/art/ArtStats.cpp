/*
 * Draws a green round button carrying a bar chart, and a translucent rounded stripe, each returned
 * as finished SVG text.
 */
#include <algorithm>

#include "content/art/Art.h"
#include "content/art/ArtStyle.h"

namespace wp::art {

using svg::Fmt;
using namespace style;

std::string IconStats() {
    // Three bars rising on a base line: the player's own record.
    svg::Doc doc(100, 100);
    RoundButton(doc, kGreen);
    // The bars share one foot at y 72 (52+20, 40+32, 27+45), just above the base line at 76, so a
    // new height needs a matching new top.
    doc.Add(Glyph(svg::RoundRectPath(27, 52, 13, 20, 4) + " " + svg::RoundRectPath(44, 40, 13, 32, 4) + " " +
                      svg::RoundRectPath(61, 27, 13, 45, 4),
                  kGreen.outline, 4) +
            StrokeGlyph("M23,76 L78,76", kGreen.outline, 5, 3));
    return doc.Str();
}

std::string TableStripe(float aspect) {
    const float w = 100 * std::max(aspect, 1.0f);
    svg::Doc doc(w, 100);
    doc.Add(Fmt("<rect x=\"0\" y=\"0\" width=\"%g\" height=\"100\" rx=\"30\" fill=\"%s\" opacity=\"0.6\"/>",
                w, kCream.shade));
    return doc.Str();
}

}  // namespace wp::art
