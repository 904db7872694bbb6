/*
 * Builds effect shapes, rewards and portraits as SVG text. Each function fills its own 100 by 100
 * document: Def registers a gradient under an id that shapes name in url(#id), Add appends shapes
 * from back to front, and Str gives the string to return. Later shapes cover earlier ones, so the
 * order of the Add calls is part of the picture. The functions share no changing state and can be
 * called in any order.
 */
#include "content/art/Art.h"
#include "content/art/ArtStyle.h"

namespace wp::art {

using svg::Fmt;
using svg::Line;
using namespace style;

std::string Sparkle() {
    // Mostly white, so a particle tint colours it.
    svg::Doc doc(100, 100);
    // Only the opacity changes between the stops: 1 at the centre, 0.7 at 30% of the radius (15
    // units) and 0 at the rim, so the disc fades out without a visible edge.
    doc.Def(svg::Radial("halo", 50, 50, 50, {{0, "#ffffff", 1}, {30, "#ffffff", 0.7f}, {100, "#ffffff", 0}}));
    doc.Add("<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"url(#halo)\"/>");
    doc.Add(Fmt("<path d=\"M50,6 Q54,46 94,50 Q54,54 50,94 Q46,54 6,50 Q46,46 50,6 Z\" fill=\"#ffffff\"/>"));
    return doc.Str();
}

std::string Star() {
    svg::Doc doc(100, 100);
    doc.Def(svg::Radial("star", 38, 30, 80, {{0, "#fffbd0"}, {55, "#ffd24a"}, {100, "#f29a17"}}));
    // With a tip up, a five-pointed star reaches 44 above its centre but only 44 * cos 36 = 35.6
    // below it. The centre at y = 54 balances that: the star spans about 10 to 90.
    doc.Add(Fmt("<path d=\"%s\" fill=\"url(#star)\"%s/>", svg::StarPath(50, 54, 44, 22, 5).c_str(),
                Line("#9a5a0a", 6).c_str()));
    doc.Add(Gloss(38, 40, 8, 4, -30, 0.7f));
    return doc.Str();
}

std::string Smoke() {
    svg::Doc doc(100, 100);
    doc.Def(svg::Radial("puff", 40, 35, 70, {{0, "#ffffff"}, {70, "#f1edf7"}, {100, "#d6cfe3"}}));
    const char* puffs =
        "<circle cx=\"34\" cy=\"60\" r=\"22\"/><circle cx=\"62\" cy=\"62\" r=\"24\"/>"
        "<circle cx=\"50\" cy=\"38\" r=\"24\"/><circle cx=\"72\" cy=\"42\" r=\"15\"/>"
        "<circle cx=\"26\" cy=\"42\" r=\"13\"/>";
    // The circles have no fill of their own and take the group's. The stroke of 6 makes this pass
    // 3 units fatter all round, and the second pass covers its inside, so a soft rim is left and
    // no lines show between the puffs.
    doc.Add(Fmt("<g fill=\"#b3a9c6\" opacity=\"0.6\"%s>%s</g>", Line("#b3a9c6", 6).c_str(), puffs));
    doc.Add(Fmt("<g fill=\"url(#puff)\">%s</g>", puffs));
    doc.Add(Gloss(44, 28, 9, 5, -20, 0.8f));
    return doc.Str();
}

std::string Heart() {
    svg::Doc doc(100, 100);
    doc.Def(ToneRadial("heart", kPink));
    const char* d =
        "M50,88 C30,74 8,58 8,36 C8,22 18,12 31,12 C40,12 46,17 50,25 C54,17 60,12 69,12 "
        "C82,12 92,22 92,36 C92,58 70,74 50,88 Z";
    doc.Add(Fmt("<path d=\"%s\" fill=\"url(#heart)\"%s/>", d, Line(kPink.outline, 5).c_str()));
    doc.Add(Gloss(30, 30, 9, 5, -35, 0.7f));
    return doc.Str();
}

std::string Claw() {
    // Three scratches, white so the effect's tint colours them.
    svg::Doc doc(100, 100);
    const char* d =
        "M22,12 Q30,50 18,88 Q40,50 22,12 Z M50,6 Q58,50 46,94 Q68,50 50,6 Z M78,12 Q86,50 74,88 "
        "Q96,50 78,12 Z";
    // A scratch is two curves between the same end points, bowed by different amounts. Halfway
    // down, the first one passes x = 25 and x = 30, so it is 5 wide there and sharp at both ends.
    doc.Add(Fmt("<path d=\"%s\" fill=\"#ffffff\"%s opacity=\"0.6\"/>", d, Line("#ffffff", 6).c_str()));
    doc.Add(Fmt("<path d=\"%s\" fill=\"#ffffff\"/>", d));
    return doc.Str();
}

std::string Ring() {
    svg::Doc doc(100, 100);
    // Clear up to 66% of the radius (33 units), solid at 84% (42) and clear again at the rim. The
    // clear stops are white too, so the fade never shifts in colour.
    doc.Def(svg::Radial("ring", 50, 50, 50,
                        {{0, "#ffffff", 0}, {66, "#ffffff", 0}, {84, "#ffffff", 1}, {100, "#ffffff", 0}}));
    doc.Add("<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"url(#ring)\"/>");
    return doc.Str();
}

std::string Burst() {
    // The bomb's flash: a jagged star of fire round a white core.
    svg::Doc doc(100, 100);
    doc.Def(svg::Radial("fire", 50, 50, 50,
                        {{0, "#ffffff"}, {30, "#fff27a"}, {65, "#ffb020"}, {100, "#ff5a1f"}}));
    doc.Add(Fmt("<path d=\"%s\" fill=\"url(#fire)\"%s/>", svg::StarPath(50, 50, 47, 28, 10, -90).c_str(),
                Line("#d9480f", 3).c_str()));
    // Tips of a 10-pointed star are 36 degrees apart, so starting at -72 instead of -90 turns the
    // core half a step, with its tips towards the fire's notches. Its outer radius of 24 stays
    // inside the notches' 28.
    doc.Add(Fmt("<path d=\"%s\" fill=\"#fffbe0\"/>", svg::StarPath(50, 50, 24, 15, 10, -72).c_str()));
    return doc.Str();
}

std::string HintGlow() {
    // A warm halo round the cell's edge and a golden rim: the cat inside stays
    // uncovered, so its colour and face read as before.
    svg::Doc doc(100, 100);
    // The gradient is clear to 52% of 62, about 32 units from the centre, and strongest at 68%,
    // about 42. The sides cut it at 50 units, where it is still about 0.65 opaque; the rounded
    // corners, about 58 out, let it fade almost fully.
    doc.Def(svg::Radial("hint", 50, 50, 62,
                        {{0, "#fff1b0", 0},
                         {52, "#fff1b0", 0},
                         {68, "#ffe07a", 0.85f},
                         {84, "#ffa928", 0.6f},
                         {100, "#ff9a00", 0}}));
    doc.Add("<rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" rx=\"30\" fill=\"url(#hint)\"/>");
    doc.Add(
        "<rect x=\"8\" y=\"8\" width=\"84\" height=\"84\" rx=\"26\" fill=\"none\" stroke=\"#ffb020\" "
        "stroke-width=\"5\"/>");
    // This rim lies 4 units inside the gold one with a corner radius 4 smaller, so both turn round
    // the same corner centres and stay parallel.
    doc.Add(
        "<rect x=\"12\" y=\"12\" width=\"76\" height=\"76\" rx=\"22\" fill=\"none\" stroke=\"#fffbe8\" "
        "stroke-width=\"2.5\" opacity=\"0.9\"/>");
    return doc.Str();
}

std::string GiftBox() {
    svg::Doc doc(100, 100);
    doc.Def(svg::Linear("box", 0, 0, 0, 100, {{0, "#ffa3b8"}, {100, "#e8436d"}}));
    doc.Def(svg::Linear("lid", 0, 0, 0, 100, {{0, "#ffc2d1"}, {100, "#ff6f92"}}));
    // Kept as a string because two shapes use it. Elsewhere Line(...).c_str() points into a
    // temporary that ends with its statement, so that pointer must not be stored.
    const std::string outline = Line(kPink.outline, 4.5f);
    // Bow loops first, then the box and lid, then the ribbon.
    doc.Add(
        Fmt("<path d=\"M50,32 C36,10 16,18 24,30 C30,38 44,34 50,32 Z M50,32 C64,10 84,18 76,30 "
            "C70,38 56,34 50,32 Z\" fill=\"#ffd24a\"%s/>",
            Line("#9a5a0a", 4.5f).c_str()));
    doc.Add(Fmt("<rect x=\"16\" y=\"46\" width=\"68\" height=\"46\" rx=\"6\" fill=\"url(#box)\"%s/>",
                outline.c_str()));
    doc.Add(Fmt("<rect x=\"10\" y=\"32\" width=\"80\" height=\"18\" rx=\"6\" fill=\"url(#lid)\"%s/>",
                outline.c_str()));
    doc.Add(Fmt("<rect x=\"43\" y=\"32\" width=\"14\" height=\"60\" fill=\"#ffd24a\"%s/>",
                Line("#9a5a0a", 3).c_str()));
    doc.Add(Fmt("<circle cx=\"50\" cy=\"32\" r=\"7\" fill=\"#ffe27a\"%s/>", Line("#9a5a0a", 3.5f).c_str()));
    doc.Add(
        "<rect x=\"18\" y=\"36\" width=\"20\" height=\"5\" rx=\"2.5\" fill=\"#ffffff\" opacity=\"0.6\"/>");
    doc.Add(
        "<rect x=\"22\" y=\"52\" width=\"5\" height=\"30\" rx=\"2.5\" fill=\"#ffffff\" opacity=\"0.35\"/>");
    return doc.Str();
}

std::string Trophy() {
    svg::Doc doc(100, 100);
    doc.Def(svg::Linear("gold", 0, 0, 100, 0,
                        {{0, "#ffe27a"}, {40, "#fff4b8"}, {70, "#ffc93c"}, {100, "#e08e00"}}));
    const std::string outline = Line("#8f4a00", 4.5f);
    // One path stroked twice, 9 wide in brown and then 4 wide in gold, leaves a 2.5 border on both
    // sides; change both copies together. The cup comes later and covers the joins.
    doc.Add(Fmt("<path d=\"M28,24 C10,24 8,46 30,52 M72,24 C90,24 92,46 70,52\" fill=\"none\"%s/>",
                Line("#8f4a00", 9).c_str()));
    doc.Add(Fmt("<path d=\"M28,24 C10,24 8,46 30,52 M72,24 C90,24 92,46 70,52\" fill=\"none\"%s/>",
                Line("#ffc93c", 4).c_str()));
    doc.Add(Fmt(
        "<path d=\"M24,12 L76,12 L74,36 C72,54 60,62 50,62 C40,62 28,54 26,36 Z\" fill=\"url(#gold)\"%s/>",
        outline.c_str()));
    doc.Add(
        Fmt("<rect x=\"44\" y=\"60\" width=\"12\" height=\"14\" fill=\"url(#gold)\"%s/>", outline.c_str()));
    doc.Add(Fmt("<rect x=\"28\" y=\"74\" width=\"44\" height=\"16\" rx=\"5\" fill=\"#b0533a\"%s/>",
                Line("#5e2414", 4.5f).c_str()));
    doc.Add("<rect x=\"38\" y=\"79\" width=\"24\" height=\"6\" rx=\"2\" fill=\"#ffd24a\"/>");
    doc.Add(
        Fmt("<path d=\"%s\" fill=\"#ffffff\" opacity=\"0.9\"/>", svg::StarPath(50, 33, 10, 4.5f, 5).c_str()));
    doc.Add(
        "<rect x=\"31\" y=\"17\" width=\"5\" height=\"22\" rx=\"2.5\" fill=\"#ffffff\" opacity=\"0.6\"/>");
    return doc.Str();
}

std::string RankStar() {
    // A rosette: a gold star on a ribbon-edged disc, for the leaderboard's first places.
    svg::Doc doc(100, 100);
    doc.Def(svg::Radial("disc", 38, 30, 80, {{0, "#cfe9ff"}, {60, "#5cbaf5"}, {100, "#3186dc"}}));
    doc.Def(svg::Radial("star", 38, 30, 80, {{0, "#fffbd0"}, {55, "#ffd24a"}, {100, "#f29a17"}}));
    // The ribbons' upper corners lie within 26 units of the disc's centre at (50, 44). The disc is
    // at least 35 in radius, so painting it afterwards hides them.
    doc.Add(
        Fmt("<path d=\"M30,60 L18,94 L32,88 L38,98 L46,66 Z M70,60 L82,94 L68,88 L62,98 L54,66 Z\" "
            "fill=\"#ff6b8a\"%s/>",
            Line(kPink.outline, 4).c_str()));
    doc.Add(Fmt("<path d=\"%s\" fill=\"url(#disc)\"%s/>", svg::StarPath(50, 44, 40, 35, 14).c_str(),
                Line(kBlue.outline, 4).c_str()));
    doc.Add(Fmt("<path d=\"%s\" fill=\"url(#star)\"%s/>", svg::StarPath(50, 46, 24, 11, 5).c_str(),
                Line("#9a5a0a", 3.5f).c_str()));
    doc.Add(Gloss(36, 26, 8, 4, -30, 0.6f));
    return doc.Str();
}

std::string Avatar() {
    // The picture of a player without one: a cat's silhouette on a soft disc.
    svg::Doc doc(100, 100);
    doc.Def(svg::Linear("bg", 0, 0, 0, 100, {{0, "#ffe7c7"}, {100, "#ffc6d6"}}));
    doc.Def(svg::Linear("cat", 0, 0, 0, 100, {{0, "#b89bd6"}, {100, "#8e6bb8"}}));
    // The white stroke covers radii 42 to 48 and the violet one below 46.5 to 49.5, which trims
    // the white to 4.5 and keeps the whole inside the picture.
    doc.Add(Fmt("<circle cx=\"50\" cy=\"50\" r=\"45\" fill=\"url(#bg)\"%s/>", Line("#ffffff", 6).c_str()));
    doc.Add(Fmt("<circle cx=\"50\" cy=\"50\" r=\"48\" fill=\"none\"%s/>", Line("#8d6aa8", 3).c_str()));
    doc.Add(
        "<path d=\"M26,50 L24,24 L40,36 Q50,33 60,36 L76,24 L74,50 C76,64 64,72 50,72 C36,72 24,64 26,50 Z\" "
        "fill=\"url(#cat)\"/>");
    doc.Add("<path d=\"M20,92 C22,78 34,74 50,74 C66,74 78,78 80,92 Z\" fill=\"url(#cat)\"/>");
    doc.Add(
        "<ellipse cx=\"41\" cy=\"52\" rx=\"3.5\" ry=\"4.5\" fill=\"#ffffff\"/><ellipse cx=\"59\" cy=\"52\" "
        "rx=\"3.5\" ry=\"4.5\" fill=\"#ffffff\"/>");
    return doc.Str();
}

}  // namespace wp::art
