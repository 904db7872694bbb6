#pragma once

#include <string>

namespace wp {

// The folder of the game's files (fonts, settings), found next to the
// executable: the build tree's assets/, an install prefix's
// share/whiskerpop/assets, or the package's share/games/whiskerpop/assets.
// Empty when none is there.
std::string FindAssetDir();

}  // namespace wp
