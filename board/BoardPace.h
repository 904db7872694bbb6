#pragma once

namespace wp {

// How long the board's moves take. Fast play runs the pops, falls and slides
// 1.5x quicker; the time mode's clock keeps real seconds. Read from the
// player's setting at each step, so a change made on the pause card counts
// from the next move on.
struct BoardPace {
    static constexpr float kFast = 1.5f;
    static float Speed();
    static float Of(float seconds) { return seconds / Speed(); }
};

}  // namespace wp
