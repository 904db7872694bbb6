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
};

}  // namespace wp
