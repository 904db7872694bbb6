#pragma once

#include <string>

namespace wp {

// Where the game keeps its preferences, saved boards and logs.
class DataFolder {
  public:
    // $XDG_DATA_HOME/whiskerpop/, else ~/.local/share/whiskerpop/, else ./
    static std::string Default();
    // The folder as the game uses it: always ending with '/', so the saved
    // boards' "folder + name" lands inside it.
    static std::string Normalise(std::string folder);
    // Creates the folder and its parents; false (with a reason) if it cannot.
    static bool Ensure(const std::string& folder, std::string* error);
};

}  // namespace wp
