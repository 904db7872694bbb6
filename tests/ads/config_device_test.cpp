/*
 * Checks how the desktop device object answers three questions: whether there is a network route,
 * which advertising identifier this install has, and how the operating system text is laid out.
 * Each test works in a folder named after the process, emptied before and after, so an identifier
 * kept by one test cannot reach the next. The identifier comes back on another thread, so a test
 * passes Into() as the callback and blocks in Wait() until the Delivery is filled.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/device/DesktopDeviceInfo.h"

namespace wp {
namespace {

class DesktopDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("device_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    DesktopDeviceInfo::Options Opts(NetworkRoute route = NetworkRoute::Auto) {
        return {"com.whiskerpop.game", "0.1.0", dir, route, 20};
    }

    struct Delivery {
        std::mutex lock;
        std::condition_variable cv;
        std::string id;
        std::thread::id thread;
        bool done = false;
    };
    // The callback keeps a reference, so the Delivery must outlive the request. done is set last
    // under the same lock, so a Wait() that returns true sees id and thread as well.
    static DeviceInfo::AdvertisingIdCallback Into(Delivery& got) {
        return [&got](const std::string& id, bool, const std::string&) {
            std::lock_guard<std::mutex> g(got.lock);
            got.id = id;
            got.thread = std::this_thread::get_id();
            got.done = true;
            got.cv.notify_all();
        };
    }
    static bool Wait(Delivery& got) {
        std::unique_lock<std::mutex> l(got.lock);
        return got.cv.wait_for(l, std::chrono::seconds(5), [&] { return got.done; });
    }

    std::filesystem::path dir;
};

TEST_F(DesktopDevice, NetworkRouteSettingOverridesTheInterfaces) {
    EXPECT_TRUE(DesktopDeviceInfo(Opts(NetworkRoute::Online)).HasNetworkRoute());
    EXPECT_FALSE(DesktopDeviceInfo(Opts(NetworkRoute::Offline)).HasNetworkRoute());
    EXPECT_EQ(DesktopDeviceInfo(Opts()).HasNetworkRoute(), DesktopDeviceInfo::InterfacesHaveRoute());
    EXPECT_EQ(ParseNetworkRoute("online"), NetworkRoute::Online);
    EXPECT_EQ(ParseNetworkRoute("offline"), NetworkRoute::Offline);
    EXPECT_EQ(ParseNetworkRoute("auto"), NetworkRoute::Auto);
    // Matching is case-sensitive, and a text it does not know falls back to Auto.
    EXPECT_EQ(ParseNetworkRoute("Offline"), NetworkRoute::Auto);
}

TEST_F(DesktopDevice, AdvertisingIdArrivesLaterFromAnotherThreadAndIsKeptPerInstall) {
    std::string first;
    {
        DesktopDeviceInfo d(Opts());
        Delivery got;
        {
            std::lock_guard<std::mutex> g(got.lock);  // holds the delivery back until the call returned
            // The callback's first step takes the lock held here, so a delivery from inside this
            // call could not complete.
            d.RequestAdvertisingId(Into(got));
            EXPECT_FALSE(got.done);
        }
        ASSERT_TRUE(Wait(got));
        EXPECT_NE(got.thread, std::this_thread::get_id());
        first = got.id;
    }
    EXPECT_EQ(first.size(), 36u);
    DesktopDeviceInfo again(Opts());
    Delivery got;
    again.RequestAdvertisingId(Into(got));
    ASSERT_TRUE(Wait(got));
    EXPECT_EQ(got.id, first);
    EXPECT_TRUE(std::filesystem::exists(dir / "advertising_id"));
}

TEST_F(DesktopDevice, OperatingSystemTextHasTheSlicesTheQueryTakes) {
    DesktopDeviceInfo d(Opts());
    std::string os = d.OperatingSystem();
    EXPECT_NE(os.find(" OS "), std::string::npos) << os;
    // The query takes the two characters after the first hyphen, so an earlier hyphen would shift
    // the slice; "API-26" gives "26" both ways.
    std::string api = os.substr(os.find('-') + 1, 2);
    EXPECT_EQ(os.substr(os.find("API-") + 4, 2), api) << os;
    EXPECT_FALSE(d.DeviceName().empty());
    EXPECT_FALSE(d.DeviceModel().empty());
}

}  // namespace
}  // namespace wp
