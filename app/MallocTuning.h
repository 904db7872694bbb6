#pragma once

namespace wp {

// Sets glibc malloc up for a game that makes and drops large pixel buffers
// all through play. Call first thing in main(), before any thread starts.
void TuneMalloc();

}  // namespace wp
