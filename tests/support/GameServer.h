#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace wp::test {

// A private redis-server on a free loopback port in a folder of its own; never
// the machine's own service.
class RedisNode {
  public:
    explicit RedisNode(std::filesystem::path dir) : dir_(std::move(dir)) {}
    static bool Available();
    // Extra arguments are redis-server options ("--appendonly", "yes", ...).
    bool Start(const std::vector<std::string>& extra = {});
    // A Sentinel watching the primary at `primaryPort` as master "whiskerpop".
    bool StartSentinel(int primaryPort);
    void Kill() { process_.Kill(); }
    void Stop() { process_.Stop(); }
    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string Output() const { return process_.Output(); }
    int Pid() const { return process_.Pid(); }

  private:
    std::filesystem::path dir_;
    ChildProcess process_;
    int port_ = 0;
};

// whiskerpop-server as built, on a port of its own choosing.
class ServerNode {
  public:
    explicit ServerNode(std::filesystem::path dir) : dir_(std::move(dir)) {}
    static std::filesystem::path Binary();
    static bool Available() { return std::filesystem::exists(Binary()); }
    // The key goes to a key file of its own; `args` are further flags (--redis ... etc.).
    bool Start(const std::string& key, const std::vector<std::string>& args);
    // Runs `whiskerpop-server <args> load-config DIR` to its end; true when it succeeded.
    static bool LoadConfig(const std::vector<std::string>& args, const std::filesystem::path& dir,
                           const std::filesystem::path& output);
    void Stop() { process_.Stop(); }
    void Kill() { process_.Kill(); }
    int Port() const { return port_; }
    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Output() const { return process_.Output(); }
    int Pid() const { return process_.Pid(); }

  private:
    std::filesystem::path dir_;
    ChildProcess process_;
    int port_ = 0;
};

}  // namespace wp::test
