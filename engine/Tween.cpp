/*
 * Animates element properties over time with tweens drawn from a reusable pool. Make fills a free
 * slot and adds it to the live list; Update then advances each tween through its delay, reads the
 * start value, writes interpolated values to the element and finally runs the completion callback.
 * Finished or killed tweens are only marked dead and stay listed until Compact hands their slots
 * back. A Tween reference must therefore not be used after its tween has died, since the slot may
 * already serve another one.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Element.h"
#include "engine/Random.h"

namespace wp {

namespace {
// Tweens are allocated in blocks that stay put until the manager is destroyed, so pointers to them
// hold while the pool grows.
constexpr int kChunk = 256;
constexpr float kPi = 3.14159265358979f;

// Every property travels as a Vec3, with single numbers such as angle and alpha in x. WriteValue
// has to unpack each kind the same way.
Vec3 ReadValue(const Element& e, TweenKind kind) {
    switch (kind) {
        case TweenKind::Move:
            return e.Position();
        case TweenKind::LocalMove:
            return e.LocalPosition();
        // an offset in the parent's frame, kept on the anchored position so the
        // start comes back bit for bit (the local position is a sum that rounds)
        case TweenKind::PunchPosition:
            return Vec3(e.AnchoredPosition(), e.Depth());
        case TweenKind::AnchorMove:
        case TweenKind::AnchorMoveX:
        case TweenKind::AnchorMoveY:
            return Vec3(e.AnchoredPosition());
        case TweenKind::Scale:
        case TweenKind::ScaleX:
        case TweenKind::ScaleY:
        case TweenKind::ShakeScale: return e.localScale;
        case TweenKind::Rotate: return {e.rotation, 0, 0};
        case TweenKind::Fade: {
            // With both an image and a text the image's alpha is the start, and WriteValue then
            // sets both to the same value.
            if (e.GetImage()) return {e.GetImage()->color.a, 0, 0};
            if (e.GetText()) return {e.GetText()->color.a, 0, 0};
            return {};
        }
        case TweenKind::Delay: return {};
    }
    return {};
}

bool IsScale(TweenKind kind) {
    return kind == TweenKind::Scale || kind == TweenKind::ScaleX || kind == TweenKind::ScaleY;
}

// Caps each axis from above only: (1.3, 0.5, 1) becomes (1.1, 0.5, 1).
Vec3 Calm(Vec3 v) {
    const float m = TweenManager::kCalmScale;
    return {std::min(v.x, m), std::min(v.y, m), std::min(v.z, m)};
}

void WriteValue(Element& e, TweenKind kind, Vec3 v) {
    switch (kind) {
        case TweenKind::Move: e.SetPosition(v); break;
        case TweenKind::LocalMove: e.SetLocalPosition(v); break;
        case TweenKind::PunchPosition:
        case TweenKind::AnchorMove:
        case TweenKind::AnchorMoveX:
        case TweenKind::AnchorMoveY:
            e.SetAnchoredPosition(v.XY());
            break;
        case TweenKind::Scale:
        case TweenKind::ScaleX:
        case TweenKind::ScaleY:
        case TweenKind::ShakeScale: e.localScale = v; break;
        case TweenKind::Rotate: e.rotation = v.x; break;
        case TweenKind::Fade:
            if (e.GetImage()) e.GetImage()->color.a = v.x;
            if (e.GetText()) e.GetText()->color.a = v.x;
            break;
        case TweenKind::Delay: break;
    }
}
}  // namespace

// Runs once, after the delay, so changes made to the element while the tween waits count as its
// start. AnchorMoveY to 40 from (12, 5) gets the end (12, 40), replacing the zero that its maker
// put in x.
void Tween::ReadStart() {
    from_ = ReadValue(*target_, kind_);
    // one-axis tweens keep the other axes as they are when the tween starts
    switch (kind_) {
        case TweenKind::AnchorMoveX: to_ = {to_.x, from_.y, from_.z}; break;
        case TweenKind::AnchorMoveY: to_ = {from_.x, to_.y, from_.z}; break;
        case TweenKind::ScaleX: to_ = {to_.x, from_.y, from_.z}; break;
        case TweenKind::ScaleY: to_ = {from_.x, to_.y, from_.z}; break;
        default: break;
    }
    shakeStep_ = -1;
}

// Plain tweens follow eased; shakes and punches shape their own curve from linear, so SetEase does
// not alter them.
void Tween::Apply(float eased, float linear) {
    Vec3 v;
    switch (kind_) {
        case TweenKind::ShakeScale: {
            // a new random offset vibrato times a second, eased between, fading out
            int steps = std::max(1, static_cast<int>(std::round(vibrato_ * duration_)));
            float pos = linear * steps;
            int step = std::min(static_cast<int>(pos), steps - 1);
            // Catches up one step at a time, so a long frame still draws every skipped offset.
            // With vibrato 10 over 0.5 s there are 5 steps; at linear 0.3 the position is 1.5,
            // halfway through step 1.
            while (shakeStep_ < step) {
                ++shakeStep_;
                shakeOffset_ = shakeNext_;
                // Over 5 steps the fading factors are 0.8, 0.6, 0.4, 0.2 and 0. The last target is
                // zero even without fading, so the shake eases home.
                float amp = strength_ * (fadeOut_ ? 1.f - float(shakeStep_ + 1) / steps : 1.f);
                float spread = randomness_ / 180.f;
                // Odd steps add half a turn, which throws successive offsets to roughly opposite
                // sides. The minimum spread keeps some variation in direction when randomness is
                // 0.
                float angle = (Random::FxValue() * 2 - 1) * kPi * std::max(spread, 0.05f) +
                              (shakeStep_ % 2 ? kPi : 0);
                float mag = amp * (0.5f + 0.5f * Random::FxValue());
                shakeNext_ = shakeStep_ == steps - 1 ? Vec3{} : Vec3{mag * std::cos(angle), mag * std::sin(angle), 0};
            }
            float f = pos - step;
            Vec3 off = Lerp(shakeOffset_, shakeNext_, f);
            v = from_ + off;
            break;
        }
        case TweenKind::PunchPosition: {
            // damped oscillation around the start: elasticity sets how far it swings back
            float decay = 1 - linear;
            // vibrato counts half waves. With 10, linear 0.05 peaks at 0.95 of the punch, and
            // linear 0.15 swings back by 0.85 times elasticity; elasticity 0 removes the backward
            // swings.
            float osc = std::sin(linear * kPi * std::max(1, vibrato_)) * decay;
            if (osc < 0) osc *= elasticity_;
            v = from_ + punch_ * osc;
            break;
        }
        case TweenKind::Delay: return;
        default: v = Lerp(from_, to_, eased); break;
    }
    // The cap comes after interpolation, so an ease that overshoots is held as well.
    WriteValue(*target_, kind_, calm_ ? Calm(v) : v);
}

void Tween::Advance(float dt) {
    if (dead_) return;
    if (delay_ > 0) {
        delay_ -= dt;
        if (delay_ > 0) return;
        // Time left over from the delay goes into the animation: a delay of 0.01 with dt 0.016
        // starts the tween 0.006 s in, which keeps chained timings from drifting by a frame.
        dt = -delay_;
        delay_ = 0;
    }
    if (!started_) {
        started_ = true;
        ReadStart();
    }
    elapsed_ += dt;
    // A duration of zero or less finishes on the first advance, and the division below is never
    // reached with it.
    if (duration_ <= 0 || elapsed_ >= duration_) {
        // the last step lands exactly on the end value; shakes and punches on the start
        bool returns = kind_ == TweenKind::ShakeScale || kind_ == TweenKind::PunchPosition;
        if (kind_ != TweenKind::Delay) WriteValue(*target_, kind_, returns ? from_ : calm_ ? Calm(to_) : to_);
        ++loopsDone_;
        if (loops_ < 0 || loopsDone_ < loops_) {
            // restart: back to the start value and play again
            elapsed_ = duration_ > 0 ? std::fmod(elapsed_ - duration_, duration_) : 0;
            WriteValue(*target_, kind_, from_);
            shakeStep_ = -1;
            shakeOffset_ = shakeNext_ = {};
            if (elapsed_ > 0) Apply(Evaluate(ease_, elapsed_ / duration_), elapsed_ / duration_);
            return;
        }
        // Marked dead before the callback runs, so code called from it sees this tween as
        // finished. The slot stays in the live list until Compact, so a tween made by the callback
        // cannot reuse it.
        dead_ = true;
        if (onComplete_) {
            // Moved to a local so the callable stays intact for the whole call even if the slot's
            // own callback is reset.
            auto cb = std::move(onComplete_);
            cb();
        }
        return;
    }
    float linear = elapsed_ / duration_;
    Apply(Evaluate(ease_, linear), linear);
}

TweenManager::TweenManager() { live_.reserve(512); }
TweenManager::~TweenManager() = default;

Tween& TweenManager::Make(Element& e, TweenKind kind, Vec3 to, float duration) {
    if (free_.empty()) {
        chunks_.push_back(std::make_unique<Tween[]>(kChunk));
        free_.reserve(chunks_.size() * kChunk);  // room for every tween, so taking one back never grows it
        // Pushed in reverse because slots are taken from the back, which hands out a new chunk
        // from its first tween on.
        for (int i = kChunk - 1; i >= 0; --i) free_.push_back(&chunks_.back()[i]);
    }
    // A recycled slot still holds its previous tween's settings; assigning a fresh Tween restores
    // all defaults before the new values go in.
    Tween* t = free_.back();
    free_.pop_back();
    *t = Tween{};
    // Only the pointer is kept, so ForgetSubtree must be called before a target is destroyed.
    t->target_ = &e;
    t->kind_ = kind;
    t->to_ = to;
    t->duration_ = duration;
    t->order_ = nextOrder_++;
    t->calm_ = reducedMotion_ && IsScale(kind);
    live_.push_back(t);
    return *t;
}

Tween& TweenManager::Move(Element& e, Vec3 to, float d) { return Make(e, TweenKind::Move, to, d); }
Tween& TweenManager::MoveX(Element& e, float x, float d) {
    // y and z are fixed when the tween is made, unlike AnchorMoveX, which takes its other axis at
    // the start. If they change during a delay, the tween brings them back.
    Vec3 p = e.Position();
    return Make(e, TweenKind::Move, {x, p.y, p.z}, d);
}
Tween& TweenManager::LocalMove(Element& e, Vec3 to, float d) { return Make(e, TweenKind::LocalMove, to, d); }
Tween& TweenManager::AnchorMove(Element& e, Vec2 to, float d) { return Make(e, TweenKind::AnchorMove, Vec3(to), d); }
// The zeros are placeholders that ReadStart replaces.
Tween& TweenManager::AnchorMoveX(Element& e, float x, float d) { return Make(e, TweenKind::AnchorMoveX, {x, 0, 0}, d); }
Tween& TweenManager::AnchorMoveY(Element& e, float y, float d) { return Make(e, TweenKind::AnchorMoveY, {0, y, 0}, d); }
Tween& TweenManager::Scale(Element& e, float to, float d) { return Make(e, TweenKind::Scale, {to, to, to}, d); }
Tween& TweenManager::Scale(Element& e, Vec3 to, float d) { return Make(e, TweenKind::Scale, to, d); }
Tween& TweenManager::ScaleX(Element& e, float to, float d) { return Make(e, TweenKind::ScaleX, {to, 0, 0}, d); }
Tween& TweenManager::ScaleY(Element& e, float to, float d) { return Make(e, TweenKind::ScaleY, {0, to, 0}, d); }
Tween& TweenManager::Rotate(Element& e, float deg, float d) { return Make(e, TweenKind::Rotate, {deg, 0, 0}, d); }
Tween& TweenManager::Fade(Element& e, float a, float d) { return Make(e, TweenKind::Fade, {a, 0, 0}, d); }
Tween& TweenManager::Delay(Element& e, float d) { return Make(e, TweenKind::Delay, {}, d).SetEase(Ease::Linear); }

Tween& TweenManager::ShakeScale(Element& e, float duration, float strength, int vibrato, float randomness,
                                bool fadeOut) {
    if (reducedMotion_) return Delay(e, duration);
    Tween& t = Make(e, TweenKind::ShakeScale, {}, duration);
    t.strength_ = strength;
    t.vibrato_ = vibrato;
    t.randomness_ = randomness;
    t.fadeOut_ = fadeOut;
    t.ease_ = Ease::Linear;
    return t;
}

Tween& TweenManager::PunchPosition(Element& e, Vec3 punch, float duration, int vibrato, float elasticity) {
    if (reducedMotion_) return Delay(e, duration);
    Tween& t = Make(e, TweenKind::PunchPosition, {}, duration);
    t.punch_ = punch;
    t.vibrato_ = vibrato;
    t.elasticity_ = std::clamp(elasticity, 0.f, 1.f);
    t.ease_ = Ease::Linear;
    return t;
}

void TweenManager::Update(float dt, bool idleAnimationsRun) {
    // While this is set, ForgetSubtree only marks tweens, because compacting would shift the list
    // under the loop.
    updating_ = true;
    // tweens made by completion callbacks start advancing next frame
    std::size_t n = live_.size();
    // Indexed because a callback may add tweens and reallocate the list. A tween killed earlier in
    // the same pass is still visited, but Advance returns at once.
    for (std::size_t i = 0; i < n; ++i)
        if (idleAnimationsRun || live_[i]->loops_ >= 0) live_[i]->Advance(dt);
    updating_ = false;
    Compact();
}

// A Delay with 0.5 s of delay left and 1 s still to run reports 1.5. A moving tween past its delay
// reports 0, since it needs every frame.
double TweenManager::NextWake(bool idleAnimationsRun) const {
    double next = std::numeric_limits<double>::infinity();
    for (const Tween* t : live_) {
        if (t->dead_ || (t->loops_ < 0 && !idleAnimationsRun)) continue;
        // a wait moves nothing: only its end needs a frame
        double wait =
            t->delay_ + (t->kind_ == TweenKind::Delay ? std::max(0.f, t->duration_ - t->elapsed_) : 0.f);
        next = std::min(next, std::max(0.0, wait));
    }
    return next;
}

// remove_if preserves the order of the survivors, and with it the creation order. Resetting the
// callback releases what it captured now instead of when the slot is next used.
void TweenManager::Compact() {
    auto keep = std::remove_if(live_.begin(), live_.end(), [&](Tween* t) {
        if (!t->dead_) return false;
        t->onComplete_.Reset();
        free_.push_back(t);
        return true;
    });
    live_.erase(keep, live_.end());
}

// Marks without compacting, so it can be called from a completion callback; the slots return at
// the next Compact. The count leaves out tweens that were already dead.
int TweenManager::Kill(const Element& e) {
    int n = 0;
    for (Tween* t : live_)
        if (t->target_ == &e && !t->dead_) {
            t->dead_ = true;
            ++n;
        }
    return n;
}

// Call it while the parent links still stand, since IsChildOf is asked of each live target. Dead
// tweens are skipped first because their target may be gone. No callbacks run.
void TweenManager::ForgetSubtree(const Element& root) {
    for (Tween* t : live_)
        if (!t->dead_ && (t->target_ == &root || t->target_->IsChildOf(&root))) t->dead_ = true;
    if (!updating_) Compact();
}

// The list's size would not do, as killed tweens stay in it until Compact.
int TweenManager::LiveCount() const {
    return static_cast<int>(std::count_if(live_.begin(), live_.end(), [](Tween* t) { return !t->dead_; }));
}

int TweenManager::LiveCount(TweenKind kind) const {
    return static_cast<int>(std::count_if(live_.begin(), live_.end(),
                                          [kind](Tween* t) { return !t->dead_ && t->kind_ == kind; }));
}

// Drops everything without running callbacks and keeps the chunks for reuse.
void TweenManager::Clear() {
    for (Tween* t : live_) {
        t->onComplete_.Reset();
        free_.push_back(t);
    }
    live_.clear();
}

}  // namespace wp
