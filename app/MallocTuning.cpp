#include "app/MallocTuning.h"

#include <malloc.h>

namespace wp {

void TuneMalloc() {
#ifdef __GLIBC__
    // Rasters, textures and their uploads (tens of kilobytes to 8 MB) are made
    // and dropped all through play. Each mapped block freed raises glibc's mmap
    // threshold to its size (up to 32 MB), after which such blocks come from the
    // heap and the worker threads' arenas, whose holes stay resident: over ten
    // levels that kept some 35 to 40 MB no one used. Set explicitly, the threshold
    // stays put: every block past it is mapped and goes back when freed. Below
    // 128 KB the renderer's per-frame blocks would be mapped anew every frame.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Set so, glibc's trim threshold no longer follows along either and stays
    // at 128 KB: the renderer's per-frame blocks freed at the heap's top gave
    // it back and took it again every frame (thousands of brk calls and page
    // faults a second). Half a megabyte of slack at the top ends that; more only
    // stays resident at the peak.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024);
    // Every thread that ever allocated (the driver's rasterisers, the sound and
    // raster workers) otherwise gets an arena of its own, each keeping a few
    // hundred kilobytes of free memory resident: some 4 MB over a game. The
    // workers spend their time drawing, not allocating, so two arenas serve them.
    mallopt(M_ARENA_MAX, 2);
#endif
}

void ReleaseFreeHeap() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace wp
