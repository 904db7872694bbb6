#pragma once

#include <string>
#include <vector>

namespace wp {

// The configuration record the service sends and the game ships a copy of.
// Every leaf is text; a member missing from the document reads empty.

// One placement: which network serves it and the network's identifier for it.
struct ContentAds {
    std::string network_type;
    std::string id;
};

struct AppInfo {
    std::string app_id;
    std::string app_name;
    std::string platform;
    std::string package_name;
    std::string version_name;
    std::string version_code;
};

// Placements per kind, in order of preference.
struct NetWork {
    std::vector<ContentAds> banner;
    std::vector<ContentAds> fullscreen;
    std::vector<ContentAds> reward;
};

struct AdsInfo {
    std::string status;
    AppInfo app_info;
    NetWork network;
};

}  // namespace wp
