#include "content/art/Art.h"
#include "content/art/ArtStyle.h"

namespace wp::art {

using svg::Fmt;
using svg::Line;
using namespace style;

namespace {

std::string IconButton(const Tone& tone, const std::string& glyphs) {
    svg::Doc doc(100, 100);
    RoundButton(doc, tone);
    doc.Add(glyphs);
    return doc.Str();
}

const char* kSpeaker = "M24,40 L36,40 L52,26 L52,72 L36,58 L24,58 Z";

}  // namespace

std::string IconPause() {
    return IconButton(kOrange, Glyph(svg::RoundRectPath(32, 28, 13, 40, 5), kOrange.outline, 4) +
                                   Glyph(svg::RoundRectPath(55, 28, 13, 40, 5), kOrange.outline, 4));
}

std::string IconSoundOn() {
    return IconButton(kBlue, Glyph(kSpeaker, kBlue.outline, 4) +
                                 StrokeGlyph("M61,38 Q67,48 61,58", kBlue.outline, 5.5f, 3.5f) +
                                 StrokeGlyph("M69,30 Q80,48 69,66", kBlue.outline, 5.5f, 3.5f));
}

std::string IconSoundOff() {
    return IconButton(kGrey, Glyph(kSpeaker, kGrey.outline, 4) +
                                 StrokeGlyph("M62,38 L78,56 M78,38 L62,56", "#b3263a", 6, 3.5f) +
                                 Fmt("<path d=\"M62,38 L78,56 M78,38 L62,56\" fill=\"none\"%s/>",
                                     Line("#ff5a6e", 6).c_str()));
}

std::string IconHome() {
    return IconButton(kGreen, Glyph("M50,22 L78,46 L70,46 L70,70 L57,70 L57,56 L43,56 L43,70 L30,70 L30,46 "
                                    "L22,46 Z",
                                    kGreen.outline, 4.5f));
}

std::string IconShop() {
    // A little shopping bag with a paw on it.
    return IconButton(kPink, StrokeGlyph("M39,40 L39,33 Q39,22 50,22 Q61,22 61,33 L61,40", kPink.outline, 5, 3) +
                                 Glyph("M27,38 L73,38 L70,74 Q70,76 67,76 L33,76 Q30,76 30,74 Z", kPink.outline,
                                       4) +
                                 "<g transform=\"translate(50 58) scale(0.17)\">" +
                                 PawPrintShapes(" fill=\"#ff8aa6\"") + "</g>");
}

std::string IconPlus() {
    return IconButton(kGreen, StrokeGlyph("M50,30 L50,66 M32,48 L68,48", kGreen.outline, 12, 3.5f));
}

std::string IconClose() {
    return IconButton(kRed, StrokeGlyph("M36,34 L64,62 M64,34 L36,62", kRed.outline, 11, 3.5f));
}

std::string IconHand() {
    // A white glove pointing up and to the left, for the tutorial hints.
    svg::Doc doc(100, 100);
    const char* outline = "#5a3a6e";
    const char* parts[] = {
        "M30,12 C30,6 40,6 40,12 L40,54 L30,54 Z",            // index finger
        "M30,44 L70,44 C78,44 80,50 80,58 L80,72 C80,86 70,94 56,94 L46,94 C34,94 28,86 26,76 L22,60 "
        "C20,52 30,50 32,58 L32,44 Z",                          // palm
        "M40,44 C40,38 50,38 50,44 L50,50 L40,50 Z",          // middle knuckle
        "M50,46 C50,40 60,40 60,46 L60,52 L50,52 Z",          // ring knuckle
        "M60,48 C60,42 70,42 70,48 L70,54 L60,54 Z",          // little knuckle
    };
    std::string under, over;
    for (const char* d : parts) {
        under += Fmt("<path d=\"%s\" fill=\"%s\"%s/>", d, outline, Line(outline, 8).c_str());
        over += Fmt("<path d=\"%s\" fill=\"#ffffff\"/>", d);
    }
    doc.Def(svg::Linear("cuff", 0, 0, 0, 100, {{0, "#ff9ab3"}, {100, "#e6507a"}}));
    doc.Add("<g transform=\"rotate(-18 50 55) translate(2 -2)\">" + under + over +
            Fmt("<path d=\"M40,54 L40,62 M50,56 L50,63 M60,58 L60,64\" fill=\"none\"%s/>",
                Line("#d9c8e6", 2.5f).c_str()) +
            Gloss(34, 20, 2, 6, 0, 0.0f) + "</g>");
    return doc.Str();
}

}  // namespace wp::art
