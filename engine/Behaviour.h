#pragma once

#include <cstdint>
#include <vector>

#include "engine/Routine.h"

namespace wp {

class Element;
class Engine;
class HookBase;
struct PointerEvent;

// Base of every component. The engine calls Awake once after the content has
// wired the fields, OnEnable/OnDisable as the element's activity changes,
// Start before the first Update, Update once a frame, OnDestroy on removal.
class Behaviour {
public:
    virtual ~Behaviour();
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Pointer routing: pointer-down goes to the nearest component up the tree
    // whose HandlesPointer() is true.
    virtual bool HandlesPointer() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // The pointer moved while held; only the handler that took its press hears it.
    virtual void OnPointerDrag(const PointerEvent&) {}

    Element& GetElement() const { return *element_; }
    Engine& GetEngine() const;
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class Element;
    friend class Engine;
    friend class HookBase;
    Element* element_ = nullptr;
    std::uint64_t order_ = 0;  // creation order for Update
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    std::vector<HookBase*> hooks_;  // hooks this component registered on
};

}  // namespace wp
