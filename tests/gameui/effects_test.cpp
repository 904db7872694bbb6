// The effects a move plays: every piece of a pop in its cat's colour with the
// cat squashing first, the bomb's jolt of the board, and the sparkle that
// lands with the largest groups' banner. All come back to rest.
#include <gtest/gtest.h>

#include "board/CatItem.h"
#include "board/PoolManager.h"
#include "board/Talk.h"
#include "tests/board/ItemTestUtil.h"

namespace wp {
namespace {

TEST(Effects, APopIsSparksChunksAndARingInItsCatsColourAfterASquash) {
    ItemBoard w(KeepsAMove(Paint(NoMoveBoard(), {{0, 0}, {0, 1}}, 'Y')));
    const std::vector<Element*> bursts = NextBursts(2);
    ASSERT_EQ(bursts.size(), 2u);
    Element& cat = w.Harness().Cell(0, 0)->GetElement();
    w.Harness().Tap(0, 0);
    w.Harness().RunFrames(2);
    EXPECT_GT(cat.localScale.x, 1.05f) << "squashed wide";
    EXPECT_LT(cat.localScale.y, 0.95f);
    w.Harness().RunFor(0.5f);
    for (Element* burst : bursts) {
        ASSERT_GE(burst->Children().size(), 3u);
        for (auto& piece : burst->Children())
            EXPECT_EQ(piece->GetComponent<ParticleEffect>()->material, PopTint(CatType::CATYELLOW));
    }
    EXPECT_EQ(cat.localScale, (Vec3{1, 1, 1})) << "a pooled cell comes back at its size";
}

TEST(Effects, TheBombJoltsTheBoardAndItComesBackToRest) {
    ItemBoard w(KeepsAMove(NoMoveBoard()));
    Element& map = *w.Board().Map;
    const Vec3 rest = map.LocalPosition();
    SKILL::BOMB = true;
    w.Harness().Tap(4, 4);
    w.Harness().RunFrames(3);
    EXPECT_NE(map.LocalPosition(), rest);
    w.Harness().RunFor(0.5f);
    EXPECT_EQ(map.LocalPosition(), rest);
}

TEST(Effects, OnlyTheLargestGroupsBannerThrowsTheSparkle) {
    GameHarness h;
    Talk& talk = *h.Board().talk;
    ASSERT_NE(talk.sparkle, nullptr);
    for (Element* banner : {talk.COOL(), talk.EXCELLENT(), talk.WOW()}) {
        talk.ActionTalk(banner);
        h.RunFor(0.2f);
        EXPECT_EQ(talk.sparkle->AliveCount(), 0) << banner->name;
    }
    talk.ActionTalk(talk.GOOD());
    h.RunFor(0.2f);
    EXPECT_GT(talk.sparkle->AliveCount(), 30) << "thrown as it lands";
}

}  // namespace
}  // namespace wp
