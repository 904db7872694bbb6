/*
 * Starts a program with its output going to a file, and lets a test wait for a line in that file,
 * ask whether the program still runs, and end it. The process id is the shared state: above 0 it
 * names a child not yet collected, and -1 means there is none. Running and Reap both collect the
 * child and reset the id, so no signal goes to a number the system may have given away. The
 * scratch folders and free ports that tests need are made here as well.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace wp::test {

bool ChildProcess::Start(const std::vector<std::string>& args, const std::filesystem::path& output) {
    Stop();
    output_ = output;
    // argv needs writable char pointers. They point into `copy`, which must live until the spawn
    // call is done.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string out = output.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The file is appended to, never emptied. A marker left by an earlier run would satisfy
    // WaitFor at once, so give each run a path of its own.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    pid_ = pid;
    return true;
}

// Reads the whole file again on each pass and takes the first marker. The line end is required so
// that a half-written value is not returned: with marker "port ", the text "port 80" gives nothing
// until its newline arrives, then "80".
bool ChildProcess::WaitFor(const std::string& marker, std::string& rest, std::chrono::milliseconds timeout) {
    auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        std::string text = Output();
        auto at = text.find(marker);
        if (at != std::string::npos) {
            auto end = text.find('\n', at);
            if (end != std::string::npos) {
                rest = text.substr(at + marker.size(), end - at - marker.size());
                return true;
            }
        }
        if (!Running()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool ChildProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
    return pid_ > 0;
}

// waitpid gives 0 while the child still runs. Once the grace time is over, SIGKILL ends it and the
// blocking wait collects it.
void ChildProcess::Reap(int signal, std::chrono::milliseconds grace) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    int status = 0;
    auto until = std::chrono::steady_clock::now() + grace;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
}

void ChildProcess::Stop() {
    Reap(SIGTERM, std::chrono::seconds(2));
}

void ChildProcess::Kill() {
    Reap(SIGKILL, std::chrono::seconds(2));
}

std::string ChildProcess::Output() const {
    std::ifstream in(output_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, and the counter separates
    // folders within one program.
    path_ = std::filesystem::temp_directory_path() /
            (prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The error_code form reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path_, ec);
}

int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which makes bind choose a free one; getsockname then tells which. If
    // either call fails the result is 0.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

}  // namespace wp::test
