#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/sdl/FrameFence.h"
#include "platform/sdl/TreeRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;
struct _SDL_Joystick;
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
        // A key press (SDL's key name: "Escape", "P", "M"); returns false to
        // close the window. Unset, Escape closes it and other keys do nothing.
        std::function<bool(std::string_view key)> onKey{};
        // A controller button pressed (SDL's name: "a", "start", "dpup"); the left
        // stick pushed past half way comes as the d-pad's direction.
        std::function<void(std::string_view button)> onButton{};
        // The window's size as it closes, in window coordinates (what windowW/H take).
        std::function<void(int w, int h)> onClose{};
        // Shown over the screen's place as soon as the window opens, until the
        // first frame is drawn; clear: nothing is shown till then.
        Color launch = Color::Clear();
    };
    DesktopBackend(Config config, FontFiles fonts);
    ~DesktopBackend() override;
    // The scale the emulated screen will be drawn at in the window made for the
    // config, known before the window is made (rasters can start early).
    static float FitScale(const Config& config);

    bool Ok() const { return renderer_ != nullptr; }
    const std::string& Error() const { return error_; }
    SDL_Window* Window() const { return window_; }
    TreeRenderer& Tree() { return *tree_; }
    // Window coordinates to emulated screen pixels, and back.
    Vec2 WindowToScreen(Vec2 windowPoint) const;
    Vec2 ScreenToWindow(Vec2 screenPoint) const;
    // The window's size now, in window coordinates (what Config::windowW/H take).
    void WindowSize(int& w, int& h) const;

    bool PollEvents(Engine& engine) override;
    float NextFrameTime() override;
    void Present(Engine& engine) override;
    void AwaitNextFrame(Engine& engine, bool mayRest) override;
    bool TakeFocusLost() override { return std::exchange(focusLost_, false); }
    bool TakeWarmed() override { return std::exchange(warmed_, false); }
    bool Warming() const override { return warming_; }
    bool Headless() const override { return false; }
    std::uint64_t Presented() const { return presented_; }

    // A controller made in software (SDL's virtual joystick), seen by the game
    // as any controller plugged in: for trying controller play without one.
    // Each gives "" or what went wrong.
    std::string AttachVirtualController();
    std::string DetachVirtualController();
    // Holds the button down until the events after this have been read.
    std::string PressVirtual(std::string_view button);

    // A frame never advances the game by more than this, so a stall (a
    // dragged window, a breakpoint) does not teleport animations.
    static constexpr float kMaxFrameTime = 1.0f / 15.0f;
    // Idle animations stop after this long without input.
    static constexpr double kIdleAnimationSeconds = 10;
    // The longest rest between two frames: what other threads hand the main
    // loop (ad network events, answers) is looked for at least this often.
    static constexpr double kMaxRest = 0.25;

  private:
    void HandlePointer(Engine& engine, const SDL_Event& ev);
    void FitOutput();
    void ShowLaunch();
    void OpenControllers();
    static bool StartVideo();
    static void WindowSizeFor(const Config& config, int& w, int& h);

    bool HandleKey(int sym);
    void HandleController(const SDL_Event& ev);
    void HandleStick(int axis, int value);
    double Seconds(std::uint64_t ticks) const;
    void HandleWindow(Engine& engine, int event);

    Config config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TreeRenderer> tree_;
    std::unique_ptr<FrameFence> fence_;
    std::string error_;
    std::uint64_t lastCounter_ = 0, frameStart_ = 0;
    double rested_ = 0;      // seconds of the coming frame spent resting: real, never clamped
    bool drawAgain_ = true;  // the window needs its picture again (first shown, exposed, resized)
    bool drewThisFrame_ = false;
    bool warming_ = false;  // the tree's background rasters are not all made yet
    bool warmed_ = false;   // they have all been made since TakeWarmed
    bool focusLost_ = false;
    bool controllersTried_ = false;
    std::uint64_t shown_ = 0;  // the digest of the picture on show
    std::uint64_t presented_ = 0;
    float outputScale_ = 1, pixelsPerWindowUnit_ = 1;
    Vec2 outputOffset_;
    std::int64_t finger_ = -1;                       // the finger that acts as the pointer
    std::vector<_SDL_GameController*> controllers_;  // open, as plugged in
    int stick_[2] = {0, 0};                          // the left stick's x and y: -1, 0 or 1
    _SDL_Joystick* virtual_ = nullptr;
    int virtualIndex_ = -1;
    std::vector<int> virtualHeld_;  // buttons to let go once the events have been read
};

}  // namespace wp
