/*
 * Gives analytics by local means: a dependency check whose result and delay come from the
 * settings, and an event log that appends JSON lines to a file. Each check runs on its own thread
 * with copies of what it needs, while LogEvent writes on its caller's thread.
 */
#include "platform/services/SandboxAnalytics.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "platform/files/DataFolder.h"

namespace wp {

namespace {
// The package's statuses, by value.
constexpr std::array<const char*, 8> kStatusNames = {
    "Available",           "UnavailableDisabled",       "UnavailableInvalid",  "UnavailableMissing",
    "UnavailablePermission", "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther"};
}  // namespace

SandboxAnalytics::SandboxAnalytics(std::string dataDir, AnalyticsSandbox settings, std::function<double()> clock)
    : file_(DataFolder::Normalise(std::move(dataDir)) + kFileName, DataFile::kPrivate),
      settings_(std::move(settings)),
      clock_(std::move(clock)) {}

SandboxAnalytics::~SandboxAnalytics() = default;  // jthreads ask to stop, then join

// The index in the table is the status value: "UnavailableMissing" gives 3. A name not in the
// table is logged and becomes 7.
std::pair<int, std::string> SandboxAnalytics::StatusFor(const std::string& name) {
    for (std::size_t i = 0; i < kStatusNames.size(); ++i)
        if (name == kStatusNames[i]) return {static_cast<int>(i), kStatusNames[i]};
    Log::Error("sandbox settings: unknown analytics status \"" + name + "\"; using UnavailableOther");
    return {7, kStatusNames[7]};
}

void SandboxAnalytics::CheckDependencies(CheckCallback done) {
    auto [status, name] = StatusFor(settings_.dependencyStatus);
    auto delay = std::chrono::milliseconds(std::max(0, settings_.checkMilliseconds));
    checks_.emplace_back([done = std::move(done), status, name, delay](std::stop_token stop) {
        // These serve only to sleep in a way that a stop request can end. The predicate is
        // constantly false, so wait_for returns false either way, and stop_requested tells a
        // shutdown from a finished wait.
        std::mutex m;
        std::condition_variable_any cv;
        std::unique_lock lock(m);
        // Waits the check's time unless the package is shut down first.
        if (cv.wait_for(lock, stop, delay, [] { return false; }) || stop.stop_requested()) return;
        if (done) done(status, name);
    });
}

void SandboxAnalytics::LogEvent(std::string_view name) {
    nlohmann::ordered_json line;
    line["time"] = clock_ ? clock_() : 0.0;
    line["name"] = std::string(name);
    // The replace handler substitutes invalid UTF-8 where dump would otherwise throw. Line breaks
    // in a name come out escaped, so an event stays on one line.
    if (!file_.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n'))
        Log::Error("analytics: cannot append to " + file_.LastError() + "; event " + std::string(name) + " lost");
}

}  // namespace wp
