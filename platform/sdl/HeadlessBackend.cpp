#include "platform/sdl/HeadlessBackend.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace wp {

namespace {
std::atomic<bool> stopRequested{false};
extern "C" void RequestStop(int) {
    stopRequested = true;
}
}  // namespace

HeadlessBackend::HeadlessBackend(const Config& config)
    : config_(config), dt_(1.0f / float(config.fps > 0 ? config.fps : 60)) {
    // Nothing here may reach for a display, whatever the environment says.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    stopRequested = false;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
}

HeadlessBackend::~HeadlessBackend() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

bool HeadlessBackend::PollEvents(Engine&) {
    return !stopRequested;
}

float HeadlessBackend::NextFrameTime() {
    if (config_.realtime) {
        auto now = std::chrono::steady_clock::now();
        if (!started_) next_ = now;
        // Frames keep to the wall clock; after a stall they catch up without sleeping.
        next_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<float>(dt_));
        if (next_ > now)
            std::this_thread::sleep_until(next_);
        else if (now - next_ > std::chrono::seconds(1))
            next_ = now;
    }
    started_ = true;
    return dt_;
}

}  // namespace wp
