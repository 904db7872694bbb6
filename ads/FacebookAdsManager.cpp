/*
 * Keeps one interstitial, one banner and one rewarded video from the package, replacing the ad
 * object on each new load. A load stores the identifier, creates the object, attaches handlers and
 * only then calls LoadAd, so no event is missed. Handlers set the ready flags; a failed
 * interstitial or rewarded load schedules a retry, and a logged impression asks for the next ad.
 * The show calls fall back to loading when nothing is ready.
 */
#include "ads/FacebookAdsManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace wp {

// Interstitial

void FacebookAdsManager::LoadInterstitial(std::string interstitial) {
    // Stored even when the call returns early below, so a pending retry asks for the newest
    // identifier.
    interstitialID = std::move(interstitial);
    if (!package || interstitialLoading_ || interstitialRetry_.waiting) return;
    // The one it replaces goes for good: its late events must not mark the new one ready.
    if (interstitialAd) interstitialAd->Dispose();
    interstitialAd = package->CreateInterstitial(interstitialID);
    interstitialLoading_ = true;
    // Used only for comparison: once another object has taken its place, events from this one are
    // ignored. Capturing the shared pointer instead would make the ad keep itself alive through
    // its own handler.
    fban::InterstitialAd* self = interstitialAd.get();
    interstitialAd->Register(GetElement());
    interstitialAd->InterstitialAdDidLoad.Add([this, self] {
        if (interstitialAd.get() != self) return;
        interstitialLoading_ = false;
        interstitialRetry_.Loaded();
        isLoad = true;
        Log::Info("load full facebook");
    });
    interstitialAd->InterstitialAdDidFailWithError.Add([this, self](std::string error) {
        if (interstitialAd.get() != self) return;
        interstitialLoading_ = false;
        Log::Info("load err " + error);
        if (OnInterstitialLoadFail) OnInterstitialLoadFail();
        isLoad = false;
        StartRoutine(interstitialRetry_.Later(interstitialRetry_.Next(),
                                              [this] { LoadInterstitial(interstitialID); }));
    });
    // The object asks again for the identifier it was made for.
    interstitialAd->InterstitialAdWillLogImpression.Add([this, self, id = interstitialID] {
        if (interstitialAd.get() != self) return;
        if (Onload) Onload();
        isLoad = false;
        LoadInterstitial(id);
    });
    interstitialAd->LoadAd();
}

// When nothing is loaded this only starts a load; the ad is not shown on arrival, so the caller
// must ask again. The callback stays stored and runs when an impression is logged.
void FacebookAdsManager::ShowInterstitial(Action OnLoad) {
    Onload = std::move(OnLoad);
    if (isLoad && interstitialAd)
        interstitialAd->Show();
    else
        LoadInterstitial(interstitialID);
}

// Banner

void FacebookAdsManager::LoadBanner(std::string id) {
    // Unlike the other two kinds, a banner load has no in-flight guard and no retry: each call
    // drops the old view and its ready state, even without a package.
    if (nativeBannerAd) nativeBannerAd->Dispose();
    nativeBannerAd.reset();
    bannerID = std::move(id);
    isBannerReady = false;
    if (!package) return;
    nativeBannerAd = package->CreateAdView(bannerID, fban::AdSize::BANNER_HEIGHT_50);
    nativeBannerAd->AdViewDidLoad.Add([this] { isBannerReady = true; });
    nativeBannerAd->AdViewDidFailWithError.Add(
        [](std::string error) { Log::Info("audience_fail_with_err:" + error); });
    nativeBannerAd->AdViewWillLogImpression.Add([] {});
    nativeBannerAd->AdViewDidClick.Add([] {});
    nativeBannerAd->LoadAd();
}

// Rewarded video

void FacebookAdsManager::LoadReward(std::string id) {
    Log::Info("load_facebook_reward:" + id);
    rewardID = std::move(id);
    if (!package || rewardLoading_ || rewardRetry_.waiting) return;
    isRewardReady = false;
    // This kind has no Dispose call, so the previous object is simply released.
    rewardedVideoAd = package->CreateRewardedVideo(rewardID);
    rewardLoading_ = true;
    fban::RewardedVideoAd* self = rewardedVideoAd.get();
    rewardedVideoAd->Register(GetElement());
    rewardedVideoAd->RewardedVideoAdDidLoad.Add([this, self] {
        if (rewardedVideoAd.get() != self) return;
        rewardLoading_ = false;
        rewardRetry_.Loaded();
        isRewardReady = true;
    });
    rewardedVideoAd->RewardedVideoAdDidFailWithError.Add([this, self](std::string error) {
        if (rewardedVideoAd.get() != self) return;
        rewardLoading_ = false;
        if (OnRewardLoadFail) OnRewardLoadFail();
        Log::Info("facebook reward fail with: " + error);
        StartRoutine(rewardRetry_.Later(rewardRetry_.Next(), [this] { LoadReward(rewardID); }));
    });
    rewardedVideoAd->RewardedVideoAdDidClick.Add([] { Log::Info("video did click"); });
    rewardedVideoAd->RewardedVideoAdWillLogImpression.Add([this] {
        Log::Info("reward video ad logged impression");
        LoadReward(rewardID);
        if (OnRewardComplete) OnRewardComplete();
    });
    rewardedVideoAd->LoadAd();
}

// Asks the ad itself through IsValid and not isRewardReady, since an ad that was loaded may have
// been shown already.
void FacebookAdsManager::ShowReward(Action callBack) {
    OnRewardComplete = std::move(callBack);
    if (rewardedVideoAd && rewardedVideoAd->IsValid())
        rewardedVideoAd->Show();
    else
        LoadReward(rewardID);
}

void FacebookAdsManager::OnDestroy() {
    // Disposed before release, because dropping our shared pointer does not end an object that
    // something else still holds.
    if (interstitialAd) interstitialAd->Dispose();
    if (nativeBannerAd) nativeBannerAd->Dispose();
    interstitialAd.reset();
    nativeBannerAd.reset();
    rewardedVideoAd.reset();
}

}  // namespace wp
