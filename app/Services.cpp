/*
 * Turns the settings and sandbox files into running services: components wired on the engine's
 * persistent root, and objects published through static installers for the screens to find.
 * Settings flow first into the configuration object, which wires the API helper and the cross
 * promotion; ads and game services join them before the engine wakes the lot. The destructor
 * withdraws what was published while the members behind it still exist.
 */
#include "app/Services.h"

#include "ads/APIHelper.h"
#include "ads/AdNetworks.h"
#include "ads/CrossPromotionController.h"
#include "app/ConfigServices.h"
#include "content/HomeScreen.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/Outbox.h"
#include "platform/services/OutboxAnalytics.h"
#include "platform/services/RemoteGameServices.h"
#include "platform/services/SandboxAds.h"

namespace wp {

namespace {

// When nothing can be loaded, an empty object stands in, so the constructor carries on with its
// lookups finding no keys.
Settings LoadSettings(const std::string& path) {
    if (auto s = Settings::Load(path)) return *s;
    Log::Error("Settings file " + path + " could not be read; the services run without it");
    return *Settings::FromText("{}");
}

}  // namespace

Services::Services(Engine& engine, const Paths& paths, LocalDate::Day date)
    : settings_(
          LoadSettings(paths.settingsFile.empty() ? paths.assetDir + "/settings.json" : paths.settingsFile)),
      sandbox_(LoadSandboxSettings(paths.sandboxFile.empty() ? paths.assetDir + "/ads-sandbox.json"
                                                             : paths.sandboxFile)) {
    // The sandbox file may overrule the settings' network route, so a test can go offline.
    std::string route = settings_.Get("network_route", "auto");
    std::string sandboxPath =
        paths.sandboxFile.empty() ? paths.assetDir + "/ads-sandbox.json" : paths.sandboxFile;
    // Without this key the route chosen above stands, so the order is sandbox file, then settings,
    // then "auto".
    if (auto sandboxRoute = Settings::Load(sandboxPath); sandboxRoute && sandboxRoute->Has("network_route"))
        route = sandboxRoute->Get("network_route");

    ConfigServices::Options o;
    o.key = settings_.Get("config_key");
    o.baseAddress = settings_.Get("config_base_address");
    o.resourceName = settings_.Get("config_resource", "GameInfo");
    o.sdkVersion = settings_.GetInt("sdk_version", 1);
    o.packageName = settings_.Get("package_name");
    o.version = settings_.Get("version");
    o.route = ParseNetworkRoute(route);
    o.dataDir = paths.dataDir;
    o.assetDir = paths.assetDir;
    o.analytics = sandbox_.analytics;
    config_ = std::make_unique<ConfigServices>(o);

    Element& root = engine.PersistentRoot();
    SandboxAds& ads = SandboxAds::Install(engine, sandbox_);
    APIHelper& front = root.CreateChild("APIHelper").AddComponent<APIHelper>();
    config_->Wire(front);
    AdNetworks::Create(root, ads.Admob(), ads.Facebook(), ads.Unity(), &front);
    CrossPromotionController& promo =
        root.CreateChild("CrossPromotion").AddComponent<CrossPromotionController>();
    config_->Wire(promo);
    if (std::string server = settings_.Get("services_base_address"); !server.empty()) {
        outbox_ = std::make_unique<Outbox>(paths.dataDir + Outbox::kFileName);
        // Holds references to both config_ and outbox_; it is declared after them in the class, so
        // it is destroyed before either.
        analytics_ = std::make_unique<OutboxAnalytics>(config_->analytics, *outbox_);
        // Set after Wire, so that this assignment has the last word on where the helper sends its
        // events.
        front.analytics = analytics_.get();
        RemoteGameServices::Options games;
        games.baseAddress = server;
        games.dataDir = paths.dataDir;
        games.playerName = settings_.Get("player_name");
        // Uses the route already settled above, so an offline sandbox run keeps the game services
        // offline as well.
        games.offline = o.route == NetworkRoute::Offline;
        games_ = &RemoteGameServices::Install(engine, games, *outbox_);
    } else {
        games_ = &LocalGameServices::Install(engine, paths.dataDir, sandbox_.gameServices,
                                             settings_.Get("player_name"));
    }
    // Comes after all the wiring, so the components start with their settings, analytics and game
    // services in place.
    engine.Awaken();

    link_.SetStorePage(settings_.Get("store_web_url"));
    ExternalLink::Install(&link_);
    // The default date has year 0, which leaves the calendar on the machine's clock.
    date_.Fix(date);
    LocalDate::Install(&date_);
    // Hands over plain pointers into this object, which the destructor must therefore take back.
    SetHomeServices(
        {games_, settings_.Get("leaderboard_score"), settings_.Get("leaderboard_time"), &config_->device});
}

// The components go with the persistent root when the engine goes; the
// services they call must outlive them, so the engine is destroyed first.
Services::~Services() {
    // Members are destroyed only after this body, so clearing the three registrations here leaves
    // no pointer to a dead object.
    SetHomeServices({});
    LocalDate::Install(nullptr);
    ExternalLink::Install(nullptr);
}

}  // namespace wp
