// The real game, played headless from a script of taps, killed with SIGKILL at
// random moments and started again on the same data folder. After every kill
// both saved boards must read as boards (ours, and Mono's BinaryFormatter when
// installed), the preference database must pass SQLite's integrity check, and
// no counter the game printed may be lower in the store by more than the last
// tenth of a second of counting, which is all a kill may lose. Then the data folder on a full disk and on a
// read-only mount: a clear error line, the previous files whole, play goes on.
//
// WP_CRASH_KILLS sets the number of kills (default 20; 200 for the long run).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/PreferenceStore.h"
#include "persistence/Nrbf.h"
#include "persistence/PersistenceSupport.h"

namespace wp {
namespace {

using test::ReadBytes;
using test::TempFolder;

const char* const kBoards[] = {"SaveGame1", "SaveGameTime1"};
// Counters that only grow while the board is played.
const char* const kCounters[] = {"HIGHSCORE", "HIGHSCORETIME"};
// Counting commits every tenth of a second of game time: a value printed that
// long before the kill, and one frame more (the commit ends the frame), is on
// the disk. What was counted since may be lost, never more.
constexpr double kLostAtMost = PreferenceStore::kCommitInterval + 1.0 / 60;

std::string Game() {
    return std::string(WP_BINARY_DIR) + "/app/whiskerpop";
}

// A long session as a player resuming the game: a tap somewhere, a wait, and the counters printed after it.
std::string TapScript(int taps, unsigned seed) {
    std::mt19937 rng(seed);
    std::ostringstream s;
    // From the home screen to the saved board (a new one the first time), and its drop-in.
    s << "wait 0.5\nclick OnClickContinueButton\nwait 1.5\n";
    for (int i = 0; i < taps; ++i) {
        // A fresh arrangement now and then, so the board never runs out of moves.
        if (i % 10 == 0) {
            s << "set board";
            for (int r = 0; r < 10; ++r) {
                s << ' ';
                for (int c = 0; c < 10; ++c) s << "YPBGW"[rng() % 5];
            }
            s << "\n";
        }
        s << "tap " << rng() % 10 << " " << rng() % 10 << "\n"
          << "wait 0.2\ntime\n";
        for (const char* key : kCounters) s << "pref get " << key << "\n";
    }
    return s.str();
}

struct Session {
    int status = -1;  // as waitpid gives it
    std::string out, err;
    bool Killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
    bool ExitedOk() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    // For each key, the last value printed ("KEY=VALUE" lines) at least `age`
    // seconds of game time (from the "TIME=" lines) before the session's last print.
    std::map<std::string, long> PrintedBefore(double age) const {
        std::vector<std::tuple<double, std::string, long>> prints;
        double now = 0;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            auto eq = line.find('=');
            if (eq == std::string::npos || in.eof()) continue;  // a line cut by the kill is not a print
            std::string key = line.substr(0, eq);
            long value = std::atol(line.c_str() + eq + 1);
            if (key == "TIME")
                now = value / 1000.0;
            else
                prints.emplace_back(now, key, value);
        }
        std::map<std::string, long> before;
        for (auto& [t, key, value] : prints)
            if (t <= now - age + 1e-6) before[key] = value;
        return before;
    }
    std::map<std::string, long> LastPrinted() const { return PrintedBefore(0); }
};

// Starts the game; kills it after killAfter, or lets it finish when that is unset.
Session Play(const std::string& dataDir, const std::string& script, unsigned seed,
             std::optional<std::chrono::milliseconds> killAfter, const TempFolder& tmp) {
    const std::string outFile = tmp.Slash() + "out.txt", errFile = tmp.Slash() + "err.txt";
    pid_t pid = ::fork();
    if (pid == 0) {
        int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::string seedText = std::to_string(seed);
        ::execl(Game().c_str(), Game().c_str(), "--headless", "--data-dir", dataDir.c_str(), "--seed",
                seedText.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Session r;
    if (pid < 0) return r;
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        ::kill(pid, SIGKILL);
    }
    ::waitpid(pid, &r.status, 0);
    auto slurp = [](const std::string& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    return r;
}

// What our reader makes of a board file, or why it is not one.
std::string ReadBoard(const std::string& path, bool* ok) {
    auto bytes = ReadBytes(path);
    NrbfRead r = Nrbf::Read(bytes);
    *ok = r.info.has_value() && !r.info->CatType.empty();
    return r.info ? "" : r.error;
}

// "ok", or SQLite's complaint.
std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string e = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return e;
    }
    std::string result;
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] ? values[0] : "";
            return 0;
        },
        &result, nullptr);
    sqlite3_close(db);
    return result;
}

std::map<std::string, long> Stored(const std::string& path) {
    std::map<std::string, long> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            db, "SELECT key, value FROM prefs",
            [](void* out, int, char** v, char**) {
                (*static_cast<std::map<std::string, long>*>(out))[v[0]] = std::atol(v[1]);
                return 0;
            },
            &values, nullptr);
    sqlite3_close(db);
    return values;
}

bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Mono's BinaryFormatter reading every file; "" when each one read as a board.
std::string MonoReads(const std::vector<std::string>& files, const TempFolder& tmp) {
    std::string exe = tmp.Slash() + "WhiskerPop.exe";
    std::string compile = "mcs -nologo -out:" + exe + " " + test::Fixture("NrbfPeer.cs") + " >/dev/null 2>&1";
    if (std::system(compile.c_str()) != 0) return "the peer did not compile";
    std::string cmd = "mono " + exe + " read";
    for (const auto& f : files) cmd += " " + f;
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = ::pclose(p);
    std::istringstream lines(out);
    std::size_t boards = 0;
    for (std::string l; std::getline(lines, l);) boards += l.rfind("time=", 0) == 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || boards != files.size())
        return "mono read " + std::to_string(boards) + " of " + std::to_string(files.size()) + " boards:\n" +
               out;
    return {};
}

int Kills() {
    const char* v = std::getenv("WP_CRASH_KILLS");
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 20;
}

TEST(CrashSafety, KilledAtRandomMomentsLosesNothing) {
    TempFolder tmp;
    const std::string data = tmp.Slash() + "data/";
    const std::string script = tmp.Slash() + "taps.txt";
    std::ofstream(script) << TapScript(8000, 1);  // some seconds of play, headless frames being quick
    // A short session finished unkilled tells how long this build takes to start
    // (an instrumented build is slower), so the kills span start-up and play alike.
    const std::string shortScript = tmp.Slash() + "short.txt";
    std::ofstream(shortScript) << TapScript(3, 1);
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(Play(tmp.Slash() + "calibrate/", shortScript, 1, std::nullopt, tmp).ExitedOk());
    const int startMs = int(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count());
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> delayMs(30, 2 * startMs + 1500);

    std::map<std::string, long> printed;  // the highest value printed so far
    std::vector<std::string> snapshots;   // every board as a kill left it, for Mono
    bool boardsSeen[2] = {false, false};
    int killed = 0, mid = 0, lost = 0;
    const int kills = Kills();
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        Session r = Play(data, script, 100 + i, std::chrono::milliseconds(delayMs(rng)), tmp);
        ASSERT_TRUE(r.Killed() || r.ExitedOk()) << "status " << r.status << "\n" << r.err;
        killed += r.Killed();
        for (auto& [key, value] : r.PrintedBefore(kLostAtMost)) printed[key] = std::max(printed[key], value);
        const auto last = r.LastPrinted();
        for (auto& [key, value] : last) mid += key == kCounters[0] && value > 0;

        for (int b = 0; b < 2; ++b) {
            const std::string path = data + kBoards[b];
            if (!std::filesystem::exists(path)) {
                EXPECT_FALSE(boardsSeen[b]) << kBoards[b] << " vanished";
                continue;
            }
            boardsSeen[b] = true;
            bool ok = false;
            std::string why = ReadBoard(path, &ok);
            EXPECT_TRUE(ok) << kBoards[b] << ": " << why;
            snapshots.push_back(tmp.Slash() + "snap" + std::to_string(i) + "-" + kBoards[b]);
            std::filesystem::copy_file(path, snapshots.back());
        }
        const std::string prefs = data + "prefs.sqlite3";
        if (!std::filesystem::exists(prefs)) continue;
        EXPECT_EQ(IntegrityCheck(prefs), "ok");
        auto stored = Stored(prefs);
        for (auto& [key, value] : printed)
            EXPECT_GE(stored[key], value)
                << key << " was printed as " << value << " over 0.1 s before the kill";
        for (auto& [key, value] : last) lost += stored[key] < value;
    }
    EXPECT_GT(killed, kills / 2) << "the game ended on its own before most kills";
    EXPECT_GT(mid, 0) << "no kill came after a point was scored";
    EXPECT_TRUE(boardsSeen[0] && boardsSeen[1]);
    if (Have("mcs") && Have("mono")) {
        EXPECT_EQ(MonoReads(snapshots, tmp), "");
    }
    std::printf(
        "[ crash ] %d runs, %d killed before their script ended, %zu board files read after kills, "
        "highest score printed %ld, %d counters stored below their last print (made under %.3f s before the "
        "kill)\n",
        kills, killed, snapshots.size(), printed[kCounters[0]], lost, kLostAtMost);
}

// A folder of its own mounted for the test; unmounted when done.
class Mount {
  public:
    Mount(const std::string& at, const char* type, const char* source, unsigned long flags,
          const char* options)
        : at_(at) {
        std::filesystem::create_directories(at);
        ok_ = ::mount(source, at.c_str(), type, flags, options) == 0;
        if (!ok_) why_ = std::strerror(errno);
    }
    ~Mount() {
        if (ok_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool Ok() const { return ok_; }
    const std::string& Why() const { return why_; }
    // A bind mount turns read-only only on a remount.
    bool RemountReadOnly() {
        return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }

  private:
    std::string at_, why_;
    bool ok_ = false;
};

struct Snapshot {
    std::vector<std::uint8_t> boards[2];
    std::map<std::string, long> prefs;
};

Snapshot Take(const std::string& dir) {
    Snapshot s;
    for (int b = 0; b < 2; ++b) s.boards[b] = ReadBytes(dir + kBoards[b]);
    s.prefs = Stored(dir + "prefs.sqlite3");
    return s;
}

// Plays a first session so every file exists, and returns what it left.
Snapshot FirstSession(const std::string& dir, const TempFolder& tmp) {
    const std::string script = tmp.Slash() + "first.txt";
    std::ofstream(script) << TapScript(20, 5);
    Session r = Play(dir, script, 9, std::nullopt, tmp);
    EXPECT_TRUE(r.ExitedOk()) << r.err;
    Snapshot s = Take(dir);
    for (int b = 0; b < 2; ++b) EXPECT_FALSE(s.boards[b].empty()) << kBoards[b];
    return s;
}

// The second session on the troubled folder: it must finish its script,
// printing counters that keep rising, and leave the earlier files whole.
void SecondSessionPlaysOn(const std::string& dir, const Snapshot& before, const TempFolder& tmp,
                          const std::string& errorLine) {
    const std::string script = tmp.Slash() + "second.txt";
    std::ofstream(script) << TapScript(40, 6);
    Session r = Play(dir, script, 10, std::nullopt, tmp);
    EXPECT_TRUE(r.ExitedOk()) << "status " << r.status << "\n" << r.err;
    EXPECT_NE(r.err.find(errorLine), std::string::npos) << r.err;
    if (std::getenv("WP_CRASH_VERBOSE")) std::printf("%s", r.err.c_str());
    EXPECT_GT(r.LastPrinted()[kCounters[0]], 0) << "the board was not played:\n" << r.out;
    Snapshot after = Take(dir);
    for (int b = 0; b < 2; ++b) {
        bool ok = false;
        std::string why = ReadBoard(dir + kBoards[b], &ok);
        EXPECT_TRUE(ok) << kBoards[b] << ": " << why;
        EXPECT_EQ(after.boards[b], before.boards[b]) << kBoards[b] << " changed";
    }
    EXPECT_EQ(IntegrityCheck(dir + "prefs.sqlite3"), "ok");
    for (auto& [key, value] : before.prefs) EXPECT_GE(after.prefs[key], value) << key;
}

TEST(CrashSafety, FullDiskKeepsTheFilesAndPlaysOn) {
    TempFolder tmp;
    const std::string dir = tmp.Slash() + "small/";
    Mount disk(dir, "tmpfs", "tmpfs", 0, "size=2m");
    if (!disk.Ok()) GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk.Why() << ")";
    Snapshot before = FirstSession(dir, tmp);
    {  // fill every block left
        std::ofstream fill(dir + "filler", std::ios::binary);
        std::vector<char> block(64 * 1024, 'x');
        while (fill.write(block.data(), std::streamsize(block.size())) && fill.flush()) {
        }
    }
    SecondSessionPlaysOn(dir, before, tmp, "No space left on device");
}

TEST(CrashSafety, ReadOnlyFolderKeepsTheFilesAndPlaysOn) {
    TempFolder tmp;
    const std::string dir = tmp.Slash() + "data/", view = tmp.Slash() + "readonly/";
    std::filesystem::create_directories(dir);
    Snapshot before = FirstSession(dir, tmp);
    Mount bind(view, nullptr, dir.c_str(), MS_BIND, nullptr);
    if (!bind.Ok()) GTEST_SKIP() << "cannot bind-mount a folder here (" << bind.Why() << ")";
    if (!bind.RemountReadOnly()) GTEST_SKIP() << "cannot make a bind mount read-only here";
    SecondSessionPlaysOn(view, before, tmp, "Read-only file system");
}

}  // namespace
}  // namespace wp
