/*
 * Runs the cycle of loading, showing and reloading for a full-screen ad, a banner and a rewarded
 * video on one ad package. Handlers attached to package events go through OnMain, which posts the
 * work to the MainThreadDispatcher, so flags and stored callbacks change on the main loop. Failed
 * full-screen and video loads are repeated through a LoadRetry with the stored id, and closing
 * either ad requests the next one. For these two, the requesting and waiting flags stop a second
 * request from starting beside the first.
 */
#include "ads/AdmobManager.h"

#include "ads/MainThreadDispatcher.h"
#include "engine/Log.h"

namespace wp {

template <typename... A>
std::function<void(A...)> AdmobManager::OnMain(void (AdmobManager::*handler)(A...)) {
    std::weak_ptr<char> alive = alive_;
    return [this, alive, handler](A... args) {
        // Possibly on the package's thread: touch nothing of ours here.
        RunOnMain([this, alive, handler, args...] {
            // Tested when the action runs, not when it is posted, because the adapter may be
            // destroyed in between. The arguments are captured by copy, as the event call is over
            // by then.
            if (alive.lock()) (this->*handler)(args...);
        });
    };
}

void AdmobManager::RunOnMain(MainThreadDispatcher::Action action) {
    // Without a live dispatcher the run is shutting down; the event goes nowhere.
    MainThreadDispatcher::EnqueueIfLive(std::move(action));
}

// Interstitial

void AdmobManager::LoadInterstitial(std::string id) {
    // Stored even if the next line returns, so a pending retry picks up the newest id. The
    // parameter is a copy because the retry and the close handler pass interstitialID itself.
    interstitialID = std::move(id);
    if (isFullRequesting || fullRetry_.waiting || !package) return;
    if (interstitial) interstitial->Destroy();
    isFullRequesting = true;
    isInterstitialReady = false;
    Log::Info("Admob full request id: " + interstitialID);
    interstitial = package->CreateInterstitial(interstitialID);
    // Each load makes a new object, so the handlers are attached every time, and before LoadAd so
    // that no result is missed.
    interstitial->OnAdLoaded.Add(OnMain(&AdmobManager::HandleFullLoaded));
    interstitial->OnAdFailedToLoad.Add(OnMain(&AdmobManager::HandleFullFailed));
    interstitial->OnAdOpening.Add(OnMain(&AdmobManager::Ignore));
    interstitial->OnAdClosed.Add(OnMain(&AdmobManager::InvockFullClose));
    interstitial->OnAdLeavingApplication.Add(OnMain(&AdmobManager::Ignore));
    interstitial->LoadAd(admob::AdRequest{});
}

void AdmobManager::HandleFullLoaded() {
    isInterstitialReady = true;
    isFullRequesting = false;
    fullRetry_.Loaded();
}

void AdmobManager::HandleFullFailed(std::string message) {
    Log::Info("Admob full failed to load: " + message);
    // Has to be cleared before the retry, or LoadInterstitial would return at its guard.
    isFullRequesting = false;
    if (OnInterstitialLoadFail) OnInterstitialLoadFail();
    StartRoutine(fullRetry_.Later(fullRetry_.Next(), [this] { LoadInterstitial(interstitialID); }));
}

void AdmobManager::InvockFullClose() {
    LoadInterstitial(interstitialID);
    if (OnFullClosed) MainThreadDispatcher::Instance().Enqueue(std::move(OnFullClosed));
}

bool AdmobManager::IsInterstitialReady() const {
    // Asks the ad object itself; the isInterstitialReady flag is not consulted.
    return interstitial && interstitial->IsLoaded();
}

void AdmobManager::ShowFull(Action callback) {
    if (!interstitial) Log::Info("interstitial null");
    if (interstitial && interstitial->IsLoaded()) {
        // Stored before Show, because InvockFullClose takes it from here when the ad closes.
        OnFullClosed = std::move(callback);
        interstitial->Show();
        return;
    }
    // With nothing to show, the callback runs at once so that the caller can go on, and a new load
    // is requested.
    if (callback) callback();
    LoadInterstitial(interstitialID);
}

// Banner

void AdmobManager::LoadBanner(std::string id, admob::AdSize, admob::AdPosition) {
    bannerID = std::move(id);
    isBannerShow = false;
    Log::Info("Admob banner request id: " + bannerID);
    isBannerReady = false;
    if (!package) return;
    // There is no guard against a request in progress: each call discards the old view and starts
    // over.
    if (bannerView) bannerView->Destroy();
    bannerView = package->CreateBannerView(bannerID, admob::AdSize::Banner(), adPostion);
    bannerView->OnAdLoaded.Add(OnMain(&AdmobManager::HandleBannerLoaded));
    bannerView->OnAdFailedToLoad.Add(OnMain(&AdmobManager::HandleBannerFailed));
    bannerView->OnAdOpening.Add(OnMain(&AdmobManager::Ignore));
    bannerView->OnAdClosed.Add(OnMain(&AdmobManager::Ignore));
    bannerView->OnAdLeavingApplication.Add(OnMain(&AdmobManager::Ignore));
    bannerView->LoadAd(admob::AdRequest{});
}

void AdmobManager::HandleBannerLoaded() {
    // A loaded banner stays hidden until the game asks for it.
    if (bannerView) bannerView->Hide();
    isBannerLoaded = true;
    isBannerReady = true;
}

void AdmobManager::HandleBannerFailed(std::string) {
    // Unlike the other two formats, a failed banner is not retried here.
    if (OnBannerLoadFail) OnBannerLoadFail();
}

void AdmobManager::ShowBanner() {
    isBannerShow = true;
    if (bannerView) bannerView->Show();
}

void AdmobManager::HideBanner() {
    if (bannerView) bannerView->Hide();
}

// Rewarded video

void AdmobManager::LoadReward(std::string id) {
    Log::Info("load_admob_reward:" + id);
    videoID = std::move(id);
    isRewardReady = false;
    if (!package) return;
    // Belongs to the package and is only borrowed, so it is not destroyed between loads.
    rewardBasedVideo = &package->RewardBasedVideo();
    if (!videoHandlersAttached_) {
        // The object is shared and lives on; attaching again would run each
        // handler once more per event.
        videoHandlersAttached_ = true;
        rewardBasedVideo->OnAdLoaded.Add(OnMain(&AdmobManager::HandleVideoLoaded));
        rewardBasedVideo->OnAdFailedToLoad.Add(OnMain(&AdmobManager::HandleVideoFailed));
        rewardBasedVideo->OnAdOpening.Add(OnMain(&AdmobManager::Ignore));
        rewardBasedVideo->OnAdCompleted.Add(OnMain(&AdmobManager::HandleVideoCompleted));
        rewardBasedVideo->OnAdRewarded.Add(OnMain(&AdmobManager::HandleVideoRewarded));
        rewardBasedVideo->OnAdClosed.Add(OnMain(&AdmobManager::HandleVideoClosed));
        rewardBasedVideo->OnAdLeavingApplication.Add(OnMain(&AdmobManager::Ignore));
    }
    if (isVideoRequesting || videoRetry_.waiting) return;
    isVideoRequesting = true;
    Log::Info("Admob video request id: " + videoID);
    rewardBasedVideo->LoadAd(admob::AdRequest{}, videoID);
}

void AdmobManager::HandleVideoLoaded() {
    isRewardReady = true;
    isVideoRequesting = false;
    videoRetry_.Loaded();
}

void AdmobManager::HandleVideoFailed(std::string message) {
    // Cleared first so that the retry's LoadReward gets past its guard.
    isVideoRequesting = false;
    if (OnRewardLoadFail) OnRewardLoadFail();
    Log::Info("Admob video FailedToLoad: " + message);
    StartRoutine(videoRetry_.Later(videoRetry_.Next(), [this] { LoadReward(videoID); }));
}

void AdmobManager::HandleVideoRewarded(admob::Reward) {
    rewardEarned_ = true;
    // Dropped so that the close event, expected after this one, does not also report the video as
    // unrewarded.
    onUnrewarded_ = {};
    if (onRewardComplete) MainThreadDispatcher::Instance().Enqueue(std::move(onRewardComplete));
}

void AdmobManager::HandleVideoCompleted() {
    // The close handler requests a load as well; if this one is still pending then, that call
    // sends nothing.
    LoadReward(videoID);
}

void AdmobManager::HandleVideoClosed() {
    LoadReward(videoID);
    if (!rewardEarned_ && onUnrewarded_) MainThreadDispatcher::Instance().Enqueue(std::move(onUnrewarded_));
    onUnrewarded_ = {};
}

void AdmobManager::ShowReward(Action callBack, Action onUnrewarded) {
    // Neither callback is stored or run on this path; only a new load is requested.
    if (!rewardBasedVideo || !rewardBasedVideo->IsLoaded()) {
        LoadReward(videoID);
        return;
    }
    onRewardComplete = std::move(callBack);
    onUnrewarded_ = std::move(onUnrewarded);
    // Reset for each showing: a true left from the previous video would keep HandleVideoClosed
    // from running onUnrewarded_.
    rewardEarned_ = false;
    rewardBasedVideo->Show();
}

}  // namespace wp
