#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/Log.h"
#include "platform/TempDir.h"
#include "platform/device/DesktopLink.h"
#include "platform/device/SystemDate.h"

namespace wp::test {
namespace {

// An opener that writes down how many arguments it got and the first one.
std::string FakeOpener(const TempDir& dir) {
    const std::string path = dir.File("opener");
    WriteFile(path, "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" + dir.File("seen.tmp") + "\"\nmv \"" +
                        dir.File("seen.tmp") + "\" \"" + dir.File("seen") + "\"\n");
    chmod(path.c_str(), 0755);
    return path;
}

std::string WaitForFile(const std::string& path) {
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ReadFile(path);
}

TEST(DesktopLink, TheLinkReachesTheOpenerAsOneArgumentAndNothingRunsIt) {
    TempDir dir;
    CaptureSink log;
    DesktopLink link(FakeOpener(dir));
    const std::string hostile =
        "market://details?id=x; touch " + dir.File("pwned") + " $(touch " + dir.File("pwned2") + ")";
    ASSERT_TRUE(link.Open(hostile));
    EXPECT_EQ(WaitForFile(dir.File("seen")), "1\n" + hostile);
    EXPECT_FALSE(std::filesystem::exists(dir.File("pwned")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("pwned2")));
    EXPECT_TRUE(log.Contains("Opening link: " + hostile));
}

TEST(DesktopLink, AMissingOpenerIsAnErrorLineAndNothingElse) {
    TempDir dir;
    CaptureSink log;
    for (const std::string& opener : {dir.File("no-such-opener"), std::string("wp-no-such-opener")}) {
        DesktopLink link(opener);
        EXPECT_FALSE(link.Open("market://details?id=com.whiskerpop.game"));
        EXPECT_TRUE(log.Contains("Opening link failed: " + opener + " is not installed"));
    }
    EXPECT_TRUE(log.Contains("Opening link: market://details?id=com.whiskerpop.game"));
}

TEST(SystemDate, GivesADayOfTheMonth) {
    const int day = SystemDate().DayOfMonth();
    EXPECT_GE(day, 1);
    EXPECT_LE(day, 31);
}

}  // namespace
}  // namespace wp::test
