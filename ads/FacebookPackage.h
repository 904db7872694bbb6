/*
 * Abstract interface between the game and the network's client, so the adapter depends on no
 * concrete package. Package creates an ad object for a placement; the user adds handlers to its
 * public events, then calls LoadAd, and the outcome arrives through the load or failure event, not
 * as a return value. Objects come as shared pointers, so they live until the last holder lets go.
 */
#pragma once

#include <memory>
#include <string>

#include "ads/PackageEvent.h"

namespace wp {
class Element;
}

// The calls FacebookAdsManager makes of the "facebook" network's client
// package. Ad objects registered with a scene object raise their events on
// the main thread.
namespace wp::fban {

enum class AdSize { BANNER_HEIGHT_50 };

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    // Belongs before LoadAd, so that the first event already arrives on the main thread.
    virtual void Register(Element& sceneObject) = 0;
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Dispose() = 0;

    PackageEvent<> InterstitialAdDidLoad;
    PackageEvent<std::string> InterstitialAdDidFailWithError;
    PackageEvent<> InterstitialAdWillLogImpression;
    PackageEvent<> InterstitialAdDidClick;
};

class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    virtual void Register(Element& sceneObject) = 0;
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual bool IsValid() const = 0;  // loaded and not yet shown

    PackageEvent<> RewardedVideoAdDidLoad;
    PackageEvent<std::string> RewardedVideoAdDidFailWithError;
    PackageEvent<> RewardedVideoAdWillLogImpression;
    PackageEvent<> RewardedVideoAdDidClick;
};

// Has no Register, so the main-thread promise above does not extend to its events, and no Show.
class AdView {
public:
    virtual ~AdView() = default;
    virtual void LoadAd() = 0;
    virtual void Dispose() = 0;

    PackageEvent<> AdViewDidLoad;
    PackageEvent<std::string> AdViewDidFailWithError;
    PackageEvent<> AdViewWillLogImpression;
    PackageEvent<> AdViewDidClick;
};

class Package {
public:
    virtual ~Package() = default;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& placementId) = 0;
    virtual std::shared_ptr<RewardedVideoAd> CreateRewardedVideo(const std::string& placementId) = 0;
    virtual std::shared_ptr<AdView> CreateAdView(const std::string& placementId, AdSize size) = 0;
};

}  // namespace wp::fban
