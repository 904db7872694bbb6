#pragma once

#include <filesystem>
#include <string>

#include "platform/device/DesktopDeviceInfo.h"
#include "platform/files/FolderResources.h"
#include "platform/http/CurlHttpClient.h"
#include "platform/services/SandboxAnalytics.h"
#include "platform/services/SandboxSettings.h"

namespace wp {

class APIHelper;
class CrossPromotionController;

// The desktop services behind the configuration front and the cross
// promotion, made once by the app and wired into both components. The app
// fills Options from assets/settings.json: config_key, config_base_address,
// config_resource, sdk_version, package_name, version, network_route.
class ConfigServices {
  public:
    struct Options {
        std::string key;  // the configuration key: handed on, never logged
        std::string baseAddress;
        std::string resourceName = "GameInfo";
        int sdkVersion = 1;
        std::string packageName;
        std::string version;
        NetworkRoute route = NetworkRoute::Auto;
        std::filesystem::path dataDir;
        std::filesystem::path assetDir;
        AnalyticsSandbox analytics;  // from the sandbox settings (--sandbox)
    };
    explicit ConfigServices(Options options);

    void Wire(APIHelper& front);
    void Wire(CrossPromotionController& controller);

    CurlHttpClient http;
    DesktopDeviceInfo device;
    SandboxAnalytics analytics;
    FolderResources resources;

  private:
    Options options_;
};

}  // namespace wp
