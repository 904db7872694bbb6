/*
 * Starts redis-server, a Sentinel and the built whiskerpop-server as child processes on loopback,
 * each in the folder it was given. A process counts as started once an expected phrase appears in
 * its output, within a time limit. The Redis starts choose a port beforehand and retry with
 * another one, while the game server picks its own port and its log tells which. LoadConfig is a
 * separate short run of the same binary that fills Redis before a server uses it.
 */
#include "support/GameServer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace wp::test {

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(10);

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    // The bound includes dirs.size() so that the last entry is read as well: for "/bin:/usr/bin"
    // from goes 0, 5 and then 14, which is past the size of 13 and ends the loop.
    for (std::size_t from = 0; from <= dirs.size();) {
        std::size_t colon = dirs.find(':', from);
        if (colon == std::string::npos) colon = dirs.size();
        if (::access((dirs.substr(from, colon - from) + "/" + program).c_str(), X_OK) == 0) return true;
        from = colon + 1;
    }
    return false;
}

}  // namespace

bool RedisNode::Available() {
    return OnPath("redis-server");
}

bool RedisNode::Start(const std::vector<std::string>& extra) {
    std::filesystem::create_directories(dir_);
    // A free port may be taken between the look and the start: try a few.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreePort();
        // Saving and the append-only file are off, so nothing is persisted unless a test asks for
        // it. Staying in the foreground keeps the server the very process that Kill, Stop and Pid
        // act on.
        std::vector<std::string> args = {"redis-server",
                                         "--port",
                                         std::to_string(port_),
                                         "--bind",
                                         "127.0.0.1",
                                         "--dir",
                                         dir_.string(),
                                         "--save",
                                         "",
                                         "--appendonly",
                                         "no",
                                         "--daemonize",
                                         "no",
                                         "--protected-mode",
                                         "no"};
        // Placed last because redis-server lets a later option win, so a test's "--appendonly yes"
        // replaces the "no" above.
        args.insert(args.end(), extra.begin(), extra.end());
        if (!process_.Start(args, dir_ / "redis.log")) return false;
        std::string rest;
        if (process_.WaitFor("Ready to accept connections", rest, kStartTimeout)) return true;
        // Ends the child that never became ready before process_ is used for the next attempt.
        process_.Kill();
    }
    return false;
}

// Sentinel reconnects to a node at most once a second, also to a primary it has
// just promoted: a down-after below that (plus a round trip on a busy machine)
// takes the new primary for dead and fails over again, to whichever replica is left.
bool RedisNode::StartSentinel(int primaryPort) {
    std::filesystem::create_directories(dir_);
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreePort();
        // Written anew for each attempt, as the port differs and Sentinel rewrites its own
        // configuration file. The stream is a temporary, so the file is closed before the process
        // starts. The 1 after the port is the quorum: this one Sentinel may declare the primary
        // down alone.
        std::ofstream(dir_ / "sentinel.conf") << "port " << port_ << "\nbind 127.0.0.1\ndir " << dir_.string()
                                              << "\nsentinel monitor whiskerpop 127.0.0.1 " << primaryPort
                                              << " 1\nsentinel down-after-milliseconds whiskerpop 2000\n"
                                                 "sentinel failover-timeout whiskerpop 2000\n";
        if (!process_.Start({"redis-server", (dir_ / "sentinel.conf").string(), "--sentinel"},
                            dir_ / "sentinel.log"))
            return false;
        std::string rest;
        if (process_.WaitFor("+monitor master whiskerpop", rest, kStartTimeout)) return true;
        process_.Kill();
    }
    return false;
}

std::filesystem::path ServerNode::Binary() {
    return std::filesystem::path(WP_BINARY_DIR) / "server" / "whiskerpop-server";
}

bool ServerNode::Start(const std::string& key, const std::vector<std::string>& args) {
    std::filesystem::create_directories(dir_);
    // The temporary stream closes at the end of this statement, so the whole key is on disk before
    // the server reads it.
    std::ofstream(dir_ / "key") << key;
    std::vector<std::string> all = {Binary().string(), "--key-file", (dir_ / "key").string(), "--listen",
                                    "127.0.0.1:0"};
    all.insert(all.end(), args.begin(), args.end());
    if (!process_.Start(all, dir_ / "server.log")) return false;
    std::string rest;
    if (!process_.WaitFor("listening on 127.0.0.1:", rest, kStartTimeout)) return false;
    // Port 0 above lets the system choose, so no retry is needed. The text after the matched
    // phrase begins with the port, and stoi stops at the first character that is not a digit.
    port_ = std::stoi(rest);
    return port_ > 0;
}

bool ServerNode::LoadConfig(const std::vector<std::string>& args, const std::filesystem::path& dir,
                            const std::filesystem::path& output) {
    std::vector<std::string> all = {Binary().string()};
    all.insert(all.end(), args.begin(), args.end());
    // The flags stand before the subcommand, and its folder comes last.
    all.insert(all.end(), {"load-config", dir.string()});
    ChildProcess run;
    if (!run.Start(all, output)) return false;
    std::string rest;
    return run.WaitFor("records loaded", rest, kStartTimeout);
}

}  // namespace wp::test
