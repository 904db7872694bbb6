/*
 * Builds the SVG text of a settings switch in two separate pieces: a stretched track whose
 * gradient follows the on/off state, and a square knob image, so that one knob can be laid over
 * either track.
 */
#include "content/art/Art.h"
#include "content/art/ArtStyle.h"

namespace wp::art {

using svg::Fmt;
using svg::Line;
using namespace style;

std::string SwitchTrack(bool on) {
    // A rounded track, green and lit when on, grey when off; the knob is its own sprite.
    const Tone& tone = on ? kGreen : kGrey;
    const float w = 100 * kSwitchAspect;
    svg::Doc doc(w, 100);
    doc.Def(ToneLinear("track", tone));
    doc.Add(Fmt("<rect x=\"5\" y=\"8\" width=\"%g\" height=\"84\" rx=\"42\" fill=\"url(#track)\"%s/>", w - 10,
                Line(tone.outline, 6).c_str()));
    doc.Add(
        Fmt("<rect x=\"20\" y=\"18\" width=\"%g\" height=\"12\" rx=\"6\" fill=\"#ffffff\" opacity=\"0.45\"/>",
            w - 40));
    return doc.Str();
}

std::string Knob() {
    svg::Doc doc(100, 100);
    doc.Def(ToneRadial("knob", kCream));
    // A faint shadow, drawn first and 5 units lower than the cream face: it reaches y 95, while
    // the face stops at 90.
    doc.Add(Fmt("<circle cx=\"50\" cy=\"53\" r=\"42\" fill=\"#000000\" opacity=\"0.18\"/>"));
    doc.Add(
        Fmt("<circle cx=\"50\" cy=\"48\" r=\"42\" fill=\"url(#knob)\"%s/>", Line(kCream.outline, 6).c_str()));
    doc.Add(Gloss(38, 32, 14, 7, -25));
    return doc.Str();
}

}  // namespace wp::art
