// Starts the real whiskerpop binary headless and checks what a caller sees:
// exit codes, output, pictures and what survives a restart.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScratchDirTest.h"

namespace {

namespace fs = std::filesystem;
using wp::apptest::Quote;
using wp::apptest::Slurp;

// Runs the built game as a child process through the shell and judges it from outside, by exit
// code, captured streams and the files it leaves. A test puts its script or bad input into the
// scratch folder, calls Run and checks the Result. Run sends output to the same two files each
// time and reads them back before returning, so a Result stays valid after later runs. Runs within
// one test also share a data folder by default, so a test that needs a fresh start must pass its
// own.
struct Result {
    int code = -1;
    std::string out, err;
};

class AppTest : public wp::apptest::ScratchDirTest {
  protected:
    AppTest() : ScratchDirTest("wp-app-") {}

    fs::path Path(const std::string& name) const { return dir_ / name; }

    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the game can open the path.
    fs::path WriteScript(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name)) << text;
        return Path(name);
    }

    // Runs the binary with a private data folder (unless the args give one).
    Result Run(std::vector<std::string> args, bool ownDataDir = true) const {
        std::string cmd = Quote(std::string(WP_BINARY_DIR) + "/app/whiskerpop");
        // Goes in front, so a test that leaves the default on and passes its own --data-dir puts
        // the flag on the command line twice, its own value last.
        if (ownDataDir) args.insert(args.begin(), {"--data-dir", (dir_ / "data").string()});
        for (auto& a : args) cmd += " " + Quote(a);
        // An empty stdin keeps the game from waiting on the terminal that runs the tests.
        cmd += " >" + Quote(Path("stdout").string()) + " 2>" + Quote(Path("stderr").string()) + " </dev/null";
        int status = std::system(cmd.c_str());
        Result r;
        // system() returns a wait status, not an exit code: on Linux an exit with 3 arrives as
        // 768, and WEXITSTATUS turns it back into 3. The -1 matches no code that a test expects.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(Path("stdout"));
        r.err = Slurp(Path("stderr"));
        return r;
    }
};

// Counts newlines, not pieces of text: "a\nb" gives 1 and "a" gives 0. A check for one line
// therefore also demands the closing newline.
int Lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

TEST_F(AppTest, BadCommandLinesExitTwoWithOneLine) {
    // A regular file used as a parent folder makes the data folder below it impossible to create.
    // The JSON file breaks off after a key, so it exists but cannot be parsed.
    std::ofstream(Path("plain-file")) << "not a folder";
    std::ofstream(Path("broken.json")) << "{\"config_key\": ";
    // Mixes malformed values, a missing value, unknown flags and unusable paths. 2026 is no leap
    // year, so February 29 has the right form but is no date. The two entries of about 100000
    // characters serve the length check at the end of the loop.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--screen", "12x"},
        {"--screen", "0x100"},
        {"--screen", "1080"},
        {"--frames", "-3"},
        {"--frames", "many"},
        {"--fps", "0"},
        {"--fps"},
        {"--seed", "abc"},
        {"--date", "2026-02-29"},
        {"--date", "20261226"},
        {"--headless=yes"},
        {"--script", (dir_ / "missing.txt").string()},
        {"--settings", (dir_ / "missing.json").string()},
        {"--screenshot", (dir_ / "no-such-folder" / "x.png").string()},
        {"--data-dir", (dir_ / "plain-file" / "data").string()},
        {"--settings", (dir_ / "broken.json").string()},
        {"--data-dir", ""},
        {"--seed", std::string(100000, '9') + "x"},
        {std::string(100000, '-')},
    };
    for (const auto& args : cases) {
        Result r = Run(args);
        std::string shown = args[0] + (args.size() > 1 ? " " + args[1] : "");
        EXPECT_EQ(r.code, 2) << shown;
        EXPECT_EQ(Lines(r.err), 1) << shown << ": " << r.err;
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        EXPECT_EQ(r.err.rfind("whiskerpop: ", 0), 0u) << shown << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << shown;
        EXPECT_LT(r.err.size(), 400u) << "a bad value is echoed cut short";
    }
}

// Checked at the disk, not only at the encoder: a full disk is a failed screenshot.
TEST_F(AppTest, ScreenshotsThatCannotBeWrittenFail) {
    // This device opens normally and fails on writing with a "no space" error, so the failure
    // shows only if the result of the write is checked.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Result script =
        Run({"--headless", "--script", WriteScript("shot.txt", "screenshot /dev/full\n").string()});
    EXPECT_EQ(script.code, 3);
    EXPECT_NE(script.err.find("whiskerpop: script line 1: cannot write /dev/full: "), std::string::npos)
        << script.err;
    // The same failure through the flag ends with 1 instead of 3, and its message names no script
    // line.
    Result flag = Run({"--headless", "--frames", "2", "--screenshot", "/dev/full"});
    EXPECT_EQ(flag.code, 1);
    EXPECT_NE(flag.err.find("whiskerpop: screenshot failed: cannot write /dev/full: "), std::string::npos)
        << flag.err;
}

// Installs of their own, with seeds of their own: the date alone deals the daily board.
TEST_F(AppTest, TheDateAloneDealsTheDailyBoard) {
    const std::string script =
        WriteScript("daily.txt", "click OnClickButtonDaily\nwait 3\ndump board\n").string();
    auto deal = [&](const std::string& folder, const std::string& seed, const std::string& date) {
        Result r = Run({"--headless", "--data-dir", Path(folder).string(), "--seed", seed, "--date", date,
                        "--script", script},
                       false);
        EXPECT_EQ(r.code, 0) << r.err;
        // The ten board rows must be the whole output. This also keeps two empty outputs from
        // passing as equal boards below.
        EXPECT_EQ(Lines(r.out), 10) << r.out;
        return r.out;
    };
    const std::string first = deal("one", "1", "2026-12-26");
    // Seeds 1 and 77 must agree on one date. The third run goes back to seed 1 and changes the
    // date, so only the date can account for its different board.
    EXPECT_EQ(deal("two", "77", "2026-12-26"), first);
    EXPECT_NE(deal("three", "1", "2026-12-27"), first);
}

TEST_F(AppTest, HelpAndVersion) {
    Result help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* flag : {"--screen", "--data-dir", "--settings", "--sandbox", "--seed", "--headless",
                             "--frames", "--screenshot", "--script", "--fps", "--realtime", "--version"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
    Result version = Run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("whiskerpop ", 0), 0u) << version.out;
    EXPECT_EQ(Lines(version.out), 1);
}

TEST_F(AppTest, DefaultDataFolderIsCreatedUnderXdgDataHome) {
    // Built by hand because Run would add --data-dir and the default folder would never be used.
    // The assignment in front sets the variable for this one command.
    std::string cmd = "XDG_DATA_HOME=" + Quote((dir_ / "xdg").string()) + " " +
                      Quote(std::string(WP_BINARY_DIR) + "/app/whiskerpop") +
                      " --headless --frames 2 >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(fs::is_directory(dir_ / "xdg" / "whiskerpop"));
}

TEST_F(AppTest, ScriptPlaysToTheEndAndExitsZero) {
    fs::path shot = Path("scripted.png");
    fs::path script = WriteScript("play.txt",
                                  "# a short session\n"
                                  "click OnClickNewGameButton\n"
                                  "wait 3\n"
                                  "dump board\n"
                                  "tap 0 0\n"
                                  "wait 0.5\n"
                                  "click OnClickPauseGame\n"
                                  "wait 0.3\n"
                                  "screenshot " +
                                      shot.string() + "\n");
    Result r = Run({"--headless", "--screen", "270x480", "--script", script.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    // The board dump: ten rows of ten cells.
    std::istringstream rows(r.out);
    int boardRows = 0;
    // Other output may surround the dump, so only lines of exactly ten characters, all from the
    // board's set, are counted.
    for (std::string line; std::getline(rows, line);)
        if (line.size() == 10 && line.find_first_not_of("YPBGW.") == std::string::npos) ++boardRows;
    EXPECT_EQ(boardRows, 10) << r.out;
    EXPECT_TRUE(fs::exists(shot));
}

TEST_F(AppTest, BadScriptLinesExitThreeNamingTheLine) {
    struct Case {
        const char* script;
        const char* line;
    };
    // Valid lines come first, so the reported number has to be counted, starting from 1. One case
    // has an unknown command, the other a known command with an unknown element.
    const Case cases[] = {
        {"wait 0.1\nfrobnicate the cats\n", "line 2"},
        {"wait 0.1\nwait 0.1\nclick NoSuchElement\n", "line 3"},
    };
    for (const Case& c : cases) {
        fs::path script = WriteScript("bad.txt", c.script);
        Result r = Run({"--headless", "--script", script.string()});
        EXPECT_EQ(r.code, 3) << c.script << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << c.script << r.err;
    }
}

TEST_F(AppTest, ScreenshotHasTheScreenSizeAndShowsSomething) {
    fs::path shot = Path("shot.png");
    Result r = Run({"--headless", "--frames", "30", "--screen", "360x640", "--screenshot", shot.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    SDL_Surface* s = IMG_Load(shot.string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 360);
    EXPECT_EQ(s->h, 640);
    // A fixed format of four bytes per pixel lets whole pixels be compared as Uint32, whatever
    // format the PNG was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* px = static_cast<const Uint32*>(rgba->pixels);
    int distinct = 0;
    // Counts pixels that differ from the top left one, not the number of colours. The pitch is in
    // bytes and may include padding, so it is divided by 4 to step from row to row.
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x) distinct += px[y * (rgba->pitch / 4) + x] != px[0];
    // For 360x640 more than 23040 pixels must differ; a picture of one colour gives 0.
    EXPECT_GT(distinct, rgba->w * rgba->h / 10);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
}

TEST_F(AppTest, SameSeedAndScriptGiveTheSamePicture) {
    // The seed deals the board; the tap pops whatever group is there.
    auto shoot = [&](const std::string& name, const std::string& seed) {
        fs::path script =
            WriteScript(name + ".txt", "click OnClickNewGameButton\nwait 3\ntap 0 0\nwait 0.25\nscreenshot " +
                                           Path(name + ".png").string() + "\n");
        // Each run starts from a fresh data folder: the saved boards a first start deals take draws too.
        Result r = Run({"--headless", "--seed", seed, "--screen", "270x480", "--data-dir",
                        Path(name).string(), "--script", script.string()},
                       false);
        EXPECT_EQ(r.code, 0) << r.err;
        return Slurp(Path(name + ".png"));
    };
    std::string first = shoot("first", "7"), second = shoot("second", "7"), other = shoot("other", "8");
    // Without this, two empty reads would pass as the same picture.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

// Both runs use the default data folder, and the second is a new process, so it can learn the
// value only from what the first one stored.
TEST_F(AppTest, PreferencesSurviveARestart) {
    Result set = Run({"--headless", "--script", WriteScript("set.txt", "pref set COIN 4321\n").string()});
    ASSERT_EQ(set.code, 0) << set.err;
    Result get = Run({"--headless", "--script", WriteScript("get.txt", "pref get COIN\n").string()});
    ASSERT_EQ(get.code, 0) << get.err;
    EXPECT_NE(get.out.find("4321"), std::string::npos) << get.out;
    EXPECT_TRUE(fs::exists(dir_ / "data" / "prefs.sqlite3"));
}

}  // namespace
