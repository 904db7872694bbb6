#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/AdsInfo.h"
#include "engine/Behaviour.h"
#include "engine/Callback.h"
#include "engine/Routine.h"

namespace wp {

class AdmobManager;
class FacebookAdsManager;
class UnityAdsManager;
class Analytics;
class DeviceInfo;
class HttpClient;
class TextResources;

// The long-lived front for configuration, ads and analytics. It lives in the
// persistent root for the whole run; every other part reaches it through Instance.
// It also pumps the HTTP client once a frame, so routines waiting on a request
// (its own and the cross promotion's) resume on the main loop.
class APIHelper : public Behaviour {
  public:
    static inline APIHelper* Instance = nullptr;
    static constexpr std::string_view SaveFileString = "GameInfo";

    // Settings and services, wired by the content builder before Awake.
    std::string keyDescrypt;  // the configuration key; never logged
    int sdkVersion = 1;
    std::string baseAddress;                     // scheme and host of the configuration service
    std::string configResource{SaveFileString};  // name of the shipped copy
    HttpClient* http = nullptr;
    DeviceInfo* device = nullptr;
    Analytics* analytics = nullptr;
    TextResources* resources = nullptr;

    std::optional<AdsInfo> apiInfor;
    std::atomic<bool> isfirebaseDependencyAvailable{false};

    APIHelper();
    ~APIHelper() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Routine RequestData(bool isEditorLoad);
    void ParseAPI();
    std::string GetAPILink(bool isConfig);
    void GetString();
    std::string GetKeyCrypt() const { return keyDescrypt; }
    int GetSDKInt();
    void InitFirebase();
    void Set1kCoin();
    void DeleteAllPrefs();

    // The shipped copy, decoded and read; none when it is missing or does not decode.
    // Start-up offline removes only U+0010; the fetch and the address remove U+0000-U+0010.
    std::optional<AdsInfo> ReadShippedCopy(bool removeAllControls);

    // Ad mediation and analytics
    static constexpr std::string_view EVENT_LEVEL = "level_log";
    static constexpr std::string_view EVENT_REPLAY = "replay_log";
    static constexpr std::string_view LEVEL = "level_";
    static constexpr std::string_view REPLAY = "replay_";

    AdmobManager* admobMgr = nullptr;
    FacebookAdsManager* facebookAdsMgr = nullptr;
    UnityAdsManager* unityAdsMgr = nullptr;
    int currentInterstital = 0;
    int currentBanner = 0;
    int currentReward = 0;
    float timeShowAds = 0;

    void ShowInterstitial(Callback<void()> callBack);
    void ShowInterstitial();
    // True when a network has started showing a video. callBackSkip runs on the
    // main loop when that video ends without its reward (skipped, failed to
    // show, closed early), so a caller holding something for it can go on.
    bool ShowReward(Callback<void()> callBackFinish, Callback<void()> callBackSkip);
    void ShowReward(Callback<void()> callBack);
    bool IsRewardReady();
    void ShowBanner();
    void HideBanner();
    void LogEvent(std::string_view eventName);

    void InitAds();
    void LoadReward();
    void LoadBanner();
    void LoadInterstitial();
    void LoadAdmobInterstitial(const std::string& id);
    void LoadAdmobBanner(const std::string& id);
    void LoadAdmobReward(const std::string& id);
    void LoadFBInterstitial(const std::string& id);
    void LoadFBBanner(const std::string& id);
    void LoadFBReward(const std::string& id);
    // End of ad mediation and analytics

    // Step 4 of the address: Base64 text made safe for a query parameter.
    static std::string EscapeURL(std::string_view text);

  private:
    struct Shared;  // what outside threads hand back to the main loop
    struct AdId;
    std::optional<AdsInfo> DecodeRecord(const std::string& cipherText, bool removeAllControls, bool trimAfter,
                                        bool served = false);
    void AskAdvertisingId();
    // The identifier if it has arrived, else empty (and asked for).
    std::string AdvertisingIdNow();
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<AdId> adId_;
    bool isInstance_ = false;
};

// How the game reports an event: through the front, dropped while there is none.
void LogEvent(std::string_view eventName);

}  // namespace wp
