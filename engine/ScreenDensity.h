#pragma once

namespace wp {

// Density of the emulated phone, in dots per inch as the platform reports it
// (the figure that turns dp into pixels): a typical device of each supported
// resolution, else one that makes the screen about 400 dp wide.
int TypicalDpi(int widthPx, int heightPx);

inline float DpToPx(float dp, int dpi) {
    return dp * static_cast<float>(dpi) / 160.0f;
}
inline float PxToDp(float px, int dpi) {
    return px * 160.0f / static_cast<float>(dpi);
}

// The adaptive bottom banner: 50 dp tall on phones, 90 dp on tablets (720 dp
// wide or more). The game screen keeps this strip free whether or not an ad shows.
float BannerHeightDp(int widthPx, int dpi);
float BannerHeightPx(int widthPx, int heightPx);

// A comfortable touch target, in dp.
inline constexpr float kMinTouchDp = 48;

}  // namespace wp
