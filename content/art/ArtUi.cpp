/*
 * Maps the interface enums to name stems and tones, and draws buttons, panels, plates, the time
 * bar, banners and digits as SVG text. A drawing function sizes a document, usually from the
 * requested aspect, defines its gradients, adds shapes back to front and returns the text. Buttons
 * go through Pill, both banners through RibbonShape, and the digits and plus sign through
 * DigitGlyph. No call leaves state for a later one; pieces that must fit together rely on matching
 * coordinates.
 */
#include <algorithm>

#include "content/art/Art.h"
#include "content/art/ArtStyle.h"

namespace wp {

// These names become part of sprite names such as cat_blue_smile, so they must follow the enum's
// order. The value indexes the table unchecked: a new kind needs an entry here too.
std::string_view CatKindName(CatKind kind) {
    constexpr std::string_view names[] = {"yellow", "purple", "blue", "green", "white"};
    return names[static_cast<int>(kind)];
}

std::string_view ButtonColourName(ButtonColour colour) {
    constexpr std::string_view names[] = {"green", "orange", "blue"};
    return names[static_cast<int>(colour)];
}

// The stem names the banner, not the word on it: the first value gives "good", although PraiseText
// shows AMAZING! for it.
std::string_view PraiseName(Praise praise) {
    constexpr std::string_view names[] = {"good", "cool", "wow", "excellent"};
    return names[static_cast<int>(praise)];
}

namespace art {

using svg::Fmt;
using svg::Line;
using namespace style;

namespace {

// The tones stand in the same order as the names in ButtonColourName; a swap in only one table
// would paint button_green in another colour.
const Tone& ButtonTone(ButtonColour colour) {
    static const Tone* tones[] = {&kGreen, &kOrange, &kBlue};
    return *tones[static_cast<int>(colour)];
}

// Darker tone for the pressed look.
struct PressedTone {
    // Owned strings rather than the pointers of Tone, because the blended colours are made at run
    // time and have no constant to point to.
    std::string light, base, shade;
};
PressedTone Press(const Tone& t) {
    // Slide each stop towards the next darker one rather than towards black, so it stays saturated.
    return {svg::Mix(t.light, t.shade, 0.55f), svg::Mix(t.base, t.shade, 0.6f), svg::Darker(t.shade, 0.1f)};
}

// A pill in a (100 * aspect) x 100 box: a lip under the face; pressed, the face
// sinks onto the lip and darkens. `icon` is drawn on the face.
std::string Pill(const Tone& tone, float aspect, bool pressed, const std::string& icon = "") {
    const float w = 100 * std::max(aspect, 0.1f);
    svg::Doc doc(w, 100);
    const PressedTone p = pressed ? Press(tone) : PressedTone{tone.light, tone.base, tone.shade};
    doc.Def(svg::Linear("face", 0, 0, 0, 100, {{0, p.light}, {50, p.base}, {100, p.shade}}));
    // The lip stays at y 14 to 96 while the face moves from 4..86 to 10..92, so a press leaves 4
    // units of lip visible instead of 10.
    const float sink = pressed ? 6 : 0;
    doc.Add(Fmt("<rect x=\"4\" y=\"14\" width=\"%g\" height=\"82\" rx=\"41\" fill=\"%s\"%s/>", w - 8,
                svg::Darker(tone.shade, 0.2f).c_str(), Line(tone.outline, 5).c_str()));
    std::string face;
    face += Fmt("<rect x=\"4\" y=\"4\" width=\"%g\" height=\"82\" rx=\"41\" fill=\"url(#face)\"%s/>", w - 8,
                Line(tone.outline, 5).c_str());
    if (!pressed) {
        face +=
            Fmt("<rect x=\"22\" y=\"13\" width=\"%g\" height=\"22\" rx=\"11\" fill=\"#ffffff\" "
                "opacity=\"0.45\"/>",
                w - 44);
        face += "<circle cx=\"22\" cy=\"22\" r=\"5\" fill=\"#ffffff\" opacity=\"0.7\"/>";
    }
    // The icon joins the face before the group is made, so both sink by the same amount.
    face += icon;
    doc.Add(Fmt("<g transform=\"translate(0 %g)\">", sink) + face + "</g>");
    return doc.Str();
}

}  // namespace

std::string ButtonPill(ButtonColour colour, float aspect, bool pressed) {
    return Pill(ButtonTone(colour), aspect, pressed);
}

// The icon is placed for the unpressed face, whose middle is y 45 (4 + 82/2); Pill does the
// sinking, so the icon itself ignores `pressed`.
std::string ButtonPlay(float aspect, bool pressed) {
    // The mark sits in the square at the left end; the label belongs right of it.
    const std::string icon =
        Fmt("<circle cx=\"46\" cy=\"45\" r=\"27\" fill=\"#ffffff\"%s/>", Line(kGreen.outline, 4).c_str()) +
        Fmt("<path d=\"M39,31 L61,45 L39,59 Z\" fill=\"%s\"%s/>", kGreen.shade,
            Line(kGreen.shade, 5).c_str());
    return Pill(kGreen, aspect, pressed, icon);
}

// The arc runs clockwise the long way round, from the right side at (60,48) to the top at (52,33);
// the triangle then covers the open end as an arrowhead.
std::string ButtonContinue(float aspect, bool pressed) {
    const std::string icon =
        Fmt("<circle cx=\"46\" cy=\"45\" r=\"27\" fill=\"#ffffff\"%s/>", Line(kOrange.outline, 4).c_str()) +
        Fmt("<path d=\"M60,48 A14,14 0 1 1 52,33\" fill=\"none\"%s/>", Line(kOrange.shade, 6).c_str()) +
        Fmt("<path d=\"M47,24 L60,32 L48,41 Z\" fill=\"%s\"%s/>", kOrange.shade,
            Line(kOrange.shade, 3).c_str());
    return Pill(kOrange, aspect, pressed, icon);
}

std::string Panel(float aspect) {
    // Drawn in a box 1000 units on its shorter side, so the corners keep their size.
    const float w = aspect >= 1 ? 1000 * aspect : 1000, h = aspect >= 1 ? 1000 : 1000 / aspect;
    svg::Doc doc(w, h);
    doc.Def(svg::Linear("card", 0, 0, 0, 100, {{0, "#fffdf7"}, {100, "#fff0dc"}}));
    doc.Add(Fmt("<rect x=\"20\" y=\"40\" width=\"%g\" height=\"%g\" rx=\"110\" fill=\"#e9c9a4\"%s/>", w - 40,
                h - 60, Line("#8b5e3c", 26).c_str()));
    doc.Add(Fmt("<rect x=\"20\" y=\"20\" width=\"%g\" height=\"%g\" rx=\"110\" fill=\"url(#card)\"%s/>",
                w - 40, h - 60, Line("#8b5e3c", 26).c_str()));
    // The stitches run 42 units inside the face on each side. The height loses 144 rather than 124
    // because the face stops 40 above the bottom but only 20 from the right edge. Round caps turn
    // each 2-unit dash into a 14-unit stitch.
    doc.Add(
        Fmt("<rect x=\"62\" y=\"62\" width=\"%g\" height=\"%g\" rx=\"76\" fill=\"none\" stroke=\"#f3dcc0\" "
            "stroke-width=\"12\" stroke-dasharray=\"2 26\" stroke-linecap=\"round\"/>",
            w - 124, h - 144));
    // The gloss sits between the rim and the stitching, never over the thread.
    doc.Add(
        Fmt("<rect x=\"120\" y=\"36\" width=\"%g\" height=\"16\" rx=\"8\" fill=\"#ffffff\" opacity=\"0.9\"/>",
            w * 0.35f));
    return doc.Str();
}

std::string Plate(float aspect) {
    const float w = 100 * std::max(aspect, 0.1f);
    svg::Doc doc(w, 100);
    doc.Def(svg::Linear("plate", 0, 0, 0, 100, {{0, "#f4e6ff"}, {100, "#ffffff"}}));
    doc.Add(Fmt("<rect x=\"4\" y=\"6\" width=\"%g\" height=\"88\" rx=\"44\" fill=\"url(#plate)\"%s/>", w - 8,
                Line("#8d6aa8", 5).c_str()));
    doc.Add(
        Fmt("<rect x=\"12\" y=\"13\" width=\"%g\" height=\"12\" rx=\"6\" fill=\"#c9b0dc\" opacity=\"0.6\"/>",
            w - 24));
    return doc.Str();
}

std::string Dimmer(float aspect) {
    // A faint vignette rather than a flat veil, so the open card seems lit.
    svg::Doc doc(1000 * aspect, 1000);
    // The stops are opaque, so any see-through effect has to come from the alpha used when the
    // sprite is drawn.
    doc.Def(svg::Radial("veil", 50, 45, 75, {{0, "#3b2452"}, {100, "#1c0f29"}}));
    doc.Add(Fmt("<rect x=\"0\" y=\"0\" width=\"%g\" height=\"1000\" fill=\"url(#veil)\"/>", 1000 * aspect));
    return doc.Str();
}

std::string TimeBarFrame(float aspect) {
    // The fill sprite covers the inner track exactly when drawn on the same rect.
    const float w = 100 * std::max(aspect, 0.1f);
    svg::Doc doc(w, 100);
    doc.Def(svg::Linear("track", 0, 0, 0, 100, {{0, "#3d2a5c"}, {100, "#6b4f8f"}}));
    doc.Add(Fmt("<rect x=\"4\" y=\"4\" width=\"%g\" height=\"92\" rx=\"46\" fill=\"#fff5e6\"%s/>", w - 8,
                Line("#5a3a6e", 6).c_str()));
    // TimeBarFill repeats these numbers (x 14, y 18, width w - 28, height 64, radius 32). Change
    // them in both functions together, and give both the same aspect, or the fill will miss the
    // track.
    doc.Add(
        Fmt("<rect x=\"14\" y=\"18\" width=\"%g\" height=\"64\" rx=\"32\" fill=\"url(#track)\"/>", w - 28));
    doc.Add(
        Fmt("<rect x=\"24\" y=\"24\" width=\"%g\" height=\"10\" rx=\"5\" fill=\"#000000\" opacity=\"0.25\"/>",
            w - 48));
    return doc.Str();
}

std::string TimeBarFill(float aspect) {
    const float w = 100 * std::max(aspect, 0.1f);
    svg::Doc doc(w, 100);
    doc.Def(svg::Linear("fill", 0, 0, 0, 100, {{0, "#c9f59a"}, {50, "#7fd957"}, {100, "#3fae46"}}));
    doc.Add(
        Fmt("<rect x=\"14\" y=\"18\" width=\"%g\" height=\"64\" rx=\"32\" fill=\"url(#fill)\"/>", w - 28));
    doc.Add(
        Fmt("<rect x=\"30\" y=\"26\" width=\"%g\" height=\"14\" rx=\"7\" fill=\"#ffffff\" opacity=\"0.6\"/>",
            w - 60));
    // Candy stripes.
    std::string stripes;
    // Each stripe is 16 wide, leans 18 to the right and starts 44 after the last. A width of 200
    // gives x = 40, 84 and 128; at 80 or less the path stays empty and draws nothing.
    for (float x = 40; x < w - 40; x += 44)
        stripes += Fmt("M%g,70 L%g,70 L%g,30 L%g,30 Z ", x, x + 16, x + 34, x + 18);
    doc.Add(Fmt("<path d=\"%s\" fill=\"#ffffff\" opacity=\"0.18\"/>", stripes.c_str()));
    return doc.Str();
}

namespace {

// Same order as PraiseName. The outlines match those in kPraiseColours, so a banner and its word
// look like one piece.
const Tone& PraiseTone(Praise praise) {
    static const Tone* tones[] = {&kGreen, &kBlue, &kPurple, &kOrange};
    return *tones[static_cast<int>(praise)];
}

// A ribbon across a (100 * aspect) x 100 box: folded tails behind a gently
// arched band; the band's middle (y 26..74) is where the word goes.
void RibbonShape(svg::Doc& doc, const Tone& tone, float w, float top, float bottom) {
    // The tails take 16% of the width at each end: at w = 400 the band runs from 64 to 336. The
    // caller must define gradient `band` in the same document, as the band's fill refers to it by
    // id.
    const float mid = w / 2, tail = w * 0.16f, arch = 10;
    const std::string outline = Line(tone.outline, 5);
    const std::string tailShade = svg::Darker(tone.shade, 0.1f);
    // The tails go in first and reach 14 units under the band, which hides their inner ends.
    doc.Add(Fmt("<path d=\"M4,%g L%g,%g L%g,%g L4,%g L%g,%g Z\" fill=\"%s\"%s/>", top + 20, tail + 14,
                top + 14, tail + 14, bottom + 4, bottom + 8, tail * 0.45f, (top + bottom) / 2 + 12,
                tailShade.c_str(), outline.c_str()));
    doc.Add(Fmt("<path d=\"M%g,%g L%g,%g L%g,%g L%g,%g L%g,%g Z\" fill=\"%s\"%s/>", w - 4, top + 20,
                w - tail - 14, top + 14, w - tail - 14, bottom + 4, w - 4, bottom + 8, w - tail * 0.45f,
                (top + bottom) / 2 + 12, tailShade.c_str(), outline.c_str()));
    // The folds where the band turns under.
    doc.Add(Fmt("<path d=\"M%g,%g L%g,%g L%g,%g Z M%g,%g L%g,%g L%g,%g Z\" fill=\"%s\"%s/>", tail, bottom - 4,
                tail + 14, bottom + 4, tail + 14, bottom - 8, w - tail, bottom - 4, w - tail - 14, bottom + 4,
                w - tail - 14, bottom - 8, tone.outline, Line(tone.outline, 3).c_str()));
    // A quadratic curve passes halfway between its control point and the chord, so the arch is
    // flatter than the numbers suggest. With top 18 and bottom 86 the upper edge rises from y 26
    // to 17 at the middle, the lower from 82 to 73.
    doc.Add(Fmt("<path d=\"M%g,%g Q%g,%g %g,%g L%g,%g Q%g,%g %g,%g Z\" fill=\"url(#band)\"%s/>", tail,
                top + 8, mid, top - arch, w - tail, top + 8, w - tail, bottom - 4, mid, bottom - arch - 12,
                tail, bottom - 4, outline.c_str()));
    doc.Add(
        Fmt("<path d=\"M%g,%g Q%g,%g %g,%g\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"5\" "
            "stroke-linecap=\"round\" opacity=\"0.5\"/>",
            tail + 14, top + 16, mid, top - arch + 9, w - tail - 14, top + 16));
}

}  // namespace

std::string Ribbon(Praise praise, float aspect) {
    const float w = 100 * std::max(aspect, 1.0f);
    svg::Doc doc(w, 100);
    const Tone& tone = PraiseTone(praise);
    doc.Def(svg::Linear("band", 0, 0, 0, 100, {{0, tone.light}, {50, tone.base}, {100, tone.shade}}));
    RibbonShape(doc, tone, w, 18, 86);
    if (praise == Praise::Excellent || praise == Praise::Wow) {
        // x is a fraction of the width, while y and r are box units. The first entry spells out
        // std::tuple because the plain braces after it take their type from it.
        for (auto [x, y, r] :
             {std::tuple{0.12f, 12.0f, 8.0f}, {0.88f, 12, 8}, {0.06f, 90, 5}, {0.94f, 90, 5}})
            doc.Add(Fmt("<path d=\"%s\" fill=\"#fff27a\"%s/>",
                        svg::StarPath(w * x, y, r, r * 0.45f, 5).c_str(), Line("#b86b00", 2).c_str()));
    }
    return doc.Str();
}

std::string StageClearBanner(float aspect) {
    const float w = 100 * std::max(aspect, 1.0f);
    svg::Doc doc(w, 100);
    doc.Def(svg::Linear("band", 0, 0, 0, 100, {{0, kPink.light}, {50, kPink.base}, {100, kPink.shade}}));
    doc.Def(svg::Radial("star", 35, 30, 80, {{0, "#fffbd0"}, {55, "#ffd24a"}, {100, "#f29a17"}}));
    RibbonShape(doc, kPink, w, 44, 98);
    // Three stars crowning the ribbon, the middle one larger.
    for (auto [dx, y, r] : {std::tuple{-0.17f, 28.0f, 17.0f}, {0.17f, 28, 17}, {0.0f, 22, 23}}) {
        // At w = 500 the side stars sit at 165 and 335 and the large one at 250; it comes last in
        // the list, so it lies over the others where they meet.
        const float x = w * (0.5f + dx);
        doc.Add(Fmt("<path d=\"%s\" fill=\"url(#star)\"%s/>", svg::StarPath(x, y, r, r * 0.5f, 5).c_str(),
                    Line("#9a5a0a", 4).c_str()));
        doc.Add(Gloss(x - r * 0.25f, y - r * 0.2f, r * 0.22f, r * 0.12f, -30, 0.7f));
    }
    return doc.Str();
}

std::string TitlePlate(float aspect) {
    // Cat ears behind a soft plaque; the title text goes on the plaque's middle.
    const float w = 100 * std::max(aspect, 1.0f);
    svg::Doc doc(w, 100);
    doc.Def(svg::Linear("plaque", 0, 0, 0, 100, {{0, "#fffaf2"}, {60, "#ffe6ee"}, {100, "#ffc9da"}}));
    doc.Def(svg::Linear("ear", 0, 0, 0, 100, {{0, "#ffb3c8"}, {100, "#ff7fa3"}}));
    const std::string outline = Line("#8a3d6b", 5);
    // The sign mirrors the x offsets, so one description serves both ears. At w = 400 they stand
    // at 80 and 320; their bases, down to y 36, disappear under the plaque drawn later from y 24.
    for (float side : {-1.0f, 1.0f}) {
        // Each ear leans outwards, like the cats' own.
        const float x = w / 2 + side * w * 0.3f;
        doc.Add(Fmt("<path d=\"M%g,36 L%g,6 Q%g,1 %g,5 L%g,30 Z\" fill=\"url(#ear)\"%s/>", x - side * 22,
                    x + side * 8, x + side * 12, x + side * 14, x + side * 26, outline.c_str()));
        doc.Add(Fmt("<path d=\"M%g,32 L%g,15 L%g,30 Z\" fill=\"#ffe3ec\"/>", x - side * 10, x + side * 9,
                    x + side * 16));
    }
    doc.Add(Fmt("<rect x=\"6\" y=\"30\" width=\"%g\" height=\"66\" rx=\"30\" fill=\"#e27aa0\"%s/>", w - 12,
                outline.c_str()));
    doc.Add(Fmt("<rect x=\"6\" y=\"24\" width=\"%g\" height=\"66\" rx=\"30\" fill=\"url(#plaque)\"%s/>",
                w - 12, outline.c_str()));
    doc.Add(
        Fmt("<rect x=\"26\" y=\"31\" width=\"%g\" height=\"9\" rx=\"4.5\" fill=\"#ffffff\" "
            "opacity=\"0.85\"/>",
            w * 0.4f));
    for (float x : {22.0f, w - 22})
        doc.Add(Fmt("<g transform=\"translate(%g 66) scale(0.13)\" opacity=\"0.55\">", x) +
                PawPrintShapes(" fill=\"#ff8aa6\"") + "</g>");
    return doc.Str();
}

namespace {

// Digits are strokes along a centre line: a deep outline, the warm body, and a
// thin highlight, all round-capped so they read chunky and soft. Box 72 x 100.
const char* kDigitPaths[] = {
    "M36,16 C53,16 56,34 56,50 C56,66 53,84 36,84 C19,84 16,66 16,50 C16,34 19,16 36,16 Z",
    "M24,28 L39,16 L39,84",
    "M17,32 C17,12 55,12 55,32 C55,48 34,60 17,84 L57,84",
    "M18,24 C26,12 55,12 53,32 C52,43 43,48 33,48 C45,48 57,54 56,67 C55,88 24,90 16,77",
    "M45,84 L45,16 L15,62 L58,62",
    "M53,16 L24,16 L20,45 C29,38 57,38 56,62 C55,88 24,90 16,77",
    "M51,19 C31,10 16,30 16,56 C16,78 26,85 36,85 C48,85 56,76 56,64 C56,52 48,44 36,44 C26,44 18,50 17,58",
    "M15,16 L57,16 L31,84",
    "M36,48 C24,48 19,41 19,32 C19,22 26,16 36,16 C46,16 53,22 53,32 C53,41 48,48 36,48 C23,48 16,56 16,66 "
    "C16,77 25,84 36,84 C47,84 56,77 56,66 C56,56 49,48 36,48 Z",
    "M21,81 C41,90 56,70 56,44 C56,22 46,15 36,15 C24,15 16,24 16,36 C16,48 24,56 36,56 C46,56 54,50 55,42",
};
const char* kPlusPath = "M36,30 L36,72 M15,51 L57,51";

std::string DigitGlyph(const char* d) {
    svg::Doc doc(72, 100);
    // The ramp is set in drawing units, not relative to each shape, so the plus sign, which spans
    // y 30 to 72, takes the same colour at a given height as the digits.
    doc.Def(svg::LinearUser("body", 0, 12, 0, 88, {{0, "#fff27a"}, {45, "#ffc52e"}, {100, "#ff7a1f"}}));
    // The 27-wide outline under the 16-wide body leaves 5.5 on each side. It also limits the
    // paths: half of 27 is 13.5, so a centre line at x 58 already reaches 71.5 of the 72-unit box.
    doc.Add(
        Fmt("<path d=\"%s\" fill=\"none\" transform=\"translate(0 3)\"%s/>", d, Line("#6b2a08", 27).c_str()));
    doc.Add(Fmt("<path d=\"%s\" fill=\"none\"%s/>", d, Line("#9c3f0c", 27).c_str()));
    doc.Add(
        Fmt("<path d=\"%s\" fill=\"none\" stroke=\"url(#body)\" stroke-width=\"16\" stroke-linecap=\"round\" "
            "stroke-linejoin=\"round\"/>",
            d));
    doc.Add(Fmt("<path d=\"%s\" fill=\"none\" transform=\"translate(-2.2 -2.6)\" opacity=\"0.55\"%s/>", d,
                Line("#fffbe0", 3.2f).c_str()));
    return doc.Str();
}

}  // namespace

std::string Digit(int digit) {
    // Out-of-range values take the nearest digit, so 12 draws a 9 and -3 a 0, and the table index
    // stays valid.
    return DigitGlyph(kDigitPaths[std::clamp(digit, 0, 9)]);
}
std::string DigitPlus() {
    return DigitGlyph(kPlusPath);
}

}  // namespace art
}  // namespace wp
