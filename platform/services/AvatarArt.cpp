/*
 * Turns a player id into an SVG cat face by hashing the id and using parts of the hash to pick the
 * badge, fur and eye colours. No state is kept, so the same id gives the same text on every run.
 */
#include "platform/services/AvatarArt.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace wp {

namespace {

// 32-bit FNV-1a; the product wraps by design. Reading bytes as unsigned keeps non-ASCII ids from
// hashing differently where char is signed.
std::uint32_t Fnv1a(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// Changing the order or length of either palette gives existing players new colours.
constexpr std::array<const char*, 8> kBadges = {"#f7b267", "#f4845f", "#7bc8a4", "#6c9bd2",
                                                "#c49bd8", "#f2d16b", "#8fd0e0", "#e89bb3"};
constexpr std::array<const char*, 5> kFur = {"#ffffff", "#3d3d3d", "#f0a25a", "#b9b9b9", "#f6e0c0"};

}  // namespace

std::string AvatarSvg(const std::string& playerId) {
    std::uint32_t h = Fnv1a(playerId);
    // An empty id hashes to 2166136261, which picks badge 5, fur 2 and, as h / 64 is odd, the
    // green eyes.
    const char* badge = kBadges[h % kBadges.size()];
    const char* fur = kFur[(h / 8) % kFur.size()];
    const char* eyes = (h / 64) % 2 ? "#2f8f4f" : "#3566b0";
    // snprintf cuts off text that does not fit, so a longer drawing needs a larger buffer.
    char svg[1200];
    std::snprintf(svg, sizeof svg,
                  "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 128 128'>"
                  "<circle cx='64' cy='64' r='62' fill='%s'/>"
                  "<polygon points='30,52 38,18 60,42' fill='%s' stroke='#2b2b2b' stroke-width='3'/>"
                  "<polygon points='98,52 90,18 68,42' fill='%s' stroke='#2b2b2b' stroke-width='3'/>"
                  "<ellipse cx='64' cy='72' rx='38' ry='32' fill='%s' stroke='#2b2b2b' stroke-width='3'/>"
                  "<circle cx='50' cy='68' r='6' fill='%s'/><circle cx='78' cy='68' r='6' fill='%s'/>"
                  "<polygon points='60,80 68,80 64,85' fill='#e88a9a'/>"
                  "<path d='M64 85 Q58 92 52 88 M64 85 Q70 92 76 88' fill='none' stroke='#2b2b2b' "
                  "stroke-width='2.5' stroke-linecap='round'/>"
                  "</svg>",
                  badge, fur, fur, fur, eyes, eyes);
    return svg;
}

}  // namespace wp
