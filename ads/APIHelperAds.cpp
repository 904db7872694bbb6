// The front's ad mediation and analytics: which network loads what, which one
// shows, and the prefix every analytics event carries.
#include <memory>
#include <string>

#include "ads/APIHelper.h"
#include "ads/AdmobManager.h"
#include "ads/Analytics.h"
#include "ads/FacebookAdsManager.h"
#include "ads/UnityAdsManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace wp {

namespace {

constexpr double kInterstitialInterval = 60.0;  // seconds of game clock between two attempts
// Matched exactly, case included, against network_type in the record; an entry with another value
// loads nothing.
constexpr std::string_view kAdmob = "admob", kFacebook = "facebook", kUnity = "unity";
constexpr std::string_view kEventPrefix = "Zindle_";

double GameClock() {
    // Reads 0 when no engine exists, so callers need no check of their own.
    return Engine::Instance() ? Engine::Instance()->Time() : 0.0;
}

// The rotation index after `index` in a list of `count`, back to 0 past the end.
int Advance(int index, std::size_t count) { return index + 1 > static_cast<int>(count) - 1 ? 0 : index + 1; }

}  // namespace

void APIHelper::InitAds() {
    // Reset before the record is looked at, because a new record may have shorter lists than the
    // one the indexes were used on.
    currentInterstital = 0;
    currentBanner = 0;
    currentReward = 0;
    if (!apiInfor) return;
    // Refers into apiInfor, so nothing called from here may replace the record.
    const NetWork& n = apiInfor->network;
    if (!n.reward.empty()) {
        Log::Info("Video ===================");
        LoadReward();
    }
    if (!n.banner.empty()) {
        Log::Info("Banner ==================");
        LoadBanner();
    }
    if (!n.fullscreen.empty()) LoadInterstitial();
}

void APIHelper::LoadReward() {
    if (!apiInfor) return;
    // Requests from every listed network instead of rotating. With two "admob" entries the second
    // call replaces the stored id, but AdmobManager sends no further request while the first is
    // pending.
    for (const ContentAds& entry : apiInfor->network.reward) {
        if (entry.network_type == kUnity) {
            Log::Info("Load reward");
            if (unityAdsMgr) unityAdsMgr->Init(entry.id);
        } else if (entry.network_type == kAdmob) {
            LoadAdmobReward(entry.id);
        } else if (entry.network_type == kFacebook) {
            LoadFBReward(entry.id);
        }
    }
}

void APIHelper::LoadBanner() {
    if (!apiInfor) return;
    const auto& list = apiInfor->network.banner;
    if (list.empty()) return;
    // Guards the indexing below against an index left over from a longer list or set from outside,
    // since the field is public.
    if (currentBanner < 0 || currentBanner >= static_cast<int>(list.size())) currentBanner = 0;
    const ContentAds& entry = list[currentBanner];
    // An entry of another network loads nothing but still uses up its turn in the rotation.
    if (entry.network_type == kAdmob) LoadAdmobBanner(entry.id);
    // With three entries successive calls use 0, 1, 2 and then 0 again: for index 2, 3 > 2 holds
    // and Advance returns 0.
    currentBanner = Advance(currentBanner, list.size());
}

void APIHelper::LoadInterstitial() {
    if (!apiInfor) return;
    const auto& list = apiInfor->network.fullscreen;
    if (list.empty()) return;
    if (currentInterstital < 0 || currentInterstital >= static_cast<int>(list.size())) currentInterstital = 0;
    const ContentAds& entry = list[currentInterstital];
    if (entry.network_type == kAdmob)
        LoadAdmobInterstitial(entry.id);
    else if (entry.network_type == kFacebook)
        LoadFBInterstitial(entry.id);
    // AdmobManager reloads with its own stored id after a failure or a close, so the rotation
    // moves only when this method is called.
    currentInterstital = Advance(currentInterstital, list.size());
}

void APIHelper::LoadAdmobInterstitial(const std::string& id) {
    if (admobMgr) admobMgr->LoadInterstitial(id);
}

void APIHelper::LoadAdmobBanner(const std::string& id) {
    if (admobMgr) admobMgr->LoadBanner(id, admob::AdSize::Banner(), admob::AdPosition::Bottom);
}

void APIHelper::LoadAdmobReward(const std::string& id) {
    if (admobMgr) admobMgr->LoadReward(id);
}

void APIHelper::LoadFBInterstitial(const std::string& id) {
    if (facebookAdsMgr) facebookAdsMgr->LoadInterstitial(id);
}

void APIHelper::LoadFBBanner(const std::string& id) {
    if (facebookAdsMgr) facebookAdsMgr->LoadBanner(id);
}

void APIHelper::LoadFBReward(const std::string& id) {
    if (facebookAdsMgr) facebookAdsMgr->LoadReward(id);
}

void APIHelper::ShowInterstitial(Callback<void()> callBack) {
    // Both adapters must be wired even though only one of them shows. Here, within the interval
    // and when nothing is ready, callBack is dropped without being run.
    if (!admobMgr || !facebookAdsMgr) return;
    double now = GameClock();
    // With timeShowAds at 100, a call at 160 still returns and one at 160.5 goes on.
    if (now - timeShowAds <= kInterstitialInterval) return;
    // The order is fixed, "admob" before "facebook", whatever the order in the record.
    if (admobMgr->IsInterstitialReady())
        admobMgr->ShowFull(std::move(callBack));
    else if (facebookAdsMgr->IsInterstitialReady())
        facebookAdsMgr->ShowInterstitial(std::move(callBack));
    // The interval restarts on every attempt, also when nothing was ready.
    timeShowAds = static_cast<float>(now);
}

void APIHelper::ShowInterstitial() { ShowInterstitial(Callback<void()>{}); }

// Tries Unity, then "admob", then "facebook", without consulting the record, so it also works
// while apiInfor is empty. When it returns false, neither callback has been run.
bool APIHelper::ShowReward(Callback<void()> callBackFinish, Callback<void()> callBackSkip) {
    if (unityAdsMgr && unityAdsMgr->IsVideoAvailable()) {
        // Skipped and failed both end the video without its reward.
        auto skip = std::make_shared<Callback<void()>>(std::move(callBackSkip));
        // Both lambdas share one callback through the pointer, because it could be moved into only
        // one of them. An empty one is allowed and tested for at the call.
        unityAdsMgr->ShowRewardedAd(
            std::move(callBackFinish),
            [skip] {
                if (*skip) (*skip)();
            },
            [skip] {
                if (*skip) (*skip)();
            });
    } else if (admobMgr && admobMgr->IsRewardReady())
        admobMgr->ShowReward(std::move(callBackFinish), std::move(callBackSkip));
    else if (facebookAdsMgr && facebookAdsMgr->IsRewardReady())
        facebookAdsMgr->ShowReward(std::move(callBackFinish));
    else
        return false;
    return true;
}

void APIHelper::ShowReward(Callback<void()> callBack) {
    if (!apiInfor) return;
    // Unlike the overload above, this one follows the order of the record and shows the first
    // entry whose network is ready. callBack is moved at most once, as each branch returns right
    // after.
    for (const ContentAds& entry : apiInfor->network.reward) {
        if (entry.network_type == kUnity && unityAdsMgr && unityAdsMgr->IsVideoAvailable()) {
            unityAdsMgr->ShowRewardedAd(std::move(callBack), nullptr, nullptr);
            return;
        }
        if (entry.network_type == kAdmob && admobMgr && admobMgr->IsRewardReady()) {
            admobMgr->ShowReward(std::move(callBack));
            return;
        }
        if (entry.network_type == kFacebook && facebookAdsMgr && facebookAdsMgr->IsRewardReady()) {
            facebookAdsMgr->ShowReward(std::move(callBack));
            return;
        }
    }
    // Nothing was ready: callBack is dropped, and new loads are requested so that a later call can
    // succeed.
    LoadReward();
}

bool APIHelper::IsRewardReady() {
    if (!apiInfor) return false;
    const auto& list = apiInfor->network.reward;
    // An empty list ends here too, since index 0 is not below size 0.
    if (currentReward < 0 || currentReward >= static_cast<int>(list.size())) return false;
    // Only the entry at currentReward counts. If that is a "unity" entry without a video and an
    // "admob" entry behind it is ready, this gives false although ShowReward would find a video.
    const ContentAds& entry = list[currentReward];
    if (entry.network_type == kAdmob) return admobMgr && admobMgr->IsRewardReady();
    if (entry.network_type == kUnity) return unityAdsMgr && unityAdsMgr->IsVideoAvailable();
    return false;
}

void APIHelper::ShowBanner() {
    if (!admobMgr || !facebookAdsMgr) return;
    // The "facebook" banner is never shown; a banner that is not ready yet
    // waits for the next request.
    if (admobMgr->IsBannerReady()) admobMgr->ShowBanner();
}

void APIHelper::HideBanner() {
    if (!admobMgr || !facebookAdsMgr) return;
    if (admobMgr->IsBannerShow()) admobMgr->HideBanner();
}

void APIHelper::LogEvent(std::string_view eventName) {
    // Events reported before Update has taken over a successful dependency check are dropped, not
    // queued for later.
    if (!isfirebaseDependencyAvailable.load() || !analytics) return;
    std::string name(kEventPrefix);
    name += eventName;
    analytics->LogEvent(name);
}

void LogEvent(std::string_view eventName) {
    if (APIHelper::Instance) APIHelper::Instance->LogEvent(eventName);
}

}  // namespace wp
