// Reduced motion in the engine: what tweens and bursts do when a player asked
// for less movement.
#include <algorithm>

#include "EngineTest.h"

namespace wp {
namespace {

class ReducedMotion : public test::EngineTest {
  protected:
    TweenManager& Tweens() { return engine.Tweens(); }
};

// A shake or punch keeps its time and callback but moves nothing; a scale pop
// stops at the calm limit however it eases, and scaling down is left alone.
// The setting is read when a tween is made.
TEST_F(ReducedMotion, ShakesAndPunchesHoldStillAndScalePopsStopAtTheLimit) {
    engine.SetReducedMotion(true);
    Element& e = Screen().CreateChild("E");
    Element& down = Screen().CreateChild("Down");
    e.SetAnchoredPosition({10, 20});
    int done = 0;
    Tweens().ShakeScale(e, 0.5f, 0.3f).OnComplete([&] { ++done; });
    Tweens().PunchPosition(e, {40, 10, 0}, 0.5f).OnComplete([&] { ++done; });
    EXPECT_EQ(Tweens().LiveCount(TweenKind::ShakeScale) + Tweens().LiveCount(TweenKind::PunchPosition), 0);
    Tweens().Scale(e, 1.5f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.6f);
    Tweens().Scale(down, 0.5f, 0.5f);
    engine.SetReducedMotion(false);  // made before: still calm
    for (int i = 0; i < 31; ++i) {
        engine.Frame(1 / 60.f);
        ASSERT_EQ(e.AnchoredPosition(), (Vec2{10, 20}));
        ASSERT_EQ(e.localScale, (Vec3{1, 1, 1}));
    }
    EXPECT_EQ(done, 2) << "on time";
    float largest = 0;
    for (int i = 0; i < 40; ++i) {
        engine.Frame(1 / 60.f);
        largest = std::max(largest, e.localScale.x);
    }
    EXPECT_FLOAT_EQ(largest, TweenManager::kCalmScale);
    EXPECT_FLOAT_EQ(e.localScale.y, TweenManager::kCalmScale);
    EXPECT_FLOAT_EQ(down.localScale.x, 0.5f);
}

TEST_F(ReducedMotion, BurstsThrowHalfThePiecesForHalfTheTime) {
    ParticleEffect& fx = Screen().CreateChild("Fx").AddComponent<ParticleEffect>();
    fx.burstCount = 16;
    fx.lifetime = 0.6f;
    engine.Awaken();
    auto longest = [&] {
        float life = 0;
        for (const auto& p : fx.Particles()) life = std::max(life, p.life);
        return life;
    };
    fx.Play();
    EXPECT_EQ(fx.AliveCount(), 16);
    EXPECT_GT(longest(), 0.3f);
    engine.SetReducedMotion(true);
    fx.Play();
    EXPECT_EQ(fx.AliveCount(), 8);
    EXPECT_LE(longest(), 0.3f);
}

}  // namespace
}  // namespace wp
