// The data folder as a curious or unlucky player leaves it: a second game on
// it, links and FIFOs where its files should be. Runs the real binary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ScratchDirTest.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using wp::apptest::Slurp;

struct Result {
    int code = -1;
    std::string out, err;
};

class DataFolderTest : public wp::apptest::ScratchDirTest {
  protected:
    DataFolderTest() : ScratchDirTest("wp-data-") {}

    fs::path Path(const std::string& name) const { return dir_ / name; }
    std::string Data() const { return (dir_ / "data").string(); }

    fs::path WriteScript(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name)) << text;
        return Path(name);
    }

    // Starts the game with its output in files named after `tag`. A hang is
    // ended by `timeout` and shows as exit code 124.
    pid_t Start(const std::string& tag, std::vector<std::string> args) const {
        std::vector<std::string> all = {"/usr/bin/timeout", "60",
                                        std::string(WP_BINARY_DIR) + "/app/whiskerpop"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, Path(tag + ".out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, Path(tag + ".err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    Result Wait(const std::string& tag, pid_t pid) const {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(Path(tag + ".out")),
                Slurp(Path(tag + ".err"))};
    }
    Result Run(const std::string& tag, std::vector<std::string> args) const {
        return Wait(tag, Start(tag, args));
    }
};

TEST_F(DataFolderTest, ASecondGameOnTheFolderIsRefusedAndTheFirstKeepsItsProgress) {
    auto first = WriteScript(
        "first.txt",
        "pref set COIN 1234\npref set HIGHSCORE 56000\nwait 3\npref get COIN\npref get HIGHSCORE\n");
    pid_t a = Start("a", {"--headless", "--realtime", "--data-dir", Data(), "--script", first.string()});
    // The lock is taken before the log is opened.
    for (int i = 0; i < 200 && !fs::exists(Path("data") / "log.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    auto second = WriteScript("second.txt", "pref set COIN 0\npref set HIGHSCORE 0\n");
    Result b = Run("b", {"--headless", "--data-dir", Data(), "--script", second.string()});
    EXPECT_EQ(b.code, 4) << b.err;
    EXPECT_NE(b.err.find("already running with the data folder " + Data()), std::string::npos) << b.err;

    Result ra = Wait("a", a);
    ASSERT_EQ(ra.code, 0) << ra.err;
    EXPECT_NE(ra.out.find("COIN=1234\nHIGHSCORE=56000"), std::string::npos) << ra.out;
    auto read = WriteScript("read.txt", "pref get COIN\npref get HIGHSCORE\n");
    Result later = Run("c", {"--headless", "--data-dir", Data(), "--script", read.string()});
    EXPECT_NE(later.out.find("COIN=1234\nHIGHSCORE=56000"), std::string::npos) << later.out << later.err;
}

// Every file the game opens in its folder, a FIFO or a link each, at once:
// the game starts, plays a level, exits, says why for each, and writes
// through no link.
TEST_F(DataFolderTest, FifosAndLinksInPlaceOfDataFilesAreRefusedAndNothingHangs) {
    const std::vector<std::string> files = {
        "prefs.sqlite3", "SaveGame1",      "SaveGameTime1",  "log.txt",         "player.json",
        "window.txt",    "outbox.sqlite3", "advertising_id", "analytics.jsonl", "gameservices.sqlite3-wal"};
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFOs" : "links");
        fs::remove_all(Path("data"));
        fs::create_directories(Path("data"));
        const fs::path victim = Path("system-file");
        std::ofstream(victim) << "precious\n";
        for (const auto& f : files) {
            if (fifo)
                ASSERT_EQ(::mkfifo((Path("data") / f).c_str(), 0600), 0);
            else
                fs::create_symlink(victim, Path("data") / f);
            // The temporary names a writer of the last version used, as links too.
            fs::create_symlink(victim, Path("data") / (f + ".tmp"));
        }
        Result r = Run("run", {"--headless", "--data-dir", Data(), "--autoplay", "--levels", "1"});
        EXPECT_EQ(r.code, 0) << r.err;
        for (const char* refused :
             {"log.txt", "prefs.sqlite3", "SaveGame1", "SaveGameTime1", "player.json"}) {
            const std::string why = fifo ? "is a FIFO, refused" : "is a symbolic link, refused";
            EXPECT_NE(r.err.find(std::string(refused) + ": " + why), std::string::npos) << refused << "\n"
                                                                                        << r.err;
        }
        EXPECT_NE(r.out.find("1 levels"), std::string::npos) << r.out;
        EXPECT_EQ(Slurp(victim), "precious\n");
        for (const auto& f : files) {
            EXPECT_EQ(fs::symlink_status(Path("data") / f).type(),
                      fifo ? fs::file_type::fifo : fs::file_type::symlink)
                << f;
            EXPECT_FALSE(fs::exists(fs::symlink_status(Path("data") / (f + ".tmp"))))
                << "stale " << f << ".tmp";
        }
    }
}

// A store we may not open (mode 000, owned by root after a run with sudo) is
// the player's all the same: left where and as it is, the game plays on in
// memory and says so. Root opens anything, so the game runs as nobody.
TEST_F(DataFolderTest, AStoreThatCannotBeOpenedIsLeftAsItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the folder to another user";
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "setpriv is missing (util-linux)";
    const std::string asNobody = "/usr/bin/setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    const std::string binary = wp::apptest::Quote(std::string(WP_BINARY_DIR) + "/app/whiskerpop");
    if (std::system((asNobody + binary + " --version >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "nobody may not run the binary where this build lies";
    auto set = WriteScript("set.txt", "pref set COIN 4321\npref set HIGHSCORE 77000\n");
    ASSERT_EQ(Run("set", {"--headless", "--data-dir", Data(), "--script", set.string()}).code, 0);
    const fs::path store = Path("data") / "prefs.sqlite3";
    const std::string before = Slurp(store);
    ASSERT_EQ(::chown(dir_.c_str(), 65534, 65534), 0);
    for (auto& e : fs::recursive_directory_iterator(Path("data")))
        ASSERT_EQ(::chown(e.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(Path("data").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(store.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(store.c_str(), 0), 0);

    auto play = WriteScript("play.txt", "pref get COIN\npref set COIN 5\n");
    ::chmod(play.c_str(), 0644);
    std::string cmd = asNobody + binary + " --headless --data-dir " + wp::apptest::Quote(Data()) +
                      " --script " + wp::apptest::Quote(play.string());
    cmd += ">" + wp::apptest::Quote(Path("nobody.out").string()) + " 2>" +
           wp::apptest::Quote(Path("nobody.err").string());
    int status = std::system(cmd.c_str());
    const std::string err = Slurp(Path("nobody.err"));
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << err;
    EXPECT_NE(err.find("prefs.sqlite3: Permission denied); the file is left as it is"), std::string::npos)
        << err;
    EXPECT_EQ(Slurp(Path("nobody.out")), "COIN=0\n");

    ::chmod(store.c_str(), 0600);
    EXPECT_EQ(Slurp(store), before);
    EXPECT_FALSE(fs::exists(Path("data") / "prefs.sqlite3.damaged-1"));
    auto get = WriteScript("get.txt", "pref get COIN\npref get HIGHSCORE\n");
    EXPECT_EQ(Run("get", {"--headless", "--data-dir", Data(), "--script", get.string()}).out,
              "COIN=4321\nHIGHSCORE=77000\n");

    // A folder the player may read but not write (root's, after a sudo run):
    // this run plays with the stored values, in memory.
    for (auto& e : fs::recursive_directory_iterator(Path("data"))) ::chmod(e.path().c_str(), 0644);
    ASSERT_EQ(::chown(Path("data").c_str(), 0, 0), 0);
    ::chmod(Path("data").c_str(), 0755);
    const std::string shown = Slurp(store);
    ::chmod(get.c_str(), 0644);
    std::system((asNobody + binary + " --headless --data-dir " + wp::apptest::Quote(Data()) + " --script " +
                 wp::apptest::Quote(get.string()) + " >" + wp::apptest::Quote(Path("ro.out").string()) +
                 " 2>/dev/null")
                    .c_str());
    EXPECT_EQ(Slurp(Path("ro.out")), "COIN=4321\nHIGHSCORE=77000\n");
    EXPECT_EQ(Slurp(store), shown);
}

}  // namespace
