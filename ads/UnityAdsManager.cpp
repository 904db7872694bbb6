/*
 * Shows rewarded videos through the package and routes each result to the matching callback stored
 * by the latest show.
 */
#include "ads/UnityAdsManager.h"

#include "engine/Log.h"

namespace wp {

void UnityAdsManager::Init(const std::string& id) {
    Log::Info("load_unity_reward");
    if (package) package->Initialize(id, false);
}

bool UnityAdsManager::IsRewardedAdReady() const { return package && package->IsReady(kPlacement); }

// With no ad ready this returns before storing anything, so none of the three callbacks runs.
void UnityAdsManager::ShowRewardedAd(Action onFinish, Action onSkipped, Action onFailed) {
    if (!IsRewardedAdReady()) {
        Log::Info("Video is unavaiable!");
        return;
    }
    _onFinish = std::move(onFinish);
    _onSkipped = std::move(onSkipped);
    _onFailed = std::move(onFailed);
    // A result arriving after this manager is destroyed is dropped: the token dies with it and
    // lock() fails. Capturing the shared pointer instead would keep the token alive and defeat the
    // check.
    std::weak_ptr<char> alive = alive_;
    package->Show(kPlacement, {[this, alive](unityads::ShowResult r) {
                      if (alive.lock()) HandleShowResult(r);
                  }});
}

void UnityAdsManager::HandleShowResult(unityads::ShowResult result) {
    switch (result) {
        case unityads::ShowResult::Finished:
            Log::Info("The ad was successfully shown.");
            if (_onFinish) _onFinish();
            break;
        case unityads::ShowResult::Skipped:
            Log::Info("The ad was skipped before reaching the end.");
            if (_onSkipped) _onSkipped();
            break;
        case unityads::ShowResult::Failed:
            Log::Error("The ad failed to be shown.");
            if (_onFailed) _onFailed();
            // Runs after _onFailed, for a failed show only.
            if (OnLoadRewardFail) OnLoadRewardFail();
            break;
    }
}

}  // namespace wp
