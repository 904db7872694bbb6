#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace wp {

// The analytics package: a dependency check that must succeed before events
// count, and named events without parameters.
class Analytics {
  public:
    virtual ~Analytics() = default;
    // Status 0 means usable; the callback may run on any thread.
    using CheckCallback = std::function<void(int status, const std::string& statusName)>;
    virtual void CheckDependencies(CheckCallback done) = 0;
    virtual void LogEvent(std::string_view name) = 0;
};

}  // namespace wp
