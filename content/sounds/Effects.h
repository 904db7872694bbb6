/*
 * Declares one parameterless maker per sound effect; all share one signature, so the bank can list
 * them in a table of function pointers.
 */
#pragma once

#include "engine/Components.h"

namespace wp::effects {

AudioClip ButtonClick();
AudioClip CatPop();
AudioClip CatLand();
AudioClip Bomb();
AudioClip Rocket();
AudioClip Paw();
AudioClip Rainbow();
AudioClip Swap();
AudioClip UseSkill();
AudioClip GameWin();
AudioClip GameLose();
AudioClip ClearStart();
AudioClip Talk();
AudioClip Gift();
AudioClip Wheel();
AudioClip Meow();
AudioClip BigMeow();
AudioClip Reward();

}  // namespace wp::effects
