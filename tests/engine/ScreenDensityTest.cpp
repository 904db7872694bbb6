// Densities of the emulated phones and the banner strip they keep free.
#include <gtest/gtest.h>

#include "engine/ScreenDensity.h"

namespace wp {
namespace {

TEST(ScreenDensity, KnownPhonesUseTheirTypicalDensityOthersAreAbout400DpWide) {
    struct Case {
        int w, h, dpi;
    };
    const Case cases[] = {
        {1080, 1920, 420}, {720, 1280, 320},  {1536, 2048, 320},
        {800, 1280, 213},  {1000, 1700, 400},  // unknown: 400 dp wide
        {100, 200, 120},                       // unknown and tiny: no density below 120
        {4000, 6000, 640},                     // unknown and huge: none above 640
    };
    for (const Case& c : cases) EXPECT_EQ(TypicalDpi(c.w, c.h), c.dpi) << c.w << "x" << c.h;
}

TEST(ScreenDensity, BannerIs50DpOnPhonesAnd90DpFrom720DpWide) {
    EXPECT_EQ(BannerHeightDp(1439, 320), 50);
    EXPECT_EQ(BannerHeightDp(1440, 320), 90);
    EXPECT_FLOAT_EQ(BannerHeightPx(1080, 1920), 131.25f);  // 50 dp at 420 dpi
    EXPECT_FLOAT_EQ(BannerHeightPx(1536, 2048), 180.0f);   // 90 dp at 320 dpi
}

}  // namespace
}  // namespace wp
