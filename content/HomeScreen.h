#pragma once

#include <string>

namespace wp {

class DeviceInfo;
class Element;
class Engine;
namespace gameservices {
class Package;
}

// What the home screen takes from outside the game: the app fills it from its
// settings and platform services, tests with their own.
struct HomeServices {
    gameservices::Package* gameServices = nullptr;
    std::string scoreLeaderboardId;
    std::string timeLeaderboardId;
    // Tells the store link the package identifier; the ads front's device when none.
    DeviceInfo* device = nullptr;
};

// Builds screen 0, the home screen, under root and wires its components' fields
// the way a scene file would.
void BuildHomeScreen(Engine& engine, Element& root, const HomeServices& services);

// What the registered screen 0 is built with; the app sets it before the first load.
void SetHomeServices(HomeServices services);
const HomeServices& CurrentHomeServices();

}  // namespace wp
