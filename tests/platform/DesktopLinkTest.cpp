/*
 * Checks how a link reaches the desktop's opener program by putting a small shell script in that
 * program's place. The script records its argument count and first argument in a file, and the
 * tests poll for that file, since the script runs as a process of its own. Refused store pages and
 * a missing opener are told apart by return values and captured log lines. One more test bounds
 * the day of the month.
 */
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
    // The script fills seen.tmp and then renames it, so a test polling for seen cannot read a
    // half-written file.
    WriteFile(path, "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" + dir.File("seen.tmp") + "\"\nmv \"" +
                        dir.File("seen.tmp") + "\" \"" + dir.File("seen") + "\"\n");
    // Without the execute bit the script could not be started as a program.
    chmod(path.c_str(), 0755);
    return path;
}

std::string WaitForFile(const std::string& path) {
    // 200 waits of 10 ms give the script about two seconds; after that the read goes ahead anyway
    // and the caller's comparison decides.
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ReadFile(path);
}

TEST(DesktopLink, TheLinkReachesTheOpenerAsOneArgumentAndNothingRunsIt) {
    TempDir dir;
    CaptureSink log;
    DesktopLink link(FakeOpener(dir));
    // A shell would split this at the semicolon and run both touch commands, so either pwned file
    // would show that one had handled the link.
    const std::string hostile = "https://whiskerpop.example/?id=x; touch " + dir.File("pwned") + " $(touch " +
                                dir.File("pwned2") + ")";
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
        EXPECT_FALSE(link.Open("https://whiskerpop.example/"));
        EXPECT_TRUE(log.Contains("Opening link failed: " + opener + " is not installed"));
    }
    EXPECT_TRUE(log.Contains("Opening link: https://whiskerpop.example/"));
}

// The desktop has no app store: Rate's store link opens the web page of the
// settings, and nothing at all without a usable one.
TEST(DesktopLink, AStoreLinkOpensTheWebPage) {
    TempDir dir;
    CaptureSink log;
    const std::string store = "market://details?id=com.whiskerpop.game";
    {
        DesktopLink link(FakeOpener(dir));
        ASSERT_TRUE(link.SetStorePage("https://whiskerpop.example/"));
        ASSERT_TRUE(link.Open(store));
        EXPECT_EQ(WaitForFile(dir.File("seen")), "1\nhttps://whiskerpop.example/");
    }
    // The first opener's file has to go, or the last check of this test would find it although
    // nothing was opened since.
    std::filesystem::remove(dir.File("seen"));
    for (const std::string page : {"", "--help", "file:///etc/passwd", "javascript:x"}) {
        SCOPED_TRACE(page);
        DesktopLink link(FakeOpener(dir));
        // An empty page is accepted and means that none is set; the other three are refused. In
        // all four cases the store link stays unopened.
        EXPECT_EQ(link.SetStorePage(page), page.empty());
        EXPECT_FALSE(link.Open(store));
        EXPECT_TRUE(log.Contains("Opening link failed: no store_web_url for the store link " + store));
    }
    EXPECT_TRUE(
        log.Contains("store_web_url is not an http or https address, so store links stay unopened: --help"));
    // Absence cannot be polled for, so a wrongly started script gets a tenth of a second to show
    // itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(dir.File("seen"))) << "nothing was opened";
}

TEST(SystemDate, GivesADayOfTheMonth) {
    const int day = SystemDate().DayOfMonth();
    EXPECT_GE(day, 1);
    EXPECT_LE(day, 31);
}

}  // namespace
}  // namespace wp::test
