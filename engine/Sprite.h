#pragma once

#include <string>

namespace wp {

// A picture the backend rasterises at whatever pixel size an element needs.
// The engine never reads the source; content fills it (SVG text).
struct Sprite {
    std::string name;
    std::string svg;
    float aspect = 1;  // width / height of the artwork
    // Raster pixels per drawn pixel. Artwork with no detail to lose (a soft
    // veil over the screen) is rasterised smaller and drawn scaled up.
    float rasterScale = 1;
    // Drawn from one raster at its element's layout size, whatever scale it is
    // shown at, and rasterised with the screen, before it is first shown: for
    // what pops in scaling (praise banners) or waits hidden until a moment
    // that must not stall (the panels and their titles).
    bool rasterAtRest = false;
};

}  // namespace wp
