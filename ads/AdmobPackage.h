#pragma once

#include <memory>
#include <string>

#include "ads/PackageEvent.h"

// The calls AdmobManager makes of the "admob" network's client package. The
// package may raise every event below on a thread of its own.
namespace wp::admob {

struct AdSize {
    int width = 320, height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

// A default request: no targeting, no extras.
struct AdRequest {};

struct Reward {
    std::string type;
    double amount = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    PackageEvent<> OnAdLoaded;
    PackageEvent<std::string> OnAdFailedToLoad;  // the package's message
    PackageEvent<> OnAdOpening;
    PackageEvent<> OnAdClosed;
    PackageEvent<> OnAdLeavingApplication;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;

    PackageEvent<> OnAdLoaded;
    PackageEvent<std::string> OnAdFailedToLoad;
    PackageEvent<> OnAdOpening;
    PackageEvent<> OnAdClosed;
    PackageEvent<> OnAdLeavingApplication;
};

// The package's single shared rewarded-video object.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    PackageEvent<> OnAdLoaded;
    PackageEvent<std::string> OnAdFailedToLoad;
    PackageEvent<> OnAdOpening;
    PackageEvent<> OnAdCompleted;
    PackageEvent<Reward> OnAdRewarded;
    PackageEvent<> OnAdClosed;
    PackageEvent<> OnAdLeavingApplication;
};

class Package {
public:
    virtual ~Package() = default;
    // Ad objects are shared with the package, which may still be raising
    // their events on its own thread when the adapter lets go of them.
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual RewardBasedVideoAd& RewardBasedVideo() = 0;
};

}  // namespace wp::admob
