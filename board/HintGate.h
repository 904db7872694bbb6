#pragma once

namespace wp {

// Whether the gentle hint may show at all: a ranked daily board closes it.
struct HintGate {
    static bool allowed;
};

}  // namespace wp
