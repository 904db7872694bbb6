// Which game-services package the app wires from its settings.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ScratchDirTest.h"
#include "app/Services.h"
#include "platform/sdl/AssetDir.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/RemoteGameServices.h"
#include "support/GameHarness.h"

namespace wp::apptest {
namespace {

// The prefix goes into the temporary folder's name. The base fixture removes that folder after the
// test, along with the settings file written into it.
struct ServicesWiring : ScratchDirTest {
    ServicesWiring() : ScratchDirTest("wp-services-") {}
};

TEST_F(ServicesWiring, TheServerPackageOnlyWhenTheSettingsNameItsAddress) {
    struct Case {
        const char* what;
        const char* address;  // nullptr: the member is left out
        bool remote;
    };
    // A missing member and an empty one must both end in the local package, so an address left
    // blank counts as no server.
    const Case cases[] = {
        {"shipped", "http://127.0.0.1:8787", true}, {"no member", nullptr, false}, {"empty", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed again for each case, so that the member removed or replaced in one round does not
        // carry over to the next.
        nlohmann::json settings = nlohmann::json::parse(Slurp(FindAssetDir() + "/settings.json"));
        EXPECT_EQ(settings["services_base_address"], "http://127.0.0.1:8787")
            << "the address serve.sh serves";
        // Erased first, so the nullptr case really lacks the member, while the other two put their
        // own value back.
        settings.erase("services_base_address");
        if (c.address) settings["services_base_address"] = c.address;
        const fs::path file = dir_ / "settings.json";
        // The stream is a temporary: it closes at the end of this statement, so the text is on the
        // disk before Services is given the path.
        std::ofstream(file) << settings.dump();

        GameHarness::Options o;
        o.load = false;
        auto harness = std::make_unique<GameHarness>(o);
        auto services = std::make_unique<Services>(
            harness->GetEngine(), Services::Paths{dir_.string() + "/", FindAssetDir(), file.string(), {}});
        auto* games = services->GameServices();
        // The two casts are checked against opposite answers, so a null pointer or some third kind
        // of package fails as well.
        EXPECT_EQ(dynamic_cast<RemoteGameServices*>(games) != nullptr, c.remote);
        EXPECT_EQ(dynamic_cast<LocalGameServices*>(games) != nullptr, !c.remote);
        harness.reset();  // the components go before the services they call
        services.reset();
    }
}

}  // namespace
}  // namespace wp::apptest
