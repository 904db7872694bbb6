#pragma once

#include <functional>
#include <string>

namespace wp {

// What the game learns about the device and the installed app.
class DeviceInfo {
  public:
    virtual ~DeviceInfo() = default;
    virtual std::string PackageName() = 0;
    virtual std::string Version() = 0;          // the version text a user sees
    virtual std::string OperatingSystem() = 0;  // e.g. "Android OS 8.0.0 / API-26 (OPR6)"
    virtual std::string DeviceName() = 0;       // user-visible name
    virtual std::string DeviceModel() = 0;
    virtual bool HasNetworkRoute() = 0;  // any route, reachable or not
    virtual int ApiLevel() = 0;
    virtual void LockPortrait() {}
    // The callback may run on any thread, at any time after the call.
    using AdvertisingIdCallback =
        std::function<void(const std::string& id, bool trackingEnabled, const std::string& error)>;
    virtual void RequestAdvertisingId(AdvertisingIdCallback callback) = 0;
};

}  // namespace wp
