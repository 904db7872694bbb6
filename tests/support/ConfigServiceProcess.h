#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wp::test {

// The real config-service, started as a child process on 127.0.0.1 with a
// port of its own choosing; stopped when this goes away.
class ConfigServiceProcess {
  public:
    ConfigServiceProcess() = default;
    ~ConfigServiceProcess();
    ConfigServiceProcess(const ConfigServiceProcess&) = delete;
    ConfigServiceProcess& operator=(const ConfigServiceProcess&) = delete;

    static std::filesystem::path Binary();
    static bool Available() { return std::filesystem::exists(Binary()); }

    // Writes the key to a file of its own; configPath/appsPath are plain JSON.
    bool Start(const std::string& key, const std::filesystem::path& configPath,
               const std::filesystem::path& appsPath, const std::vector<std::string>& extraArgs = {});
    void Stop();
    int port() const { return port_; }
    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Output() const;  // what the service printed so far

  private:
    std::filesystem::path dir_;
    int pid_ = -1;
    int port_ = 0;
};

}  // namespace wp::test
