#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Callback.h"
#include "engine/Easing.h"
#include "engine/Math.h"

namespace wp {

class Element;

enum class TweenKind : std::uint8_t {
    Move,          // root-frame position
    LocalMove,     // local position
    AnchorMove,    // anchored position, both axes
    AnchorMoveX,
    AnchorMoveY,
    Scale,         // local scale, all axes
    ScaleX,
    ScaleY,
    Rotate,        // in-plane angle, to an absolute value, travelling the whole difference
    Fade,          // image (or text) alpha
    ShakeScale,    // random scale shake that fades out and ends where it started
    PunchPosition, // elastic local-position punch that ends where it started
    Delay,         // nothing moves; for timed callbacks
};

// A fire-and-forget tween bound to an element. The target is fixed when the
// tween is made; the start value is read when it first advances.
class Tween {
public:
    Tween& SetEase(Ease e) { ease_ = e; return *this; }
    Tween& SetDelay(float seconds) { delay_ = seconds; return *this; }
    // loops < 0: restart for ever; loops = n: play n times in all.
    Tween& SetLoops(int loops) { loops_ = loops; return *this; }
    Tween& OnComplete(Callback<void()> cb) { onComplete_ = std::move(cb); return *this; }
    void Kill() { dead_ = true; }
    bool IsAlive() const { return !dead_; }
    Element* Target() const { return target_; }
    TweenKind Kind() const { return kind_; }

private:
    friend class TweenManager;
    void Advance(float dt);
    void Apply(float eased, float linear);
    void ReadStart();

    Element* target_ = nullptr;
    TweenKind kind_ = TweenKind::Delay;
    Vec3 to_{}, from_{};
    float duration_ = 0, elapsed_ = 0, delay_ = 0;
    // shake / punch
    float strength_ = 0;
    Vec3 punch_{};
    int vibrato_ = 10;
    float randomness_ = 90, elasticity_ = 1;
    bool fadeOut_ = true;
    Vec3 shakeOffset_{}, shakeNext_{};
    int shakeStep_ = -1;
    Ease ease_ = Ease::OutQuad;
    int loops_ = 1, loopsDone_ = 0;
    bool started_ = false, dead_ = false;
    bool calm_ = false;  // a scale tween made under reduced motion
    Callback<void()> onComplete_;
    std::uint64_t order_ = 0;
};

// Owns every live tween; advanced once a frame in creation order.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();

    Tween& Move(Element& e, Vec3 to, float duration);
    Tween& MoveX(Element& e, float x, float duration);
    Tween& LocalMove(Element& e, Vec3 to, float duration);
    Tween& AnchorMove(Element& e, Vec2 to, float duration);
    Tween& AnchorMoveX(Element& e, float x, float duration);
    Tween& AnchorMoveY(Element& e, float y, float duration);
    Tween& Scale(Element& e, float to, float duration);
    Tween& Scale(Element& e, Vec3 to, float duration);
    Tween& ScaleX(Element& e, float to, float duration);
    Tween& ScaleY(Element& e, float to, float duration);
    Tween& Rotate(Element& e, float degrees, float duration);
    Tween& Fade(Element& e, float alpha, float duration);
    Tween& ShakeScale(Element& e, float duration, float strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
    Tween& PunchPosition(Element& e, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    Tween& Delay(Element& e, float duration);

    // Reduced motion, for players who asked for less of it: shakes and punches
    // hold still for their time (their callbacks still run on time), and a
    // scale tween never takes an axis past kCalmScale, overshoot included.
    // Tweens already running keep what they were made with.
    static constexpr float kCalmScale = 1.1f;
    void SetReducedMotion(bool on) { reducedMotion_ = on; }
    bool ReducedMotion() const { return reducedMotion_; }

    // Endless loops are idle animations: they hold still while those do not run.
    void Update(float dt, bool idleAnimationsRun = true);
    // Seconds until a tween next needs a frame (0: the next one), infinity when none will.
    double NextWake(bool idleAnimationsRun) const;
    // Kills every tween on the element (optionally completing it first is not offered: kills are silent).
    int Kill(const Element& e);
    // Called when elements die: drops tweens whose target is the element or lies below it.
    void ForgetSubtree(const Element& root);
    int LiveCount() const;
    int LiveCount(TweenKind kind) const;
    void Clear();

private:
    Tween& Make(Element& e, TweenKind kind, Vec3 to, float duration);
    void Compact();
    std::vector<std::unique_ptr<Tween[]>> chunks_;
    std::vector<Tween*> free_;
    std::vector<Tween*> live_;
    std::uint64_t nextOrder_ = 0;
    bool updating_ = false;
    bool reducedMotion_ = false;
};

}  // namespace wp
