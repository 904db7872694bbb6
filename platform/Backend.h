#pragma once

#include <functional>
#include <string>

namespace wp {

class Engine;

// Where the frame loop runs: a window on the desktop, or nowhere (headless).
// The loop per frame: PollEvents, the script, the session's step (which
// presents), then AwaitNextFrame.
class Backend {
  public:
    // Draws the current trees somewhere off the screen and writes a PNG; "" or the error.
    using Snapshot = std::function<std::string(Engine& engine, const std::string& file)>;

    virtual ~Backend() = default;

    // Delivers pending input to the engine; false once the player has quit.
    virtual bool PollEvents(Engine& engine) = 0;
    // The time the coming frame advances the game by.
    virtual float NextFrameTime() = 0;
    // Draws the trees and shows them (where the picture has changed).
    virtual void Present(Engine& engine) = 0;
    // Holds the loop until the next frame is due. mayRest: nothing outside the
    // engine (a script, commands on standard input) needs the frames meanwhile.
    virtual void AwaitNextFrame(Engine&, bool /*mayRest*/) {}
    // True once after the window lost the focus (the player may be leaving).
    virtual bool TakeFocusLost() { return false; }
    // True once after the screen's rasters made in the background are all made.
    virtual bool TakeWarmed() { return false; }
    // The screen's rasters are still being made in the background.
    virtual bool Warming() const { return false; }
    virtual bool Headless() const = 0;

    // Pictures are drawn by whoever can draw; a backend alone has none to give.
    void SetSnapshot(Snapshot snapshot) { snapshot_ = std::move(snapshot); }
    std::string Screenshot(Engine& engine, const std::string& file) {
        return snapshot_ ? snapshot_(engine, file) : "not available";
    }

  private:
    Snapshot snapshot_;
};

}  // namespace wp
