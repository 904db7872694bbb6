#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/UnityAdsPackage.h"
#include "engine/Behaviour.h"
#include "engine/Callback.h"

namespace wp {

// The "unity" network: rewarded video only. The package loads and keeps the
// placement ready by itself, so there is no load step here.
class UnityAdsManager : public Behaviour {
public:
    using Action = Callback<void()>;
    static constexpr const char* kPlacement = "rewardedVideo";

    unityads::Package* package = nullptr;  // wired by the scene set-up

    Action OnLoadRewardFail;
    Action _onFinish, _onSkipped, _onFailed;

    void Init(const std::string& id);
    bool IsRewardedAdReady() const;
    bool IsVideoAvailable() const { return IsRewardedAdReady(); }
    void ShowRewardedAd(Action onFinish, Action onSkipped, Action onFailed);
    void HandleShowResult(unityads::ShowResult result);

private:
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace wp
