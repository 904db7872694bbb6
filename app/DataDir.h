#pragma once

#include <string>

namespace wp {

// The XDG data home's whiskerpop folder (~/.local/share/whiskerpop by default).
std::string DefaultDataDir();
// Creates the folder (and its parents) if missing; returns "" or why not.
std::string EnsureDir(const std::string& dir);

}  // namespace wp
