#pragma once

// The front, the three adapters and the dispatcher in the persistent root of
// a headless engine, wired to the fake packages.

#include <gtest/gtest.h>

#include "ads/APIHelper.h"
#include "ads/AdmobManager.h"
#include "ads/FacebookAdsManager.h"
#include "ads/MainThreadDispatcher.h"
#include "ads/UnityAdsManager.h"
#include "ads_fakes.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace wp::test {

inline ContentAds Ad(std::string type, std::string id) { return {std::move(type), std::move(id)}; }

struct AdsWorld {
    static constexpr float kFrame = 1.0f / 60.0f;

    FakeAdmob admobPkg;
    FakeFacebook fbPkg;
    FakeUnity unityPkg;
    FakeAnalytics analyticsPkg;
    CaptureSink log;
    Engine engine;
    MainThreadDispatcher* dispatcher = nullptr;
    AdmobManager* admob = nullptr;
    FacebookAdsManager* fb = nullptr;
    UnityAdsManager* unity = nullptr;
    APIHelper* api = nullptr;

    explicit AdsWorld(bool withFront = true) {
        Element& root = engine.PersistentRoot();
        dispatcher = &root.CreateChild("MainThreadDispatcher").AddComponent<MainThreadDispatcher>();
        admob = &root.CreateChild("AdmobManager").AddComponent<AdmobManager>();
        fb = &root.CreateChild("FacebookAdsManager").AddComponent<FacebookAdsManager>();
        unity = &root.CreateChild("UnityAdsManager").AddComponent<UnityAdsManager>();
        admob->package = &admobPkg;
        fb->package = &fbPkg;
        unity->package = &unityPkg;
        if (withFront) {
            api = &root.CreateChild("APIHelper").AddComponent<APIHelper>();
            api->admobMgr = admob;
            api->facebookAdsMgr = fb;
            api->unityAdsMgr = unity;
            api->analytics = &analyticsPkg;
        }
        engine.Awaken();
        Frames(1);  // Start: no device, no shipped copy, so no record yet
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // Moves the game clock on in big steps; nothing here needs fine frames.
    void Advance(double seconds) {
        while (seconds > 0.0005) {
            float dt = static_cast<float>(std::min(seconds, 0.5));
            engine.Frame(dt);
            seconds -= dt;
        }
    }
    void UseRecord(NetWork network) {
        AdsInfo info;
        info.network = std::move(network);
        api->apiInfor = std::move(info);
        api->InitAds();
    }
};

}  // namespace wp::test
