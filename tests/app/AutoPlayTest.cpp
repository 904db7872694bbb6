// The autoplay player drives the real binary through whole games.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "ScratchDirTest.h"

namespace {

namespace fs = std::filesystem;
using wp::apptest::Slurp;

class AutoPlayTest : public wp::apptest::ScratchDirTest {
  protected:
    AutoPlayTest() : ScratchDirTest("wp-autoplay-") {}

    int Play(const std::string& args) {
        std::string cmd = "'" + std::string(WP_BINARY_DIR) + "/app/whiskerpop' --headless --data-dir '" +
                          (dir_ / "data").string() + "' " + args + " >'" + (dir_ / "out").string() + "' 2>'" +
                          (dir_ / "err").string() + "' </dev/null";
        int status = std::system(cmd.c_str());
        out = Slurp(dir_ / "out");
        err = Slurp(dir_ / "err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string out, err;
};

TEST_F(AutoPlayTest, PlaysTheAskedNumberOfLevelsFromTheHomeScreenAndReportsThem) {
    ASSERT_EQ(Play("--seed 3 --levels 4"), 0) << err;
    std::regex level("level (\\d+) (won|lost|revived), score (\\d+)\n");
    int lines = 0, expectedLevel = 1;
    bool lastWon = false;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), level); it != std::sregex_iterator(); ++it) {
        ++lines;
        int n = std::stoi((*it)[1]);
        EXPECT_EQ(n, expectedLevel) << out;  // level by level, back to 1 after a loss
        lastWon = (*it)[2] != "lost";
        expectedLevel = lastWon ? n + 1 : 1;
        EXPECT_GT(std::stoi((*it)[3]), 0) << out;
    }
    EXPECT_EQ(lines, 4) << out;
    EXPECT_TRUE(std::regex_search(
        out, std::regex("4 levels \\(\\d won, \\d revived, \\d lost\\), best score \\d+, [0-9.]+ s of game "
                        "time, [0-9.]+ s on the clock\n$")))
        << out;
    // It went through the same doors a player does.
    for (const char* step : {"presses OnClickNewGameButton", "presses OnClickButtonSkilPaw"})
        EXPECT_NE(err.find(step), std::string::npos) << step;
    EXPECT_EQ(err.find("Autoplay stuck"), std::string::npos) << err;
    // The level reached is what the game itself stored (the index of the next level after a win).
    if (lastWon) {
        std::string script = (dir_ / "level.txt").string();
        std::ofstream(script) << "pref get CURRENT\n";
        ASSERT_EQ(Play("--script " + script), 0) << err;
        EXPECT_NE(out.find("CURRENT=" + std::to_string(expectedLevel - 1)), std::string::npos) << out;
    }
}

TEST_F(AutoPlayTest, WatchesTheStandInsVideos) {
    ASSERT_EQ(Play("--seed 7 --levels 5"), 0) << err;
    // A rewarded video's close button shows only once its countdown is over.
    EXPECT_NE(err.find("presses OnClickRewardCoin"), std::string::npos) << err;
    EXPECT_NE(err.find("presses CloseAd"), std::string::npos) << err;
}

TEST_F(AutoPlayTest, ALostGameIsFollowedByANewOneFromTheFirstLevel) {
    // A script stages the loss while the player plays: no items, no revive
    // offer (one was "already used"), and a board with a single pair.
    std::string script = (dir_ / "lose.txt").string();
    std::ofstream(script)
        << "pref set PAWITEM 0\npref set BOMBITEM 0\npref set RAINBOWITEM 0\npref set RERANGEITEM 0\n"
           "wait 4\npref set NEXT 1\n"
           "set board YPBGWYPBGW GWYPBGWYPB PBGWYPBGWY WYPBGWYPBG BGWYPBGWYP YPBGWYPBGW GWYPBGWYPB "
           "PBGWYPBGWY WYPBGWYPBG YYGWYPBGWY\n";
    ASSERT_EQ(Play("--seed 2 --levels 2 --script " + script), 0) << err;
    EXPECT_EQ(out.rfind("level 1 lost, score ", 0), 0u) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("\nlevel 1 (won|lost|revived), score \\d+\n"))) << out;
    EXPECT_NE(err.find("presses OnClickButtonContinue"), std::string::npos) << err;
}

TEST_F(AutoPlayTest, LevelsWantsACount) {
    for (const char* bad : {"--levels 0", "--levels -2", "--levels many"}) {
        EXPECT_EQ(Play(bad), 2) << bad;
        EXPECT_NE(err.find("--levels"), std::string::npos) << err;
    }
}

}  // namespace
