// The sprite cache's memory over long play, on the software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/sdl/SpriteCache.h"

namespace wp {
namespace {

const Sprite kSquare{"square", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
<rect width="10" height="10" fill="#ffffff"/></svg>)svg",
                     1.f};

class SpriteCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer);
        cache = std::make_unique<SpriteCache>(renderer, true);
    }
    void TearDown() override {
        cache.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SpriteCache> cache;
    int owners[64] = {};
};

// Every frame draws the same large picture and one new one; over the frames
// far more pixels than the budget go through. The cache may pass its budget
// only by what the last two frames drew, and never makes again what they drew.
TEST_F(SpriteCacheTest, KeepsToItsBudgetWithoutDroppingWhatTheLastFramesDrew) {
    constexpr int kSteady = 1500, kFrames = 40;
    std::int64_t drewBefore = 0;
    for (int f = 0; f < kFrames; ++f) {
        const int side = 700 + f;  // a size of its own each frame, first seen by its own element
        ASSERT_TRUE(cache->Get(kSquare, kSteady, kSteady, &owners[0]));
        ASSERT_TRUE(cache->Get(kSquare, side, side, &owners[1 + f]));
        const std::int64_t drew = std::int64_t(kSteady) * kSteady + std::int64_t(side) * side;
        EXPECT_LE(cache->Pixels(), SpriteCache::kPixelBudget + drew + drewBefore) << "frame " << f;
        EXPECT_TRUE(cache->Has(kSquare, kSteady, kSteady));
        if (f > 0) {
            EXPECT_TRUE(cache->Has(kSquare, side - 1, side - 1)) << "frame " << f;
        }
        drewBefore = drew;
        cache->EndFrame();
    }
    EXPECT_LT(cache->Pixels(), std::int64_t(kFrames) * 700 * 700) << "nothing was dropped";
    EXPECT_EQ(cache->Creations(), std::uint64_t(kFrames + 1));  // the steady picture once, each new one once
}

// A picture not drawn for a while goes, an animation's ladder rung sooner; one
// drawn every frame stays, however long the play.
TEST_F(SpriteCacheTest, DropsWhatIsNoLongerDrawn) {
    cache->Get(kSquare, 40, 40, &owners[0]);
    cache->EndFrame();
    for (int side : {60, 72, 90}) {  // an element growing: its first size is exact, the rest ladder rungs
        cache->Get(kSquare, side, side, &owners[1]);
        cache->EndFrame();
    }
    const int rung = RasterSize::Rung(72);
    ASSERT_TRUE(cache->Has(kSquare, rung, rung));
    struct Expect {
        std::uint64_t frames;
        bool exact, rung;
    };
    std::uint64_t played = 0;
    for (Expect e : {Expect{SpriteCache::kRungFrames - SpriteCache::kSweepFrames, true, true},
                     Expect{SpriteCache::kRungFrames + SpriteCache::kSweepFrames, true, false},
                     Expect{SpriteCache::kUnusedFrames + SpriteCache::kSweepFrames, false, false}}) {
        for (; played < e.frames; ++played) {
            cache->Get(kSquare, 30, 30, &owners[2]);  // drawn every frame
            cache->EndFrame();
        }
        EXPECT_EQ(cache->Has(kSquare, 40, 40), e.exact) << played;
        EXPECT_EQ(cache->Has(kSquare, rung, rung), e.rung) << played;
        EXPECT_TRUE(cache->Has(kSquare, 30, 30)) << played;
    }
}

// A picture growing on a scale tween gets rasters on one ladder, set by its
// longer side, whichever side the box's rounding happens to favour.
TEST_F(SpriteCacheTest, AGrowingPictureHasOneLadderOfRasters) {
    const Sprite wide{"wide", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 10">
<rect width="32" height="10" fill="#ffffff"/></svg>)svg",
                      3.2f};
    const Sprite tall{"tall", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 32">
<rect width="10" height="32" fill="#ffffff"/></svg>)svg",
                      1 / 3.2f};
    for (const Sprite* sprite : {&wide, &tall}) {
        SCOPED_TRACE(sprite->name);
        cache = std::make_unique<SpriteCache>(renderer, true);
        std::set<int> rungs;
        for (int longer = 300; longer <= 700; longer += 3) {
            const int shorter = static_cast<int>(longer / 3.2f) + longer % 2;  // the box's own rounding
            const bool isWide = sprite == &wide;
            ASSERT_TRUE(
                cache->Get(*sprite, isWide ? longer : shorter, isWide ? shorter : longer, &owners[0]));
            if (longer > 300) rungs.insert(RasterSize::Rung(longer));
            cache->EndFrame();
        }
        EXPECT_EQ(cache->Creations(), 1 + rungs.size());  // the first size exactly, then one per rung
    }
}

}  // namespace
}  // namespace wp
