#pragma once

#include <string>
#include <vector>

namespace wp {

// One promoted app of the cross-promotion list.
struct PromotionContent {
    std::string link;
    std::string title;
    std::string icon;
    std::string package_name;
    std::string rate;
    std::string install;
};

struct CrossPromotion {
    std::string status;
    std::vector<PromotionContent> apps;
};

}  // namespace wp
