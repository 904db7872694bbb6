#pragma once

#include <chrono>

#include "platform/Backend.h"

namespace wp {

// No window: a fixed frame time, optionally paced to the wall clock, and
// pictures only on request (screenshots).
class HeadlessBackend : public Backend {
  public:
    struct Config {
        int fps = 60;
        bool realtime = false;
    };
    explicit HeadlessBackend(const Config& config);
    ~HeadlessBackend() override;

    bool PollEvents(Engine& engine) override;  // false after SIGINT or SIGTERM
    float NextFrameTime() override;
    void Present(Engine&) override {}
    bool Headless() const override { return true; }

  private:
    Config config_;
    float dt_;
    std::chrono::steady_clock::time_point next_;
    bool started_ = false;
};

}  // namespace wp
