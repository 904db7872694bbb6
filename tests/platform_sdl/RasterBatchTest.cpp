// Rasters made in bands on worker threads against the same artwork rasterised whole.
#include "platform/sdl/RasterBatch.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "content/art/SpriteLibrary.h"

namespace wp {
namespace {

const SpriteLibrary& Library() {
    static const SpriteLibrary lib;
    return lib;
}

struct Diff {
    long values = 0;  // channel values that differ
    int most = 0;     // the largest difference of one channel
};

// The rows of `part` against rows [top, top + rows) of `whole`, as they show:
// colours weighted by their alpha, so a clear pixel's colour counts for nothing.
Diff Compare(const SDL_Surface* whole, const SDL_Surface* part, int top, int rows) {
    Diff d;
    for (int y = 0; y < rows; ++y) {
        auto* a = static_cast<const Uint8*>(whole->pixels) + std::size_t(top + y) * whole->pitch;
        auto* b = static_cast<const Uint8*>(part->pixels) + std::size_t(y) * part->pitch;
        for (int x = 0; x < whole->w * 4; x += 4) {
            for (int k = 0; k < 4; ++k) {
                const int shownA = k == 3 ? a[x + 3] : a[x + k] * a[x + 3] / 255;
                const int shownB = k == 3 ? b[x + 3] : b[x + k] * b[x + 3] / 255;
                const int diff = std::abs(shownA - shownB);
                d.values += diff != 0;
                d.most = std::max(d.most, diff);
            }
        }
    }
    return d;
}

struct Case {
    const char* sprite;
    int w, h;  // the box asked for: the loader fits the artwork inside
};

// Boxes where the width sets the scale and where the height does, at scales
// from 1 (the screens' backgrounds) to 8; all large enough to be banded.
const Case kCases[] = {
    {"background_home", 1080, 1920}, {"background_game", 1200, 1920}, {"background_home", 1000, 1700},
    {"board_tray", 1100, 1100},      {"wheel", 1100, 1100},            {"title_plate", 1800, 818},
    {"button_play", 2640, 800},
};

TEST(RasterBatchTest, BandsStitchedTogetherMatchTheWholeRaster) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.sprite) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
        const Sprite& sprite = Library().Get(c.sprite);
        SDL_Surface* whole = RasterBatch::Rasterise(sprite.svg, c.w, c.h);
        ASSERT_NE(whole, nullptr);
        RasterBatch batch({{&sprite, c.w, c.h}});
        EXPECT_GE(batch.Bands(sprite, c.w, c.h), 2);
        batch.Collect([&](const RasterBatch::Request&, SDL_Surface* stitched) {
            ASSERT_NE(stitched, nullptr);
            ASSERT_EQ(std::make_pair(stitched->w, stitched->h), std::make_pair(whole->w, whole->h));
            // Float rounding moves a curve or a gradient's step by a hair here and
            // there, and a pixel of an edge comes out a few levels off; a seam, a
            // shifted row or a band at the wrong scale would differ far more.
            Diff d = Compare(whole, stitched, 0, whole->h);
            EXPECT_LE(d.most, 16);
            EXPECT_LE(d.values, long(whole->w) * whole->h * 4 / 100);
            SDL_FreeSurface(stitched);
        });
        SDL_FreeSurface(whole);
    }
}

TEST(RasterBatchTest, CroppedRowsMatchTheWholeRasterAnywhere) {
    // Uneven crops, one of a single row.
    const Sprite& sprite = Library().Get("title_plate");
    SDL_Surface* whole = RasterBatch::Rasterise(sprite.svg, 900, 409);
    ASSERT_NE(whole, nullptr);
    auto fitted = FittedRaster(sprite.svg, 900, 409);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(*fitted, std::make_pair(whole->w, whole->h));
    for (auto [top, bottom] : {std::pair{0, 150}, {150, 151}, {151, 290}, {290, whole->h}}) {
        std::string band = CropRows(sprite.svg, 900, 409, top, bottom);
        ASSERT_FALSE(band.empty()) << top;
        SDL_Surface* part = RasterBatch::Rasterise(band, 900, bottom - top);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(std::make_pair(part->w, part->h), std::make_pair(whole->w, bottom - top));
        Diff d = Compare(whole, part, top, bottom - top);
        EXPECT_LE(d.most, 16) << top;
        EXPECT_LE(d.values, long(whole->w) * (bottom - top) * 4 / 100 + 4) << top;
        SDL_FreeSurface(part);
    }
    SDL_FreeSurface(whole);
}

TEST(RasterBatchTest, HandsOverEachRequestOnceAtItsWholeSize) {
    const Sprite broken{"broken", "<svg this is not", 1};
    const Sprite& background = Library().Get("background_home");
    const Sprite& cat = Library().Get("cat_yellow_smile");
    // The big one is banded, the small ones not; a repeat, an empty box and a broken artwork besides.
    std::vector<RasterBatch::Request> requests = {
        {&background, 1080, 1920}, {&cat, 140, 140}, {&cat, 140, 140}, {&cat, 0, 140}, {&broken, 50, 50},
        {&cat, 90, 90}};
    std::map<std::string, int> expected = {
        {"background_home 1080", 1}, {"cat_yellow_smile 140", 1}, {"cat_yellow_smile 90", 1}, {"broken 50", 1}};
#ifdef __SANITIZE_ADDRESS__
    // SDL_image keeps the parsed picture of an SVG it cannot size (16 bytes a
    // failure), which LeakSanitizer reports against the library's caller.
    std::erase_if(requests, [&](const RasterBatch::Request& r) { return r.sprite == &broken; });
    expected.erase("broken 50");
#endif
    RasterBatch batch(requests);
    EXPECT_TRUE(batch.Has(cat, 90, 90));
    EXPECT_FALSE(batch.Has(cat, 0, 140));
    std::map<std::string, int> seen;
    batch.Collect([&](const RasterBatch::Request& r, SDL_Surface* s) {
        const std::string key = r.sprite->name + " " + std::to_string(r.w);
        ++seen[key];
        if (r.sprite == &broken) {
            EXPECT_EQ(s, nullptr);
            return;
        }
        ASSERT_NE(s, nullptr) << key;
        SDL_Surface* whole = RasterBatch::Rasterise(r.sprite->svg, r.w, r.h);
        EXPECT_EQ(std::make_pair(s->w, s->h), std::make_pair(whole->w, whole->h)) << key;
        EXPECT_LE(Compare(whole, s, 0, whole->h).most, 16) << key;
        SDL_FreeSurface(whole);
        SDL_FreeSurface(s);
    });
    EXPECT_EQ(seen, expected);
    // Everything was handed over; a second collection has nothing left to give.
    int more = 0;
    batch.Collect([&](const RasterBatch::Request&, SDL_Surface*) { ++more; });
    EXPECT_EQ(more, 0);
}

TEST(RasterBatchTest, RootsThatCannotBeCroppedExactlyAreLeftWhole) {
    const char* kRoots[] = {
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)",  // no size
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)",  // no viewBox
        R"(<svg width="200" height="100" viewBox="0 0 100 100">)",  // the viewBox scales
        R"(<svg width="100" height="100" viewBox="0 0 100 100" preserveAspectRatio="none">)",
        R"(<svg width="100mm" height="100mm" viewBox="0 0 100 100">)",
        R"(<rect width="100" height="100"/>)",
    };
    for (const char* root : kRoots) {
        const std::string svg = std::string(root) + R"(<rect width="100" height="100" fill="#ff0000"/></svg>)";
        EXPECT_EQ(CropRows(svg, 100, 100, 0, 50), "") << root;
        EXPECT_FALSE(FittedRaster(svg, 100, 100)) << root;
    }
    const std::string plain =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100"><rect width="100" height="100"/></svg>)";
    EXPECT_NE(CropRows(plain, 100, 100, 0, 50), "");
    EXPECT_EQ(CropRows(plain, 100, 100, 50, 50), "");  // no rows
}

}  // namespace
}  // namespace wp
