#pragma once

#include <memory>
#include <string>

#include "ads/Settings.h"
#include "platform/device/DesktopLink.h"
#include "platform/device/SystemDate.h"
#include "platform/services/SandboxSettings.h"

namespace wp {

class ConfigServices;
class Engine;
class Outbox;
class OutboxAnalytics;
namespace gameservices {
class Package;
}

// What lives for the whole run beside the screens: the configuration front
// with its desktop services, the ad networks and their stand-ins, the game
// services (the game server's when the settings name its address, our own
// stand-in otherwise). Made once after the engine, before the first screen.
class Services {
  public:
    struct Paths {
        std::string dataDir;  // ends with a separator
        std::string assetDir;
        std::string settingsFile;  // empty: the asset folder's settings.json
        std::string sandboxFile;   // empty: the asset folder's ads-sandbox.json
    };
    Services(Engine& engine, const Paths& paths, LocalDate::Day date = {});
    ~Services();

    const Settings& GetSettings() const { return settings_; }
    gameservices::Package* GameServices() const { return games_; }

  private:
    Settings settings_;
    SandboxSettings sandbox_;
    std::unique_ptr<ConfigServices> config_;
    // Outlive the components that use them.
    std::unique_ptr<Outbox> outbox_;
    std::unique_ptr<OutboxAnalytics> analytics_;
    gameservices::Package* games_ = nullptr;
    DesktopLink link_;
    SystemDate date_;
};

}  // namespace wp
