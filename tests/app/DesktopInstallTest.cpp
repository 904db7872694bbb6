// The game as a desktop program: commands piped to a running game, the
// installed layout, and a manual page that covers every flag.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "ScratchDirTest.h"

namespace {

namespace fs = std::filesystem;
using wp::apptest::Quote;
using wp::apptest::Slurp;

// Drives the game through shell command lines: a script piped in against the same one from a file,
// an installed copy, and the manual page against the help text. Headless fixes the seed and screen
// size, so two runs differ only in what the test varies. Sh overwrites out.txt and err.txt on each
// call, so err.txt must be read before the next command.
class DesktopInstallTest : public wp::apptest::ScratchDirTest {
  protected:
    DesktopInstallTest() : ScratchDirTest("wp-desktop-") {}

    // Runs a shell command line; its exit code, with stdout in `out`.
    int Sh(const std::string& command, std::string* out = nullptr) const {
        fs::path file = dir_ / "out.txt";
        // The redirections are appended to the text, so in a pipeline they apply to the last
        // command only. The exit code is that of the last command too, which is why the tests put
        // the game at the end of the pipe.
        int status = std::system(
            (command + " >" + Quote(file.string()) + " 2>" + Quote((dir_ / "err.txt").string())).c_str());
        if (out) *out = Slurp(file);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Game() const { return Quote(std::string(WP_BINARY_DIR) + "/app/whiskerpop"); }
    // Callers name separate data folders, so that one run does not start from what another has
    // saved.
    std::string Headless(const std::string& data) const {
        return Game() + " --headless --seed 11 --screen 270x480 --data-dir " + Quote((dir_ / data).string());
    }
};

TEST_F(DesktopInstallTest, APipedScriptPlaysExactlyAsTheSameScriptFromAFile) {
    std::string script =
        "wait 0.5\nwhere OnClickNewGameButton\nclick OnClickNewGameButton\nwait 1.5\nwhere OnClickPauseGame\n"
        "where cell 3 4\ntap 3 4\nwait 1\ndump board\nclick OnClickPauseGame\nwait 0.5\nwhere Pause\n"
        "screenshot SHOT\n";
    // Each run gets its own picture path in place of SHOT, or the second would overwrite the
    // first. Stdout is compared whole, so it must not depend on that path.
    auto withShot = [&](const std::string& name) {
        return std::regex_replace(script, std::regex("SHOT"), (dir_ / name).string());
    };
    std::ofstream(dir_ / "file.txt") << withShot("file.png");
    std::ofstream(dir_ / "piped.txt") << withShot("piped.png");
    std::string fromFile, fromPipe;
    ASSERT_EQ(Sh(Headless("a") + " --script " + Quote((dir_ / "file.txt").string()), &fromFile), 0);
    ASSERT_EQ(
        Sh("cat " + Quote((dir_ / "piped.txt").string()) + " | " + Headless("b") + " --script -", &fromPipe),
        0);
    EXPECT_EQ(fromPipe, fromFile);
    // Equal outputs could both be empty or wrong, so these checks make sure that the lookups
    // printed something and that Pause was not reported hidden after the click.
    EXPECT_NE(fromFile.find("OnClickPauseGame "), std::string::npos) << fromFile;
    EXPECT_NE(fromFile.find("cell 3 4 "), std::string::npos) << fromFile;
    EXPECT_EQ(fromFile.find("Pause hidden"), std::string::npos) << fromFile;
    std::string a = Slurp(dir_ / "file.png"), b = Slurp(dir_ / "piped.png");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(DesktopInstallTest, APipedScriptStopsAtABadLineAndNamesIt) {
    std::string out;
    // The doubled backslashes leave \n for the shell's printf, which makes three lines. The
    // unknown name stands in the second, between two valid ones.
    EXPECT_EQ(
        Sh("printf 'wait 0.1\\nwhere NoSuchThing\\nwait 0.1\\n' | " + Headless("c") + " --script -", &out),
        3);
    EXPECT_NE(Slurp(dir_ / "err.txt").find("line 2"), std::string::npos) << Slurp(dir_ / "err.txt");
}

TEST_F(DesktopInstallTest, InstallGivesTheStandardLayoutAndTheInstalledGameRuns) {
    fs::path prefix = dir_ / "prefix";
    // Installs from the build folder into the scratch prefix, so nothing outside it has to be
    // writable. The rest of the test needs these files, hence the ASSERT.
    ASSERT_EQ(Sh(Quote(WP_CMAKE_COMMAND) + " --install " + Quote(WP_BINARY_DIR) + " --prefix " +
                 Quote(prefix.string())),
              0)
        << Slurp(dir_ / "err.txt");
    for (const char* file :
         {"bin/whiskerpop", "share/whiskerpop/assets/settings.json", "share/applications/whiskerpop.desktop",
          "share/icons/hicolor/scalable/apps/whiskerpop.svg",
          "share/icons/hicolor/256x256/apps/whiskerpop.png", "share/icons/hicolor/48x48/apps/whiskerpop.png",
          "share/man/man6/whiskerpop.6", "share/metainfo/com.whiskerpop.game.metainfo.xml",
          "bin/whiskerpop-server", "bin/whiskerpop-savetool", "share/whiskerpop/server/settings.json"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    // The package's own layout stays out of a plain install.
    EXPECT_FALSE(fs::exists(prefix / "games"));
    EXPECT_FALSE(fs::exists(prefix / "share/games"));
    std::string entry = Slurp(prefix / "share/applications/whiskerpop.desktop");
    for (const char* line :
         {"[Desktop Entry]", "Type=Application", "Exec=whiskerpop", "Icon=whiskerpop", "Categories=Game;"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    // A PNG file starts with one non-text byte followed by the letters PNG, so the comparison
    // begins at index 1.
    EXPECT_EQ(Slurp(prefix / "share/icons/hicolor/256x256/apps/whiskerpop.png").substr(1, 3), "PNG");

    // Installed, the game finds its assets under share/ and its data under XDG_DATA_HOME.
    fs::path shot = dir_ / "installed.png";
    EXPECT_EQ(Sh("XDG_DATA_HOME=" + Quote((dir_ / "xdg").string()) + " " +
                 Quote((prefix / "bin/whiskerpop").string()) + " --headless --frames 5 --screenshot " +
                 Quote(shot.string())),
              0)
        << Slurp(dir_ / "err.txt");
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_TRUE(fs::exists(dir_ / "xdg/whiskerpop/prefs.sqlite3"));
    // By now err.txt holds the stderr of the installed game, not that of the install step.
    EXPECT_EQ(Slurp(dir_ / "err.txt").find("Asset folder not found"), std::string::npos);
}

TEST_F(DesktopInstallTest, TheManualPageCoversEveryFlagOfHelp) {
    std::string help;
    ASSERT_EQ(Sh(Game() + " --help", &help), 0);
    std::set<std::string> flags;
    // The flag is the second group, without the space before it. Requiring a space or the start of
    // the text skips dashes inside a word.
    std::regex flag("(^|\\s)(--[a-z-]+)");
    for (auto it = std::sregex_iterator(help.begin(), help.end(), flag); it != std::sregex_iterator(); ++it)
        flags.insert((*it)[2]);
    // Guards the loop below, which would pass without checking anything if no flag were found.
    EXPECT_GE(flags.size(), 13u);
    std::string man = Slurp(fs::path(WP_BINARY_DIR) / "desktop/man/man6/whiskerpop.6");
    ASSERT_FALSE(man.empty());
    EXPECT_EQ(man.rfind(".TH WHISKERPOP 6", 0), 0u);
    for (const std::string& f : flags) {
        // troff spells '-' as "\-"
        std::string roff = std::regex_replace(f, std::regex("-"), "\\-");
        // For --data-dir this looks for \fB\-\-data\-dir\fR. The closing \fR makes the match
        // exact, so an entry for --screenshot cannot stand in for --screen.
        EXPECT_NE(man.find("\\fB" + roff + "\\fR"), std::string::npos) << f;
    }
    // The single letters are searched with their bold marks, since a bare P or M would match
    // almost any text.
    for (const char* key : {"Escape", "\\fBP\\fR", "\\fBM\\fR", "XDG_DATA_HOME", "window.txt"})
        EXPECT_NE(man.find(key), std::string::npos) << key;
}

}  // namespace
