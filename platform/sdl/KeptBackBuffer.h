#pragma once

namespace wp {

// Asks the GL surface current on this thread (an EGL one) to keep its picture
// from one buffer swap to the next, so a frame can redraw only what changed
// straight onto it. True when the surface promises to.
bool KeepBackBuffer();

}  // namespace wp
