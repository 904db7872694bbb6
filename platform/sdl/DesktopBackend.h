#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdl/Backend.h"
#include "platform/sdl/FrameFence.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace wp {

// A portrait window showing the emulated phone screen, scaled to fit the
// desktop. Mouse and touch both act as the one pointer.
class DesktopBackend : public Backend {
  public:
    struct Config {
        int screenW = 1080, screenH = 1920;
        int maxFps = 60;  // pacing when the display does not hold the loop to its refresh
        std::string title = "Whisker Pop";
        int windowW = 0, windowH = 0;  // a remembered window size; 0: fit the desktop
    };
    DesktopBackend(const Config& config, FontFiles fonts);
    ~DesktopBackend() override;

    bool Ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    SDL_Window* Window() const { return window_; }
    TreeRenderer& Tree() { return *tree_; }
    // The window's size now, in window coordinates (what Config::windowW/H take).
    void WindowSize(int& w, int& h) const;

    // A key press (SDL's key name: "Escape", "P", "M"); returns false to close
    // the window. Unset, Escape closes it and other keys do nothing.
    std::function<bool(std::string_view key)> onKey;

    bool PollEvents(Engine& engine) override;
    float NextFrameTime() override;
    void Present(Engine& engine) override;
    bool Headless() const override { return false; }

    // A frame never advances the game by more than this, so a stall (a
    // dragged window, a breakpoint) does not teleport animations.
    static constexpr float kMaxFrameTime = 1.0f / 15.0f;

  private:
    void HandlePointer(Engine& engine, const SDL_Event& ev);
    bool HandleKey(int sym);
    void HandleWindow(Engine& engine, int event);

    Config config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TreeRenderer> tree_;
    std::unique_ptr<FrameFence> fence_;
    std::string error_;
    std::uint64_t lastCounter_ = 0, frameStart_ = 0;
    std::int64_t finger_ = -1;  // the finger that acts as the pointer
};

}  // namespace wp
