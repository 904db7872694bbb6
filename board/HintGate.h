#pragma once

namespace wp {

// Whether the gentle hint may show at all; the daily board closes it while its ranked attempt is played.
struct HintGate {
    static bool allowed;
};

}  // namespace wp
