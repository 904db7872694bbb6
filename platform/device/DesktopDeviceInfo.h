#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ads/DeviceInfo.h"
#include "platform/services/EventThread.h"

namespace wp {

// Where the desktop build says it has a network: from its interfaces, or
// forced by the sandbox setting "network_route" so tests need no network.
enum class NetworkRoute { Auto, Online, Offline };
NetworkRoute ParseNetworkRoute(std::string_view text);  // "online", "offline", anything else auto

// The desktop's answers about itself. The advertising identifier is a random
// value made once per install and kept in the data folder; like a phone's, it
// arrives from another thread a moment after it is asked for.
class DesktopDeviceInfo : public DeviceInfo {
  public:
    struct Options {
        std::string packageName;
        std::string version;
        std::filesystem::path dataDir;
        NetworkRoute route = NetworkRoute::Auto;
        int advertisingIdDelayMs = 100;
    };
    explicit DesktopDeviceInfo(Options options);
    ~DesktopDeviceInfo() override;  // a delivery still waiting is dropped

    std::string PackageName() override { return options_.packageName; }
    std::string Version() override { return options_.version; }
    std::string OperatingSystem() override;
    std::string DeviceName() override;
    std::string DeviceModel() override;
    bool HasNetworkRoute() override;
    int ApiLevel() override;
    void RequestAdvertisingId(AdvertisingIdCallback callback) override;

    // Whether any interface other than loopback is up with an address.
    static bool InterfacesHaveRoute();

  private:
    std::string LoadOrCreateAdvertisingId();
    Options options_;
    std::mutex idLock_;
    EventThread events_;  // last: stops before the rest goes
};

}  // namespace wp
