/*
 * Rasterises the game's SVG artwork and measures the pixels, so a drawing that is blank,
 * misshapen, cut down by the loader or too like another is caught without a window. Picture checks
 * take the library's sprites, or SVG text fresh from the art functions, through Rasterise, which
 * gives an RGBA surface or null, and then count pixels, often from the flat list Pixels makes.
 * Others search the SVG text itself for what the loader cannot draw. The last ones test the
 * library as a store: names, placeholder, replacement and references that outlast growth.
 */
#include "content/art/Art.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "content/GameArt.h"
#include "content/art/SpriteLibrary.h"
#include "engine/Log.h"

namespace wp {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The way the game rasterises a sprite: SDL2_image's SVG loader at the shown size.
Surface Rasterise(const std::string& svg, int w, int h) {
    // Reads the bytes in place, without a copy, so svg must live until the close below; the sized
    // loader leaves the stream open for the caller to close.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    Surface s(IMG_LoadSizedSVG_RW(rw, w, h));
    SDL_RWclose(rw);
    // The pixel code below relies on four bytes in R, G, B, A order. The new surface is made
    // before reset frees the old one, and a failed load skips this and returns null.
    if (s && s->format->format != SDL_PIXELFORMAT_RGBA32)
        s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
    return s;
}

// Width and height for a sprite whose longer side is `size`.
std::pair<int, int> Fit(const Sprite& sprite, int size) {
    // Aspect is width over height: 2 at size 64 gives 64 by 32, and 0.5 gives 32 by 64.
    if (sprite.aspect >= 1) return {size, static_cast<int>(std::lround(size / sprite.aspect))};
    return {static_cast<int>(std::lround(size * sprite.aspect)), size};
}

std::vector<uint32_t> Pixels(const Surface& s) {
    std::vector<uint32_t> out;
    for (int y = 0; y < s->h; ++y) {
        // Rows start pitch bytes apart, which can be more than four times the width, so the rows
        // are copied one at a time and any padding is left out.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

class ArtTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    const SpriteLibrary lib;
};

TEST_F(ArtTest, EverySpriteRasterisesToAVisibleNonUniformPictureOfItsAspect) {
    ASSERT_GT(lib.All().size(), 60u);
    for (const Sprite& sprite : lib.All()) {
        SCOPED_TRACE(sprite.name);
        const auto [w, h] = Fit(sprite, 64);
        const Surface s = Rasterise(sprite.svg, w, h);
        ASSERT_TRUE(s) << IMG_GetError();
        // A viewBox of another shape than the sprite claims comes back as a smaller square.
        EXPECT_NEAR(s->w, w, 1);
        EXPECT_NEAR(s->h, h, 1);
        const std::vector<uint32_t> px = Pixels(s);
        const std::set<uint32_t> distinct(px.begin(), px.end());
        EXPECT_GT(distinct.size(), 1u) << "uniform picture";
        int opaque = 0;
        for (uint32_t p : px) opaque += ((p >> 24) & 0xff) > 128;  // RGBA32 keeps alpha in the top byte here
        // A square sprite has 4096 pixels here, so more than 81 must be over half opaque.
        EXPECT_GT(opaque, static_cast<int>(px.size()) / 50) << "next to nothing drawn";
    }
}

// Features the rasteriser skips or draws grey; any of them means a shape that
// vanishes or loses its colour on screen.
TEST_F(ArtTest, SpritesUseOnlyWhatTheRasteriserDraws) {
    const char* unsupported[] = {"<text",     "<filter", "filter=", "<mask", "mask=", "clip-path",
                                 "<clipPath", "<use",    "<image",  "rgba(", "hsl(",  "currentColor"};
    // Matches a gradient tag without userSpaceOnUse whose coordinate is digits and dots alone:
    // x1="0.5" is caught, x1="50%" is not, as the closing quote must follow the number.
    const std::regex bareFraction(
        R"re(<(linear|radial)Gradient(?![^>]*userSpaceOnUse)[^>]*\b(x1|x2|y1|y2|cx|cy|r)="[0-9.]+")re");
    for (const Sprite& sprite : lib.All()) {
        SCOPED_TRACE(sprite.name);
        for (const char* token : unsupported) EXPECT_EQ(sprite.svg.find(token), std::string::npos) << token;
        EXPECT_FALSE(std::regex_search(sprite.svg, bareFraction)) << "gradient in bare fractions";
        // Starts at 1 to step over the root tag, so the text must open with that tag at index 0.
        EXPECT_EQ(sprite.svg.find("<svg", 1), std::string::npos) << "nested svg";
    }
}

TEST_F(ArtTest, EveryGradientIsDefinedBeforeItsFirstUse) {
    // Captures the name inside a reference: url(#fur) gives fur, looked up below as id="fur".
    const std::regex use(R"(url\(#([A-Za-z0-9_-]+)\))");
    for (const Sprite& sprite : lib.All()) {
        SCOPED_TRACE(sprite.name);
        for (std::sregex_iterator it(sprite.svg.begin(), sprite.svg.end(), use), end; it != end; ++it) {
            const size_t defined = sprite.svg.find("id=\"" + (*it)[1].str() + "\"");
            ASSERT_NE(defined, std::string::npos) << (*it)[1];
            EXPECT_LT(defined, static_cast<size_t>(it->position())) << (*it)[1];
        }
    }
}

TEST_F(ArtTest, CatSpritesDifferPairwise) {
    std::vector<std::pair<std::string, std::vector<uint32_t>>> cats;
    for (CatKind kind : kCatKinds)
        for (bool smiling : {false, true}) {
            const std::string name = SpriteLibrary::CatName(kind, smiling);
            ASSERT_TRUE(lib.Has(name)) << name;
            const Surface s = Rasterise(lib.Get(name).svg, 64, 64);
            ASSERT_TRUE(s);
            cats.emplace_back(name, Pixels(s));
        }
    // Pairs also set the plain and the smiling face of one kind against each other.
    for (size_t a = 0; a < cats.size(); ++a)
        for (size_t b = a + 1; b < cats.size(); ++b) {
            int differing = 0;
            for (size_t i = 0; i < cats[a].second.size(); ++i)
                differing += cats[a].second[i] != cats[b].second[i];
            // More than a stray edge: at least 3% of the picture.
            EXPECT_GT(differing, 64 * 64 * 3 / 100) << cats[a].first << " vs " << cats[b].first;
        }
}

// Told apart without colour: the kinds still differ once each picture is
// reduced to its own light-and-dark pattern (brightness relative to its mean).
TEST_F(ArtTest, CatKindsDifferInShapeNotOnlyInColour) {
    std::vector<std::vector<int>> patterns;
    for (CatKind kind : kCatKinds) {
        const Surface s = Rasterise(art::Cat(kind, false), 64, 64);
        ASSERT_TRUE(s);
        std::vector<float> luma;
        float sum = 0;
        for (uint32_t p : Pixels(s)) {
            const float a = ((p >> 24) & 0xff) / 255.0f;
            // Weighted by alpha, so a clear pixel counts as black and the outline of the cat is
            // part of the pattern.
            const float l =
                a * (0.299f * (p & 0xff) + 0.587f * ((p >> 8) & 0xff) + 0.114f * ((p >> 16) & 0xff));
            luma.push_back(l);
            sum += l;
        }
        const float mean = sum / static_cast<float>(luma.size());
        std::vector<int> pattern;
        // Three levels with a band of 15% about the mean: at a mean of 100, 116 gives 1, 84 gives
        // -1 and 100 gives 0. A picture brightened by one factor all over keeps its pattern.
        for (float l : luma) pattern.push_back(l > mean * 1.15f ? 1 : (l < mean * 0.85f ? -1 : 0));
        patterns.push_back(pattern);
    }
    for (size_t a = 0; a < patterns.size(); ++a)
        for (size_t b = a + 1; b < patterns.size(); ++b) {
            int differing = 0;
            for (size_t i = 0; i < patterns[a].size(); ++i) differing += patterns[a][i] != patterns[b][i];
            // More than 81 of the 4096 pixels must fall on different levels.
            EXPECT_GT(differing, 64 * 64 / 50)
                << CatKindName(kCatKinds[a]) << " vs " << CatKindName(kCatKinds[b]);
        }
}

TEST_F(ArtTest, ArtworksDrawnForAnotherAspectFillThatShape) {
    struct Case {
        const char* what;
        std::string svg;
        int w, h;
    };
    // Each size has the aspect passed to the artwork, such as 180 by 40 for 4.5; lettering has no
    // such argument, so its width is worked out from the aspect it reports.
    const Case cases[] = {
        {"panel 0.6", art::Panel(0.6f), 60, 100},
        {"panel 1.7", art::Panel(1.7f), 170, 100},
        {"pill 4.5", art::ButtonPill(ButtonColour::Blue, 4.5f, true), 180, 40},
        {"pill 0.8", art::ButtonPill(ButtonColour::Green, 0.8f, false), 80, 100},
        {"plate 5", art::Plate(5), 200, 40},
        {"time bar 9", art::TimeBarFrame(9), 180, 20},
        {"dimmer 9:19.5", art::Dimmer(9 / 19.5f), 90, 195},
        {"home 3:4", art::BackgroundHome(0.75f), 75, 100},
        {"ribbon 4", art::Ribbon(Praise::Excellent, 4), 200, 50},
        {"lettering", art::Lettering("GREAT"),
         static_cast<int>(std::lround(50 * art::LetteringAspect("GREAT"))), 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Surface s = Rasterise(c.svg, c.w, c.h);
        ASSERT_TRUE(s);
        // The loader keeps the drawing's own proportions, so a square viewBox asked for 180 by 40
        // would come back 40 by 40.
        EXPECT_NEAR(s->w, c.w, 1);
        EXPECT_NEAR(s->h, c.h, 1);
    }
}

// The stitching runs the whole top edge of a cream panel: no highlight hides
// its left half. Counted along the stitch line, dot colour against card colour.
TEST_F(ArtTest, PanelStitchingShowsAlongTheWholeTopEdge) {
    for (float aspect : {art::kPanelAspect, 1.5f}) {
        SCOPED_TRACE(aspect);
        // The shorter side is 1000 pixels: aspect 1.5 gives 1500 by 1000, and a tall panel of 0.8
        // would give 1000 by 1250. That fixed scale is what lets one row number serve both shapes.
        const int w = aspect >= 1 ? static_cast<int>(std::lround(1000 * aspect)) : 1000;
        const int h = aspect >= 1 ? 1000 : static_cast<int>(std::lround(1000 / aspect));
        const Surface s = Rasterise(art::Panel(aspect), w, h);
        ASSERT_TRUE(s);
        const auto* row = reinterpret_cast<const uint8_t*>(s->pixels) + 62 * s->pitch;  // the stitch line
        auto stitched = [&](int from, int to) {
            int dots = 0;
            for (int x = from; x < to; ++x) {
                const uint8_t* px = row + x * 4;
                // #f3dcc0, the thread, where the card is near white
                dots +=
                    std::abs(px[0] - 0xf3) < 12 && std::abs(px[1] - 0xdc) < 14 && std::abs(px[2] - 0xc0) < 18;
            }
            return dots;
        };
        // Leaves 140 pixels out at either end, so the halves are of equal length: at width 1000
        // they run from 140 to 500 and from 500 to 860.
        const int left = stitched(140, s->w / 2), right = stitched(s->w / 2, s->w - 140);
        EXPECT_GT(right, 20);
        EXPECT_GT(left, right * 3 / 4) << "left " << left << ", right " << right;
    }
}

// The window shows the launch colour until the home screen is drawn over it:
// the wallpaper's own, so the screen keeps its colour as the home screen appears.
TEST_F(ArtTest, TheLaunchColourIsTheHomeWallpapersColour) {
    const Surface s = Rasterise(lib.Get("background_home").svg, 108, 192);
    ASSERT_TRUE(s);
    double sum[3] = {0, 0, 0};
    // Channel c sits 8 * c bits up: red at 0, green at 8, blue at 16. The sums are later divided
    // by the pixel count for a plain mean.
    for (uint32_t p : Pixels(s))
        for (int c = 0; c < 3; ++c) sum[c] += (p >> (8 * c)) & 0xff;
    const Color launch = HomeLaunchColor();
    const float want[3] = {launch.r, launch.g, launch.b};
    // Launch channels run from 0 to 1, so they are scaled to 255; a mean of 200 against 0.8 (204)
    // is within the 6 allowed.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(sum[c] / (s->w * s->h), want[c] * 255, 6) << "channel " << c;
    EXPECT_EQ(launch.a, 1.f);
}

TEST(LetteringTest, LettersWeHaveNoGlyphForAreSkippedAndCaseDoesNotMatter) {
    EXPECT_EQ(art::Lettering("GOOD?"), art::Lettering("GOOD"));
    EXPECT_EQ(art::Lettering("good"), art::Lettering("GOOD"));
    EXPECT_FLOAT_EQ(art::LetteringAspect("GOOD?"), art::LetteringAspect("GOOD"));
    EXPECT_GT(art::LetteringAspect("EXCELLENT"), art::LetteringAspect("COOL"));
    EXPECT_GT(art::LetteringAspect("STAGE CLEAR"),
              art::LetteringAspect("STAGECLEAR"));  // the space takes room
}

TEST_F(ArtTest, NamesContentRelyOnAreRegistered) {
    std::vector<std::string> names = {"item_rainbow_cat",
                                      "item_paw",
                                      "item_bomb",
                                      "item_rearrange",
                                      "coin",
                                      "skill_marker",
                                      "icon_pause",
                                      "icon_sound_on",
                                      "icon_sound_off",
                                      "icon_home",
                                      "icon_shop",
                                      "icon_plus",
                                      "icon_close",
                                      "button_play",
                                      "button_continue",
                                      "panel",
                                      "background_home",
                                      "background_game",
                                      "board_tray",
                                      "time_bar_frame",
                                      "time_bar_fill",
                                      "digit_plus",
                                      "wheel",
                                      "wheel_pointer",
                                      "wheel_spin_button",
                                      "particle_sparkle",
                                      "particle_star",
                                      "particle_smoke",
                                      "particle_heart",
                                      "stage_clear",
                                      "gift_box",
                                      "trophy",
                                      "rank_star",
                                      "avatar"};
    for (int d = 0; d <= 9; ++d) names.push_back(SpriteLibrary::DigitName(d));
    for (ButtonColour c : kButtonColours)
        for (const char* suffix : {"", "_pressed"})
            names.push_back("button_" + std::string(ButtonColourName(c)) + suffix);
    for (Praise p : kPraises)
        for (const char* suffix : {"", "_word"})
            names.push_back("praise_" + std::string(PraiseName(p)) + suffix);
    for (const std::string& name : names) {
        // Get answers an unknown name with a placeholder, so Has is what shows a missing name.
        EXPECT_TRUE(lib.Has(name)) << name;
        EXPECT_EQ(lib.Get(name).name, name);
    }
    EXPECT_EQ(SpriteLibrary::CatName(CatKind::Yellow, false), "cat_yellow_normal");
    EXPECT_EQ(SpriteLibrary::CatName(CatKind::White, true), "cat_white_smile");
}

TEST(SpriteLibraryTest, UnknownNameIsLoggedAndDrawsAPlaceholder) {
    const SpriteLibrary lib;
    CaptureSink log;
    const Sprite& sprite = lib.Get("cat_orange_normal");
    EXPECT_FALSE(sprite.svg.empty());
    EXPECT_TRUE(log.Contains("cat_orange_normal"));
    // Looking a name up does not register the placeholder under it.
    EXPECT_FALSE(lib.Has("cat_orange_normal"));
}

TEST(SpriteLibraryTest, AddReplacesByNameAndKeepsEarlierReferences) {
    SpriteLibrary lib;
    // Held across the 200 additions below; a store that moved its sprites as it grew would leave
    // this reference dangling.
    const Sprite& coin = lib.Get("coin");
    const size_t count = lib.All().size();
    for (int i = 0; i < 200; ++i)
        lib.Add({"panel_" + std::to_string(i), art::Panel(1 + i * 0.01f), 1 + i * 0.01f});
    EXPECT_EQ(coin.name, "coin");  // still the same object after the store grew
    const Sprite& wide = lib.Add({"panel", art::Panel(2), 2});
    EXPECT_EQ(&wide, &lib.Get("panel"));
    EXPECT_FLOAT_EQ(lib.Get("panel").aspect, 2);
    // The 200 numbered panels are new names, while "panel" took the place of the one already there
    // and adds nothing.
    EXPECT_EQ(lib.All().size(), count + 200);
}

}  // namespace
}  // namespace wp
