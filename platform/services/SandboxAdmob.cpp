/*
 * Simulates the interstitial, banner and rewarded video of the "admob" network. A load sets a
 * timer on the shared SandboxCore; when the latency has passed, Answer reads the fill settings and
 * reports loaded or failed. Showing puts a card or a banner in the core's overlay. Timers and
 * drawing belong to the main loop, while handlers are called on the core's worker thread. Ads hold
 * the core weakly, so once it is gone they load, draw and raise nothing.
 */
#include "platform/services/SandboxAdmob.h"

#include <type_traits>

#include "platform/services/SandboxCore.h"

namespace wp {

namespace {

constexpr const char* kName = "admob";

// Raises an event of `self` on the network's thread; the ad object stays
// alive until its event has run.
template <typename Self, typename Base, typename... A>
void RaiseOffMain(const std::shared_ptr<SandboxCore>& core, std::shared_ptr<Self> self,
                  PackageEvent<A...> Base::*event, std::type_identity_t<A>... args) {
    // The captures are copies, since the caller's arguments may be gone when the worker runs this.
    // type_identity keeps the arguments out of deduction: A comes from the event alone, and they
    // convert to its types.
    core->worker.Post([self, event, args...] { ((*self).*event).Raise(args...); });
}

class Interstitial final : public admob::InterstitialAd, public std::enable_shared_from_this<Interstitial> {
public:
    explicit Interstitial(std::weak_ptr<SandboxCore> core) : core_(std::move(core)) {}

    void LoadAd(const admob::AdRequest&) override {
        auto core = core_.lock();
        if (!core || destroyed_ || loading_) return;
        loading_ = true;
        loaded_ = false;
        // Only a weak pointer waits in the timer, so an ad its owner has dropped is not kept alive
        // by it and never answers.
        core->After(core->settings.admob.latency, [w = weak_from_this()] {
            if (auto self = w.lock()) self->Answer();
        });
    }
    bool IsLoaded() const override { return loaded_ && !destroyed_; }
    void Show() override {
        auto core = core_.lock();
        if (!core || !IsLoaded()) return;
        loaded_ = false;
        // Posted before the card is opened, so the opening is handed to the worker ahead of the
        // close.
        RaiseOffMain(core, shared_from_this(), &Interstitial::OnAdOpening);
        // The core owns the overlay, so a callback holding the core strongly could keep it alive
        // through its own card; the core is reached through the ad instead.
        core->overlay.Open({kName, false, false, {}, [w = weak_from_this()](bool) {
                                auto self = w.lock();
                                auto c = self ? self->core_.lock() : nullptr;
                                if (c) RaiseOffMain(c, self, &Interstitial::OnAdClosed);
                            }});
    }
    // Sets a flag only: a pending load then ends without an event, while a card already open still
    // raises OnAdClosed when it closes.
    void Destroy() override { destroyed_ = true; }

private:
    void Answer() {
        loading_ = false;
        auto core = core_.lock();
        if (!core || destroyed_) return;
        const auto& cfg = core->settings.admob;
        loaded_ = cfg.fillInterstitial;
        if (loaded_)
            RaiseOffMain(core, shared_from_this(), &Interstitial::OnAdLoaded);
        else
            RaiseOffMain(core, shared_from_this(), &Interstitial::OnAdFailedToLoad, cfg.failMessage);
    }
    std::weak_ptr<SandboxCore> core_;
    bool loading_ = false, loaded_ = false, destroyed_ = false;
};

class Banner final : public admob::BannerView, public std::enable_shared_from_this<Banner> {
public:
    explicit Banner(std::weak_ptr<SandboxCore> core) : core_(std::move(core)) {}

    void LoadAd(const admob::AdRequest&) override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        // There is no loading flag here, so two calls give two answers. loaded_ keeps its old
        // value until then, and a banner on show stays up during a reload.
        core->After(core->settings.admob.latency, [w = weak_from_this()] {
            if (auto self = w.lock()) self->Answer();
        });
    }
    void Show() override {
        visible_ = true;
        Draw();
    }
    void Hide() override {
        visible_ = false;
        Draw();
    }
    void Destroy() override {
        destroyed_ = true;
        visible_ = false;
        Draw();
    }

private:
    void Answer() {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        const auto& cfg = core->settings.admob;
        loaded_ = cfg.fillBanner;
        if (loaded_)
            RaiseOffMain(core, shared_from_this(), &Banner::OnAdLoaded);
        else
            RaiseOffMain(core, shared_from_this(), &Banner::OnAdFailedToLoad, cfg.failMessage);
        Draw();
    }
    // Works out the overlay from all three flags, so Show may come before or after the load: with
    // visible_ set and loaded_ still false it hides, and the draw from Answer then shows the
    // banner. A failed reload takes it down the same way.
    void Draw() {
        auto core = core_.lock();
        if (!core) return;
        if (visible_ && loaded_ && !destroyed_)
            core->overlay.ShowBanner(kName);
        else
            core->overlay.HideBanner();
    }
    std::weak_ptr<SandboxCore> core_;
    bool loaded_ = false, visible_ = false, destroyed_ = false;
};

class Video final : public admob::RewardBasedVideoAd, public std::enable_shared_from_this<Video> {
public:
    explicit Video(std::weak_ptr<SandboxCore> core) : core_(std::move(core)) {}

    void LoadAd(const admob::AdRequest&, const std::string& adUnitId) override {
        auto core = core_.lock();
        if (!core) return;
        adUnitId_ = adUnitId;
        // The shared object cannot load while it plays: the request waits for the close.
        if (showing_) {
            reloadAfterClose_ = true;
            return;
        }
        if (loading_) return;
        loading_ = true;
        loaded_ = false;
        core->After(core->settings.admob.latency, [w = weak_from_this()] {
            if (auto self = w.lock()) self->Answer();
        });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        auto core = core_.lock();
        if (!core || !loaded_ || showing_) return;
        loaded_ = false;
        showing_ = true;
        RaiseOffMain(core, shared_from_this(), &Video::OnAdOpening);
        auto w = weak_from_this();
        core->overlay.Open({kName, true, false,
                            [w] {
                                if (auto self = w.lock()) self->Finished();
                            },
                            [w](bool) {
                                if (auto self = w.lock()) self->Closed();
                            }});
    }

private:
    void Answer() {
        loading_ = false;
        auto core = core_.lock();
        if (!core) return;
        const auto& cfg = core->settings.admob;
        loaded_ = cfg.fillReward;
        if (loaded_)
            RaiseOffMain(core, shared_from_this(), &Video::OnAdLoaded);
        else
            RaiseOffMain(core, shared_from_this(), &Video::OnAdFailedToLoad, cfg.failMessage);
    }
    // Runs from the card's first callback, apart from Closed, which gives no reward by itself. The
    // amount is fixed at 1.
    void Finished() {
        auto core = core_.lock();
        if (!core) return;
        RaiseOffMain(core, shared_from_this(), &Video::OnAdRewarded, admob::Reward{"coins", 1});
        RaiseOffMain(core, shared_from_this(), &Video::OnAdCompleted);
    }
    void Closed() {
        auto core = core_.lock();
        if (!core) return;
        // Cleared before the reload below; otherwise LoadAd would put the request off again, to a
        // close that has already happened.
        showing_ = false;
        RaiseOffMain(core, shared_from_this(), &Video::OnAdClosed);
        if (reloadAfterClose_) {
            reloadAfterClose_ = false;
            // The argument refers to adUnitId_ itself, so the assignment in LoadAd is a
            // self-assignment, which std::string allows.
            LoadAd({}, adUnitId_);
        }
    }
    std::weak_ptr<SandboxCore> core_;
    std::string adUnitId_;
    bool loading_ = false, loaded_ = false, showing_ = false, reloadAfterClose_ = false;
};

}  // namespace

SandboxAdmob::SandboxAdmob(std::weak_ptr<SandboxCore> core)
    : core_(core), video_(std::make_shared<Video>(core)) {}

SandboxAdmob::~SandboxAdmob() = default;

// The ad unit id plays no part in the answer. The caller must hold the returned pointer, as
// waiting timers and cards hold only weak ones.
std::shared_ptr<admob::InterstitialAd> SandboxAdmob::CreateInterstitial(const std::string&) {
    return std::make_shared<Interstitial>(core_);
}

std::shared_ptr<admob::BannerView> SandboxAdmob::CreateBannerView(const std::string&, admob::AdSize,
                                                                  admob::AdPosition) {
    return std::make_shared<Banner>(core_);
}

admob::RewardBasedVideoAd& SandboxAdmob::RewardBasedVideo() { return *video_; }

}  // namespace wp
