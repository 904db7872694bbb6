#pragma once

#include <memory>

#include "ads/FacebookPackage.h"

namespace wp {

class SandboxCore;

// The "facebook" network of our own. Objects registered with a scene object
// raise their events on the main loop; unregistered ones, like the real
// package's, on the network thread.
class SandboxFacebook : public fban::Package {
public:
    explicit SandboxFacebook(std::weak_ptr<SandboxCore> core) : core_(std::move(core)) {}
    std::shared_ptr<fban::InterstitialAd> CreateInterstitial(const std::string& placementId) override;
    std::shared_ptr<fban::RewardedVideoAd> CreateRewardedVideo(const std::string& placementId) override;
    std::shared_ptr<fban::AdView> CreateAdView(const std::string& placementId, fban::AdSize size) override;

private:
    std::weak_ptr<SandboxCore> core_;
};

}  // namespace wp
