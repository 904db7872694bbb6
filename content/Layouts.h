#pragma once

#include <span>

#include "board/DistanceCat.h"

namespace wp {

class FixScreen;

// Board-plane layout: the board container's origin sits this far above the top
// edge of the canvas, so cats dropping in from the spawn height start off screen.
inline constexpr float kMapLift = 100;
// Height, in canvas units, of the HUD at the top; the board starts below it.
inline constexpr float kHudHeight = 430;
// The item row: square slots, with their stock badges standing out above them.
inline constexpr float kItemSlot = 190;
inline constexpr float kItemRowAbove = 105;  // from a slot's centre to the top of its badge
// Breathing room between the HUD, the board, the item row and the banner strip.
inline constexpr float kLayoutGap = 16;
inline constexpr float kSideMargin = 8;

// The game screen's layout for a phone of w x h pixels: the item row sits just
// above the banner strip, and the board takes the largest square that fits the
// canvas width and the height between the HUD and the item row, centred there.
DistanceCat FitGameLayout(int widthPx, int heightPx);

// The nineteen layout records of FixScreen with the phone resolution each is
// for, in the order the home and the game screens walk them.
struct LayoutRecord {
    DistanceCat FixScreen::*field;
    int w, h;
};
std::span<const LayoutRecord> LayoutRecords();

// The nineteen layout records, one per supported phone resolution, each fitted
// to its own resolution; the record this screen of w x h pixels picks is fitted
// to this screen, so a phone outside the list gets a layout of its own too.
void SetLayouts(FixScreen& fix, int screenW, int screenH);

}  // namespace wp
