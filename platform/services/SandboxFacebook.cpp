/*
 * Simulates the "facebook" network's interstitial, rewarded video and banner. LoadAd takes the
 * fill setting and sets a timer on the shared core; when it fires, Answer records the result and
 * Raise sends the loaded or failed event. Handlers are called directly on the main loop once the
 * ad is registered, and on the core's worker thread before that. FbObject holds this common path
 * and calls back into the concrete class.
 */
#include "platform/services/SandboxFacebook.h"

#include <type_traits>

#include "platform/services/SandboxCore.h"

namespace wp {

namespace {

constexpr const char* kName = "facebook";

// Shared by the three ad objects: the core, the registration and how an
// event reaches its handlers.
template <typename Self>
class FbObject : public std::enable_shared_from_this<Self> {
protected:
    explicit FbObject(std::weak_ptr<SandboxCore> core) : core_(std::move(core)) {}

    // registered_ is read when the event is raised, not when the load began, so a Register during
    // the latency still brings the answer to the main loop. A disposed ad raises nothing.
    template <typename Base, typename... A>
    void Raise(PackageEvent<A...> Base::*event, std::type_identity_t<A>... args) {
        auto core = core_.lock();
        if (!core || disposed_) return;
        auto self = this->shared_from_this();
        if (registered_)
            ((*self).*event).Raise(args...);
        else
            core->worker.Post([self, event, args...] { ((*self).*event).Raise(args...); });
    }
    // Answers a load after the network's latency.
    void AnswerLater(bool fill) {
        auto core = core_.lock();
        if (!core || disposed_) return;
        // The weak pointer lets an ad dropped during the latency go; its timer then does nothing.
        core->After(core->settings.facebook.latency, [w = this->weak_from_this(), fill] {
            if (auto self = w.lock()) self->Answer(fill);
        });
    }
    void ImpressionNextFrame() {
        // A delay of 0 fires on the core's next tick, so the impression comes after Show has
        // returned.
        if (auto core = core_.lock())
            core->After(0, [w = this->weak_from_this()] {
                if (auto self = w.lock()) self->Impression();
            });
    }
    // The pointer looks into the core without keeping it alive: use it at once and do not store
    // it. It is null once the core is gone.
    const AdNetworkSandbox* Settings() const {
        auto core = core_.lock();
        return core ? &core->settings.facebook : nullptr;
    }
    std::shared_ptr<SandboxCore> Core() const { return core_.lock(); }

    std::weak_ptr<SandboxCore> core_;
    bool registered_ = false, disposed_ = false;
};

class Interstitial final : public fban::InterstitialAd, public FbObject<Interstitial> {
public:
    explicit Interstitial(std::weak_ptr<SandboxCore> core) : FbObject(std::move(core)) {}
    void Register(Element&) override { registered_ = true; }
    void LoadAd() override {
        loaded_ = false;
        if (auto s = Settings()) AnswerLater(s->fillInterstitial);
    }
    void Show() override {
        auto core = Core();
        // disposed_ is checked here as well, because an answer still under way at Dispose sets
        // loaded_ all the same.
        if (!core || !loaded_ || disposed_) return;
        loaded_ = false;
        core->overlay.Open({kName, false, false, {}, {}});
        ImpressionNextFrame();
    }
    void Dispose() override { disposed_ = true; }
    void Answer(bool fill) {
        loaded_ = fill;
        if (fill)
            Raise(&Interstitial::InterstitialAdDidLoad);
        else if (auto s = Settings())
            Raise(&Interstitial::InterstitialAdDidFailWithError, s->failMessage);
    }
    void Impression() { Raise(&Interstitial::InterstitialAdWillLogImpression); }

private:
    bool loaded_ = false;
};

class Rewarded final : public fban::RewardedVideoAd, public FbObject<Rewarded> {
public:
    explicit Rewarded(std::weak_ptr<SandboxCore> core) : FbObject(std::move(core)) {}
    void Register(Element&) override { registered_ = true; }
    void LoadAd() override {
        // Cleared at once, so IsValid is false from here until a filled answer, even if an earlier
        // ad was still unused.
        valid_ = false;
        if (auto s = Settings()) AnswerLater(s->fillReward);
    }
    void Show() override {
        auto core = Core();
        if (!core || !valid_) return;
        valid_ = false;
        core->overlay.Open({kName, true, false, {}, {}});
        ImpressionNextFrame();
    }
    bool IsValid() const override { return valid_; }
    void Answer(bool fill) {
        valid_ = fill;
        if (fill)
            Raise(&Rewarded::RewardedVideoAdDidLoad);
        else if (auto s = Settings())
            Raise(&Rewarded::RewardedVideoAdDidFailWithError, s->failMessage);
    }
    void Impression() { Raise(&Rewarded::RewardedVideoAdWillLogImpression); }

private:
    bool valid_ = false;
};

class Banner final : public fban::AdView, public FbObject<Banner> {
public:
    // This class has no Register, so a banner counts as registered from the start and its events
    // stay on the main loop.
    explicit Banner(std::weak_ptr<SandboxCore> core) : FbObject(std::move(core)) { registered_ = true; }
    void LoadAd() override {
        if (auto s = Settings()) AnswerLater(s->fillBanner);
    }
    void Dispose() override { disposed_ = true; }
    void Answer(bool fill) {
        if (fill)
            Raise(&Banner::AdViewDidLoad);
        else if (auto s = Settings())
            Raise(&Banner::AdViewDidFailWithError, s->failMessage);
    }
    void Impression() {}
};

}  // namespace

std::shared_ptr<fban::InterstitialAd> SandboxFacebook::CreateInterstitial(const std::string&) {
    return std::make_shared<Interstitial>(core_);
}

// The id is not used: the fill setting is the same for every ad of a kind.
std::shared_ptr<fban::RewardedVideoAd> SandboxFacebook::CreateRewardedVideo(const std::string&) {
    return std::make_shared<Rewarded>(core_);
}

std::shared_ptr<fban::AdView> SandboxFacebook::CreateAdView(const std::string&, fban::AdSize) {
    return std::make_shared<Banner>(core_);
}

}  // namespace wp
