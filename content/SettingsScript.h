#pragma once

namespace wp {

class Engine;

// Script commands of the settings, NAME one of music, effects, reduced_motion,
// speed, high_contrast, hint:
//   settings                  prints "settings NAME VALUE", one line each
//   settings set NAME VALUE   changes it the way the settings card does and
//                             prints its new line; a volume is 0 to 100, a
//                             switch on/off (speed: normal/fast), 1/0 or true/false
void RegisterSettingsCommands(Engine& engine);

}  // namespace wp
