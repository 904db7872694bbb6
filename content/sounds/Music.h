#pragma once

#include "engine/Components.h"

namespace wp::music {

// Background loops: each one's end runs straight into its start.
AudioClip SunnyPaws();   // bright, C major, 120 bpm
AudioClip NapInTheSun(); // mellow, F major, 112 bpm

// Every loop, in the order the scene lists them.
inline constexpr AudioClip (*kTracks[])() = {SunnyPaws, NapInTheSun};

}  // namespace wp::music
