#pragma once

#include <memory>
#include <string>

#include "ads/UnityAdsPackage.h"

namespace wp {

class SandboxCore;

// The "unity" network of our own: once initialised it loads its one placement
// and loads it again after every show. Results arrive on the main loop.
class SandboxUnity : public unityads::Package {
public:
    static constexpr const char* kPlacement = "rewardedVideo";

    explicit SandboxUnity(std::weak_ptr<SandboxCore> core);
    ~SandboxUnity() override;
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId, unityads::ShowOptions options) override;

private:
    struct State;
    std::weak_ptr<SandboxCore> core_;
    std::shared_ptr<State> state_;
};

}  // namespace wp
