/*
 * Draws item pictures, a coin, a marker, a slot and a badge as SVG text. The functions stand
 * alone: each starts a 100 by 100 document, registers its gradients, adds shapes from back to
 * front and returns the string. Many shapes are drawn first with a wide dark stroke and then again
 * on top, so that what still shows of the first pass becomes the outline. The two passes must
 * therefore keep the same geometry.
 */
#include "content/art/Art.h"
#include "content/art/ArtStyle.h"

namespace wp::art {

using svg::Fmt;
using svg::Line;
using namespace style;

std::string ItemPaw() {
    svg::Doc doc(100, 100);
    doc.Def(svg::Radial("fur", 35, 25, 85, {{0, "#fff3e2"}, {60, "#ffd6a8"}, {100, "#f2a96a"}}));
    doc.Def(svg::Radial("bean", 35, 30, 80, {{0, "#ffd0dc"}, {60, "#ff8fab"}, {100, "#e75d85"}}));
    const char* outline = "#9a4f1e";
    // Opens a group without closing it, so whatever uses it must add the closing tag. Inside, (x,
    // y) lands at (50 + 0.74x, 58 + 0.74y): the outer claw tip (-57, -40) comes out at about (7.8,
    // 28.4).
    const char* place = "<g transform=\"translate(50 58) scale(0.74)\">";
    // Claws peeking out of the toes, behind them.
    doc.Add(
        Fmt("%s<g fill=\"#ffffff\"%s><path d=\"M-50,-24 L-57,-40 L-42,-30 Z\"/>"
            "<path d=\"M-20,-46 L-18,-63 L-9,-47 Z\"/><path d=\"M20,-46 L18,-63 L9,-47 Z\"/>"
            "<path d=\"M50,-24 L57,-40 L42,-30 Z\"/></g></g>",
            place, Line(outline, 3.5f).c_str()));
    // One silhouette: outline strokes of every part under the fills, so the parts merge.
    doc.Add(place + PawPrintShapes(Line(outline, 9) + " fill=\"" + outline + "\"") +
            PawPrintShapes(" fill=\"url(#fur)\"") + "</g>");
    // Pink beans, each centred in its own pad.
    doc.Add(
        Fmt("%s<g fill=\"url(#bean)\"><path d=\"M0,14 C12,14 24,24 24,33 C24,41 17,43 9,41 C4,40 -4,40 -9,41 "
            "C-17,43 -24,41 -24,33 C-24,24 -12,14 0,14 Z\"/>"
            "<ellipse cx=\"-40\" cy=\"-9\" rx=\"6\" ry=\"8\" transform=\"rotate(-25 -40 -9)\"/>"
            "<ellipse cx=\"-15\" cy=\"-31\" rx=\"6.5\" ry=\"8.5\" transform=\"rotate(-8 -15 -31)\"/>"
            "<ellipse cx=\"15\" cy=\"-31\" rx=\"6.5\" ry=\"8.5\" transform=\"rotate(8 15 -31)\"/>"
            "<ellipse cx=\"40\" cy=\"-9\" rx=\"6\" ry=\"8\" transform=\"rotate(25 40 -9)\"/></g></g>",
            place));
    doc.Add(Gloss(40, 64, 7, 3.5f, -20, 0.6f));
    // These glosses are outside the scaled group, so they use the picture's own units: the left
    // toe's bean, centred on (-40, -9), lands at about (20, 51), and its gloss is put at (21, 47).
    // They must be moved by hand if the paw's placing changes. The first pair is spelled out
    // because the bare braces after it take their type from it.
    for (auto [x, y] : {std::pair{21.0f, 47.0f}, {36, 31}, {58, 31}, {73, 47}})
        doc.Add(Gloss(x, y, 3, 1.8f, -30, 0.7f));
    return doc.Str();
}

std::string ItemBomb() {
    svg::Doc doc(100, 100);
    doc.Def(svg::Radial("body", 35, 30, 80, {{0, "#8d86c9"}, {45, "#4b4588"}, {100, "#241f4d"}}));
    doc.Def(svg::Radial("spark", 50, 50, 50,
                        {{0, "#ffffff"}, {35, "#fff27a"}, {70, "#ffb020", 0.9f}, {100, "#ff7a00", 0}}));
    const char* outline = "#1a1536";
    // Cat ears on the bomb.
    doc.Add(Fmt("<path d=\"M20,42 L22,20 L40,30 Z M80,42 L78,20 L60,30 Z\" fill=\"#4b4588\"%s/>",
                Line(outline, 4.5f).c_str()));
    doc.Add("<path d=\"M25,34 L26,26 L33,30 Z M75,34 L74,26 L67,30 Z\" fill=\"#ff8fab\"/>");
    doc.Add(Fmt("<circle cx=\"48\" cy=\"60\" r=\"34\" fill=\"url(#body)\"%s/>", Line(outline, 4.5f).c_str()));
    // Fuse cap and fuse.
    doc.Add(
        Fmt("<rect x=\"55\" y=\"20\" width=\"16\" height=\"13\" rx=\"3\" fill=\"#8f8ab8\" "
            "transform=\"rotate(35 63 27)\"%s/>",
            Line(outline, 4).c_str()));
    doc.Add(Fmt("<path d=\"M67,20 Q72,8 82,12\" fill=\"none\"%s/>", Line("#6b3d12", 5).c_str()));
    doc.Add(Fmt("<path d=\"M67,20 Q72,8 82,12\" fill=\"none\"%s/>", Line("#d89a4a", 2.4f).c_str()));
    doc.Add("<circle cx=\"84\" cy=\"12\" r=\"13\" fill=\"url(#spark)\"/>");
    doc.Add(Fmt("<path d=\"%s\" fill=\"#fffbe0\"/>", svg::StarPath(84, 12, 7, 2.6f, 4, -90).c_str()));
    // A wide gloss and a little face.
    doc.Add(Gloss(34, 46, 10, 6, -35, 0.5f));
    doc.Add(
        "<circle cx=\"38\" cy=\"63\" r=\"4\" fill=\"#ffffff\"/><circle cx=\"58\" cy=\"63\" r=\"4\" "
        "fill=\"#ffffff\"/>");
    doc.Add(Fmt("<path d=\"M43,72 Q48,76 53,72\" fill=\"none\"%s/>", Line("#ffffff", 2.5f).c_str()));
    return doc.Str();
}

std::string ItemRainbowCat() {
    svg::Doc doc(100, 100);
    doc.Def(svg::Radial("fur", 38, 30, 80, {{0, "#ffffff"}, {60, "#fff6fb"}, {100, "#e6d6f2"}}));
    // The rainbow arc behind the cat: one outline band, then the colours outside in.
    doc.Add(
        Fmt("<path d=\"M21.5,64 A28.5,28.5 0 0 1 78.5,64\" fill=\"none\" stroke=\"#5b3a82\" "
            "stroke-width=\"33.8\"/>"));
    const char* colours[] = {"#ff5a6e", "#ffa53d", "#ffe04a", "#6fd35a", "#4fb4f5", "#a57cf0"};
    for (int i = 0; i < 6; ++i) {
        // The radii run 40, 35.4 and so on down to 17. Stripes 4.6 apart and 4.9 wide overlap by
        // 0.3, so the dark band does not show between them. A different count or step needs a new
        // band above.
        const float r = 40 - static_cast<float>(i) * 4.6f;
        doc.Add(
            Fmt("<path d=\"M%g,64 A%g,%g 0 0 1 %g,64\" fill=\"none\" stroke=\"%s\" stroke-width=\"4.9\"/>",
                50 - r, r, r, 50 + r, colours[i]));
    }
    // Small cloud puffs at the rainbow's feet.
    for (float x : {14.0f, 86.0f}) {
        // The smaller puff sits 7 units nearer the middle: x = 21 beside 14, and 79 beside 86. The
        // outlined pair is followed by a plain pair, which wipes out the lines where the circles
        // cross.
        doc.Add(
            Fmt("<g fill=\"#ffffff\"%s><circle cx=\"%g\" cy=\"76\" r=\"9\"/><circle cx=\"%g\" cy=\"72\" "
                "r=\"7\"/></g>",
                Line("#7a6890", 3).c_str(), x, x + (x < 50 ? 7 : -7)));
        doc.Add(
            Fmt("<g fill=\"#ffffff\"><circle cx=\"%g\" cy=\"76\" r=\"9\"/><circle cx=\"%g\" cy=\"72\" "
                "r=\"7\"/></g>",
                x, x + (x < 50 ? 7 : -7)));
    }
    // A little white cat in front.
    const std::string outline = Line("#7a6890", 3.5f);
    doc.Add(Fmt("<path d=\"M31,66 L30,44 L43,53 Z M69,66 L70,44 L57,53 Z\" fill=\"url(#fur)\"%s/>",
                outline.c_str()));
    doc.Add(Fmt("<ellipse cx=\"50\" cy=\"72\" rx=\"22\" ry=\"19\" fill=\"url(#fur)\"%s/>", outline.c_str()));
    doc.Add("<path d=\"M33,57 L33,49 L39,54 Z M67,57 L67,49 L61,54 Z\" fill=\"#ff8fa8\"/>");
    doc.Add(
        Fmt("<path d=\"M38,71 Q42,65 46,71 M54,71 Q58,65 62,71\" fill=\"none\"%s/>", Line(kInk, 3).c_str()));
    doc.Add(Fmt("<path d=\"M46,77 Q50,82 54,77\" fill=\"none\"%s/>", Line(kInk, 2.2f).c_str()));
    doc.Add(
        "<ellipse cx=\"36\" cy=\"78\" rx=\"4\" ry=\"2.4\" fill=\"#ff8fa8\" opacity=\"0.7\"/>"
        "<ellipse cx=\"64\" cy=\"78\" rx=\"4\" ry=\"2.4\" fill=\"#ff8fa8\" opacity=\"0.7\"/>");
    doc.Add(Gloss(40, 61, 6, 3, -20, 0.7f));
    return doc.Str();
}

std::string ItemRearrange() {
    svg::Doc doc(100, 100);
    // The gradient is set in picture units, not in those of a shape's box, so an arrow's shaft and
    // head share one run of colour.
    doc.Def(svg::LinearUser("a", 0, 10, 0, 60, {{0, "#a6f08e"}, {100, "#3fb24a"}}));
    doc.Def(svg::LinearUser("b", 0, 40, 0, 92, {{0, "#9fdcff"}, {100, "#2f84dc"}}));
    // Two arrows chasing each other round a circle.
    const char* top = "M20,50 A30,30 0 0 1 72,28";
    // The lower arrow is the upper one turned half round the centre: (x, y) becomes (100 - x, 100
    // - y), so (72, 28) turns into (28, 72). Edit both arrows together.
    const char* bottom = "M80,50 A30,30 0 0 1 28,72";
    const char* headTop = "M62,14 L86,26 L66,44 Z";
    const char* headBottom = "M38,86 L14,74 L34,56 Z";
    for (auto [arc, head, grad, outline] :
         {std::tuple{top, headTop, "a", "#1f6b2c"}, std::tuple{bottom, headBottom, "b", "#1a4d91"}}) {
        // A dark shaft of 20 under a coloured one of 11 leaves a 4.5 edge, and the head's stroke
        // of 9 also puts 4.5 outside. Both dark parts come before both coloured ones; otherwise an
        // outline would cut between shaft and head.
        doc.Add(Fmt("<path d=\"%s\" fill=\"none\"%s/>", arc, Line(outline, 20).c_str()));
        doc.Add(Fmt("<path d=\"%s\" fill=\"%s\"%s/>", head, outline, Line(outline, 9).c_str()));
        doc.Add(
            Fmt("<path d=\"%s\" fill=\"none\" stroke=\"url(#%s)\" stroke-width=\"11\" "
                "stroke-linecap=\"round\"/>",
                arc, grad));
        doc.Add(Fmt("<path d=\"%s\" fill=\"url(#%s)\"%s/>", head, grad, Line(outline, 0.5f).c_str()));
    }
    doc.Add(Fmt("<path d=\"M26,42 A26,26 0 0 1 48,25\" fill=\"none\"%s opacity=\"0.6\"/>",
                Line("#ffffff", 3).c_str()));
    doc.Add(Fmt("<path d=\"M74,60 A26,26 0 0 1 60,73\" fill=\"none\"%s opacity=\"0.5\"/>",
                Line("#ffffff", 3).c_str()));
    return doc.Str();
}

std::string Coin() {
    svg::Doc doc(100, 100);
    doc.Def(svg::Radial("rim", 35, 30, 80, {{0, "#fff4b0"}, {50, "#ffcf3f"}, {100, "#e8951b"}}));
    doc.Def(svg::Radial("face", 40, 35, 75, {{0, "#ffe98a"}, {70, "#ffc233"}, {100, "#f0a21f"}}));
    // The same disc 4 units lower and darker: what shows below the face gives the coin its
    // thickness.
    doc.Add(Fmt("<circle cx=\"50\" cy=\"53\" r=\"42\" fill=\"#c97a10\"%s/>", Line("#8a4f06", 5).c_str()));
    doc.Add(Fmt("<circle cx=\"50\" cy=\"49\" r=\"42\" fill=\"url(#rim)\"%s/>", Line("#8a4f06", 5).c_str()));
    doc.Add(Fmt("<circle cx=\"50\" cy=\"49\" r=\"31\" fill=\"url(#face)\"%s/>", Line("#d08716", 3).c_str()));
    // Embossed paw.
    doc.Add("<g transform=\"translate(51 53) scale(0.36)\">" + PawPrintShapes(" fill=\"#e0931c\"") + "</g>");
    doc.Add("<g transform=\"translate(50 51) scale(0.36)\">" + PawPrintShapes(" fill=\"#fff0a8\"") + "</g>");
    doc.Add(Gloss(33, 28, 11, 5, -35, 0.7f));
    doc.Add("<circle cx=\"72\" cy=\"70\" r=\"2.5\" fill=\"#ffffff\" opacity=\"0.6\"/>");
    return doc.Str();
}

std::string SkillMarker() {
    svg::Doc doc(100, 100);
    // Clear up to 58% of the radius (29 units), which leaves the middle open, and brightest at 74%
    // (37), just inside the dashed ring at 39.
    doc.Def(svg::Radial("glow", 50, 50, 50,
                        {{0, "#fff7b0", 0},
                         {58, "#fff7b0", 0},
                         {74, "#fff7b0", 0.95f},
                         {82, "#ffd23c", 0.85f},
                         {92, "#ffb020", 0.35f},
                         {100, "#ff9a00", 0}}));
    doc.Add("<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"url(#glow)\"/>");
    // Round caps lengthen a dash by 1.75 at both ends, so the gaps of 9 look like 5.5.
    doc.Add(
        Fmt("<circle cx=\"50\" cy=\"50\" r=\"39\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"3.5\" "
            "opacity=\"0.9\" stroke-dasharray=\"14 9\" stroke-linecap=\"round\"/>"));
    for (auto [x, y, s] : {std::tuple{14.0f, 20.0f, 7.0f}, {86, 24, 5}, {84, 82, 7}, {18, 80, 5}})
        doc.Add(Fmt("<path d=\"%s\" fill=\"#ffffff\"/>", svg::StarPath(x, y, s, s * 0.32f, 4).c_str()));
    return doc.Str();
}

std::string ItemSlot() {
    svg::Doc doc(100, 100);
    doc.Def(svg::Linear("face", 0, 0, 0, 100, {{0, "#fffdf8"}, {100, "#f3e3f7"}}));
    // The same rectangle as the face, 5 units lower, so a violet lip shows beneath it.
    doc.Add(Fmt("<rect x=\"5\" y=\"9\" width=\"90\" height=\"87\" rx=\"24\" fill=\"#c9a8dc\"%s/>",
                Line("#6b4a8a", 4.5f).c_str()));
    doc.Add(Fmt("<rect x=\"5\" y=\"4\" width=\"90\" height=\"87\" rx=\"24\" fill=\"url(#face)\"%s/>",
                Line("#6b4a8a", 4.5f).c_str()));
    doc.Add(
        "<rect x=\"14\" y=\"12\" width=\"72\" height=\"70\" rx=\"17\" fill=\"none\" stroke=\"#e7d3f0\" "
        "stroke-width=\"3\"/>");
    doc.Add(Gloss(30, 15, 12, 4, -10, 0.8f));
    return doc.Str();
}

std::string Badge() {
    svg::Doc doc(100, 100);
    doc.Def(ToneRadial("face", kRed));
    doc.Add(Fmt("<circle cx=\"50\" cy=\"50\" r=\"42\" fill=\"url(#face)\"%s/>", Line("#ffffff", 9).c_str()));
    // The white stroke covers radii 37.5 to 46.5. This ring covers 44.5 to 47.5, which trims the
    // white to 7 and gives it a red edge inside the picture's bounds.
    doc.Add(Fmt("<circle cx=\"50\" cy=\"50\" r=\"46\" fill=\"none\"%s/>", Line(kRed.outline, 3).c_str()));
    doc.Add(Gloss(36, 30, 12, 6, -30, 0.5f));
    return doc.Str();
}

}  // namespace wp::art
