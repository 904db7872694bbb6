#pragma once

namespace wp {

class Element;

// The prize display that flies up after a wheel claim.
struct RewardDisPlay {
    Element* reward = nullptr;  // its rectangle
    Element* img = nullptr;     // icon
    Element* txt = nullptr;     // amount text
};

}  // namespace wp
