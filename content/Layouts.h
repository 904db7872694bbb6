#pragma once

namespace wp {

class FixScreen;

// Board-plane layout: the board container's origin sits this far above the top
// edge of the canvas, so cats dropping in from the spawn height start off screen.
inline constexpr float kMapLift = 100;
// Heights, in canvas units, of the HUD at the top and the item row at the bottom.
inline constexpr float kHudHeight = 360;
inline constexpr float kSkillRowHeight = 300;

// The nineteen layout records, one per supported phone resolution.
void SetLayouts(FixScreen& fix);

}  // namespace wp
