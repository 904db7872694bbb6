#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace wp::test {

// A program run by a test, its output (stdout and stderr) going to a file;
// stopped when this goes away.
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess() { Stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const std::vector<std::string>& args, const std::filesystem::path& output);
    // Waits until the output holds `marker` followed by a line end; gives what follows the marker.
    bool WaitFor(const std::string& marker, std::string& rest, std::chrono::milliseconds timeout);
    bool Running();
    void Stop();  // SIGTERM, then SIGKILL after two seconds
    void Kill();  // SIGKILL at once, as a crash would
    int Pid() const { return pid_; }
    std::string Output() const;

  private:
    void Reap(int signal, std::chrono::milliseconds grace);
    std::filesystem::path output_;
    int pid_ = -1;
};

// A folder of its own under the temporary folder, removed with this.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A loopback port nobody listens on right now.
int FreePort();

}  // namespace wp::test
