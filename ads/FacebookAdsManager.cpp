#include "ads/FacebookAdsManager.h"

#include "engine/Log.h"

namespace wp {

// Interstitial

void FacebookAdsManager::LoadInterstitial(std::string interstitial) {
    interstitialID = std::move(interstitial);
    if (!package) return;
    interstitialAd = package->CreateInterstitial(interstitialID);
    interstitialAd->Register(element());
    interstitialAd->InterstitialAdDidLoad.Add([this] {
        isLoad = true;
        Log::Info("load full facebook");
    });
    interstitialAd->InterstitialAdDidFailWithError.Add([this](std::string error) {
        Log::Info("load err " + error);
        if (OnInterstitialLoadFail) OnInterstitialLoadFail();
        isLoad = false;
    });
    // The object asks again for the identifier it was made for.
    interstitialAd->InterstitialAdWillLogImpression.Add([this, id = interstitialID] {
        if (Onload) Onload();
        isLoad = false;
        LoadInterstitial(id);
    });
    interstitialAd->LoadAd();
}

void FacebookAdsManager::ShowInterstitial(Action OnLoad) {
    Onload = std::move(OnLoad);
    if (isLoad && interstitialAd)
        interstitialAd->Show();
    else
        LoadInterstitial(interstitialID);
}

// Banner

void FacebookAdsManager::LoadBanner(std::string id) {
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
    isRewardReady = false;
    rewardID = std::move(id);
    if (!package) return;
    rewardedVideoAd = package->CreateRewardedVideo(rewardID);
    rewardedVideoAd->Register(element());
    rewardedVideoAd->RewardedVideoAdDidLoad.Add([this] { isRewardReady = true; });
    rewardedVideoAd->RewardedVideoAdDidFailWithError.Add([this](std::string error) {
        if (OnRewardLoadFail) OnRewardLoadFail();
        Log::Info("facebook reward fail with: " + error);
    });
    rewardedVideoAd->RewardedVideoAdDidClick.Add([] { Log::Info("video did click"); });
    rewardedVideoAd->RewardedVideoAdWillLogImpression.Add([this] {
        Log::Info("reward video ad logged impression");
        LoadReward(rewardID);
        if (OnRewardComplete) OnRewardComplete();
    });
    rewardedVideoAd->LoadAd();
}

void FacebookAdsManager::ShowReward(Action callBack) {
    OnRewardComplete = std::move(callBack);
    if (rewardedVideoAd && rewardedVideoAd->IsValid())
        rewardedVideoAd->Show();
    else
        LoadReward(rewardID);
}

void FacebookAdsManager::OnDestroy() {
    if (interstitialAd) interstitialAd->Dispose();
    if (nativeBannerAd) nativeBannerAd->Dispose();
    interstitialAd.reset();
    nativeBannerAd.reset();
    rewardedVideoAd.reset();
}

}  // namespace wp
