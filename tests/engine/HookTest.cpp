/*
 * Checks that a hook calls its callbacks in the order they were added and that a registration
 * lasts no longer than its owner, its owner's screen or the hook itself. Most callbacks write to
 * the fixture's calls list, which the tests compare after invoking the hook. The link runs both
 * ways: a dying owner takes its callbacks off the hook, and a dying hook is forgotten by its
 * owners.
 */
#include <cstddef>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "EngineTest.h"
#include "engine/Hook.h"

namespace wp {
namespace {

class Listener : public Behaviour {};

class Hooks : public test::EngineTest {
  protected:
    Listener& NewListener(const char* name) { return Screen().CreateChild(name).AddComponent<Listener>(); }
    // Joins the name and the argument into one entry, so "b" called with 1 is recorded as "b1".
    void Call(std::string who, int v) { calls.push_back(who += std::to_string(v)); }
    std::vector<std::string> calls;
};

TEST_F(Hooks, RunInRegistrationOrderAndEndWithTheirOwner) {
    Hook<int> hook;
    Listener& a = NewListener("A");
    Listener& b = NewListener("B");
    hook.Add(&b, [this](int v) { Call("b", v); });
    hook.Add(&a, [this](int v) { Call("a", v); });
    // A null owner ties the callback to no component, so it is still called after B is destroyed.
    hook.Add(nullptr, [this](int v) { Call("free", v); });
    hook.Add(&b, [this](int v) { Call("b again", v); });
    hook.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"b1", "a1", "free1", "b again1"}));

    // Both of B's registrations go with it, although they aren't adjacent: four entries become
    // two, and A's and the free one keep their order.
    engine.DestroyNow(b.GetElement());
    calls.clear();
    hook.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "free2"}));
    EXPECT_EQ(hook.Count(), 2);
}

TEST_F(Hooks, AnOwnerDestroyedDuringTheCallsIsSkipped) {
    Hook<> hook;
    Listener& a = NewListener("A");
    Listener& b = NewListener("B");
    Engine* eng = &engine;
    Element* victim = &b.GetElement();
    hook.Add(&a, [this, eng, &victim] {
        calls.push_back("a");
        // The exchange clears victim as it is read, so the second Invoke finds null and doesn't
        // destroy B again.
        if (victim) eng->DestroyNow(*std::exchange(victim, nullptr));
    });
    hook.Add(&b, [this] { calls.push_back("b"); });
    // B dies while its own callback is still due in this same call, so the hook has to notice the
    // loss between two callbacks and not just between two calls.
    hook.Invoke();
    hook.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));
}

// A screen's component registered on a hook of the persistent root must not be
// called once the screen has gone.
TEST_F(Hooks, ARegistrationEndsWithItsScreen) {
    struct Holder : Behaviour {
        Hook<> onBoard;
    };
    Holder& holder = engine.PersistentRoot().CreateChild("Holder").AddComponent<Holder>();
    engine.RegisterScreen(0, [&](Engine&, Element& root) {
        Listener& l = root.CreateChild("UI").AddComponent<Listener>();
        holder.onBoard.Add(&l, [this] { calls.push_back("ui"); });
    });
    engine.RegisterScreen(1, [](Engine&, Element&) {});
    // Loading screen 0 builds the listener and registers it; loading screen 1 then removes that
    // listener while the holder, under the persistent root, stays.
    engine.LoadScreenNow(0);
    holder.onBoard.Invoke();
    engine.LoadScreenNow(1);
    holder.onBoard.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"ui"});
    EXPECT_EQ(holder.onBoard.Count(), 0);
}

// Counts what owners ask of it as they go.
struct CountingHook : Hook<> {
    explicit CountingHook(int& removals) : removals(removals) {}
    // Owners reach the hook through this virtual call when they are destroyed, so the counter
    // shows which hook address they still remember. The base call does the actual removal.
    void RemoveAll(const Behaviour* owner) override {
        ++removals;
        Hook<>::RemoveAll(owner);
    }
    int& removals;
};

TEST_F(Hooks, AHookDyingBeforeItsOwnersIsForgotten) {
    Listener& a = NewListener("A");
    Listener& b = NewListener("B");
    int removals = 0;
    // Raw storage, aligned for the hook, lets two hooks live one after the other at the same
    // address. Placement new doesn't arrange destruction, so each hook's destructor is called by
    // hand.
    alignas(CountingHook) std::byte room[sizeof(CountingHook)];
    auto* dead = new (room) CountingHook(removals);
    dead->Add(&a, [] {});
    dead->~CountingHook();
    // A live hook where the dead one was: an owner that still knew the old one would call this one.
    auto* live = new (room) CountingHook(removals);
    live->Add(&b, [] {});
    engine.DestroyNow(a.GetElement());
    EXPECT_EQ(removals, 0) << "A's registration went with its hook";
    engine.DestroyNow(b.GetElement());
    EXPECT_EQ(removals, 1) << "B's is still removed as B goes";
    live->~CountingHook();
}

TEST_F(Hooks, ACallbackMayRegisterOnItsOwnHook) {
    Hook<> hook;
    auto* out = &calls;
    Hook<>* h = &hook;
    hook.Add(nullptr, [out, h] {
        // The list is empty only during the first Invoke, so exactly one callback is added and the
        // count ends at 2. Adding may move the stored callbacks while this one is still running.
        if (out->empty()) h->Add(nullptr, [out] { out->push_back("added"); });
        out->push_back("first");  // reads its captures after the list grew
    });
    hook.Invoke();
    hook.Invoke();
    EXPECT_EQ(calls.back(), "added");
    EXPECT_EQ(hook.Count(), 2);
}

}  // namespace
}  // namespace wp
