#pragma once

#include "persistence/DataTutorials.h"

// A game screen with the ad front, its adapters and the analytics package,
// for playing boards to their end. By default the ad packages are the
// hand-driven fakes; with `sandbox` they are the simulated networks.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/APIHelper.h"
#include "ads/AdNetworks.h"
#include "ads/AdmobManager.h"
#include "ads/FacebookAdsManager.h"
#include "ads/MainThreadDispatcher.h"
#include "ads/UnityAdsManager.h"
#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "gameui/UIGame.h"
#include "persistence/StringData.h"
#include "platform/services/SandboxAds.h"
#include "support/GameHarness.h"
#include "tests/ads/ads_fakes.h"

namespace wp::test {

struct EndWorld {
    FakeAdmob admobPkg;
    FakeFacebook fbPkg;
    FakeUnity unityPkg;
    FakeAnalytics analytics;
    GameHarness h;
    SandboxAds* sandbox = nullptr;
    AdNetworks ads;
    APIHelper* api = nullptr;

    explicit EndWorld(bool useSandbox = false, SandboxSettings settings = {}) {
        // The item cards of the early levels would hold the taps these boards end with.
        for (auto flag : {DataTutorials::BOMB, DataTutorials::EXCHANGE, DataTutorials::CATPAW,
                          DataTutorials::CATRAINBOW})
            PreferenceStore::SetInt(flag, 1);
        Element& root = h.GetEngine().PersistentRoot();
        admob::Package* a = &admobPkg;
        fban::Package* f = &fbPkg;
        unityads::Package* u = &unityPkg;
        if (useSandbox) {
            settings.admob.latency = settings.facebook.latency = settings.unity.latency = 0.5f;
            sandbox = &SandboxAds::Install(h.GetEngine(), settings);
            a = &sandbox->Admob();
            f = &sandbox->Facebook();
            u = &sandbox->Unity();
        }
        api = &root.CreateChild("APIHelper").AddComponent<APIHelper>();
        ads = AdNetworks::Create(root, *a, *f, *u, api);
        api->admobMgr = ads.admob;
        api->facebookAdsMgr = ads.facebook;
        api->unityAdsMgr = ads.unity;
        api->analytics = &analytics;
        h.GetEngine().Awaken();
        analytics.Answer(0, "Available");
        h.Frame();
        h.WaitForBoard();
        h.RunFor(3.0f);  // past the drop-in's banner request
    }

    CreatMap& Board() { return h.Board(); }
    UIGame& Screen() { return h.Screen(); }

    // An ad record with these placements, loaded at once.
    void UseAds(NetWork network) {
        AdsInfo info;
        info.network = std::move(network);
        api->apiInfor = std::move(info);
        api->InitAds();
    }
    // An admob interstitial loaded and the interval passed, so a request shows it.
    FakeAdmobInterstitial& ReadyInterstitial() {
        UseAds({{}, {{"admob", "full"}}, {}});
        admobPkg.LastInterstitial().loaded = true;
        api->timeShowAds = static_cast<float>(h.GetEngine().Time()) - 1000;
        return admobPkg.LastInterstitial();
    }

    int Count(std::string_view event) const {
        return static_cast<int>(
            std::count(analytics.events.begin(), analytics.events.end(), std::string(event)));
    }
    static int Pref(std::string_view key) { return PreferenceStore::GetInt(key); }
    static void SetPref(std::string_view key, int v) { PreferenceStore::SetInt(key, v); }

    // The board in play becomes `text` with the running score at `score`;
    // then the pair at (9, 0) and (9, 1) is tapped, worth 200 points, and the
    // board is left to settle until its end has been checked.
    void EndWithPair(int score, const std::string& text) {
        SetPref(Pref(StringData::MODE) != 0 ? StringData::SCOREUSETIME : StringData::SCOREUSE, score);
        h.SetBoard(text);
        h.Tap(9, 0);
        h.RunFor(1.2f);
    }

    static bool Shown(const Element* e) { return e && e->ActiveSelf(); }
    static std::string TextOf(const Element* e) {
        return e && e->GetText() ? e->GetText()->text : std::string();
    }
    int CatsLeft() {
        int n = 0;
        for (CatItem* c : Board().catItems)
            if (c && !c->IsEmpty()) ++n;
        return n;
    }
};

// The no-move board with one yellow pair in the bottom row's left corner.
inline std::string PairBoard() {
    return Paint(NoMoveBoard(), {{9, 0}, {9, 1}}, 'Y');
}

}  // namespace wp::test
