#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/GameServer.h"

namespace httplib {
class Server;
}

namespace wp::test {

// The configuration service for the game's client: the real whiskerpop-server
// on a private Redis holding the records for `appId`; stopped when this goes
// away. With fault options it is a stand-in in this process instead, for what
// the real server never does: --status CODE (every answer that error),
// --delay-ms N, --garbage (a body that is not Base64), --huge BYTES, --wrap
// (Base64 in 76-character lines with white space around).
class ConfigServiceProcess {
  public:
    ConfigServiceProcess();
    ~ConfigServiceProcess();
    ConfigServiceProcess(const ConfigServiceProcess&) = delete;
    ConfigServiceProcess& operator=(const ConfigServiceProcess&) = delete;

    static bool Available() { return ServerNode::Available() && RedisNode::Available(); }

    // configPath/appsPath are plain JSON.
    bool Start(const std::string& key, const std::string& appId, const std::filesystem::path& configPath,
               const std::filesystem::path& appsPath, const std::vector<std::string>& faults = {});
    void Stop();
    int Port() const { return port_; }
    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Output() const;  // each query the service read, one field a line

  private:
    bool StartStandIn(const std::string& key, const std::string& config, const std::string& apps,
                      const std::vector<std::string>& faults);

    ScratchFolder dir_;
    std::unique_ptr<RedisNode> redis_;
    std::unique_ptr<ServerNode> server_;
    std::unique_ptr<httplib::Server> standIn_;
    std::thread standInThread_;
    std::shared_ptr<std::string> standInLog_;
    int port_ = 0;
};

}  // namespace wp::test
