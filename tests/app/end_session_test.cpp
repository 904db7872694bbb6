#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The shipped binary plays a staged ending from a script, headless, through
// the same input path a finger takes.
struct Session {
    int code = -1;
    std::string out;
};

Session Play(const std::string& script) {
    std::string tmpl = (fs::temp_directory_path() / "wp-end-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    const fs::path dir = tmpl;
    const std::string cmd = std::string(WP_BINARY_DIR) + "/app/whiskerpop --headless --seed 5 --data-dir '" +
                            (dir / "data").string() + "' --script '" + WP_SOURCE_DIR +
                            "/tests/fixtures/gameui/" + script + "' >'" + (dir / "out").string() +
                            "' 2>/dev/null </dev/null";
    const int status = std::system(cmd.c_str());
    Session s;
    s.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream text;
    text << std::ifstream(dir / "out").rdbuf();
    s.out = text.str();
    fs::remove_all(dir);
    return s;
}

TEST(EndSession, WonLevelMovesOnWithFourCoins) {
    Session s = Play("end_win.script");
    ASSERT_EQ(s.code, 0) << s.out;
    EXPECT_NE(s.out.find("SCORETARGET=12600\n"), std::string::npos) << s.out;
    EXPECT_NE(s.out.find("CURRENT=1\n"), std::string::npos) << s.out;
    EXPECT_NE(s.out.find("COIN=4\n"), std::string::npos) << s.out;
}

// The play-again click fails the script unless the lose panel has opened.
TEST(EndSession, LostLevelEndsOnTheLosePanelAndPlaysAgain) {
    Session s = Play("end_lose.script");
    ASSERT_EQ(s.code, 0) << s.out;
    EXPECT_NE(s.out.find("NEXT=0\nCURRENT=0\nCURRENT=0\nSCORETARGET=0\n"), std::string::npos) << s.out;
}

// The stand-in network serves the revive offer's video; closing it at its end revives.
TEST(EndSession, RevivedLevelMovesOnWithTheScoreKept) {
    Session s = Play("end_revive.script");
    ASSERT_EQ(s.code, 0) << s.out;
    EXPECT_NE(s.out.find("NEXT=1\nCURRENT=1\nSCORETARGET=200\n"), std::string::npos) << s.out;
}

}  // namespace
