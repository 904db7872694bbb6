/*
 * Delivers the enable and disable callbacks of a component and keeps the links between components
 * and hooks. Each link is held from both ends, in a hook's owners_ and a component's hooks_, so
 * whichever dies first can remove itself from the other. Routines are passed on to the engine's
 * scheduler with the component as their owner.
 */
#include "engine/Behaviour.h"

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Hook.h"
#include "engine/RoutineScheduler.h"

namespace wp {

Behaviour::~Behaviour() {
    // Whatever path destroyed us, registrations and routines end here.
    auto hooks = std::move(hooks_);
    // ForgetOwner erases from hooks_, so the loop walks a list moved out of it.
    for (HookBase* h : hooks) h->RemoveAll(this);
    if (element_) element_->GetEngine().Routines().StopAll(this);
}

Engine& Behaviour::GetEngine() const {
    return element_->GetEngine();
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && element_ && element_->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (!awoken_ || destroyed_ || !element_->ActiveInHierarchy()) return;
    if (on && !enabledCalled_) {
        // Set before the call, so a SetEnabled made inside OnEnable sees the right state.
        enabledCalled_ = true;
        OnEnable();
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    return GetEngine().Routines().Start(this, std::move(routine));
}
void Behaviour::StopRoutine(RoutineId id) {
    GetEngine().Routines().Stop(id);
}
void Behaviour::StopAllRoutines() {
    GetEngine().Routines().StopAll(this);
}

HookBase::~HookBase() {
    for (Behaviour* b : owners_) {
        auto& v = b->hooks_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

void HookBase::Remember(Behaviour* owner) {
    // One entry per owner, however many times it registers.
    if (std::find(owners_.begin(), owners_.end(), owner) != owners_.end()) return;
    owners_.push_back(owner);
    owner->hooks_.push_back(this);
}

void HookBase::ForgetOwner(Behaviour* owner) {
    owners_.erase(std::remove(owners_.begin(), owners_.end(), owner), owners_.end());
    auto& v = owner->hooks_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

}  // namespace wp
