#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/FacebookPackage.h"
#include "ads/LoadRetry.h"
#include "engine/Behaviour.h"
#include "engine/Callback.h"
#include "engine/Routine.h"

namespace wp {

// The "facebook" network behind load, ready and show. Its ad objects are
// registered with this adapter's element, so their events arrive on the main loop.
class FacebookAdsManager : public Behaviour {
  public:
    using Action = Callback<void()>;

    fban::Package* package = nullptr;  // wired by the scene set-up

    Action OnInterstitialLoadFail, OnBannerLoadFail, OnRewardLoadFail;
    std::shared_ptr<fban::InterstitialAd> interstitialAd;
    std::shared_ptr<fban::AdView> nativeBannerAd;
    std::shared_ptr<fban::RewardedVideoAd> rewardedVideoAd;
    bool isLoad = false;
    std::string interstitialID, bannerID, rewardID;
    Action Onload;
    Action OnRewardComplete;
    bool isRewardReady = false;
    bool isBannerReady = false;

    void LoadInterstitial(std::string interstitial);
    void ShowInterstitial(Action OnLoad);
    bool IsInterstitialReady() const { return isLoad; }

    void LoadBanner(std::string id);
    // Inert: nothing in the game shows this network's banner.
    void ShowBanner() {}
    bool IsBannerReady() const { return isBannerReady; }

    void LoadReward(std::string id);
    void ShowReward(Action callBack);
    bool IsRewardReady() const { return isRewardReady; }

    void OnDestroy() override;

  private:
    // One request in flight per placement; a failed one is asked for again later.
    bool interstitialLoading_ = false, rewardLoading_ = false;
    LoadRetry interstitialRetry_, rewardRetry_;
};

}  // namespace wp
