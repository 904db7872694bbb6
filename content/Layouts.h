#pragma once

namespace wp {

class FixScreen;

// Board-plane layout: the board container's origin sits this far above the top
// edge of the canvas, so cats dropping in from the spawn height start off screen.
inline constexpr float kMapLift = 100;
// Height, in canvas units, of the HUD at the top; the board starts below it.
inline constexpr float kHudHeight = 360;

// The nineteen layout records, one per supported phone resolution.
void SetLayouts(FixScreen& fix);

}  // namespace wp
