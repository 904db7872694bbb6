/*
 * Checks how the front comes by its ad configuration: it builds an encrypted query, fetches the
 * answer over HTTP, and falls back to the copy shipped with the game when the fetch fails, the
 * answer is no record or the device is offline. Some tests talk to a real service process and are
 * skipped where its programs are missing; others use a canned client, or only look at the address
 * that was built. The fetch starts once frames run, so a test sets up its device, resources and
 * client before the first frame.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

#include "ads/APIHelper.h"
#include "ads/ConfigReader.h"
#include "ads/Settings.h"
#include "ads/config_fixture.h"

namespace wp::test {
namespace {

// What the service recovers from an address: unescape, decrypt, drop the fill.
std::string QueryOf(const std::string& link) {
    // Starts right after the three characters of the marker, so the address has to contain "?i=".
    std::string escaped = link.substr(link.find("?i=") + 3), text;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '%') {
            // Two hex digits follow the percent sign: "%2b" gives 0x2b, a plus. Moving on by two
            // here and by one in the loop header passes the whole triple.
            text.push_back(static_cast<char>(std::stoi(escaped.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            // A bare plus stands for a space; a real plus arrives as "%2b", so the two cannot be
            // confused.
            text.push_back(escaped[i] == '+' ? ' ' : escaped[i]);
        }
    }
    std::string plain = Crypt::Decrypt(text, kTestKey).text;
    return plain.substr(0, plain.find('\0'));
}

// Joins type and identifier as "admob:am-full", so one comparison covers both fields and the order
// of the list, and a failure prints readable text.
std::vector<std::string> Ids(const std::vector<ContentAds>& list) {
    std::vector<std::string> out;
    for (auto& c : list) out.push_back(c.network_type + ":" + c.id);
    return out;
}

using Config = ConfigTest;

TEST_F(Config, GoodAnswerIsReadInOrderAndTheServiceSeesTheQuery) {
    if (!StartService()) GTEST_SKIP() << "whiskerpop-server or redis-server missing";
    APIHelper& api = MakeFront(service.BaseAddress());
    ASSERT_TRUE(RunUntil([&] { return api.apiInfor.has_value(); }));

    EXPECT_EQ(api.apiInfor->app_info.app_id, "served-app-7");
    EXPECT_EQ(Ids(api.apiInfor->network.banner),
              (std::vector<std::string>{"facebook:fb-banner", "admob:am-banner"}));
    EXPECT_EQ(Ids(api.apiInfor->network.fullscreen), (std::vector<std::string>{"admob:am-full"}));
    // The type keeps its spelling: "Admob" with a capital is neither folded to lower case nor
    // dropped from the list.
    EXPECT_EQ(Ids(api.apiInfor->network.reward),
              (std::vector<std::string>{"unity:unity-game", "Admob:inert-entry", "facebook:fb-reward"}));
    EXPECT_FALSE(log.Contains("faild"));

    std::string said = service.Output();
    EXPECT_NE(said.find("action=config"), std::string::npos) << said;
    EXPECT_NE(said.find("app_id=shipped-app-3"), std::string::npos) << said;  // always from the shipped copy
    EXPECT_EQ(said.find(kTestKey), std::string::npos);
}

TEST_F(Config, WrappedBase64WithWhiteSpaceAroundReadsTheSame) {
    if (!StartService({"--wrap"})) GTEST_SKIP() << "whiskerpop-server or redis-server missing";
    APIHelper& api = MakeFront(service.BaseAddress());
    ASSERT_TRUE(RunUntil([&] { return api.apiInfor.has_value(); }));
    EXPECT_EQ(api.apiInfor->app_info.app_id, "served-app-7");
}

// One way for the service to fail: the arguments that bring it about and the error the front must
// log for it. PrintTo makes the test framework show the name instead of raw bytes.
struct FailingServer {
    const char* name;
    std::vector<std::string> args;
    const char* error;  // what follows the log line's prefix
    friend void PrintTo(const FailingServer& s, std::ostream* os) { *os << s.name; }
};

class ConfigFailure : public ConfigTest, public ::testing::WithParamInterface<FailingServer> {};

TEST_P(ConfigFailure, LogsTheErrorAndUsesTheShippedCopy) {
    if (!StartService(GetParam().args)) GTEST_SKIP() << "whiskerpop-server or redis-server missing";
    APIHelper& api = MakeFront(service.BaseAddress());
    // A record appears even though the fetch fails, so waiting for it also waits for the fallback
    // to finish.
    ASSERT_TRUE(RunUntil([&] { return api.apiInfor.has_value(); }));
    EXPECT_TRUE(log.Contains(std::string("load data from server faild with error: ") + GetParam().error))
        << (log.lines.empty() ? "" : log.lines.back().text);
    EXPECT_EQ(api.apiInfor->app_info.app_id, "shipped-app-3");
    EXPECT_EQ(Ids(api.apiInfor->network.reward), (std::vector<std::string>{"unity:shipped-unity"}));
}

// The four rows cover two HTTP error statuses, a 2.5 s delay that outlasts the client's patience,
// and a 300000 byte body against a limit of 65536. The last argument names the test after its row,
// so a name has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Servers, ConfigFailure,
    ::testing::Values(FailingServer{"ServerError", {"--status", "500"}, "HTTP/1.1 500 Internal Server Error"},
                      FailingServer{"NotFound", {"--status", "404"}, "HTTP/1.1 404 Not Found"},
                      FailingServer{"Slow", {"--delay-ms", "2500"}, "Operation timed out"},
                      FailingServer{"Huge", {"--huge", "300000"}, "answer larger than 65536 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Config, RefusedConnectionUsesTheShippedCopy) {
    if (!StartService()) GTEST_SKIP() << "whiskerpop-server or redis-server missing";
    // The service is started just to obtain a real address; once it is stopped, connecting there
    // is refused.
    std::string address = service.BaseAddress();
    service.Stop();
    APIHelper& api = MakeFront(address);
    ASSERT_TRUE(RunUntil([&] { return api.apiInfor.has_value(); }));
    EXPECT_TRUE(log.Contains("load data from server faild with error: "));
    EXPECT_EQ(api.apiInfor->app_info.app_id, "shipped-app-3");
}

// Answers every GET at once with one body, and keeps the addresses asked for.
struct CannedHttp : HttpClient {
    struct Answer : HttpRequest {
        std::string error, body;
        bool Done() const override { return true; }
        const std::string& Error() const override { return error; }
        const std::string& Body() const override { return body; }
    };
    std::string body;
    std::vector<std::string> asked;
    // Each request takes its own copy of the body, so changing the client's body affects later
    // requests and not one already handed out. The caller owns the request.
    std::unique_ptr<HttpRequest> Get(const std::string& url) override {
        asked.push_back(url);
        auto a = std::make_unique<Answer>();
        a->body = body;
        return a;
    }
    void Poll() override {}
};

// An answer that is no record is treated like a failed fetch: the shipped copy serves.
TEST_F(Config, AnAnswerThatIsNoRecordFallsBackToTheShippedCopy) {
    // The rows fail at different depths. The first two are not base64; four base64 characters
    // carry three bytes, too few for a cipher block; the last two decrypt properly under the test
    // key, but one is an array and the other has text where the networks should be.
    const std::pair<const char*, std::string> answers[] = {
        {"garbage", "%%% not base64 at all %%%"},
        {"html", "<html><body>502 Bad Gateway</body></html>"},
        {"base64 of no whole block", "QUJD"},
        {"json array", Crypt::Encrypt("[1, 2, 3]", kTestKey).text},
        {"json of another shape", Crypt::Encrypt("{\"network\": \"none\"}", kTestKey).text},
    };
    for (const auto& [what, body] : answers) {
        SCOPED_TRACE(what);
        // A front that finds another one alive destroys itself, so the previous row's engine has
        // to go first. Clearing the log ties the message checked below to this row.
        engine = std::make_unique<Engine>();
        log.lines.clear();
        CannedHttp canned;
        canned.body = body;
        device.delivery = FakeDevice::IdDelivery::Immediately;
        APIHelper& api = MakeFront("http://config.test");
        // The client is swapped before the first frame, because the fetch begins only when frames
        // run.
        api.http = &canned;
        RunFrames(3);
        ASSERT_EQ(canned.asked.size(), 1u);
        ASSERT_TRUE(api.apiInfor.has_value());
        EXPECT_EQ(api.apiInfor->app_info.app_id, "shipped-app-3");
        EXPECT_EQ(Ids(api.apiInfor->network.reward), (std::vector<std::string>{"unity:shipped-unity"}));
        EXPECT_TRUE(
            log.Contains("load data from server faild with error: the answer is not a configuration record"));
    }
}

// The identifier arrives from another thread after it is asked for; the
// first fetch waits for it a little, and every later query carries it.
TEST_F(Config, TheAdvertisingIdIsAwaitedOnceAndKeptForEveryLaterQuery) {
    CannedHttp canned;
    device.delivery = FakeDevice::IdDelivery::Later;
    APIHelper& api = MakeFront("http://config.test");
    api.http = &canned;
    RunFrames(10);
    EXPECT_TRUE(canned.asked.empty()) << "the first fetch waits for the identifier";
    ASSERT_EQ(device.held.size(), 1u);
    // Delivers from a real second thread, as a device may. Joining it before the next frame means
    // the identifier has certainly arrived, so the test does not depend on timing.
    std::thread late([&] { device.held[0]("late-id", true, ""); });
    late.join();
    RunFrames(2);
    ASSERT_EQ(canned.asked.size(), 1u);
    EXPECT_NE(QueryOf(canned.asked[0]).find("&device_id=late-id&"), std::string::npos);
    for (bool config : {true, false})
        EXPECT_NE(QueryOf(api.GetAPILink(config)).find("&device_id=late-id&"), std::string::npos);
    EXPECT_EQ(device.idRequests, 1) << "stable for the install: asked once";
}

TEST_F(Config, TheFirstFetchWaitsForTheIdAtMostHalfASecond) {
    CannedHttp canned;
    device.delivery = FakeDevice::IdDelivery::Never;
    APIHelper& api = MakeFront("http://config.test");
    api.http = &canned;
    // At sixty frames a second, 27 frames are 0.45 s, just inside the wait, and the six below
    // bring it to 0.55 s, just past it. The query then goes out with an empty device_id.
    RunFrames(27);
    EXPECT_TRUE(canned.asked.empty());
    RunFrames(6);
    ASSERT_EQ(canned.asked.size(), 1u);
    EXPECT_NE(QueryOf(canned.asked[0]).find("&device_id=&"), std::string::npos);
}

TEST_F(Config, WrongKeyOnTheServiceFailsInTheJsonReading) {
    if (!ConfigServiceProcess::Available()) GTEST_SKIP() << "whiskerpop-server or redis-server missing";
    // Starts the process directly, since the point is a key other than the one the front uses.
    // Availability was checked above, so a failed start here is a test failure and not a reason to
    // skip.
    ASSERT_TRUE(service.Start("another-key-of-32-bytes-length!!", "shipped-app-3",
                              Fixture("config_served.json"), AppsFile()));
    APIHelper& api = MakeFront(service.BaseAddress());
    // The service cannot read our query either, and says so with a 400.
    ASSERT_TRUE(RunUntil([&] { return api.apiInfor.has_value(); }));
    EXPECT_TRUE(log.Contains("load data from server faild with error: HTTP/1.1 400 Bad Request"));
}

TEST_F(Config, NoNetworkRouteUsesTheShippedCopyAtOnceWithoutAsking) {
    if (!StartService()) GTEST_SKIP() << "whiskerpop-server or redis-server missing";
    device.online = false;
    APIHelper& api = MakeFront(service.BaseAddress());
    RunFrames(1);
    ASSERT_TRUE(api.apiInfor.has_value());  // U+0010 removed, U+0000 fill ends the document
    EXPECT_EQ(api.apiInfor->app_info.app_id, "shipped-app-3");
    EXPECT_EQ(api.timeShowAds, static_cast<float>(engine->Time()));
    // Gives a stray request time to show up before the service's output is searched for one.
    RunFrames(20);
    EXPECT_EQ(service.Output().find("query:"), std::string::npos);
    EXPECT_EQ(device.idRequests, 0);
}

TEST_F(Config, OfflineStartRemovesOnlyU0010FromTheShippedCopy) {
    device.online = false;
    // JSON allows no raw control character in this place, so U+0001 makes the document unreadable
    // unless it is stripped. That no record results shows it was left in. The hex escape ends at
    // the backslash of the quote after it.
    resources.texts["GameInfo"] = Crypt::Encrypt("{\x01\"status\":\"1\"}", kTestKey).text;
    APIHelper& api = MakeFront("http://127.0.0.1:9");
    RunFrames(1);
    EXPECT_FALSE(api.apiInfor.has_value());
    EXPECT_TRUE(log.Contains("configuration is not a readable record"));
}

TEST_F(Config, MissingOrUndecodableShippedCopyLeavesNoRecord) {
    device.online = false;
    for (const char* text : {"not base64 at all!", ""}) {
        resources.texts["GameInfo"] = text;
        engine = std::make_unique<Engine>();
        APIHelper& api = MakeFront("http://127.0.0.1:9");
        RunFrames(2);
        EXPECT_FALSE(api.apiInfor.has_value()) << text;
    }
    // Now there is no entry at all, which has to be logged as missing.
    resources.texts.clear();
    engine = std::make_unique<Engine>();
    APIHelper& api = MakeFront("http://127.0.0.1:9");
    RunFrames(2);
    EXPECT_FALSE(api.apiInfor.has_value());
    EXPECT_TRUE(log.Contains("the shipped configuration copy is missing"));
}

TEST_F(Config, QueryRowsInOrder) {
    struct Case {
        std::string os, release, api;
    };
    // In these rows the release is up to five characters after "OS " and the API level is the two
    // after the dash. "Android OS 8.0.0 / API-26" gives "8.0.0" and "26"; the shorter "10" brings
    // " / " along to fill its five characters.
    const Case cases[] = {
        {"Android OS 8.0.0 / API-26 (OPR6)", "8.0.0", "26"},
        {"Android OS 10 / API-29 (QP1A)", "10 / ", "29"},
        {"Plain", "", ""},    // too short for either slice
        {"OS 1-", "1-", ""},  // what there is
    };
    APIHelper& api = MakeFront("http://config.test");
    device.name = "Tom & Jerry=1";
    for (const Case& c : cases) {
        device.os = c.os;
        std::string link = api.GetAPILink(true);
        // rfind with position 0 can match at the very start alone, which makes this a test for the
        // prefix.
        ASSERT_EQ(link.rfind("http://config.test/game/?i=", 0), 0u) << link;
        EXPECT_EQ(QueryOf(link),
                  "action=config&platform=android&app_id=shipped-app-3&package_name=com.whiskerpop.game&"
                  "app_installed_version_code=1.4.2&app_install_version_name=&installer_package_name=&"
                  "sdk_version=1&build_version_release=" +
                      c.release + "&device_id=&build_version_sdk_int=" + c.api +
                      "&build_manufacturer=Tom & Jerry=1&build_model=Pixel 2 XL")
            << c.os;
    }
    // The version is read whenever an address is built, so a change shows in the next one; the
    // rows above carried the default of 1.
    api.sdkVersion = 7;
    EXPECT_EQ(QueryOf(api.GetAPILink(false)).substr(0, 12), "action=apps&");
    EXPECT_NE(QueryOf(api.GetAPILink(false)).find("&sdk_version=7&"), std::string::npos);
}

TEST_F(Config, DeviceIdCarriesOnlyWhatHasArrivedWhenTheRowIsBuilt) {
    device.online = false;
    APIHelper& api = MakeFront("http://config.test");
    device.delivery = FakeDevice::IdDelivery::Later;
    std::string link = api.GetAPILink(true);
    // Building the address asked the device for the identifier, without a frame having run.
    ASSERT_EQ(device.held.size(), 1u);
    std::thread late([&] { device.held[0]("late-id", false, "not yet"); });
    late.join();
    EXPECT_NE(QueryOf(link).find("&device_id=&"), std::string::npos) << "a query already built keeps its row";
    RunFrames(1);  // the callback's line reaches the log on the main loop
    EXPECT_TRUE(log.Contains("advertisingId late-id False not yet"));
}

TEST_F(Config, EscapingOfTheEncryptedQuery) {
    // Plus, slash and equals sign occur in base64 but have their own meaning in an address; an
    // unescaped plus would be read back as a space. The hex digits are lower case.
    EXPECT_EQ(APIHelper::EscapeURL("ab+/=cd"), "ab%2b%2f%3dcd");
    EXPECT_EQ(APIHelper::EscapeURL("a b"), "a+b");
    EXPECT_EQ(APIHelper::EscapeURL("@&;:<>?'\\!#%$,{}|^[]\"`"),
              "%40%26%3b%3a%3c%3e%3f%27%5c%21%23%25%24%2c%7b%7d%7c%5e%5b%5d%22%60");
    EXPECT_EQ(APIHelper::EscapeURL("-_.~*()"), "-_.~*()");
    // Works byte by byte: the two bytes of one UTF-8 letter become two escapes.
    EXPECT_EQ(APIHelper::EscapeURL("\n\x7f\xC3\xA9"), "%0a%7f%c3%a9");

    APIHelper& api = MakeFront("http://config.test");
    std::string i = api.GetAPILink(true).substr(std::string("http://config.test/game/?i=").size());
    EXPECT_EQ(i.find_first_of("+/= "), std::string::npos) << i;
}

TEST_F(Config, SecondFrontDestroysItselfAndTheFirstKeepsInstance) {
    device.online = false;
    APIHelper& first = MakeFront("http://127.0.0.1:9");
    MakeFront("http://127.0.0.1:9");
    EXPECT_EQ(APIHelper::Instance, &first);
    RunFrames(2);
    EXPECT_EQ(APIHelper::Instance, &first);
    // The second front takes its whole element with it, not just the component, so one child is
    // left.
    EXPECT_EQ(engine->PersistentRoot().Children().size(), 1u);
    engine.reset();
    EXPECT_EQ(APIHelper::Instance, nullptr);
}

TEST_F(Config, StartWritesTheTestKeyOnlyWhenAbsent) {
    device.online = false;
    PreferenceStore::SetInt("test", 5);
    MakeFront("http://127.0.0.1:9");
    RunFrames(1);
    EXPECT_EQ(PreferenceStore::GetInt("test"), 5);
    PreferenceStore::DeleteAll();
    engine = std::make_unique<Engine>();
    MakeFront("http://127.0.0.1:9");
    RunFrames(1);
    // HasKey shows that a value was really written, which reading back 0 would not by itself.
    EXPECT_TRUE(PreferenceStore::HasKey("test"));
    EXPECT_EQ(PreferenceStore::GetInt("test"), 0);
}

TEST_F(Config, AnalyticsCheckFromAnotherThread) {
    device.online = false;
    APIHelper& ok = MakeFront("http://127.0.0.1:9");
    EXPECT_FALSE(ok.isfirebaseDependencyAvailable);
    // The dependency check answers on another thread, hence the atomic flag and the wait.
    ASSERT_TRUE(RunUntil([&] { return ok.isfirebaseDependencyAvailable.load(); }));

    engine = std::make_unique<Engine>();
    analytics.status = 3;
    APIHelper& bad = MakeFront("http://127.0.0.1:9");
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Could not resolve all Firebase dependencies: "); }));
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: Missing"));
    EXPECT_FALSE(bad.isfirebaseDependencyAvailable);
}

TEST_F(Config, ParseApiFetchesAgainAndReplacesTheRecord) {
    if (!StartService()) GTEST_SKIP() << "whiskerpop-server or redis-server missing";
    device.online = false;
    APIHelper& api = MakeFront(service.BaseAddress());
    RunFrames(1);
    ASSERT_EQ(api.apiInfor->app_info.app_id, "shipped-app-3");
    // The device still reports being offline, yet ParseAPI asks the service: the offline shortcut
    // belongs to the start.
    api.ParseAPI();
    // The shipped record is already present, so the wait has to look at its content and not at
    // whether there is one.
    ASSERT_TRUE(RunUntil([&] { return api.apiInfor->app_info.app_id == "served-app-7"; }));
}

TEST(ShippedAssets, GameInfoDecodesUnderTheSettingsKeyWithAllThreeNetworks) {
    auto settings = Settings::Load(std::string(WP_SOURCE_DIR) + "/assets/settings.json");
    ASSERT_TRUE(settings.has_value());
    std::ifstream in(std::string(WP_SOURCE_DIR) + "/assets/GameInfo", std::ios::binary);
    std::string cipher((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CryptResult plain = Crypt::Decrypt(cipher, settings->Get("config_key"));
    ASSERT_TRUE(plain.Ok());
    auto info = ConfigReader::ReadAdsInfo(plain.text);
    ASSERT_TRUE(info.has_value());
    EXPECT_FALSE(info->app_info.app_id.empty());
    std::set<std::string> types;
    // Pools the types of the three lists. A network has to occur in at least one of them, not in
    // each, and a type other than the three fails as well.
    for (auto* list : {&info->network.banner, &info->network.fullscreen, &info->network.reward})
        for (auto& c : *list) types.insert(c.network_type);
    EXPECT_EQ(types, (std::set<std::string>{"admob", "facebook", "unity"}));
}

}  // namespace
}  // namespace wp::test
