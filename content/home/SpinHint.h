#pragma once

#include "engine/Behaviour.h"
#include "engine/Translations.h"

namespace wp {

// The wheel's hint follows the day's spin.
class SpinHint : public Behaviour {
  public:
    static constexpr std::string_view kReady = TrNoop("One free spin every day!");
    static constexpr std::string_view kUsed = TrNoop("Next free spin tomorrow!");
    void Update() override;
};

}  // namespace wp
