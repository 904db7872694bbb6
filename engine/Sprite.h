#pragma once

#include <string>

namespace wp {

// A picture the backend rasterises at whatever pixel size an element needs.
// The engine never reads the source; content fills it (SVG text).
struct Sprite {
    std::string name;
    std::string svg;
    float aspect = 1;  // width / height of the artwork
};

}  // namespace wp
