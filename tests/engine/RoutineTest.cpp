/*
 * Checks when coroutine routines start, resume and die, using a component that records each step
 * with the number of the frame it ran in. A test starts a routine through the component, advances
 * the engine by frames of a chosen length and compares the whole trace, which pins both order and
 * timing. The end of a routine is seen separately, through flags that a guard object inside the
 * coroutine sets. The frame count starts at 0 in each test and runs on through all the blocks of
 * that test.
 */
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/RoutineScheduler.h"

namespace wp {
namespace {

// Set when a routine's frame is destroyed, however the routine ends; outside
// the fixture because the engine may destroy the last frames after it.
bool gone[2];

// As a local of a coroutine it lives in the coroutine's frame, so its destructor runs when the
// body ends and also when a suspended frame is destroyed from outside.
struct FrameGuard {
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

class Runner : public Behaviour {
  public:
    std::vector<std::string> trace;
    bool ready = false;

    void Mark(const std::string& what) {
        trace.push_back(what + "@" + std::to_string(GetEngine().FrameCount()));
    }

    // Goes through each kind of wait in turn. Seconds(0) still gives up the current frame: the
    // trace shows until@6 and then zero@7.
    Routine Waits() {
        Mark("begin");
        co_await Seconds(0.5f);
        Mark("seconds");
        co_await NextFrame();
        Mark("next");
        co_await Until([this] { return ready; });
        Mark("until");
        co_await Seconds(0);
        Mark("zero");
    }
    // The tag is taken by value because a coroutine keeps its parameters in its frame; a reference
    // to the caller's temporary string would dangle after the first wait.
    Routine Ticker(std::string tag, bool* destroyed) {
        FrameGuard guard{destroyed};
        // The loop has no way out, so the guard fires only when the routine is stopped or its
        // component goes.
        for (;;) {
            co_await NextFrame();
            Mark(tag);
        }
    }
    Routine StopsItsOwn() {
        co_await NextFrame();
        StopAllRoutines();
        Mark("after stop");  // runs on to the next wait
        co_await NextFrame();
        Mark("never");
    }
    Routine StartsOneInUpdate() {
        co_await NextFrame();
        Mark("inner");
    }
    // Awaited routines: each marks when it begins and ends.
    Routine Child(std::string tag, float seconds, bool* destroyed) {
        FrameGuard guard{destroyed};
        Mark(tag + " begin");
        co_await Seconds(seconds);
        Mark(tag + " end");
    }
    Routine Instant() {
        Mark("instant");
        co_return;
    }
    Routine Parent(bool* childGone) {
        Mark("parent begin");
        co_await Child("child", 0.5f, childGone);
        Mark("parent after child");
        co_await Instant();
        Mark("parent after instant");
        co_await NextFrame();
        Mark("parent end");
    }
    // With frames of 0.1 s the grandchild ends at frame 2 and the second wait starts there, so
    // this ends at frame 4, and Nested goes on in that same frame.
    Routine Middle(bool* grandchildGone) {
        Mark("middle begin");
        co_await Child("grandchild", 0.2f, grandchildGone);
        co_await Seconds(0.2f);
        Mark("middle end");
    }
    Routine Nested(bool* grandchildGone) {
        co_await Middle(grandchildGone);
        Mark("top end");
    }
    bool startInUpdate = false;
    void Update() override {
        if (startInUpdate) {
            // Cleared before the start, so that later updates do not start another routine.
            startInUpdate = false;
            StartRoutine(StartsOneInUpdate());
        }
    }
};

class Routines : public test::EngineTest {
  protected:
    // The flags are global and keep what an earlier test left in them.
    Routines() { gone[0] = gone[1] = false; }
    Runner& NewRunner(const char* name = "Runner") {
        auto& r = Screen().CreateChild(name).AddComponent<Runner>();
        engine.Awaken();
        return r;
    }
};

TEST_F(Routines, RunAtOnceToTheFirstWaitThenResumeWhenEachWaitEnds) {
    Runner& r = NewRunner();
    r.StartRoutine(r.Waits());
    EXPECT_EQ(r.trace, std::vector<std::string>{"begin@0"});  // eager start

    Frames(3, 0.25f);  // 0.5 s have passed at frame 2
    EXPECT_EQ(r.trace, (std::vector<std::string>{"begin@0", "seconds@2", "next@3"}));
    Frames(2, 0.25f);
    EXPECT_EQ(r.trace.size(), 3u);  // the condition does not hold yet
    r.ready = true;
    // The flag was set after frame 5, so the condition is first seen to hold in frame 6, and the
    // zero wait ends in frame 7.
    Frames(2, 0.25f);
    EXPECT_EQ(r.trace, (std::vector<std::string>{"begin@0", "seconds@2", "next@3", "until@6", "zero@7"}));
    EXPECT_EQ(engine.Routines().CountFor(&r), 0);
}

TEST_F(Routines, AnAwaitedChildRunsAtOnceAndItsParentGoesOnInTheFrameItEnds) {
    Runner& r = NewRunner();
    r.StartRoutine(r.Parent(&gone[0]));
    EXPECT_EQ(r.trace, (std::vector<std::string>{"parent begin@0", "child begin@0"}));
    Frames(3, 0.25f);
    // A child that never waits costs the parent no frame.
    EXPECT_EQ(r.trace, (std::vector<std::string>{"parent begin@0", "child begin@0", "child end@2",
                                                 "parent after child@2", "instant@2",
                                                 "parent after instant@2", "parent end@3"}));
    EXPECT_TRUE(gone[0]);
    EXPECT_EQ(engine.Routines().LiveCount(), 0);
}

TEST_F(Routines, ChildrenNestAndDieWithTheirParent) {
    {
        SCOPED_TRACE("nested to the end");
        Runner& r = NewRunner("A");
        r.StartRoutine(r.Nested(&gone[0]));
        Frames(6, 0.1f);
        EXPECT_EQ(r.trace, (std::vector<std::string>{"middle begin@0", "grandchild begin@0",
                                                     "grandchild end@2", "middle end@4", "top end@4"}));
        EXPECT_TRUE(gone[0]);
    }
    {
        SCOPED_TRACE("stopped inside the grandchild");
        Runner& r = NewRunner("B");
        r.StartRoutine(r.Nested(&gone[1]));
        Frames(1, 0.1f);
        r.StopAllRoutines();
        EXPECT_TRUE(gone[1]) << "the waiting grandchild goes with the stopped routine";
        Frames(4, 0.1f);
        // The first block used up six frames, so this routine begins at frame 6. It is stopped
        // after 0.1 s of the grandchild's 0.2 s, and neither end is ever marked.
        EXPECT_EQ(r.trace, (std::vector<std::string>{"middle begin@6", "grandchild begin@6"}));
        EXPECT_EQ(engine.Routines().LiveCount(), 0);
    }
}

TEST_F(Routines, StartedDuringAFrameWaitAtLeastUntilTheNextOne) {
    Runner& r = NewRunner();
    r.startInUpdate = true;
    // Update starts the routine during frame 1, where it runs to its NextFrame; resuming it in
    // that same frame would give inner@1.
    Frames(2, 0.1f);
    EXPECT_EQ(r.trace, std::vector<std::string>{"inner@2"});
}

TEST_F(Routines, StopAllRoutinesEndsOnlyThatComponentsRoutines) {
    Runner& a = NewRunner("A");
    Runner& b = NewRunner("B");
    bool& aGone = gone[0];
    bool& bGone = gone[1];
    a.StartRoutine(a.Ticker("a", &aGone));
    b.StartRoutine(b.Ticker("b", &bGone));
    Frames(1, 0.1f);
    a.StopAllRoutines();
    EXPECT_TRUE(aGone);
    Frames(1, 0.1f);
    EXPECT_EQ(a.trace, std::vector<std::string>{"a@1"});
    EXPECT_EQ(b.trace, (std::vector<std::string>{"b@1", "b@2"}));
    EXPECT_FALSE(bGone);
}

TEST_F(Routines, StopRoutineEndsOneRoutine) {
    Runner& r = NewRunner();
    bool& firstGone = gone[0];
    bool& secondGone = gone[1];
    RoutineId first = r.StartRoutine(r.Ticker("1", &firstGone));
    r.StartRoutine(r.Ticker("2", &secondGone));
    // Stopped before any frame has run, while it is suspended at its first wait, so no mark of it
    // may appear.
    r.StopRoutine(first);
    Frames(1, 0.1f);
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(r.trace, std::vector<std::string>{"2@1"});
}

TEST_F(Routines, ARoutineStoppingItsOwnComponentEndsAtItsNextWait) {
    Runner& r = NewRunner();
    bool& tickerGone = gone[0];
    r.StartRoutine(r.StopsItsOwn());  // started first, so it runs before the ticker
    r.StartRoutine(r.Ticker("tick", &tickerGone));
    Frames(3, 0.1f);
    // The ticker was due in the same frame but was stopped before its turn, so it left no mark at
    // all.
    EXPECT_EQ(r.trace, std::vector<std::string>{"after stop@1"});
    EXPECT_TRUE(tickerGone);
    EXPECT_EQ(engine.Routines().LiveCount(), 0);
}

TEST_F(Routines, DieWithTheirComponent) {
    for (bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "Destroy" : "DestroyNow");
        Runner& r = NewRunner();
        Element& e = r.GetElement();
        // Both passes share this flag, and the first one leaves it true.
        gone[0] = false;
        r.StartRoutine(r.Ticker("tick", &gone[0]));
        Frames(1, 0.1f);
        if (deferred) {
            engine.Destroy(e);
            EXPECT_FALSE(gone[0]);  // the element lives to the end of the frame
            Frames(1, 0.1f);
        } else {
            engine.DestroyNow(e);
        }
        // The component is gone by now, so from here on only the flag and the engine are read, not
        // r or e.
        EXPECT_TRUE(gone[0]);
        EXPECT_EQ(engine.Routines().LiveCount(), 0);
        Frames(2, 0.1f);  // nothing resumes a dead frame (the asan build would see it)
    }
}

TEST_F(Routines, DestroyingAChildThenItsParentInOneFrameIsSafe) {
    Runner& parent = NewRunner("Parent");
    Runner& child = parent.GetElement().CreateChild("Child").AddComponent<Runner>();
    engine.Awaken();
    // The child is asked for twice, before and after the parent that owns it, so the end of the
    // frame has to cope with an element that its parent's destruction also takes.
    engine.Destroy(child.GetElement());
    engine.Destroy(parent.GetElement());
    engine.Destroy(child.GetElement());
    Frames(1, 0.1f);
    EXPECT_EQ(engine.FindByName("Parent"), nullptr);
    EXPECT_TRUE(Screen().Children().empty());
}

}  // namespace
}  // namespace wp
