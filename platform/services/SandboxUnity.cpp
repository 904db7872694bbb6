/*
 * Plays one ad placement through a cycle of load, ready, show and load again, timed by the core
 * and shown on its overlay. Initialize starts the first load, and Show uses up the readiness and
 * starts the next one, at once on failure or when the card closes. A load that does not fill is
 * not repeated by itself: the next Show or Initialize starts another.
 */
#include "platform/services/SandboxUnity.h"

#include "platform/services/SandboxCore.h"

namespace wp {

// Timers and the card hold the state weakly, so answers after the package is
// gone are dropped.
struct SandboxUnity::State : std::enable_shared_from_this<State> {
    std::weak_ptr<SandboxCore> core;
    std::string gameId;
    bool initialized = false, loading = false, ready = false;

    void StartLoad() {
        auto c = core.lock();
        // One load at a time: a Show that fails while a load is running comes here again and must
        // not start a second timer.
        if (!c || loading || ready) return;
        loading = true;
        c->After(c->settings.unity.latency, [w = weak_from_this()] {
            auto s = w.lock();
            if (!s) return;
            s->loading = false;
            // The fill setting is read when the timer fires, not when the load starts.
            auto c2 = s->core.lock();
            s->ready = c2 && c2->settings.unity.fill;
        });
    }
};

SandboxUnity::SandboxUnity(std::weak_ptr<SandboxCore> core) : core_(core), state_(std::make_shared<State>()) {
    state_->core = std::move(core);
}

SandboxUnity::~SandboxUnity() = default;

void SandboxUnity::Initialize(const std::string& gameId, bool) {
    state_->gameId = gameId;
    state_->initialized = true;
    state_->StartLoad();
}

bool SandboxUnity::IsReady(const std::string& placementId) const {
    return state_->initialized && state_->ready && placementId == kPlacement;
}

void SandboxUnity::Show(const std::string& placementId, unityads::ShowOptions options) {
    auto core = core_.lock();
    if (!core) return;
    // Shared, because the failure and the overlay callbacks both need the options after Show has
    // returned.
    auto done = std::make_shared<unityads::ShowOptions>(std::move(options));
    auto fail = [done] {
        if (done->resultCallback) done->resultCallback(unityads::ShowResult::Failed);
    };
    if (!IsReady(placementId) || core->settings.unity.showResult == "failed") {
        // Cleared first, since StartLoad does nothing while `ready` is set.
        state_->ready = false;
        state_->StartLoad();
        core->After(0, fail);
        return;
    }
    state_->ready = false;
    bool skippable = core->settings.unity.showResult == "skipped";
    core->overlay.Open({"unity", true, skippable, {}, [done, w = std::weak_ptr<State>(state_)](bool watched) {
                            if (auto s = w.lock()) s->StartLoad();
                            if (done->resultCallback)
                                done->resultCallback(watched ? unityads::ShowResult::Finished
                                                             : unityads::ShowResult::Skipped);
                        }});
}

}  // namespace wp
