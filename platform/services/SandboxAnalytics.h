#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/Analytics.h"
#include "platform/files/RotatingFile.h"
#include "platform/services/SandboxSettings.h"

namespace wp {

// The analytics package of our own: the dependency check answers on a thread
// of its own with the status the sandbox settings name, and each event is
// appended as one JSON line to analytics.jsonl in the data folder, which is
// kept under a size like the log.
class SandboxAnalytics : public Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // `clock` gives the time written with each event (the game clock).
    SandboxAnalytics(std::string dataDir, AnalyticsSandbox settings, std::function<double()> clock);
    ~SandboxAnalytics() override;

    void CheckDependencies(CheckCallback done) override;
    void LogEvent(std::string_view name) override;

    const std::string& FilePath() const { return file_.Path(); }
    // Status value and name for a name of the settings file.
    static std::pair<int, std::string> StatusFor(const std::string& name);

private:
    RotatingFile file_;
    AnalyticsSandbox settings_;
    std::function<double()> clock_;
    std::vector<std::jthread> checks_;  // stopped and joined on destruction
};

}  // namespace wp
