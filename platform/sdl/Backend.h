#pragma once

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "platform/sdl/Offscreen.h"

namespace wp {

// Where the frame loop runs: a window on the desktop, or nowhere (headless).
// The loop per frame: PollEvents, the script, Engine::Frame(NextFrameTime()),
// Present, then the frame's board writes and the preference commit.
class Backend {
  public:
    explicit Backend(FontFiles fonts) : fonts_(std::move(fonts)) {}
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
    virtual bool Headless() const = 0;

    // Draws the current trees offscreen and writes a PNG; returns "" or the error.
    std::string Screenshot(Engine& engine, const std::string& file);

  protected:
    FontFiles fonts_;

  private:
    std::unique_ptr<Offscreen> offscreen_;
};

}  // namespace wp
