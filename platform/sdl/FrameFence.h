#pragma once

struct SDL_Renderer;

namespace wp {

// Keeps the GL renderer from queueing frames: after each present it waits
// until that frame is drawn. A software GL (llvmpipe) holds each queued frame's
// binned commands, megabytes apiece; a loop that does not wait on the display
// (an offscreen or virtual one) ran dozens of frames ahead and held over a
// gigabyte. Letting one frame be drawn while the next is recorded kept another
// 12 MB for a millisecond of a frame's 16. A finish waits as a fence would,
// without the sync object the driver allocates for each fence.
// Does nothing on a renderer that is not GL.
class FrameFence {
  public:
    explicit FrameFence(SDL_Renderer* renderer);
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;

    // After each present.
    void Presented();
    bool Active() const { return finish_ != nullptr; }

  private:
    void (*finish_)() = nullptr;
};

}  // namespace wp
