#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "ads/Analytics.h"

namespace wp {

// Analytics on this machine: the dependency check answers from a worker
// thread, as the phone package does; events are appended to a JSON Lines file.
class LocalAnalytics : public Analytics {
  public:
    struct Options {
        std::filesystem::path file;  // analytics.jsonl in the data folder
        int checkStatus = 0;         // what the dependency check reports; 0 is usable
        int checkDelayMs = 50;
    };
    explicit LocalAnalytics(Options options);
    ~LocalAnalytics() override;

    void CheckDependencies(CheckCallback done) override;
    void LogEvent(std::string_view name) override;

    static std::string StatusName(int status);

  private:
    Options options_;
    std::thread checker_;
    std::ofstream out_;
};

}  // namespace wp
