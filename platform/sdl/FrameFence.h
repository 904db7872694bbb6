#pragma once

struct SDL_Renderer;

namespace wp {

// Keeps the GL renderer at most one frame ahead of the rasteriser. A software
// GL (llvmpipe) queues every presented frame whose drawing is not done yet and
// holds each queued frame's binned commands, tens of megabytes apiece; a loop
// that does not wait on the display (an offscreen or virtual one) ran dozens of
// frames ahead and held over a gigabyte. Waiting, after presenting a frame, for
// the one before it keeps the rasteriser busy while the next is recorded.
// Does nothing on a renderer that is not GL or a GL without fences.
class FrameFence {
  public:
    explicit FrameFence(SDL_Renderer* renderer);
    ~FrameFence();
    FrameFence(const FrameFence&) = delete;
    FrameFence& operator=(const FrameFence&) = delete;

    // After each present.
    void Presented();
    bool Active() const { return fence_ != nullptr; }

  private:
    using Sync = struct __GLsync*;
    Sync (*fence_)(unsigned, unsigned) = nullptr;
    unsigned (*wait_)(Sync, unsigned, unsigned long long) = nullptr;
    void (*delete_)(Sync) = nullptr;
    Sync previous_ = nullptr;
};

}  // namespace wp
