#pragma once

#include <algorithm>

#include "engine/Routine.h"

namespace wp {

// How long an adapter waits before it asks again for an ad whose load failed
// (no fill, network error): 5 s, doubled after each failure, at most 5 minutes;
// back to 5 s once a load succeeds.
class LoadRetry {
  public:
    static constexpr float kFirst = 5.0f;
    static constexpr float kLongest = 300.0f;

    float Next() {
        const float wait = wait_;
        wait_ = std::min(wait_ * 2, kLongest);
        return wait;
    }
    void Loaded() { wait_ = kFirst; }
    // A retry is waiting: no other request for this placement starts meanwhile.
    bool waiting = false;

    // Waits out the delay, then asks again. Started on the adapter that owns
    // this retry, so both outlive the routine.
    template <class Load>
    Routine Later(float seconds, Load load) {
        waiting = true;
        co_await Seconds(seconds);
        waiting = false;
        load();
    }

  private:
    float wait_ = kFirst;
};

}  // namespace wp
