/*
 * Draws the button icons as SVG text. An icon function builds its glyph markup and hands it, with
 * a colour tone, to IconButton, which paints a round button and lays the glyph over it. Outlines
 * mostly come from the same tone, so a change of button colour means changing the tone in both
 * places. IconHand has no button and fills its own document. Pieces joined with + are painted in
 * that order.
 */
#include <cmath>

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

// Shared by both sound icons, so the speaker stays put when one replaces the other. Its right edge
// is x = 52; the waves and the cross start beyond it.
const char* kSpeaker = "M24,40 L36,40 L52,26 L52,72 L36,58 L24,58 Z";

}  // namespace

std::string IconPause() {
    // The bars mirror each other about x = 50 (32 to 45 and 55 to 68) and are centred on y = 48,
    // as are the plus, the cross and the gear.
    return IconButton(kOrange, Glyph(svg::RoundRectPath(32, 28, 13, 40, 5), kOrange.outline, 4) +
                                   Glyph(svg::RoundRectPath(55, 28, 13, 40, 5), kOrange.outline, 4));
}

std::string IconSoundOn() {
    return IconButton(kBlue, Glyph(kSpeaker, kBlue.outline, 4) +
                                 StrokeGlyph("M61,38 Q67,48 61,58", kBlue.outline, 5.5f, 3.5f) +
                                 StrokeGlyph("M69,30 Q80,48 69,66", kBlue.outline, 5.5f, 3.5f));
}

std::string IconSoundOff() {
    // The last path repeats the cross at the same width of 6, which turns its core red and leaves
    // the darker outline showing round it.
    return IconButton(
        kGrey,
        Glyph(kSpeaker, kGrey.outline, 4) + StrokeGlyph("M62,38 L78,56 M78,38 L62,56", "#b3263a", 6, 3.5f) +
            Fmt("<path d=\"M62,38 L78,56 M78,38 L62,56\" fill=\"none\"%s/>", Line("#ff5a6e", 6).c_str()));
}

std::string IconHome() {
    return IconButton(kGreen, Glyph("M50,22 L78,46 L70,46 L70,70 L57,70 L57,56 L43,56 L43,70 L30,70 L30,46 "
                                    "L22,46 Z",
                                    kGreen.outline, 4.5f));
}

std::string IconShop() {
    // A little shopping bag with a paw on it.
    return IconButton(
        kPink, StrokeGlyph("M39,40 L39,33 Q39,22 50,22 Q61,22 61,33 L61,40", kPink.outline, 5, 3) +
                   Glyph("M27,38 L73,38 L70,74 Q70,76 67,76 L33,76 Q30,76 30,74 Z", kPink.outline, 4) +
                   "<g transform=\"translate(50 58) scale(0.17)\">" + PawPrintShapes(" fill=\"#ff8aa6\"") +
                   "</g>");
}

std::string IconPlus() {
    return IconButton(kGreen, StrokeGlyph("M50,30 L50,66 M32,48 L68,48", kGreen.outline, 12, 3.5f));
}

std::string IconClose() {
    return IconButton(kRed, StrokeGlyph("M36,34 L64,62 M64,34 L36,62", kRed.outline, 11, 3.5f));
}

std::string IconHand() {
    // A white glove pointing up, for the tutorial hints; the fingertip is at (36, 8).
    svg::Doc doc(100, 100);
    const char* outline = "#5a3a6e";
    const char* parts[] = {
        "M28,16 C28,5 44,5 44,16 L44,56 L28,56 Z",  // index finger
        "M26,52 C26,44 34,42 40,44 L72,44 C80,44 84,50 84,58 L84,70 C84,84 74,94 60,94 L48,94 "
        "C36,94 28,86 26,76 Z",                            // fist
        "M28,62 C20,56 10,60 12,68 C14,74 22,80 30,82 Z",  // thumb
        "M42,46 C42,36 56,36 56,46 L56,52 L42,52 Z",       // middle finger knuckle
        "M56,48 C56,38 70,38 70,48 L70,54 L56,54 Z",       // ring finger knuckle
        "M70,51 C70,43 82,43 82,51 L82,58 L70,58 Z",       // little finger knuckle
    };
    std::string under, over;
    for (const char* d : parts) {
        // Dark shapes and white ones are gathered in separate layers. With every white part on
        // top, the inner outlines vanish and the glove reads as one shape, with 4.5 of the 9 unit
        // stroke showing outside. Painting part by part would leave dark lines across it.
        under += Fmt("<path d=\"%s\" fill=\"%s\"%s/>", d, outline, Line(outline, 9).c_str());
        over += Fmt("<path d=\"%s\" fill=\"#ffffff\"/>", d);
    }
    // The two short lines stand at x = 56 and 70, where the knuckles meet, because the merged
    // white no longer parts them. They are inside the group so that they turn with the glove.
    doc.Add("<g transform=\"rotate(-12 50 60)\">" + under + over +
            Fmt("<path d=\"M56,54 L56,60 M70,56 L70,62\" fill=\"none\"%s/>", Line("#c9b3dc", 3).c_str()) +
            "</g>");
    return doc.Str();
}

std::string IconRate() {
    return IconButton(kGold, Glyph(svg::StarPath(50, 50, 28, 13, 5), kGold.outline, 4.5f));
}

std::string IconRank() {
    return IconButton(
        kPurple,
        Glyph("M34,26 L66,26 L64,44 C62,54 56,58 50,58 C44,58 38,54 36,44 Z M45,58 L55,58 L55,66 "
              "L63,66 L63,74 L37,74 L37,66 L45,66 Z",
              kPurple.outline, 4) +
            StrokeGlyph("M35,31 C24,31 24,45 37,47 M65,31 C76,31 76,45 63,47", kPurple.outline, 4, 3));
}

std::string IconWheel() {
    std::string spokes;
    // Four diameters make eight spokes. For k = 1 the line runs from (65.56, 65.56) to (34.44,
    // 34.44). The reach of 22 stops just short of the rim's outline, whose inner edge is at 25 -
    // 2.5 = 22.5.
    for (int k = 0; k < 4; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 4;
        spokes += Fmt("M%.2f,%.2f L%.2f,%.2f ", 50 + 22 * std::cos(a), 50 + 22 * std::sin(a),
                      50 - 22 * std::cos(a), 50 - 22 * std::sin(a));
    }
    return IconButton(
        kPink,
        Fmt("<circle cx=\"50\" cy=\"50\" r=\"25\" fill=\"#ffffff\"%s/>", Line(kPink.outline, 5).c_str()) +
            Fmt("<path d=\"%s\" fill=\"none\"%s/>", spokes.c_str(), Line(kPink.base, 3.5f).c_str()) +
            Fmt("<circle cx=\"50\" cy=\"50\" r=\"6\" fill=\"#ffd24a\"%s/>",
                Line(kGold.outline, 2.5f).c_str()) +
            Fmt("<path d=\"M44,17 L56,17 L50,28 Z\" fill=\"#ff5a6e\"%s/>", Line(kRed.outline, 3).c_str()));
}

std::string IconTime() {
    return IconButton(kBlue, StrokeGlyph("M44,20 L56,20 M50,20 L50,27 M70,30 L74,26", kBlue.outline, 6, 3) +
                                 Fmt("<circle cx=\"50\" cy=\"53\" r=\"24\" fill=\"#ffffff\"%s/>",
                                     Line(kBlue.outline, 5).c_str()) +
                                 Fmt("<path d=\"M50,53 L50,38 M50,53 L60,59\" fill=\"none\"%s/>",
                                     Line(kBlue.shade, 4.5f).c_str()) +
                                 Fmt("<circle cx=\"50\" cy=\"53\" r=\"3.5\" fill=\"%s\"/>", kBlue.outline));
}

std::string IconVideo() {
    // A film screen with a play mark: watch a video for a reward.
    return IconButton(kRed, Glyph(svg::RoundRectPath(24, 30, 52, 38, 9), kRed.outline, 4.5f) +
                                Fmt("<path d=\"M44,39 L58,49 L44,59 Z\" fill=\"%s\"%s/>", kRed.shade,
                                    Line(kRed.shade, 4).c_str()));
}

}  // namespace wp::art

namespace wp::art {

std::string IconSettings() {
    // A gear: eight teeth round a ring, the hole showing the button's face.
    std::string teeth;
    // A tooth spans 14 to 30 units from the gear's centre (50, 48); i = 2 turns it 90 degrees, to
    // the right-hand side. The teeth carry no fill, so the group round them sets it.
    for (int i = 0; i < 8; ++i)
        teeth += Fmt(
            "<rect x=\"44\" y=\"18\" width=\"12\" height=\"16\" rx=\"3\" transform=\"rotate(%d 50 48)\"/>",
            i * 45);
    // The order matters: outlined teeth, outlined disc, then bare teeth again to wipe away the
    // disc's outline where it crosses them. The hole is not cut out but painted last in the
    // button's base colour.
    const std::string body =
        Fmt("<g fill=\"#ffffff\"%s>%s</g>", Line(kPurple.outline, 3.5f).c_str(), teeth.c_str()) +
        Fmt("<circle cx=\"50\" cy=\"48\" r=\"21\" fill=\"#ffffff\"%s/>",
            Line(kPurple.outline, 3.5f).c_str()) +
        "<g fill=\"#ffffff\">" + teeth + "</g>" +
        Fmt("<circle cx=\"50\" cy=\"48\" r=\"8.5\" fill=\"%s\"%s/>", kPurple.base,
            Line(kPurple.outline, 3.5f).c_str());
    return IconButton(kPurple, body);
}

}  // namespace wp::art
