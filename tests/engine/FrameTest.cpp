/*
 * Steps a headless engine by hand and checks the order in which one frame does its work and in
 * which components wake, start and update. Probes append a word to the fixture's shared trace at
 * each callback, and a test compares the whole trace with the expected list. Clearing the trace
 * partway drops the set-up entries, so the comparison covers just the frames that follow.
 */
#include <string>
#include <vector>

#include "EngineTest.h"

namespace wp {
namespace {

using Trace = std::vector<std::string>;

class FrameProbe : public Behaviour {
  public:
    explicit FrameProbe(Trace& t, std::string n) : trace(t), name(std::move(n)) {}
    // Refers to the fixture's vector, which is declared before the engine and so outlives the
    // probes the engine holds.
    Trace& trace;
    std::string name;
    // Stays at -1 until a press arrives, so a press that never came can't pass for one at time 0.
    double timeAtInput = -1;

    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override {
        trace.push_back("input");
        timeAtInput = GetEngine().Time();
    }
    void Awake() override { trace.push_back(name + " awake"); }
    void OnEnable() override { trace.push_back(name + " enable"); }
    void Start() override { trace.push_back(name + " start"); }
    void Update() override { trace.push_back(name + " update"); }
    Routine WaitOneFrame() {
        co_await NextFrame();
        trace.push_back("routine");
    }
};

class FrameOrder : public test::EngineTest {};

TEST_F(FrameOrder, RunsInputUpdateRoutinesTweensThenTheScreenLoad) {
    engine.RegisterScreen(1, [&](Engine&, Element&) { trace.push_back("screen load"); });
    Element& button = engine.PersistentRoot().CreateChild("Probe");
    button.AddImage();
    auto& probe = button.AddComponent<FrameProbe>(trace, "probe");
    engine.Awaken();
    probe.StartRoutine(probe.WaitOneFrame());
    // The 0.01 s delay is shorter than the 0.02 s frame below, so it completes within that single
    // frame.
    engine.Tweens().Delay(button, 0.01f).OnComplete([&] { trace.push_back("tween"); });
    engine.LoadScreen(1);
    engine.PointerDown({0, 0});
    // The press was made before this clear, yet "input" is expected afterwards: pointer calls wait
    // for the next frame to be delivered.
    trace.clear();

    engine.Frame(0.02f);
    EXPECT_EQ(trace, (Trace{"input", "probe start", "probe update", "routine", "tween", "screen load"}));
    EXPECT_FLOAT_EQ(probe.timeAtInput, 0.02f);  // the clock moves before anything runs
    EXPECT_FLOAT_EQ(engine.DeltaTime(), 0.02f);
    EXPECT_EQ(engine.CurrentScreen(), 1);
}

TEST_F(FrameOrder, ComponentsWakeAndUpdateInCreationOrder) {
    Element& a = Screen().CreateChild("A");
    Element& b = Screen().CreateChild("B");
    // B gets its probe before A although A is the earlier sibling, which tells creation order of
    // components apart from tree order.
    b.AddComponent<FrameProbe>(trace, "b1");
    a.AddComponent<FrameProbe>(trace, "a1");
    b.AddComponent<FrameProbe>(trace, "b2");
    Element& hidden = Screen().CreateChild("Hidden");
    hidden.SetActive(false);
    hidden.AddComponent<FrameProbe>(trace, "h");

    engine.Frame(0.1f);
    EXPECT_EQ(trace, (Trace{"b1 awake", "b1 enable", "a1 awake", "a1 enable", "b2 awake", "b2 enable",
                            "b1 start", "b1 update", "a1 start", "a1 update", "b2 start", "b2 update"}));
    trace.clear();
    hidden.SetActive(true);  // woken the first time it is shown
    engine.Frame(0.1f);
    // The probe on the hidden element was created last, so its start and update still come after
    // the others in the frame that shows it.
    EXPECT_EQ(trace,
              (Trace{"h awake", "h enable", "b1 update", "a1 update", "b2 update", "h start", "h update"}));
}

// A component that removes a later one while it wakes (a duplicate of a unique
// component destroying itself does the same).
class Remover : public Behaviour {
  public:
    Element* victim = nullptr;
    void Awake() override {
        GetEngine().Awaken();  // nested: the outer call carries on
        if (victim) GetEngine().DestroyNow(*victim);
    }
};

TEST_F(FrameOrder, AComponentDestroyedByAnotherWhileWakingNeverWakes) {
    Element& first = Screen().CreateChild("First");
    Element& second = Screen().CreateChild("Second");
    // The remover is created before the probe on Second, so it wakes first and destroys Second
    // before that probe's turn. Third shows that waking continues past the gap.
    first.AddComponent<Remover>().victim = &second;
    second.AddComponent<FrameProbe>(trace, "second");
    Element& third = Screen().CreateChild("Third");
    third.AddComponent<FrameProbe>(trace, "third");
    engine.Frame(0.1f);
    EXPECT_EQ(trace, (Trace{"third awake", "third enable", "third start", "third update"}));
}

}  // namespace
}  // namespace wp
