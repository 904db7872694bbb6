// What a display backend asks the engine so that it draws only a changed
// picture and rests until something is due.
#include <cmath>
#include <functional>
#include <limits>

#include "EngineTest.h"

namespace wp {
namespace {

// Offers the two kinds of wait that the wake time must account for: a fixed time and a condition.
// No test here sets the flag, so the condition wait lasts until it is stopped.
class Waiter : public Behaviour {
  public:
    Routine WaitSeconds(float s) { co_await Seconds(s); }
    Routine WaitUntilSet() {
        co_await Until([this] { return set; });
    }
    bool set = false;
};

class Picture : public test::EngineTest {
  protected:
    // The two elements are made by the member initialisers below, before this body runs, and the
    // engine in the base class before them. The frame at the end lets each test start from a
    // picture that has settled.
    Picture() {
        box.AddComponent<Waiter>();
        label.AddText("12");
        engine.Awaken();
        engine.Frame(1.0f / 60);
    }
    Waiter& GetWaiter() { return *box.GetComponent<Waiter>(); }
    // Created before the label, so its sibling index is 0; the digest test relies on that when it
    // restores the order.
    Element& box = Box("box", {0, 0});
    Element& label = Screen().CreateChild("label");
};

TEST_F(Picture, TheDigestChangesWithWhatIsDrawnAndOnlyWithThat) {
    struct Case {
        const char* what;
        std::function<void(Element& box, Element& label)> change;
        bool changes;
    } cases[] = {
        {"nothing", [](Element&, Element&) {}, false},
        {"the same colour written again", [](Element& b, Element&) { b.GetImage()->color = Color::White(); },
         false},
        {"a move",
         [](Element& b, Element&) {
             b.SetAnchoredPosition({1, 0});
         },
         true},
        {"a scale", [](Element& b, Element&) { b.localScale.x = 0.9f; }, true},
        {"a fade", [](Element& b, Element&) { b.GetImage()->color.a = 0.5f; }, true},
        {"a fill", [](Element& b, Element&) { b.GetImage()->fillAmount = 0.5f; }, true},
        {"hidden", [](Element& b, Element&) { b.SetActive(false); }, true},
        {"a new text", [](Element&, Element& l) { l.GetText()->text = "13"; }, true},
        {"a new child", [](Element& b, Element&) { b.CreateChild("new"); }, true},
        {"the order of siblings", [](Element& b, Element&) { b.SetAsLastSibling(); }, true},
    };
    // Each case compares the digest before the change with the one after a frame. All cases share
    // one scene, so whatever a case alters has to be restored here, or the next would start from a
    // different picture.
    for (const Case& c : cases) {
        std::uint64_t before = engine.PictureDigest();
        c.change(box, label);
        engine.Frame(1.0f / 60);
        EXPECT_EQ(engine.PictureDigest() != before, c.changes) << c.what;
        // back as it was, for the next case
        box.SetActive(true);
        box.SetAnchoredPosition({0, 0});
        box.localScale = {1, 1, 1};
        box.GetImage()->color = Color::White();
        box.GetImage()->fillAmount = 1;
        label.GetText()->text = "12";
        box.SetSiblingIndex(0);
        // Clears the child that one case adds; the frame that follows runs before the next case
        // takes its starting digest.
        for (auto& child : box.Children()) engine.Destroy(*child);
        engine.Frame(1.0f / 60);
    }
}

TEST_F(Picture, NextWakeIsTheEarliestThingDue) {
    // Infinity means that nothing is due at any time.
    constexpr double kNever = std::numeric_limits<double>::infinity();
    EXPECT_EQ(engine.NextWake(), kNever) << "nothing runs: only input wakes";

    // Each step up to the clear adds something due sooner than all before it, so the answer falls
    // from 0.5 s to 0.3 s, 0.2 s and then to now.
    GetWaiter().StartRoutine(GetWaiter().WaitSeconds(0.5f));
    EXPECT_NEAR(engine.NextWake(), engine.Time() + 0.5, 1e-6);
    engine.Tweens().Delay(box, 0.3f);
    EXPECT_NEAR(engine.NextWake(), engine.Time() + 0.3, 1e-6) << "a wait tween's end";
    engine.Tweens().Scale(box, 2, 1).SetDelay(0.2f);
    EXPECT_NEAR(engine.NextWake(), engine.Time() + 0.2, 1e-6) << "a tween's start";
    engine.Tweens().Scale(box, 2, 1);
    EXPECT_EQ(engine.NextWake(), engine.Time()) << "a moving tween";
    // Only the tweens go; the 0.5 s routine is still waiting, so the condition's poll below must
    // come sooner than that to be the answer.
    engine.Tweens().Clear();

    GetWaiter().StartRoutine(GetWaiter().WaitUntilSet());
    EXPECT_NEAR(engine.NextWake(), engine.Time() + Engine::kUntilPoll, 1e-6)
        << "a condition is looked at again";
    // Ends both routines, so that the countdown is the only thing due and the last check can reach
    // infinity.
    GetWaiter().StopAllRoutines();

    // From 3.2 down to 2.5 is 0.7 s, the time for which the shown number stays the same.
    engine.WakeForCountdown(3.2);  // shows 3 until it passes 2.5
    EXPECT_NEAR(engine.NextWake(), engine.Time() + 0.7, 1e-3) << "a clock's next shown number";
    engine.Frame(1.0f / 60);
    EXPECT_EQ(engine.NextWake(), kNever) << "each frame that still needs a wake asks again";
}

TEST_F(Picture, IdleAnimationsStopAfterTheLimitWithoutInputAndGoOnAtTheNext) {
    engine.SetIdleAnimationLimit(10);
    // Endless loops are what make a tween count as an idle animation here. The 30 s tween on the
    // label is still under way when the limit passes, so it shows that tweens with an end are
    // spared.
    engine.Tweens().Scale(box, 2, 1).SetLoops(-1);  // a pulse
    engine.Tweens().Scale(label, 2, 30);            // no idle animation: it ends
    // Nine seconds of frames stay under the limit of 10, and the two seconds after them bring the
    // total to 11 and pass it.
    for (int i = 0; i < 9 * 60; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(engine.NextWake(), engine.Time());
    for (int i = 0; i < 2 * 60; ++i) engine.Frame(1.0f / 60);
    EXPECT_FALSE(engine.IdleAnimationsRun());
    // Both scales are read after the limit has passed, so the next frame must leave the first as
    // it is and raise the second.
    const float pulse = box.localScale.x, grow = label.localScale.x;
    engine.Frame(1.0f / 60);
    EXPECT_EQ(box.localScale.x, pulse) << "the pulse holds";
    EXPECT_GT(label.localScale.x, grow) << "a tween with an end goes on";

    // The point is far outside the box, so the press needn't land on the animated element to start
    // it again.
    engine.PointerDown({900, 900});
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(engine.IdleAnimationsRun());
    EXPECT_NE(box.localScale.x, pulse) << "input brings it back";
}

}  // namespace
}  // namespace wp
