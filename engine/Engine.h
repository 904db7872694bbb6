#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Element.h"
#include "engine/Hook.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/Script.h"
#include "engine/Tween.h"

namespace wp {

// The headless core: the element trees, the frame, input, routines, tweens and
// screen loading. It reads no clock, file or device: the backend hands it the
// frame time and the pointer events, and draws what it holds.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Instance() { return instance_; }

    // Time
    double Time() const { return time_; }
    float DeltaTime() const { return deltaTime_; }
    std::uint64_t FrameCount() const { return frame_; }

    // One frame, in this order: clock, queued input, Update of every active
    // component, routines whose wait is over, tweens, a requested screen load.
    void Frame(float dt);

    // What a backend with a real display needs to draw only when the picture
    // changes and to sleep while nothing will. Headless runs never ask, so
    // nothing here changes a frame.
    // A digest of everything drawn now: equal digests, equal pictures.
    std::uint64_t PictureDigest() const;
    // The game time of the next frame anything is known to need, input aside:
    // Time() for the very next one, infinity when only input can change anything.
    double NextWake() const;
    // Asks for a frame no later than this game time (a clock's next visible
    // change); asked during a frame, it holds for the wait after that frame.
    void WakeAt(double gameTime);
    void KeepAwake() { WakeAt(time_); }
    // For a clock counting seconds down and shown rounded: a frame when the
    // number shown next changes, or when it reaches zero.
    void WakeForCountdown(double remaining);
    // Idle animations (a bob, a pulse) stop after this long without input and
    // go on at the next input. Unset (headless), they never stop.
    void SetIdleAnimationLimit(double seconds) { idleLimit_ = seconds; }
    bool IdleAnimationsRun() const { return time_ - lastInput_ < idleLimit_; }
    // The game time of the last frame that had input (0 before any).
    double LastInputTime() const { return lastInput_; }
    // How often a routine waiting on a condition looks again while nothing else runs.
    static constexpr double kUntilPoll = 0.1;

    // Screen geometry. The canvas is laid out in units of a reference screen
    // (1080x1920) scaled uniformly so the whole reference fits the real screen.
    void SetScreen(int widthPx, int heightPx);
    int ScreenWidth() const { return screenW_; }
    int ScreenHeight() const { return screenH_; }
    float CanvasScale() const { return canvasScale_; }  // pixels per canvas unit
    Vec2 CanvasSize() const;                           // in canvas units
    Vec2 ScreenToRoot(Vec2 px) const;                  // pixel (y down) to root frame (y up, origin at centre)
    Vec2 RootToScreen(Vec2 p) const;
    static constexpr float kReferenceWidth = 1080, kReferenceHeight = 1920;

    // Screens
    using ScreenBuilder = std::function<void(Engine&, Element& root)>;
    void RegisterScreen(int index, ScreenBuilder builder);
    void LoadScreen(int index);     // happens at the end of the frame
    void LoadScreenNow(int index);  // start-up and tests
    int CurrentScreen() const { return currentScreen_; }
    int PendingScreen() const { return pendingScreen_; }
    Element& ScreenRoot() { return *screenRoot_; }
    Element& PersistentRoot() { return *persistentRoot_; }
    // Run before a screen's tree is destroyed, so pools can take their pieces back.
    Hook<> screenUnloading;
    Hook<int> screenLoaded;

    // Destroys the element and its subtree at the end of the frame.
    void Destroy(Element& e);
    void DestroyNow(Element& e);

    // Pointer input, queued for the next frame. Positions in the root frame.
    void PointerDown(Vec2 rootPos);
    void PointerUp(Vec2 rootPos);
    // The held pointer moved: the element that took its press follows it.
    // Moves with nothing pressed are for Hover.
    void PointerMove(Vec2 rootPos);
    // Pointer-downs the player made (ClickAt's presses are not counted): what
    // puts keyboard focus away.
    std::uint64_t PlayerPresses() const { return playerPresses_; }
    // Where a mouse rests over the screen (desktop); none on touch or once it leaves.
    void PointerHover(Vec2 rootPos) { hover_ = rootPos, ++hoverMoves_; }
    void PointerLeft() { hover_.reset(), ++hoverMoves_; }
    const std::optional<Vec2>& Hover() const { return hover_; }
    std::uint64_t HoverMoves() const { return hoverMoves_; }
    // A key or controller button counts as input for the idle animations.
    void NoteInput() { lastInput_ = time_; }
    // The topmost active raycast target under the point, in draw order.
    Element* HitTest(Vec2 rootPos);
    // The same, passing over the targets for which `skip` holds.
    Element* HitTest(Vec2 rootPos, bool (*skip)(const Element&));
    // Presses and releases whatever is drawn at the element's centre.
    void ClickAt(const Element& e);

    // Whether the player can see the game: its window shown, not minimised and
    // focused. The backend reports each change; the game and its sound pause
    // when it goes.
    void SetInFocus(bool inFocus);
    bool InFocus() const { return inFocus_; }
    Hook<bool> focusChanged;

    TweenManager& Tweens() { return *tweens_; }
    // Reduced motion: the tweens' calm rules (TweenManager), shorter particle
    // bursts, and whatever game code moves by itself asks here.
    void SetReducedMotion(bool on) { tweens_->SetReducedMotion(on); }
    bool ReducedMotion() const { return tweens_->ReducedMotion(); }
    RoutineScheduler& Routines() { return *routines_; }
    ScriptRunner& Script() { return *script_; }

    // Runs Awake/OnEnable of components added since the last call (content
    // calls it after wiring a tree; the frame calls it before Update).
    void Awaken();
    // Draw-order walk of everything visible: screen tree, then persistent root.
    template <typename F>
    void ForEachVisible(F&& f);

    // Finds an element by name in the screen tree, then the persistent root.
    Element* FindByName(std::string_view name);
    // Finds the button whose click runs the operation, among active elements.
    Button* FindButtonFor(std::string_view operation);

private:
    friend class Element;
    friend class Behaviour;
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    void DispatchInput();
    void UpdateComponents();
    void DoScreenLoad(int index);
    void FlushDestroyed();
    void DestroyTree(std::unique_ptr<Element> e);
    void NotifyDestroy(Element& e);
    template <typename F>
    static void Walk(Element& e, F& f);

    static Engine* instance_;
    double time_ = 0;
    float deltaTime_ = 0;
    std::uint64_t frame_ = 0;
    double wakeAt_, nextWakeAt_;  // asked during the frame; asked for after the last one
    double lastInput_ = 0, idleLimit_;
    int screenW_ = 1080, screenH_ = 1920;
    bool inFocus_ = true;
    float canvasScale_ = 1;
    std::unique_ptr<Element> screenRoot_, persistentRoot_;
    std::vector<ScreenBuilder> screens_;
    int currentScreen_ = -1, pendingScreen_ = -1;
    std::vector<Behaviour*> components_;  // creation order; null where destroyed
    std::vector<Behaviour*> pendingAwake_;
    std::vector<Behaviour*> awakeBatch_;  // the batch Awaken is delivering
    bool awakening_ = false;
    bool componentsDirty_ = false;
    std::uint64_t nextOrder_ = 0;
    std::vector<Element*> toDestroy_;
    struct Input {
        enum class Kind { Down, Up, Move } kind;
        Vec2 pos;
    };
    std::vector<Input> input_;
    std::uint64_t playerPresses_ = 0, hoverMoves_ = 0;
    std::optional<Vec2> hover_;
    Element* pressedElement_ = nullptr;
    Behaviour* pressedHandler_ = nullptr;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<ScriptRunner> script_;
};

template <typename F>
void Engine::Walk(Element& e, F& f) {
    if (!e.ActiveSelf()) return;
    f(e);
    for (auto& c : e.Children()) Walk(*c, f);
}

template <typename F>
void Engine::ForEachVisible(F&& f) {
    Walk(*screenRoot_, f);
    Walk(*persistentRoot_, f);
}

}  // namespace wp
