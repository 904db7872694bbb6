/*
 * Keeps one shared Data: the first to wake stays, and a later one destroys its own element.
 */
#include "persistence/Data.h"

#include "engine/Element.h"
#include "engine/Engine.h"

namespace wp {

void Data::Awake() {
    if (Instance && Instance != this) {
        GetEngine().Destroy(GetElement());
        return;
    }
    Instance = this;
}

void Data::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace wp
