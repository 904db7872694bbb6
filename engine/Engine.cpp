/*
 * Runs the game one frame at a time over two element trees, one replaced by screen loads and one
 * that lasts as long as the engine. Frame hands the queued pointer events to handlers, updates
 * components, routines and tweens, and only then destroys elements and switches screens, so trees
 * are mostly torn down after the code using them has run. Components sit in a flat list that
 * callbacks may grow or punch holes in, which is why the loops go by index and check again after a
 * call. Wake times gathered along the way tell the backend how long it may sleep.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/PictureDigest.h"
#include "engine/RoutineScheduler.h"
#include "engine/Script.h"

namespace wp {

Engine* Engine::instance_ = nullptr;

namespace {
// Infinity works as "no request": std::min with any real time replaces it, and a wake time left at
// it asks for no frame.
constexpr double kNever = std::numeric_limits<double>::infinity();
}

Engine::Engine()
    : wakeAt_(kNever),
      nextWakeAt_(kNever),
      idleLimit_(kNever),
      tweens_(std::make_unique<TweenManager>()),
      routines_(std::make_unique<RoutineScheduler>()),
      script_(std::make_unique<ScriptRunner>(*this)) {
    // Set before the roots are built, so code that runs while they are constructed already finds
    // this engine through Instance().
    instance_ = this;
    RoutineClock::time = 0;
    RoutineClock::frame = 0;
    screenRoot_ = std::make_unique<Element>(*this, "Screen");
    persistentRoot_ = std::make_unique<Element>(*this, "Persistent");
    components_.reserve(1024);
    input_.reserve(16);
    // The default size goes through SetScreen too, because that is what derives canvasScale_ and
    // sizes the two new roots.
    SetScreen(screenW_, screenH_);
}

Engine::~Engine() {
    // screen first, as a screen change would; then what lives for the whole run
    if (currentScreen_ >= 0) screenUnloading.Invoke();
    DestroyTree(std::move(screenRoot_));
    DestroyTree(std::move(persistentRoot_));
    routines_->Clear();
    tweens_->Clear();
    // If another engine has become the instance since, through its constructor or its Frame, the
    // pointer is left to it.
    if (instance_ == this) instance_ = nullptr;
}

void Engine::SetScreen(int w, int h) {
    screenW_ = std::max(1, w);
    screenH_ = std::max(1, h);
    // The smaller ratio wins, so the whole reference fits and the spare axis gets more canvas
    // units. At 1080x2400 the ratios are 1 and 1.25: the scale is 1 and the canvas 1080x2400. At
    // 2160x1920 they are 2 and 1: the scale is again 1 and the canvas 2160 wide. Both sides are at
    // least 1 pixel, so the scale is never zero and CanvasSize can divide by it.
    canvasScale_ = std::min(screenW_ / kReferenceWidth, screenH_ / kReferenceHeight);
    Vec2 size = CanvasSize();
    for (Element* root : {screenRoot_.get(), persistentRoot_.get()}) {
        if (!root) continue;
        root->sizeDelta = size;
    }
}

Vec2 Engine::CanvasSize() const { return {screenW_ / canvasScale_, screenH_ / canvasScale_}; }

// Moves the origin to the centre and flips y. On a 1080x1920 screen at scale 1, pixel (0, 0)
// becomes (-540, 960) and (540, 960) becomes (0, 0). RootToScreen is the exact reverse, so the two
// must change together.
Vec2 Engine::ScreenToRoot(Vec2 px) const {
    return {(px.x - screenW_ * 0.5f) / canvasScale_, (screenH_ * 0.5f - px.y) / canvasScale_};
}

Vec2 Engine::RootToScreen(Vec2 p) const {
    return {p.x * canvasScale_ + screenW_ * 0.5f, screenH_ * 0.5f - p.y * canvasScale_};
}

// ---- components

void Engine::Register(Behaviour* b) {
    b->order_ = nextOrder_++;
    components_.push_back(b);
    pendingAwake_.push_back(b);
}

void Engine::Unregister(Behaviour* b) {
    auto it = std::find(components_.begin(), components_.end(), b);
    // The slot is nulled, not erased, because UpdateComponents may be walking this list by index;
    // erasing would shift later components and skip one. That function compacts the list once its
    // loop is done.
    if (it != components_.end()) {
        *it = nullptr;
        componentsDirty_ = true;
    }
    pendingAwake_.erase(std::remove(pendingAwake_.begin(), pendingAwake_.end(), b), pendingAwake_.end());
    std::replace(awakeBatch_.begin(), awakeBatch_.end(), b, static_cast<Behaviour*>(nullptr));
}

void Engine::Awaken() {
    // Awake may add components (they join this call) or call Awaken again (the
    // outer call carries on). Components on hidden elements stay pending until
    // first shown; the two lists swap buffers, so waiting costs no allocation.
    if (awakening_) return;
    awakening_ = true;
    auto wakeable = [](Behaviour* b) { return !b->awoken_ && b->element_->ActiveInHierarchy(); };
    // Tests for something that can wake now, not for an empty list: hidden components go back to
    // pendingAwake_, and waiting for that to empty would loop for ever.
    while (std::any_of(pendingAwake_.begin(), pendingAwake_.end(), wakeable)) {
        awakeBatch_.clear();
        awakeBatch_.swap(pendingAwake_);
        for (std::size_t i = 0; i < awakeBatch_.size(); ++i) {
            Behaviour* b = awakeBatch_[i];
            if (!b || b->destroyed_ || b->awoken_) continue;  // null: destroyed while this batch ran
            if (!b->element_->ActiveInHierarchy()) {
                pendingAwake_.push_back(b);
                continue;
            }
            // Marked before the call, so Awake cannot be delivered twice to the same component.
            b->awoken_ = true;
            b->Awake();
            // Awake may have destroyed its own component. Unregister then nulled this slot, and b
            // must not be read again.
            if (!awakeBatch_[i]) continue;
            if (!b->destroyed_ && b->enabled_ && b->element_->ActiveInHierarchy() && !b->enabledCalled_) {
                b->enabledCalled_ = true;
                b->OnEnable();
            }
        }
    }
    awakeBatch_.clear();
    awakening_ = false;
}

void Engine::UpdateComponents() {
    Awaken();
    // The count is fixed here, so a component added during the loop gets its first Update next
    // frame. The list may still reallocate meanwhile, which indexing survives and an iterator
    // would not.
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = components_[i];
        if (!b || !b->awoken_ || !b->IsActiveAndEnabled()) continue;
        if (!b->started_) {
            b->started_ = true;
            b->Start();
            // Start may destroy or disable its own component; the slot is checked first because b
            // may no longer exist.
            if (!components_[i] || !b->IsActiveAndEnabled()) continue;
        }
        b->Update();
    }
    if (componentsDirty_) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
        componentsDirty_ = false;
    }
}

// ---- frame

void Engine::SetInFocus(bool inFocus) {
    if (inFocus == inFocus_) return;
    // Stored before the hook runs, so a listener that asks InFocus() gets the new value.
    inFocus_ = inFocus;
    focusChanged.Invoke(inFocus);
}

void Engine::Frame(float dt) {
    instance_ = this;
    ++frame_;
    time_ += dt;
    deltaTime_ = dt;
    RoutineClock::time = time_;
    RoutineClock::frame = frame_;
    // Wake requests last for one frame: whoever still needs one asks again during this frame, and
    // the end of Frame copies the earliest to nextWakeAt_.
    wakeAt_ = kNever;
    Log::Deliver();
    DispatchInput();
    UpdateComponents();
    routines_->Resume(time_, frame_);
    tweens_->Update(dt, IdleAnimationsRun());
    FlushDestroyed();
    if (pendingScreen_ >= 0) {
        int index = pendingScreen_;
        // Cleared before the load, so a LoadScreen called by the new screen's builder is kept for
        // the next frame and not wiped out.
        pendingScreen_ = -1;
        DoScreenLoad(index);
    }
    nextWakeAt_ = wakeAt_;
}

// ---- drawing only what changed

std::uint64_t Engine::PictureDigest() const {
    wp::PictureDigest d;
    // Width takes the high 32 bits and height the low 32, so swapping the two gives a different
    // value.
    d.Add(static_cast<std::uint64_t>(screenW_) << 32 | static_cast<std::uint32_t>(screenH_));
    d.Add(*screenRoot_);
    d.Add(*persistentRoot_);
    return d.Value();
}

double Engine::NextWake() const {
    // Queued work needs a frame at once, whatever the timers say.
    if (pendingScreen_ >= 0 || !input_.empty() || !toDestroy_.empty()) return time_;
    double next = std::min(nextWakeAt_, routines_->NextWake(time_, kUntilPoll));
    return std::min(next, time_ + tweens_->NextWake(IdleAnimationsRun()));
}

void Engine::WakeForCountdown(double remaining) {
    if (remaining <= 0) return KeepAwake();
    // A rounded number changes at the halves. With 3.2 left, floor(2.7) + 0.5 gives 2.5, so the
    // wake is 0.7 seconds away. With exactly 2.5 left the result is 2.5 itself, already reached,
    // so the next line moves it to 1.5. With 0.3 left it gives -0.5, which is raised to 0 so that
    // the wake falls at the end of the count.
    double below = std::floor(remaining - 0.5) + 0.5;  // the next half second it crosses
    if (below >= remaining) below -= 1;
    // a hair past it, so the frame lands on the far side
    WakeAt(time_ + remaining - std::max(below, 0.0) + 1e-4);
}

// Both are lowered because the call may come at either time: during a frame, wakeAt_ carries the
// request past the copy at its end; between frames, nextWakeAt_ is what NextWake reads.
void Engine::WakeAt(double t) {
    wakeAt_ = std::min(wakeAt_, t);
    nextWakeAt_ = std::min(nextWakeAt_, t);
}

// ---- screens

void Engine::RegisterScreen(int index, ScreenBuilder builder) {
    // Screens may be registered in any order. Registering 3 first makes four slots, and 0 to 2
    // hold empty builders, which DoScreenLoad asserts against until they are filled.
    if (index >= static_cast<int>(screens_.size())) screens_.resize(index + 1);
    screens_[index] = std::move(builder);
}

// Only the latest request is kept: two calls in one frame load the second screen alone.
void Engine::LoadScreen(int index) { pendingScreen_ = index; }

void Engine::LoadScreenNow(int index) {
    // Drops an earlier request, which would otherwise replace this screen at the end of the next
    // frame.
    pendingScreen_ = -1;
    DoScreenLoad(index);
}

void Engine::DoScreenLoad(int index) {
    assert(index >= 0 && index < static_cast<int>(screens_.size()) && screens_[index]);
    if (currentScreen_ >= 0) screenUnloading.Invoke();
    // the old tree goes whole; pooled pieces were taken back above
    DestroyTree(std::move(screenRoot_));
    screenRoot_ = std::make_unique<Element>(*this, "Screen");
    screenRoot_->sizeDelta = CanvasSize();
    pressedElement_ = nullptr;
    pressedHandler_ = nullptr;
    // Set before the builder runs, so code building the tree sees its own index in
    // CurrentScreen().
    currentScreen_ = index;
    screens_[index](*this, *screenRoot_);
    Awaken();
    screenLoaded.Invoke(index);
}

// ---- destruction

void Engine::NotifyDestroy(Element& e) {
    // Children are told before their parent, so a component's OnDestroy runs while its own element
    // and ancestors still exist. Memory is freed only after the whole subtree has been told.
    for (auto& c : e.children_) NotifyDestroy(*c);
    for (auto& c : e.components_) {
        Behaviour* b = c.get();
        if (b->destroyed_) continue;
        // Teardown mirrors what was delivered: OnDisable only after an OnEnable, OnDestroy only
        // after an Awake. A component on an element that was never shown gets neither.
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->OnDisable();
        }
        if (b->awoken_) b->OnDestroy();
        b->destroyed_ = true;
        routines_->StopAll(b);
        Unregister(b);
    }
    if (pressedElement_ == &e) {
        pressedElement_ = nullptr;
        pressedHandler_ = nullptr;
    }
    // a pending Destroy of something already going must not outlive it
    if (!toDestroy_.empty()) std::erase(toDestroy_, &e);
}

void Engine::DestroyTree(std::unique_ptr<Element> e) {
    if (!e) return;
    NotifyDestroy(*e);
    // Tweens let go of the subtree while its elements still exist; after the reset there would be
    // nothing left to walk.
    tweens_->ForgetSubtree(*e);
    e.reset();
}

void Engine::Destroy(Element& e) {
    if (std::find(toDestroy_.begin(), toDestroy_.end(), &e) == toDestroy_.end()) toDestroy_.push_back(&e);
}

void Engine::DestroyNow(Element& e) {
    Element* parent = e.Parent();
    assert(parent && "roots are destroyed by screen loads");
    NotifyDestroy(e);
    tweens_->ForgetSubtree(e);
    auto& siblings = parent->children_;
    // Looked up only after the callbacks above, since they may have changed the parent's list of
    // children.
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == &e; });
    if (it != siblings.end()) siblings.erase(it);
}

void Engine::FlushDestroyed() {
    // Loops until empty, so an element queued by an OnDestroy during the flush goes in the same
    // frame.
    while (!toDestroy_.empty()) {
        Element* e = toDestroy_.back();
        toDestroy_.pop_back();
        // destroyed elements leave the list (NotifyDestroy), so every one here is alive
        bool inTree = e == screenRoot_.get() || e->IsChildOf(screenRoot_.get()) || e->IsChildOf(persistentRoot_.get());
        if (inTree && e->Parent()) DestroyNow(*e);
    }
}

// ---- input

void Engine::PointerDown(Vec2 p) {
    input_.push_back({Input::Kind::Down, p});
    ++playerPresses_;
}
void Engine::PointerUp(Vec2 p) {
    input_.push_back({Input::Kind::Up, p});
}
void Engine::PointerMove(Vec2 p) {
    // A drag reports many moves a frame; only where it got to matters.
    if (!input_.empty() && input_.back().kind == Input::Kind::Move)
        input_.back().pos = p;
    else
        input_.push_back({Input::Kind::Move, p});
}

namespace {
bool Contains(const Element& e, const Affine& toRoot, Vec2 rootPos) {
    // scaled to nothing (a popup before it grows, a popped cat): covers no point
    if (toRoot.a * toRoot.d - toRoot.b * toRoot.c == 0) return false;
    Vec2 local = toRoot.Inverse().Apply(rootPos);
    Vec2 size = e.RectSize();
    // Local coordinates start at the pivot. A 100x40 rect with pivot (0.5, 0.5) spans -50 to 50
    // and -20 to 20; with pivot (0, 0) it spans 0 to 100 and 0 to 40. Edges count as inside.
    float x0 = -e.pivot.x * size.x, y0 = -e.pivot.y * size.y;
    return local.x >= x0 && local.x <= x0 + size.x && local.y >= y0 && local.y <= y0 + size.y;
}
bool IsRaycastTarget(const Element& e) {
    if (e.GetImage() && e.GetImage()->enabled && e.GetImage()->raycastTarget) return true;
    if (e.GetText() && e.GetText()->enabled && e.GetText()->raycastTarget) return true;
    return false;
}
// Draw order, carrying each parent's transform down instead of rebuilding it
// from the root for every element.
void HitWalk(Element& e, const Affine& parentToRoot, Vec2 rootPos, bool (*skip)(const Element&),
             Element*& hit) {
    if (!e.ActiveSelf()) return;
    Affine toRoot = e.LocalToParent().Then(parentToRoot);
    // the last one drawn is on top
    if (IsRaycastTarget(e) && Contains(e, toRoot, rootPos) && !(skip && skip(e))) hit = &e;
    // Children are tested even when the point misses their parent, so one that sticks out of its
    // parent's rect can still be hit.
    for (auto& c : e.Children()) HitWalk(*c, toRoot, rootPos, skip, hit);
}
}  // namespace

Element* Engine::HitTest(Vec2 rootPos) {
    return HitTest(rootPos, nullptr);
}

Element* Engine::HitTest(Vec2 rootPos, bool (*skip)(const Element&)) {
    Element* hit = nullptr;
    HitWalk(*screenRoot_, Affine{}, rootPos, skip, hit);
    // Walked second with the same result variable, so a hit here replaces one in the screen tree.
    HitWalk(*persistentRoot_, Affine{}, rootPos, skip, hit);
    return hit;
}

void Engine::DispatchInput() {
    if (!input_.empty()) lastInput_ = time_;
    for (std::size_t i = 0; i < input_.size(); ++i) {
        // A copy, because a handler may call ClickAt, which appends to input_ and can reallocate
        // it. Events added that way are handled in this same pass.
        Input in = input_[i];
        const bool held = pressedHandler_ && !pressedHandler_->destroyed_;
        if (in.kind == Input::Kind::Move && !held) continue;
        Element* hit = HitTest(in.pos);
        // Built before the press state changes, so a release still carries the element that was
        // pressed.
        PointerEvent ev{in.pos, hit, pressedElement_};
        if (in.kind == Input::Kind::Move) {
            pressedHandler_->OnPointerDrag(ev);
        } else if (in.kind == Input::Kind::Down) {
            Behaviour* handler = nullptr;
            // The press climbs from the element hit to the nearest one with an active pointer
            // handler, so a label inside a button presses the button.
            for (Element* e = hit; e && !handler; e = e->Parent())
                for (auto& c : e->Components())
                    if (c->HandlesPointer() && c->IsActiveAndEnabled()) {
                        handler = c.get();
                        break;
                    }
            pressedElement_ = hit;
            pressedHandler_ = handler;
            if (handler) handler->OnPointerDown(ev);
        } else {
            Behaviour* handler = pressedHandler_;
            // Forgotten before the call, so whatever OnPointerUp triggers finds no press in
            // progress.
            pressedHandler_ = nullptr;
            pressedElement_ = nullptr;
            if (handler && !handler->destroyed_) handler->OnPointerUp(ev);
        }
    }
    input_.clear();
}

void Engine::ClickAt(const Element& e) {
    Vec2 size = e.RectSize();
    // The rect's centre measured from the pivot: for a width of 100 and a pivot x of 0 it is 50,
    // and for a centred pivot it is 0.
    Vec2 centre = e.LocalToRoot().Apply({(0.5f - e.pivot.x) * size.x, (0.5f - e.pivot.y) * size.y});
    // Queued directly and not through PointerDown, which would add to playerPresses_.
    input_.push_back({Input::Kind::Down, centre});
    input_.push_back({Input::Kind::Up, centre});
}

// ---- lookup

namespace {
Element* FindIn(Element& root, std::string_view name) {
    if (root.name == name) return &root;
    return root.FindDeep(name);
}
template <typename F>
Button* FindButton(Element& e, F& pred) {
    // An inactive element hides its whole subtree from the search, unlike the lookup by name.
    if (!e.ActiveSelf()) return nullptr;
    if (auto* b = e.GetComponent<Button>(); b && pred(*b)) return b;
    for (auto& c : e.Children())
        if (Button* b = FindButton(*c, pred)) return b;
    return nullptr;
}
}  // namespace

Element* Engine::FindByName(std::string_view name) {
    if (Element* e = FindIn(*screenRoot_, name)) return e;
    return FindIn(*persistentRoot_, name);
}

Button* Engine::FindButtonFor(std::string_view operation) {
    auto pred = [&](Button& b) { return b.Runs(operation); };
    // the persistent root draws on top (ad overlays): look there first
    if (Button* b = FindButton(*persistentRoot_, pred)) return b;
    return FindButton(*screenRoot_, pred);
}

}  // namespace wp
