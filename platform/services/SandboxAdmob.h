#pragma once

#include <memory>

#include "ads/AdmobPackage.h"

namespace wp {

class SandboxCore;

// The "admob" network of our own: loads answer after the sandbox latency,
// and every event is raised on the network's own thread.
class SandboxAdmob : public admob::Package {
public:
    explicit SandboxAdmob(std::weak_ptr<SandboxCore> core);
    ~SandboxAdmob() override;
    std::shared_ptr<admob::InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<admob::BannerView> CreateBannerView(const std::string& adUnitId, admob::AdSize size,
                                                        admob::AdPosition position) override;
    admob::RewardBasedVideoAd& RewardBasedVideo() override;

private:
    std::weak_ptr<SandboxCore> core_;
    std::shared_ptr<admob::RewardBasedVideoAd> video_;
};

}  // namespace wp
