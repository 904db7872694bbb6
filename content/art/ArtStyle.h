#pragma once

#include <string>
#include <tuple>

#include "content/art/Svg.h"

// Shared pieces of the house style, used by every artwork file.
namespace wp::art::style {

// A material: gradient from light (top left) to shade, outlined in a deep tone.
struct Tone {
    const char* light;
    const char* base;
    const char* shade;
    const char* outline;
};

inline constexpr Tone kGreen{"#b8f08e", "#6fd35a", "#3fa845", "#1f6b2c"};
inline constexpr Tone kOrange{"#ffdd7a", "#ffab3d", "#f27b1f", "#a0440e"};
inline constexpr Tone kBlue{"#a6e2ff", "#5cbaf5", "#3186dc", "#1a4d91"};
inline constexpr Tone kPink{"#ffc2d1", "#ff8aa6", "#ec5a82", "#9c2350"};
inline constexpr Tone kRed{"#ffa391", "#ff6b5e", "#e2403f", "#8f1d2a"};
inline constexpr Tone kPurple{"#e3cbff", "#b58cf2", "#8658d6", "#4a2a8f"};
inline constexpr Tone kGold{"#fff4b0", "#ffd24a", "#f5a623", "#9a5a0a"};
inline constexpr Tone kCream{"#fffdf8", "#fff5e6", "#f6e2c8", "#8b5e3c"};
inline constexpr Tone kGrey{"#e4e0ee", "#b9b2cc", "#8e86a6", "#4a4262"};

inline constexpr const char* kInk = "#3a2540";  // eyes, glyph shadows
inline constexpr const char* kWhite = "#ffffff";

// Defines gradient `id` for a tone: a radial light spot at the upper left.
std::string ToneRadial(const char* id, const Tone& tone);
// Top-to-bottom version, for pills and bars.
std::string ToneLinear(const char* id, const Tone& tone);

// White highlight ellipse, the gloss every shape carries.
std::string Gloss(float cx, float cy, float rx, float ry, float rotation, float opacity = 0.55f);

// A glossy round button filling the 100 x 100 box: a darker lip below the
// face, the face in `tone` (gradient id "face" must not be used elsewhere).
void RoundButton(svg::Doc& doc, const Tone& tone);

// A white glyph (path data) with a dark outline, for icon buttons.
std::string Glyph(const std::string& d, const char* outline, float outlineWidth);
// Same, drawn as a thick stroke along the path.
std::string StrokeGlyph(const std::string& d, const char* outline, float width, float outlineWidth);

// A paw print (main pad and four toes) centred on (0,0), about 100 units wide.
std::string PawPrintShapes(const std::string& attrs);
// No point of the print's outline, control points included, lies farther from its centre.
inline constexpr float kPawPrintReach = 60;
// The same print as path data mapped by t, so many prints can share one shape.
std::string PawPrintPath(const svg::Xform& t);

}  // namespace wp::art::style
