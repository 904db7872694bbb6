#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "platform/services/AdOverlay.h"
#include "platform/services/EventThread.h"
#include "platform/services/SandboxSettings.h"

namespace wp {

class Element;

// What the three simulated ad networks share: the settings, the overlay they
// draw in, timers on the game clock for their latencies, and the thread the
// "admob" network raises its events on.
class SandboxCore {
public:
    SandboxCore(SandboxSettings s, Element& layer) : settings(std::move(s)), overlay(layer) {}

    const SandboxSettings settings;
    AdOverlay overlay;
    EventThread worker;

    // Main loop only. A delay of 0 answers on the next tick.
    void After(float seconds, std::function<void()> fire) { timers_.push_back({seconds, std::move(fire)}); }

    // Seconds until a timer is due, 0 while a card shows: when the next frame is needed.
    float NextDue() const {
        float next = overlay.OpenCards() > 0 ? 0.f : std::numeric_limits<float>::infinity();
        for (const Timer& t : timers_) next = std::min(next, std::max(0.f, t.remaining));
        return next;
    }

    void Tick(float dt) {
        std::vector<std::function<void()>> due;
        for (auto it = timers_.begin(); it != timers_.end();) {
            it->remaining -= dt;
            if (it->remaining <= 0) {
                due.push_back(std::move(it->fire));
                it = timers_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& f : due) f();
        overlay.Tick(dt);
    }

private:
    struct Timer {
        float remaining;
        std::function<void()> fire;
    };
    std::vector<Timer> timers_;
};

}  // namespace wp
