#pragma once

#include <optional>

#include "ads/CrossPromotion.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace wp {

class DeviceInfo;
class HttpClient;

// Fetches the list of our other apps from the configuration service at start.
// Nothing shows it yet; the list is logged and kept.
class CrossPromotionController : public Behaviour {
  public:
    static inline CrossPromotionController* Instance = nullptr;

    // Wired by the content builder.
    HttpClient* http = nullptr;
    DeviceInfo* device = nullptr;

    bool isCrossPromotionReady = false;
    std::optional<CrossPromotion> crossPromotion;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Request();
    Routine RequestCrossPromotion();
    bool IsCrossPromotionReady() const { return isCrossPromotionReady; }
};

}  // namespace wp
