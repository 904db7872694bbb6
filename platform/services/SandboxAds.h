#pragma once

#include <memory>

#include "engine/Behaviour.h"
#include "platform/services/SandboxSettings.h"

namespace wp {

class AdOverlay;
class Engine;
class SandboxCore;
class SandboxAdmob;
class SandboxFacebook;
class SandboxUnity;
namespace admob {
class Package;
}
namespace fban {
class Package;
}
namespace unityads {
class Package;
}

// The three simulated ad networks, on the element "AdLayer" of the persistent
// root where they draw their ads; ticked once a frame on the game clock.
class SandboxAds : public Behaviour {
public:
    static SandboxAds& Install(Engine& engine, const SandboxSettings& settings);
    ~SandboxAds() override;

    admob::Package& Admob();
    fban::Package& Facebook();
    unityads::Package& Unity();
    AdOverlay& Overlay();
    // Whether the "admob" thread has raised everything handed to it so far.
    bool NetworkThreadIdle() const;

    void Update() override;
    void OnDestroy() override;

private:
    void Init(const SandboxSettings& settings);
    std::shared_ptr<SandboxCore> core_;
    std::unique_ptr<SandboxAdmob> admob_;
    std::unique_ptr<SandboxFacebook> facebook_;
    std::unique_ptr<SandboxUnity> unity_;
};

}  // namespace wp
