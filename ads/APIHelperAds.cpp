#include "ads/APIHelper.h"

namespace wp {

// Placeholder until the mediation lands: a record read only resets the rotation.
void APIHelper::InitAds() {
    currentInterstital = 0;
    currentBanner = 0;
    currentReward = 0;
}

}  // namespace wp
