/*
 * Builds the HTTP, device, analytics and asset services from one Options value and lends their
 * addresses to two components. The components hold pointers into this object, so it has to outlive
 * both.
 */
#include "app/ConfigServices.h"

#include "ads/APIHelper.h"
#include "ads/CrossPromotionController.h"
#include "engine/Engine.h"

namespace wp {

// options_ is declared last, so the move into it runs after device and resources have read the
// parameter.
ConfigServices::ConfigServices(Options options)
    : device(
          DesktopDeviceInfo::Options{options.packageName, options.version, options.dataDir, options.route}),
      analytics(options.dataDir.string(), options.analytics,
                [] { return Engine::Instance() ? Engine::Instance()->Time() : 0.0; }),
      resources(options.assetDir),
      options_(std::move(options)) {}

void ConfigServices::Wire(APIHelper& front) {
    front.keyDescrypt = options_.key;
    front.baseAddress = options_.baseAddress;
    front.configResource = options_.resourceName;
    front.sdkVersion = options_.sdkVersion;
    front.http = &http;
    front.device = &device;
    front.analytics = &analytics;
    front.resources = &resources;
}

void ConfigServices::Wire(CrossPromotionController& controller) {
    controller.http = &http;
    controller.device = &device;
}

}  // namespace wp
