#pragma once

namespace wp {

// Sets glibc malloc up for a game that makes and drops large pixel buffers
// all through play. Call first thing in main(), before any thread starts.
void TuneMalloc();

// Hands the heap's free pages back to the system, holes included, not only its
// top. A few milliseconds on a large heap: call where a frame may take them.
void ReleaseFreeHeap();

}  // namespace wp
