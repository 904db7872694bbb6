#pragma once
// Runs another program and watches its standard output: when a line holding a
// marker first appears, and the peak resident memory once it has exited.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace wp::bench {

struct Spawned {
    bool ok = false;
    double markerMs = -1;  // from the spawn to the marker line
    double exitMs = -1;
    long peakRssKb = 0;
    std::string output;
};

// The folder of this executable, for finding its neighbours in the build.
inline std::filesystem::path ExeDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

inline Spawned Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     const std::string& marker) {
    Spawned out;
    int fds[2];
    if (::pipe(fds) != 0) return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 01 /*O_WRONLY*/, 0);
    // The given variables first: the first of a name is the one a program reads.
    std::vector<std::string> envs(env.begin(), env.end());
    for (char** e = environ; *e; ++e) envs.emplace_back(*e);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : envs) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    auto ms = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    pid_t pid = -1;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return out;
    }
    char buf[4096];
    std::size_t scanned = 0;
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) {
        out.output.append(buf, static_cast<std::size_t>(n));
        if (out.markerMs < 0 && out.output.find(marker, scanned > marker.size() ? scanned - marker.size()
                                                                                : 0) != std::string::npos)
            out.markerMs = ms();
        scanned = out.output.size();
    }
    ::close(fds[0]);
    int status = 0;
    rusage use{};
    ::wait4(pid, &status, 0, &use);
    out.exitMs = ms();
    out.peakRssKb = use.ru_maxrss;
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && out.markerMs >= 0;
    return out;
}

}  // namespace wp::bench
