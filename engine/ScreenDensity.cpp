/*
 * Picks a dpi for a screen size and derives the banner height from it. BannerHeightPx looks up the
 * dpi once and uses it both to judge the width in dp and to turn the height back into pixels.
 */
#include "engine/ScreenDensity.h"

#include <algorithm>

namespace wp {

namespace {

struct Density {
    int w, h, dpi;
};

// Typical devices: 720p phones are xhdpi, full-HD phones 420, quad-HD ones
// 560; the large tablets are xhdpi, the 800x1280 seven-inch one tvdpi.
constexpr Density kDensities[] = {
    {720, 1280, 320},  {768, 1280, 320},  {720, 1440, 320},  {900, 1600, 360},  {1080, 2220, 420},
    {1080, 2160, 420}, {1080, 1920, 420}, {1440, 2560, 560}, {1440, 2880, 560}, {1440, 2960, 560},
    {1440, 3040, 560}, {1536, 2048, 320}, {1536, 1952, 320}, {1600, 2560, 320}, {1800, 2560, 320},
    {768, 1184, 320},  {800, 1280, 213},  {810, 1440, 320},  {1080, 2191, 420}, {1080, 2400, 420},
    {1200, 1920, 320}, {600, 1024, 160},  {1080, 2340, 420}, {1440, 3200, 560}, {480, 800, 240},
};

constexpr float kDefaultWidthDp = 400;
constexpr float kTabletWidthDp = 720;

}  // namespace

int TypicalDpi(int w, int h) {
    // Only an exact width and height match counts, so 1280x720 misses the 720x1280 row and gets
    // 512 from the formula below.
    for (const Density& d : kDensities)
        if (d.w == w && d.h == h) return d.dpi;
    return std::clamp(static_cast<int>(static_cast<float>(w) * 160.0f / kDefaultWidthDp + 0.5f), 120, 640);
}

float BannerHeightDp(int widthPx, int dpi) {
    // 1536 px at 320 dpi is 768 dp and gets 90; 1080 px at 420 dpi is about 411 dp and gets 50.
    return PxToDp(static_cast<float>(widthPx), dpi) >= kTabletWidthDp ? 90.0f : 50.0f;
}

float BannerHeightPx(int w, int h) {
    const int dpi = TypicalDpi(w, h);
    return DpToPx(BannerHeightDp(w, dpi), dpi);
}

}  // namespace wp
