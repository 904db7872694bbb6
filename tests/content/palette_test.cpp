// The high-contrast cats stay apart for the three common colour-vision
// deficiencies: each fur colour is seen through the simulation matrices of
// Machado, Oliveira and Fernandes (2009, full severity, applied to linear RGB)
// and every pair must stay at least kApart CIE76 Delta-E units apart in CIELAB.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/art/Art.h"

namespace wp {
namespace {

using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

// Clearly different at a glance on a small cell; the usual palette falls to 9 for deuteranopia.
constexpr double kApart = 20;

struct Vision {
    const char* name;
    Matrix m;
};
constexpr Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

Rgb Linear(std::string_view hex) {
    Rgb c;
    for (int i = 0; i < 3; ++i) {
        const double v = std::stoi(std::string(hex.substr(1 + 2 * i, 2)), nullptr, 16) / 255.0;
        c[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return c;
}

Rgb Lab(const Rgb& rgb) {
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

Rgb Seen(std::string_view hex, const Matrix& m) {
    const Rgb c = Linear(hex);
    Rgb out;
    for (int r = 0; r < 3; ++r)
        out[r] = std::clamp(m[r][0] * c[0] + m[r][1] * c[1] + m[r][2] * c[2], 0.0, 1.0);
    return Lab(out);
}

// The closest two kinds of a palette for one vision.
double Closest(bool highContrast, const Matrix& m, std::string& pair) {
    double closest = 1e9;
    for (std::size_t i = 0; i < kCatKinds.size(); ++i)
        for (std::size_t j = i + 1; j < kCatKinds.size(); ++j) {
            const Rgb a = Seen(art::CatFurColour(kCatKinds[i], highContrast), m);
            const Rgb b = Seen(art::CatFurColour(kCatKinds[j], highContrast), m);
            const double d = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
            if (d < closest) {
                closest = d;
                pair =
                    std::string(CatKindName(kCatKinds[i])) + " and " + std::string(CatKindName(kCatKinds[j]));
            }
        }
    return closest;
}

TEST(CatPalette, HighContrastKindsStayApartForEveryCommonColourVisionDeficiency) {
    for (const Vision& v : kVisions) {
        std::string pair;
        EXPECT_GE(Closest(true, v.m, pair), kApart) << v.name << ": " << pair;
    }
    // The check has teeth: the usual palette, picked for its look, fails it.
    std::string pair;
    EXPECT_LT(Closest(false, kVisions[2].m, pair), kApart);
}

}  // namespace
}  // namespace wp
