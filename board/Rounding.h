#pragma once

#include <cmath>

namespace wp {

// The nearest whole number, a half going to the even neighbour (0.5 -> 0,
// 1.5 -> 2), whatever the floating-point rounding mode is.
inline int RoundHalfEven(float value) {
    const double v = value;
    double whole = std::floor(v);
    const double rest = v - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<int>(whole);
}

}  // namespace wp
