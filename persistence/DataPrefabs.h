#pragma once

#include <array>
#include <string_view>

#include "engine/Behaviour.h"

namespace wp {

struct PrefValue {
    std::string_view key;
    int value;
};

// Puts the first-run preference values in place when its scene starts. With
// Test on (a scene setting for development builds) it also hands out a full
// stock of items and pending tutorials on every start.
class DataPrefabs : public Behaviour {
  public:
    bool Test = false;

    void Awake() override;

    // Each key that has no value yet gets its default; keys already set stay.
    static void WriteDefaults();
    static void ResetData();

    static const std::array<PrefValue, 17>& Defaults();
    static const std::array<PrefValue, 10>& TestValues();
};

}  // namespace wp
