#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/GameArt.h"
#include "content/art/Art.h"
#include "content/art/ArtStyle.h"

namespace wp::art {

using svg::Fmt;
using svg::Line;
using namespace style;

namespace {

struct WallpaperColours {
    const char *top, *middle, *bottom, *paw, *dot;
};
constexpr WallpaperColours kHomeWallpaper{"#ffe2b8", "#ffc7c4", "#f7a8cf", "#ffffff", "#fff4d6"};
constexpr WallpaperColours kGameWallpaper{"#c6ecff", "#d8d4ff", "#eac6f2", "#ffffff", "#fdf2ff"};

// A soft wallpaper of paw prints and dots on a vertical gradient, in a
// 1080-wide box of the asked aspect.
std::string Wallpaper(float aspect, const WallpaperColours& c) {
    const float w = 1080, h = 1080 / std::max(aspect, 0.1f);
    svg::Doc doc(w, h);
    doc.Def(svg::Linear("sky", 0, 0, 0, 100, {{0, c.top}, {55, c.middle}, {100, c.bottom}}));
    doc.Def(svg::Radial("glow", 50, 50, 50, {{0, "#ffffff", 0.55f}, {100, "#ffffff", 0}}));
    doc.Add(Fmt("<rect x=\"0\" y=\"0\" width=\"%g\" height=\"%g\" fill=\"url(#sky)\"/>", w, h));
    // The light falls from above; an ellipse rather than a full-screen layer keeps
    // the rasterising cost down (every covered pixel costs, even a clear one).
    doc.Add(Fmt("<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"url(#glow)\"/>", w / 2, h * 0.22f,
                w * 0.62f, h * 0.26f));
    // Staggered rows; every other print turned the other way. All prints are one
    // path and all dots another: drawn as hundreds of shapes, they cost as much
    // as the rest of the home screen's art together.
    // Those wholly off the picture are left out: each one costs the same to read
    // whether it shows or not.
    const float step = 240, scale = 0.55f, printReach = kPawPrintReach * scale, dotR = 9;
    auto shows = [&](float x, float y, float reach) { return x - reach < w && y - reach < h; };
    std::string prints, dots;
    int row = 0;
    for (float y = 90; y < h + step; y += step * 0.62f, ++row) {
        const float offset = (row % 2) ? step / 2 : 0;
        for (float x = 60 + offset; x < w + step; x += step) {
            const float angle = ((row + static_cast<int>(x / step)) % 2) ? -25.0f : 20.0f;
            if (shows(x, y, printReach))
                prints += PawPrintPath(svg::Xform::Translate(x, y) * svg::Xform::Rotate(angle) *
                                       svg::Xform::Scale(scale)) +
                          " ";
            const float dx = x + step / 2, dy = y + step * 0.3f;
            // The curves' control points reach past the circle, to its bounding square's corners.
            if (shows(dx, dy, dotR * std::numbers::sqrt2_v<float>))
                dots += svg::EllipsePath(dx, dy, dotR, dotR) + " ";
        }
    }
    doc.Add(Fmt("<path d=\"%s\" fill=\"%s\" opacity=\"0.22\"/>", prints.c_str(), c.paw));
    doc.Add(Fmt("<path d=\"%s\" fill=\"%s\" opacity=\"0.35\"/>", dots.c_str(), c.dot));
    return doc.Str();
}

}  // namespace

std::string BackgroundHome(float aspect) {
    return Wallpaper(aspect, kHomeWallpaper);
}

std::string BackgroundGame(float aspect) {
    return Wallpaper(aspect, kGameWallpaper);
}

std::string BoardTray() {
    const float side = 1000, inset = side * kBoardTrayInset, cell = (side - 2 * inset) / kBoardCells;
    svg::Doc doc(side, side);
    doc.Def(svg::Linear("tray", 0, 0, 0, 100, {{0, "#fff8ff"}, {100, "#f0e2fb"}}));
    doc.Add(Fmt("<rect x=\"6\" y=\"6\" width=\"988\" height=\"988\" rx=\"56\" fill=\"url(#tray)\"%s/>",
                Line("#8d6aa8", 12).c_str()));
    // A faint checker of rounded cells, so empty places still read as places.
    std::string light, dark;
    for (int r = 0; r < kBoardCells; ++r)
        for (int c = 0; c < kBoardCells; ++c)
            ((r + c) % 2 ? dark : light) +=
                svg::RoundRectPath(inset + c * cell + 3, inset + r * cell + 3, cell - 6, cell - 6, 18) + " ";
    doc.Add(Fmt("<path d=\"%s\" fill=\"#ffffff\" opacity=\"0.85\"/>", light.c_str()));
    doc.Add(Fmt("<path d=\"%s\" fill=\"#e6d6f5\" opacity=\"0.8\"/>", dark.c_str()));
    doc.Add(
        "<rect x=\"18\" y=\"18\" width=\"964\" height=\"964\" rx=\"46\" fill=\"none\" stroke=\"#ffffff\" "
        "stroke-width=\"6\" opacity=\"0.8\"/>");
    return doc.Str();
}

std::string Wheel() {
    // Drawn in 200 units for smoother arcs.
    svg::Doc doc(200, 200);
    const float cx = 100, cy = 100, r = 80;
    doc.Def(svg::RadialUser("even", 100, 100, 82, {{0, "#fffbe8"}, {60, "#ffe27a"}, {100, "#ffc23a"}}));
    doc.Def(svg::RadialUser("odd", 100, 100, 82, {{0, "#ffe8ef"}, {60, "#ff9fb8"}, {100, "#f76d93"}}));
    doc.Def(svg::RadialUser("rim", 92, 80, 110, {{0, "#ff9ec0"}, {60, "#e2477a"}, {100, "#a61e52"}}));
    doc.Def(svg::RadialUser("hub", 94, 92, 22, {{0, "#fff7c2"}, {60, "#ffc93c"}, {100, "#e08e00"}}));
    doc.Add(Fmt("<circle cx=\"100\" cy=\"103\" r=\"95\" fill=\"#7a1240\"/>"));
    doc.Add(Fmt("<circle cx=\"100\" cy=\"100\" r=\"95\" fill=\"url(#rim)\"%s/>", Line("#6b0f38", 4).c_str()));
    const float pi = std::numbers::pi_v<float>;
    auto at = [&](float deg, float radius) {
        const float a = (deg - 90) * pi / 180;
        return std::pair{cx + radius * std::cos(a), cy + radius * std::sin(a)};
    };
    for (int k = 0; k < kWheelSegments; ++k) {
        const float from = k * 45.0f - 22.5f, to = from + 45.0f;
        auto [x1, y1] = at(from, r);
        auto [x2, y2] = at(to, r);
        doc.Add(Fmt("<path d=\"M%g,%g L%.2f,%.2f A%g,%g 0 0 1 %.2f,%.2f Z\" fill=\"url(#%s)\"/>", cx, cy, x1,
                    y1, r, r, x2, y2, k % 2 ? "odd" : "even"));
    }
    // White spokes between the segments, a gold inner ring and the rim's lights.
    std::string spokes;
    for (int k = 0; k < kWheelSegments; ++k) {
        auto [x, y] = at(k * 45.0f - 22.5f, r);
        spokes += Fmt("M100,100 L%.2f,%.2f ", x, y);
    }
    doc.Add(Fmt("<path d=\"%s\" fill=\"none\"%s/>", spokes.c_str(), Line("#ffffff", 3).c_str()));
    doc.Add(Fmt("<circle cx=\"100\" cy=\"100\" r=\"%g\" fill=\"none\"%s/>", r, Line("#ffd24a", 5).c_str()));
    doc.Add(Fmt("<circle cx=\"100\" cy=\"100\" r=\"%g\" fill=\"none\"%s/>", r + 3.5f,
                Line("#9a1f4f", 2).c_str()));
    for (int k = 0; k < 16; ++k) {
        auto [x, y] = at(k * 22.5f - 22.5f, 88);
        const bool peg = k % 2 == 0;  // gold pegs on the spokes, lights between
        doc.Add(Fmt("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%g\" fill=\"%s\"%s/>", x, y, peg ? 4.2f : 3.2f,
                    peg ? "#ffd24a" : "#fffbe0", Line(peg ? "#9a5a0a" : "#d9a441", 1.5f).c_str()));
    }
    doc.Add(
        Fmt("<circle cx=\"100\" cy=\"100\" r=\"17\" fill=\"url(#hub)\"%s/>", Line("#9a5a0a", 3.5f).c_str()));
    doc.Add(Gloss(94, 93, 6, 3, -30, 0.7f));
    doc.Add(Fmt("<path d=\"M22,72 A82,82 0 0 1 72,22\" fill=\"none\"%s opacity=\"0.4\"/>",
                Line("#ffffff", 4).c_str()));
    return doc.Str();
}

std::string WheelPointer() {
    // Points down; sits over the top of the wheel.
    svg::Doc doc(100, 100);
    doc.Def(svg::Radial("body", 38, 25, 85, {{0, "#ff9aa8"}, {55, "#ff4d6a"}, {100, "#c81d4a"}}));
    doc.Def(svg::Radial("gem", 35, 30, 80, {{0, "#fff7c2"}, {60, "#ffc93c"}, {100, "#e08e00"}}));
    const char* d = "M50,96 C42,80 22,56 22,38 C22,20 35,8 50,8 C65,8 78,20 78,38 C78,56 58,80 50,96 Z";
    doc.Add(Fmt("<path d=\"%s\" fill=\"#7a1240\" transform=\"translate(0 3)\"/>", d));
    doc.Add(Fmt("<path d=\"%s\" fill=\"url(#body)\"%s/>", d, Line("#7a1240", 5).c_str()));
    doc.Add(
        Fmt("<circle cx=\"50\" cy=\"38\" r=\"12\" fill=\"url(#gem)\"%s/>", Line("#9a5a0a", 3.5f).c_str()));
    doc.Add(Gloss(38, 24, 7, 4, -35, 0.7f));
    return doc.Str();
}

std::string WheelSpinButton() {
    svg::Doc doc(100, 100);
    doc.Def(svg::Radial("ring", 35, 28, 85, {{0, "#fff7c2"}, {55, "#ffc93c"}, {100, "#d98300"}}));
    doc.Def(ToneRadial("face", kRed));
    doc.Add("<circle cx=\"50\" cy=\"53\" r=\"45\" fill=\"#8f4a00\"/>");
    doc.Add(Fmt("<circle cx=\"50\" cy=\"50\" r=\"45\" fill=\"url(#ring)\"%s/>", Line("#8f4a00", 4).c_str()));
    doc.Add(
        Fmt("<circle cx=\"50\" cy=\"50\" r=\"35\" fill=\"url(#face)\"%s/>", Line(kRed.outline, 4).c_str()));
    doc.Add(Gloss(38, 32, 12, 6, -30, 0.55f));
    return doc.Str();
}

}  // namespace wp::art

namespace wp {

// The gradient's middle stop, within a few levels of the whole wallpaper's mean.
Color HomeLaunchColor() {
    const svg::Rgb c = svg::Rgb::Hex(art::kHomeWallpaper.middle);
    return {c.r, c.g, c.b, 1};
}

}  // namespace wp
