#pragma once

// The real adapters over the simulated networks, with the dispatcher, in a
// headless engine.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ads/AdNetworks.h"
#include "ads/AdmobManager.h"
#include "ads/FacebookAdsManager.h"
#include "ads/MainThreadDispatcher.h"
#include "ads/UnityAdsManager.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/SandboxAds.h"

namespace wp::test {

inline SandboxSettings QuickSandbox() {
    SandboxSettings s;
    s.admob.latency = 0.5f;
    s.facebook.latency = 0.5f;
    s.unity.latency = 0.5f;
    return s;
}

struct SandboxWorld {
    static constexpr float kFrame = 1.0f / 60.0f;
    CaptureSink log;
    Engine engine;
    MainThreadDispatcher* dispatcher;
    SandboxAds* sandbox;
    AdmobManager* admob;
    FacebookAdsManager* fb;
    UnityAdsManager* unity;

    explicit SandboxWorld(const SandboxSettings& settings = QuickSandbox()) {
        sandbox = &SandboxAds::Install(engine, settings);
        auto n = AdNetworks::Create(engine.PersistentRoot(), sandbox->Admob(), sandbox->Facebook(), sandbox->Unity());
        dispatcher = n.dispatcher;
        admob = n.admob;
        fb = n.facebook;
        unity = n.unity;
        engine.Awaken();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    void RunFor(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    // Frames until the condition holds, giving the network thread time to
    // deliver; false after `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        // Waiting for the network thread costs no frames, so a slow machine
        // sees the same game clock as a fast one.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < deadline;) {
            if (done()) return true;
            if (!sandbox->NetworkThreadIdle()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            engine.Frame(kFrame);
            ++i;
        }
        return done();
    }
    // Lets everything handed to the network thread arrive.
    void Settle() {
        RunUntil([&] { return sandbox->NetworkThreadIdle() && MainThreadDispatcher::PendingCount() == 0; });
        Frames(1);
    }
    Element* Close() { return engine.FindByName("AdClose"); }
    bool CloseShown() { return Close() && Close()->ActiveInHierarchy(); }
    void ClickClose() {
        ASSERT_TRUE(CloseShown());
        engine.ClickAt(*Close());
        Frames(1);
    }
};

}  // namespace wp::test
