/*
 * Drives the tween manager through the engine's frame loop and checks the property values that
 * elements end up with. A test creates elements under the screen, starts tweens on them, then
 * passes seconds to engine.Frame and reads the element back, so the clock is exactly the sum of
 * those frames. Outside the curve tests, midpoints are checked under Ease::Linear, which keeps the
 * expected numbers plain arithmetic. LiveCount tells whether a tween has been let go, and counters
 * captured by OnComplete tell how often it finished.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "EngineTest.h"
#include "engine/Random.h"

namespace wp {
namespace {

class Tweens : public test::EngineTest {
  protected:
    TweenManager& GetTweens() { return engine.Tweens(); }
};

// The curves written out independently of the engine's table.
struct EaseCase {
    const char* name;
    Ease ease;
    std::function<float(float)> f;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EaseCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenEasing : public test::EngineTest, public testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEasing, ValuesFollowTheCurveAtEverySample) {
    const EaseCase& c = GetParam();
    Element& e = Screen().CreateChild("E");
    e.SetAnchoredPosition({-40, 7});
    engine.Tweens().AnchorMoveX(e, 60, 1).SetEase(c.ease);
    float last = 0;
    // Frame takes a step, not a point in time, hence t - last. The tween lasts 1 s, so the summed
    // time is also the curve's input. The samples are binary fractions, so the steps add up
    // without rounding. OutQuad at 0.5 gives 0.75, which puts x at -40 + 75 = 35.
    for (float t : {0.125f, 0.25f, 0.5f, 0.75f, 0.875f}) {
        engine.Frame(t - last);
        last = t;
        EXPECT_NEAR(e.AnchoredPosition().x, -40 + 100 * c.f(t), 1e-3) << "t=" << t;
        EXPECT_EQ(e.AnchoredPosition().y, 7);  // one axis only
    }
    // The last sample was 0.875, so this step brings the total to exactly 1.
    engine.Frame(0.125f);
    EXPECT_EQ(e.AnchoredPosition().x, 60);  // lands exactly
}

// The last argument names each instance after its curve. googletest accepts only letters, digits
// and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Penner, TweenEasing,
    testing::Values(
        EaseCase{"Linear", Ease::Linear, [](float t) { return t; }},
        EaseCase{"OutQuad", Ease::OutQuad, [](float t) { return 1 - (1 - t) * (1 - t); }},
        EaseCase{"OutCubic", Ease::OutCubic, [](float t) { return 1 - std::pow(1 - t, 3.f); }},
        EaseCase{"OutCirc", Ease::OutCirc, [](float t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
        EaseCase{"InQuad", Ease::InQuad, [](float t) { return t * t; }},
        EaseCase{"InOutQuad", Ease::InOutQuad,
                 [](float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweens, EachKindMovesItsOwnProperty) {
    Element& parent = Screen().CreateChild("Parent");
    parent.SetAnchoredPosition({100, 0});
    parent.localScale = {2, 2, 1};
    Element& e = parent.CreateChild("E");
    e.AddImage();
    // Move aims in the root frame, through the parent's offset and scale: 100 + 2 * 100 = 300 and
    // 0 + 2 * 20 = 40. Four tweens run on one element at once, so each has to leave the others'
    // properties alone.
    GetTweens().Move(e, {300, 40, 0}, 1).SetEase(Ease::Linear);  // root frame: local (100, 20)
    GetTweens().Scale(e, 3, 1).SetEase(Ease::Linear);
    GetTweens().Fade(e, 0, 1).SetEase(Ease::Linear);
    GetTweens().Rotate(e, 90, 1).SetEase(Ease::Linear);
    engine.Frame(0.5f);
    // The element starts at its parent's origin, x = 100 in the root frame, and halfway to 300 is
    // 200.
    EXPECT_NEAR(e.Position().x, 200, 1e-3);
    EXPECT_NEAR(e.Position().y, 20, 1e-3);
    EXPECT_FLOAT_EQ(e.localScale.x, 2);
    EXPECT_FLOAT_EQ(e.GetImage()->color.a, 0.5f);
    EXPECT_FLOAT_EQ(e.rotation, 45);
    engine.Frame(0.5f);
    EXPECT_NEAR(e.LocalPosition().x, 100, 1e-3);
    EXPECT_NEAR(e.LocalPosition().y, 20, 1e-3);
    // Scale drives all three components, z included.
    EXPECT_EQ(e.localScale, (Vec3{3, 3, 3}));
    EXPECT_EQ(e.GetImage()->color.a, 0);
    EXPECT_EQ(GetTweens().LiveCount(), 0);
}

TEST_F(Tweens, StartIsReadWhenTheTweenFirstAdvances) {
    Element& e = Screen().CreateChild("E");
    GetTweens().AnchorMoveX(e, 100, 1).SetEase(Ease::Linear);
    e.SetAnchoredPosition({50, 0});  // after creation, before the first frame
    // Halfway from 50 to 100 is 75. A start read at creation would have been 0 and given 50 here.
    engine.Frame(0.5f);
    EXPECT_FLOAT_EQ(e.AnchoredPosition().x, 75);
}

TEST_F(Tweens, TheLaterOfTwoTweensOnOnePropertyWins) {
    Element& e = Screen().CreateChild("E");
    GetTweens().AnchorMoveX(e, 100, 1).SetEase(Ease::Linear);
    GetTweens().AnchorMoveX(e, -100, 1).SetEase(Ease::Linear);
    // Both tweens reach their end in the fourth frame, so the value left over shows whose write
    // came last.
    Frames(4, 0.25f);
    EXPECT_EQ(e.AnchoredPosition().x, -100);
}

struct RotateCase {
    float from, to, half;
};

TEST_F(Tweens, RotationTravelsTheWholeDifference) {
    // Angles are interpolated as plain numbers, with no shortest way round: 350 to 10 passes 180
    // at the half, turning back through 340 degrees instead of forward through 20.
    for (RotateCase c : {RotateCase{0, 720, 360}, RotateCase{350, 10, 180}, RotateCase{0, -450, -225}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        Element& e = Screen().CreateChild("E");
        e.rotation = c.from;
        GetTweens().Rotate(e, c.to, 1).SetEase(Ease::Linear);
        engine.Frame(0.5f);
        EXPECT_FLOAT_EQ(e.rotation, c.half);
        engine.Frame(0.5f);
        EXPECT_EQ(e.rotation, c.to);  // not wrapped
    }
}

TEST_F(Tweens, ShakeAndPunchEndExactlyWhereTheyStarted) {
    Random::Seed(7);
    Element& e = Screen().CreateChild("E");
    // a corner anchor makes the local position a sum that must not drift
    e.anchorMin = e.anchorMax = {0, 1};
    e.SetAnchoredPosition({33.3f, -71.7f});
    e.localScale = {0.7f, 0.7f, 1};
    // The resting values are read back from the element, not repeated from the literals, because
    // the comparison at the end is exact.
    const Vec2 anchored = e.AnchoredPosition();
    const Vec3 scale = e.localScale;
    GetTweens().ShakeScale(e, 0.5f, 0.3f, 12, 90, true);
    GetTweens().PunchPosition(e, {40, 10, 0}, 0.6f, 8, 0.6f);
    bool shook = false, punched = false;
    // Forty frames of 1/60 s are about 0.67 s, past both the 0.5 s shake and the 0.6 s punch. The
    // flags gather over all frames since a single frame may happen to pass through the rest value.
    // Without them, effects that did nothing would pass the test too.
    for (int i = 0; i < 40; ++i) {
        engine.Frame(1 / 60.f);
        shook |= e.localScale != scale;
        punched |= e.AnchoredPosition() != anchored;
    }
    EXPECT_TRUE(shook);
    EXPECT_TRUE(punched);
    EXPECT_EQ(e.localScale, scale);
    EXPECT_EQ(e.AnchoredPosition(), anchored);
    EXPECT_EQ(GetTweens().LiveCount(), 0);
}

TEST_F(Tweens, EndlessLoopsRestartAndNeverComplete) {
    Element& e = Screen().CreateChild("E");
    int completed = 0;
    GetTweens().AnchorMoveX(e, 100, 1).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completed; });
    // The fourth frame lands exactly on the end of a play and reads 0, not 100: in an endless loop
    // that instant already belongs to the next play.
    const float expected[] = {25, 50, 75, 0, 25, 50, 75, 0, 25};
    for (float x : expected) {
        engine.Frame(0.25f);
        EXPECT_FLOAT_EQ(e.AnchoredPosition().x, x);
    }
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(GetTweens().LiveCount(), 1);
}

TEST_F(Tweens, CountedLoopsCompleteOnceAtTheEnd) {
    Element& e = Screen().CreateChild("E");
    int completed = 0;
    // Three plays of 0.5 s take 1.5 s. Five frames reach 1.25 s, which is 0.25 s into the third
    // play, so y is halfway from 1 to 2. The sixth frame ends the last play, which stays at its
    // target instead of wrapping to the start.
    GetTweens().ScaleY(e, 2, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completed; });
    Frames(5, 0.25f);
    EXPECT_FLOAT_EQ(e.localScale.y, 1.5f);  // third play, halfway
    EXPECT_EQ(completed, 0);
    engine.Frame(0.25f);
    EXPECT_EQ(e.localScale, (Vec3{1, 2, 1}));
    EXPECT_EQ(completed, 1);
    Frames(2, 0.25f);
    EXPECT_EQ(completed, 1);
}

// Frames that do not divide the duration: the time past a play's end is the
// next play's start, so loops keep to the clock.
TEST_F(Tweens, ALoopCarriesTheTimePastItsEndIntoTheNextPlay) {
    Element& endless = Screen().CreateChild("Endless");
    GetTweens().AnchorMoveX(endless, 100, 1).SetEase(Ease::Linear).SetLoops(-1);
    // The fourth frame stands at 1.2 s, so the second play is already 0.2 s in and x is 20. The
    // seventh stands at 2.1 s and gives 10.
    const float expected[] = {30, 60, 90, 20, 50, 80, 10, 40};
    for (float x : expected) {
        engine.Frame(0.3f);
        EXPECT_NEAR(endless.AnchoredPosition().x, x, 1e-3f);
    }

    Element& counted = Screen().CreateChild("Counted");
    bool completed = false;
    GetTweens().ScaleY(counted, 2, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] {
        completed = true;
    });
    int frames = 0;
    // The limit of 10 keeps a tween that fails to complete from hanging the test. If the time past
    // a play's end were dropped, each play would take two frames and the count would be 6.
    while (!completed && frames < 10) {
        engine.Frame(0.4f);
        ++frames;
    }
    EXPECT_EQ(frames, 4) << "three plays of 0.5 s end in the fourth frame of 0.4 s";
}

TEST_F(Tweens, DelayHoldsTheStartBack) {
    Element& e = Screen().CreateChild("E");
    GetTweens().AnchorMoveY(e, 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    engine.Frame(0.25f);
    e.SetAnchoredPosition({0, 4});  // still waiting: this is where it starts from
    // The total is now 0.75 s: 0.5 s of delay and 0.25 s of play, half the duration. What the
    // frame has left after the delay goes into the tween, so y is halfway from 4 to 10.
    engine.Frame(0.5f);
    EXPECT_FLOAT_EQ(e.AnchoredPosition().y, 7);
}

TEST_F(Tweens, DieWithTheirElementSilently) {
    Element& parent = Screen().CreateChild("Parent");
    Element& child = parent.CreateChild("Child");
    Element& other = Screen().CreateChild("Other");
    int completed = 0;
    GetTweens().Scale(child, 2, 1).OnComplete([&] { ++completed; });
    GetTweens().Fade(child, 0, 1).OnComplete([&] { ++completed; });
    GetTweens().Scale(other, 2, 1).OnComplete([&] { ++completed; });
    engine.Frame(0.5f);
    // Destroying the parent takes the child with it, and both of the child's tweens go without
    // calling OnComplete. Only the tween on the other element is left.
    engine.DestroyNow(parent);
    EXPECT_EQ(GetTweens().LiveCount(), 1);
    Frames(2, 0.5f);
    EXPECT_EQ(completed, 1);  // only the survivor's
}

TEST_F(Tweens, ACompletionMayDestroyItsOwnElementOrStartAnotherTween) {
    Element& e = Screen().CreateChild("E");
    Element& f = Screen().CreateChild("F");
    Engine* eng = &engine;
    GetTweens().Scale(f, 2, 1).SetEase(Ease::Linear);  // made earlier, still advancing when E dies
    // The callback changes the manager's set of tweens while the manager is updating it, by adding
    // one and by destroying the element that owns the running one. The references to e and f stay
    // usable because e is destroyed last.
    GetTweens().Delay(e, 0.25f).OnComplete([eng, &e, &f] {
        eng->Tweens().AnchorMoveX(f, 10, 0.25f).SetEase(Ease::Linear);
        eng->DestroyNow(e);
    });
    GetTweens().Scale(e, 3, 1);  // dies with E during the same update
    engine.Frame(0.25f);
    // The two are the scale on F and the new move. Had the move advanced in the frame that created
    // it, its 0.25 s would be over and the count would be 1.
    EXPECT_EQ(GetTweens().LiveCount(), 2);
    engine.Frame(0.25f);  // the new tween starts a frame later
    EXPECT_FLOAT_EQ(f.AnchoredPosition().x, 10);
}

// Shakes draw from the effects generator, so an animation never changes which
// cats a seed deals.
TEST_F(Tweens, ShakesLeaveTheGameDrawsAlone) {
    auto draws = [] {
        std::vector<int> v;
        for (int i = 0; i < 8; ++i) v.push_back(Random::Range(0, 1000));
        return v;
    };
    // The same seed is dealt twice, once with nothing in between and once with a shake running
    // before the draws. One number taken by the shake from the game's generator would shift the
    // second sequence.
    Random::Seed(42);
    const std::vector<int> plain = draws();
    Random::Seed(42);
    Element& e = Screen().CreateChild("E");
    GetTweens().ShakeScale(e, 0.5f, 0.4f);
    Frames(10, 1 / 60.f);
    EXPECT_EQ(draws(), plain);
}

}  // namespace
}  // namespace wp
