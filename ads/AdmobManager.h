#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/AdmobPackage.h"
#include "ads/LoadRetry.h"
#include "ads/MainThreadDispatcher.h"
#include "engine/Behaviour.h"
#include "engine/Callback.h"
#include "engine/Routine.h"

namespace wp {

// The "admob" network behind load, ready and show. The package raises its
// events on a thread of its own, so every event is handed to the
// MainThreadDispatcher before it touches the flags or calls into the game.
class AdmobManager : public Behaviour {
  public:
    using Action = Callback<void()>;

    admob::Package* package = nullptr;  // wired by the scene set-up

    Action OnInterstitialLoadFail, OnBannerLoadFail, OnRewardLoadFail;
    Action OnFullClosed;
    Action onRewardComplete;
    std::string bannerID, interstitialID, videoID;
    admob::AdSize adSize = admob::AdSize::Banner();
    admob::AdPosition adPostion = admob::AdPosition::Bottom;
    std::shared_ptr<admob::BannerView> bannerView;
    std::shared_ptr<admob::InterstitialAd> interstitial;
    admob::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    bool isFullRequesting = false;
    bool isVideoRequesting = false;
    bool isBannerLoaded = false, isBannerReady = false;
    bool isInterstitialReady = false;
    bool isRewardReady = false;
    bool isBannerShow = false;

    void LoadInterstitial(std::string id);
    bool IsInterstitialReady() const;
    void ShowFull(Action callback);
    void InvockFullClose();

    // The size and position arguments are not used: the banner is always the
    // standard size at the bottom.
    void LoadBanner(std::string id, admob::AdSize size, admob::AdPosition adsAdPosition);
    void ShowBanner();
    void HideBanner();
    bool IsBannerShow() const { return isBannerShow; }
    bool IsBannerLoaded() const { return isBannerLoaded; }
    bool IsBannerReady() const { return isBannerReady; }
    bool IsRewardReady() const { return isRewardReady; }

    void LoadReward(std::string id);
    // onUnrewarded runs on the main loop when the video closes without its reward.
    void ShowReward(Action callBack, Action onUnrewarded = {});

  private:
    // A handler for a package event: it only forwards to the main loop, and
    // drops the work there if this adapter is gone by then.
    template <typename... A>
    std::function<void(A...)> OnMain(void (AdmobManager::*handler)(A...));
    static void RunOnMain(MainThreadDispatcher::Action action);

    void HandleFullLoaded();
    void HandleFullFailed(std::string message);
    void HandleBannerLoaded();
    void HandleBannerFailed(std::string message);
    void HandleVideoLoaded();
    void HandleVideoFailed(std::string message);
    void HandleVideoRewarded(admob::Reward reward);
    void HandleVideoCompleted();
    void HandleVideoClosed();
    void Ignore() {}

    std::shared_ptr<char> alive_ = std::make_shared<char>();
    bool videoHandlersAttached_ = false;
    Action onUnrewarded_;
    LoadRetry fullRetry_, videoRetry_;
    bool rewardEarned_ = false;
};

}  // namespace wp
