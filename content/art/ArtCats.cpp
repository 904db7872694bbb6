/*
 * Draws the cats as SVG text in a 100 by 100 box. The kind and the contrast setting pick a row of
 * one of two palettes, and DrawCat stacks the shapes from back to front, later ones covering
 * earlier ones. Ears and Head fill with a gradient named "fur" that DrawCat defines from the
 * palette row, so they need a document that has it. Face chooses the expression, and one extra
 * mark per kind sets it apart.
 */
#include "content/art/Art.h"
#include "content/art/Svg.h"

namespace wp::art {

using svg::Fmt;
using svg::Line;

namespace {

// One row of a palette. The tables below fill it by position, so the order of the fields matters,
// and a row that leaves out weight gets 1.
struct Fur {
    const char* light;
    const char* base;
    const char* shade;
    const char* outline;
    const char* mark;  // colour of the kind's own mark
    float weight = 1;  // outlines and marks drawn this much heavier
};

// Index by CatKind. The white cat gets a lavender shade so it never melts into the tray.
constexpr Fur kFur[] = {
    {"#fff3a6", "#ffd447", "#f5a623", "#a4590f", "#ff5f8f"},  // yellow, pink bow
    {"#ecd9ff", "#bb8cf0", "#8b5cd6", "#4f2c94", "#7446c2"},  // purple, tabby stripes
    {"#d4efff", "#6cc3f7", "#3a8ee0", "#1b5494", "#ffc93c"},  // blue, collar and bell
    {"#e0f8c8", "#86d870", "#4caf50", "#236b2d", "#2f8a3a"},  // green, spots
    {"#ffffff", "#fbf7f4", "#d9cde6", "#7a6890", "#ffc83d"},  // white, star, round ears
};

// High contrast: each kind at its own lightness, so the five stay apart for
// the common colour-vision deficiencies (checked by the art tests), with dark
// heavy outlines and marks.
constexpr Fur kFurHighContrast[] = {
    {"#fffbc2", "#f0e442", "#d4c21e", "#1d1428", "#d1004f", 1.45f},  // yellow
    {"#9a6cc4", "#5a2a82", "#3c1560", "#0e0618", "#f2e6ff", 1.45f},  // purple: light stripes on dark fur
    {"#c2e8ff", "#66c2ff", "#2f93d6", "#0b2a4a", "#d1004f", 1.45f},  // blue
    {"#6cc27a", "#2a8a3a", "#16602a", "#061f0c", "#eaffd6", 1.45f},  // green: light spots on dark fur
    {"#ffffff", "#ffffff", "#e4e4ea", "#1d1428", "#1d1428", 1.45f},  // white: a dark star
};

constexpr const char* kEye = "#3a2540";
constexpr const char* kPink = "#ff8fa8";

// Coordinates run from 0 to 100 with y growing downwards. The head spans x 7 to 93 and y 22 to 93;
// marks and faces are placed against it with fixed numbers, so a new outline means adjusting them
// too.
const char* kHead = "M50,22 C77,22 93,36 93,59 C93,81 75,93 50,93 C25,93 7,81 7,59 C7,36 23,22 50,22 Z";
// Pointed ears by default; the white cat has soft round ones.
const char* kEarLeft = "M13,48 C10,32 13,16 18,9 C21,6 24,6 27,8 C33,13 40,20 45,27 Z";
// Mirror image of the left ear about x 50: each x becomes 100 minus itself, so 13 turns into 87
// and 45 into 55. The inner and round ears pair up the same way; change both sides together.
const char* kEarRight = "M87,48 C90,32 87,16 82,9 C79,6 76,6 73,8 C67,13 60,20 55,27 Z";
const char* kEarInnerLeft = "M19,36 C18,27 20,19 22,15 C26,18 31,23 35,28 Z";
const char* kEarInnerRight = "M81,36 C82,27 80,19 78,15 C74,18 69,23 65,28 Z";
const char* kRoundEarLeft = "M12,50 C6,34 10,16 22,13 C32,11 40,20 46,28 Z";
const char* kRoundEarRight = "M88,50 C94,34 90,16 78,13 C68,11 60,20 54,28 Z";
const char* kRoundEarInnerLeft = "M18,38 C16,29 19,21 24,20 C29,19 33,24 36,29 Z";
const char* kRoundEarInnerRight = "M82,38 C84,29 81,21 76,20 C71,19 67,24 64,29 Z";

void Ears(svg::Doc& doc, const Fur& fur, bool round) {
    // At weight 1.45 the stroke grows from 4.5 to about 6.5. The ears reach down to y 48 or 50,
    // inside the head, which is drawn later and hides their lower ends.
    const std::string outline = Line(fur.outline, 4.5f * fur.weight);
    doc.Add(Fmt("<path d=\"%s\" fill=\"url(#fur)\"%s/>", round ? kRoundEarLeft : kEarLeft, outline.c_str()));
    doc.Add(
        Fmt("<path d=\"%s\" fill=\"url(#fur)\"%s/>", round ? kRoundEarRight : kEarRight, outline.c_str()));
    doc.Add(Fmt("<path d=\"%s\" fill=\"%s\"/>", round ? kRoundEarInnerLeft : kEarInnerLeft, kPink));
    doc.Add(Fmt("<path d=\"%s\" fill=\"%s\"/>", round ? kRoundEarInnerRight : kEarInnerRight, kPink));
}

void Head(svg::Doc& doc, const Fur& fur) {
    doc.Add(
        Fmt("<path d=\"%s\" fill=\"url(#fur)\"%s/>", kHead, Line(fur.outline, 4.5f * fur.weight).c_str()));
    // Lighter muzzle and chin.
    doc.Add(
        Fmt("<ellipse cx=\"50\" cy=\"76\" rx=\"22\" ry=\"13\" fill=\"%s\" opacity=\"0.85\"/>", fur.light));
    // Gloss on the crown.
    doc.Add(
        "<ellipse cx=\"33\" cy=\"35\" rx=\"11\" ry=\"5\" fill=\"#ffffff\" opacity=\"0.55\" "
        "transform=\"rotate(-24 33 35)\"/>");
}

void Whiskers(svg::Doc& doc, const Fur& fur) {
    const std::string line = Line(fur.outline, 1.8f);
    doc.Add(Fmt("<path d=\"M22,70 L9,67 M22,75 L10,78 M78,70 L91,67 M78,75 L90,78\" fill=\"none\"%s/>",
                line.c_str()));
}

enum class Mood { Normal, Smile, Sad };

void Face(svg::Doc& doc, const Fur& fur, Mood mood) {
    const bool smiling = mood == Mood::Smile;
    // Cheek blush.
    doc.Add(Fmt("<ellipse cx=\"24\" cy=\"69\" rx=\"7\" ry=\"4\" fill=\"%s\" opacity=\"%g\"/>", kPink,
                smiling ? 0.8 : 0.5));
    doc.Add(Fmt("<ellipse cx=\"76\" cy=\"69\" rx=\"7\" ry=\"4\" fill=\"%s\" opacity=\"%g\"/>", kPink,
                smiling ? 0.8 : 0.5));
    if (mood == Mood::Sad) {
        // Worried brows, wet eyes with a tear, a small frown.
        const std::string brow = Line(fur.outline, 3);
        doc.Add(Fmt("<path d=\"M26,49 L38,44 M74,49 L62,44\" fill=\"none\"%s/>", brow.c_str()));
        // The eyes sit 16 either side of x 50. Their highlights shift by the same amount in the
        // same direction, so the light seems to come from one side instead of being mirrored.
        for (float x : {34.0f, 66.0f}) {
            doc.Add(Fmt("<ellipse cx=\"%g\" cy=\"58\" rx=\"6\" ry=\"7\" fill=\"%s\"/>", x, kEye));
            doc.Add(Fmt("<circle cx=\"%g\" cy=\"55.5\" r=\"2.4\" fill=\"#ffffff\"/>", x + 1.5f));
            doc.Add(Fmt("<circle cx=\"%g\" cy=\"61\" r=\"1.3\" fill=\"#ffffff\"/>", x - 2));
        }
        doc.Add(Fmt("<path d=\"M27,64 Q24,71 27,73 Q30,71 27,64 Z\" fill=\"#8fd3ff\"%s/>",
                    Line("#3a8ee0", 1.5f).c_str()));
        doc.Add(Fmt("<path d=\"M45.5,66 L54.5,66 L50,71 Z\" fill=\"%s\"%s/>", kPink,
                    Line("#c94a6a", 1.6f).c_str()));
        // The control point at y 72 lies above the ends at 79, so the curve bends up to 75.5 and
        // reads as a frown. The calm mouth does the reverse, dipping from 73.
        doc.Add(Fmt("<path d=\"M43,79 Q50,72 57,79\" fill=\"none\"%s/>", Line(kEye, 2.6f).c_str()));
    } else if (smiling) {
        // Happy closed eyes and an open grin with a tongue.
        const std::string eye = Line(kEye, 4.2f);
        doc.Add(Fmt("<path d=\"M26,59 Q34,47 42,59 M58,59 Q66,47 74,59\" fill=\"none\"%s/>", eye.c_str()));
        doc.Add(Fmt(
            "<path d=\"M39.5,68.5 Q50,70.5 60.5,68.5 Q59,84 50,84 Q41,84 39.5,68.5 Z\" fill=\"#8c2b3c\"%s/>",
            Line(kEye, 2.4f).c_str()));
        doc.Add(
            "<path d=\"M43.5,78.5 Q50,73 56.5,78.5 Q54,83.5 50,83.5 Q46,83.5 43.5,78.5 Z\" "
            "fill=\"#ff7b95\"/>");
        doc.Add(Fmt("<path d=\"M46,64 L54,64 L50,68.5 Z\" fill=\"%s\"%s/>", kPink,
                    Line("#c94a6a", 1.6f).c_str()));
    } else {
        for (float x : {34.0f, 66.0f}) {
            doc.Add(Fmt("<ellipse cx=\"%g\" cy=\"57\" rx=\"6.5\" ry=\"8\" fill=\"%s\"/>", x, kEye));
            doc.Add(Fmt("<circle cx=\"%g\" cy=\"53.5\" r=\"2.6\" fill=\"#ffffff\"/>", x + 2));
            doc.Add(Fmt("<circle cx=\"%g\" cy=\"60.5\" r=\"1.2\" fill=\"#ffffff\"/>", x - 2.5f));
        }
        doc.Add(Fmt("<path d=\"M45.5,66 L54.5,66 L50,71 Z\" fill=\"%s\"%s/>", kPink,
                    Line("#c94a6a", 1.6f).c_str()));
        doc.Add(
            Fmt("<path d=\"M42,73 Q46,78 50,73 Q54,78 58,73\" fill=\"none\"%s/>", Line(kEye, 2.4f).c_str()));
    }
}

// The marks that tell the kinds apart without their colours.
void Bow(svg::Doc& doc, const Fur& fur) {
    // Drawn a little larger than life so it still reads on a small cell.
    const std::string outline = Line("#a3244f", 2.6f);
    // Transforms apply from right to left: move the knot at 70,28 to the origin, enlarge, move it
    // back. The knot stays put while the point 86,30 lands on 90,30.5, and the outline of 2.6
    // comes out as 3.25.
    doc.Add("<g transform=\"translate(70 28) scale(1.25) translate(-70 -28)\">");
    doc.Add(Fmt("<path d=\"M70,27 C62,17 60,30 63,36 C66,40 70,34 70,27 Z\" fill=\"%s\"%s/>", fur.mark,
                outline.c_str()));
    doc.Add(Fmt("<path d=\"M70,27 C78,15 88,22 86,30 C84,38 76,34 70,27 Z\" fill=\"%s\"%s/>", fur.mark,
                outline.c_str()));
    doc.Add(Fmt("<circle cx=\"70\" cy=\"28\" r=\"4.5\" fill=\"#ff8fb0\"%s/>", outline.c_str()));
    doc.Add(
        "<ellipse cx=\"79\" cy=\"24\" rx=\"3\" ry=\"1.6\" fill=\"#ffffff\" opacity=\"0.7\" "
        "transform=\"rotate(-25 79 24)\"/>");
    doc.Add("</g>");
}

void Stripes(svg::Doc& doc, const Fur& fur) {
    // Three tabby stripes on the forehead and two on each cheek.
    doc.Add(
        Fmt("<path d=\"M47,23.5 Q50,35 53,23.5 Z M36,26 Q40,35 43,24.5 Z M57,24.5 Q60,35 64,26 Z\" "
            "fill=\"%s\"%s/>",
            fur.mark, Line(fur.mark, 3.2f * fur.weight).c_str()));
    doc.Add(
        Fmt("<path d=\"M9,52 Q17,54 20,56 M8.5,60 Q15,61 18,62 M91,52 Q83,54 80,56 M91.5,60 Q85,61 82,62\" "
            "fill=\"none\"%s/>",
            Line(fur.mark, 4.2f * fur.weight).c_str()));
}

void Collar(svg::Doc& doc, const Fur& fur) {
    // The same curve is stroked twice, 12 wide in dark red and then 7.5 in bright red on top,
    // which leaves a rim of 2.25 on each side. Its lowest point is y 92.25, so the bell is centred
    // at 92.
    doc.Add(Fmt("<path d=\"M23,84.5 Q50,100 77,84.5\" fill=\"none\"%s/>", Line("#7a1230", 12).c_str()));
    doc.Add(Fmt("<path d=\"M23,84.5 Q50,100 77,84.5\" fill=\"none\"%s/>", Line("#e8344f", 7.5f).c_str()));
    doc.Add(
        Fmt("<path d=\"M28,86.5 Q50,97.5 72,86.5\" fill=\"none\" stroke=\"#ff8a9a\" stroke-width=\"2\" "
            "stroke-linecap=\"round\"/>"));
    doc.Add(
        Fmt("<circle cx=\"50\" cy=\"92\" r=\"7\" fill=\"url(#bell)\"%s/>", Line("#9a6200", 2.4f).c_str()));
    doc.Add("<path d=\"M50,93.5 L50,97.5\" stroke=\"#9a6200\" stroke-width=\"2\" stroke-linecap=\"round\"/>");
    doc.Add("<circle cx=\"47.6\" cy=\"89.6\" r=\"1.8\" fill=\"#ffffff\" opacity=\"0.85\"/>");
}

void Spots(svg::Doc& doc, const Fur& fur) {
    // At weight 1 the spots have no outline; a heavier palette adds one, about 2.2 wide at 1.45.
    // The temporary string behind c_str lives until the whole statement ends, long enough for Fmt.
    doc.Add(Fmt(
        "<g fill=\"%s\"%s><ellipse cx=\"29\" cy=\"39\" rx=\"9\" ry=\"7.5\" transform=\"rotate(-20 29 39)\"/>"
        "<circle cx=\"66\" cy=\"33\" r=\"5\"/><ellipse cx=\"82\" cy=\"54\" rx=\"5.5\" ry=\"7\"/>"
        "<circle cx=\"17\" cy=\"59\" r=\"3.6\"/></g>",
        fur.mark, fur.weight > 1 ? Line(fur.outline, 1.5f * fur.weight).c_str() : ""));
}

void StarPatch(svg::Doc& doc, const Fur& fur) {
    // Both radii grow together, 9 and 4.23 at weight 1, 13.05 and about 6.13 at 1.45, so the star
    // keeps its shape.
    const float r = 9 * fur.weight;
    doc.Add(Fmt("<path d=\"%s\" fill=\"%s\"%s/>", svg::StarPath(50, 38, r, r * 0.47f, 5).c_str(), fur.mark,
                Line("#c77d00", 2.2f).c_str()));
}

std::string DrawCat(CatKind kind, Mood mood, bool highContrast) {
    // The numeric value of the kind is the row, so both tables must keep the order of CatKind and
    // have a row for each kind.
    const Fur& fur = (highContrast ? kFurHighContrast : kFur)[static_cast<int>(kind)];
    svg::Doc doc(100, 100);
    // The ids must match the url(#fur) and url(#bell) used by the shapes. The light end is centred
    // up and left of the middle, on the side of the crown's gloss.
    doc.Def(svg::Radial("fur", 38, 30, 75, {{0, fur.light}, {55, fur.base}, {100, fur.shade}}));
    doc.Def(svg::Radial("bell", 35, 30, 80, {{0, "#fff2a8"}, {60, "#ffc93c"}, {100, "#e08e00"}}));
    const bool round = kind == CatKind::White;
    Ears(doc, fur, round);
    Head(doc, fur);
    // Marks drawn here lie under the whiskers and face. Yellow and Blue add nothing at this point,
    // because the bow and collar go on last, over the finished face.
    switch (kind) {
        case CatKind::Yellow:
            break;
        case CatKind::Purple:
            Stripes(doc, fur);
            break;
        case CatKind::Blue:
            break;
        case CatKind::Green:
            Spots(doc, fur);
            break;
        case CatKind::White:
            StarPatch(doc, fur);
            break;
    }
    Whiskers(doc, fur);
    Face(doc, fur, mood);
    if (kind == CatKind::Yellow) Bow(doc, fur);
    if (kind == CatKind::Blue) Collar(doc, fur);
    return doc.Str();
}

}  // namespace

std::string Cat(CatKind kind, bool smiling, bool highContrast) {
    return DrawCat(kind, smiling ? Mood::Smile : Mood::Normal, highContrast);
}
// Drawn in the ordinary palette, whatever the contrast setting.
std::string CatSad(CatKind kind) {
    return DrawCat(kind, Mood::Sad, false);
}
std::string_view CatFurColour(CatKind kind, bool highContrast) {
    // The view points at a string literal, so it stays valid for the whole run. It is the middle
    // colour of the fur gradient, for example #ffd447 for the ordinary yellow cat.
    return (highContrast ? kFurHighContrast : kFur)[static_cast<int>(kind)].base;
}

}  // namespace wp::art
