/*
 * Owns the core that the simulated networks share and drives it: Install puts the component on its
 * layer, Init builds the core and then the networks on it, Update ticks it, and OnDestroy drops
 * it.
 */
#include "platform/services/SandboxAds.h"

#include "engine/Element.h"
#include "engine/Engine.h"
#include "platform/services/SandboxAdmob.h"
#include "platform/services/SandboxCore.h"
#include "platform/services/SandboxFacebook.h"
#include "platform/services/SandboxUnity.h"

namespace wp {

SandboxAds& SandboxAds::Install(Engine& engine, const SandboxSettings& settings) {
    Element& layer = engine.PersistentRoot().CreateChild("AdLayer");
    layer.SetSize(engine.CanvasSize());
    auto& ads = layer.AddComponent<SandboxAds>();
    ads.Init(settings);
    return ads;
}

// Defined here, where the network types are complete, as unique_ptr needs in order to delete them.
SandboxAds::~SandboxAds() = default;

void SandboxAds::Init(const SandboxSettings& settings) {
    core_ = std::make_shared<SandboxCore>(settings, GetElement());
    admob_ = std::make_unique<SandboxAdmob>(core_);
    facebook_ = std::make_unique<SandboxFacebook>(core_);
    unity_ = std::make_unique<SandboxUnity>(core_);
}

admob::Package& SandboxAds::Admob() { return *admob_; }
fban::Package& SandboxAds::Facebook() { return *facebook_; }
unityads::Package& SandboxAds::Unity() { return *unity_; }
AdOverlay& SandboxAds::Overlay() { return core_->overlay; }
bool SandboxAds::NetworkThreadIdle() const { return !core_ || core_->worker.Idle(); }

void SandboxAds::Update() {
    if (!core_) return;
    // Ticks first, so that fired timers are gone and newly set ones count below: at time 10 with
    // 0.5 s left the wake is at 10.5, with a card open it is at 10.
    core_->Tick(GetEngine().DeltaTime());
    // An ad's latency, a card on show and the network thread's answers all need frames.
    GetEngine().WakeAt(GetEngine().Time() + core_->NextDue());
    if (!core_->worker.Idle()) GetEngine().KeepAwake();
}

void SandboxAds::OnDestroy() {
    // Joins the network thread; ad objects still held elsewhere go quiet.
    core_.reset();
}

}  // namespace wp
