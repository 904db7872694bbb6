#pragma once

#include <optional>
#include <string>

namespace wp {

// The window size the player left the game at, kept as one line "WxH" in
// "window.txt" of the data folder, so a --data-dir profile keeps its own.
struct WindowMemory {
    int w = 0, h = 0;

    // Nothing (and no complaint beyond a log line) when the file is absent or
    // does not hold a sane size: the window then fits the desktop.
    static std::optional<WindowMemory> Read(const std::string& dataFolder);
    // Written beside and renamed over the old file; false if it cannot be.
    bool Write(const std::string& dataFolder) const;

    static constexpr const char* kFile = "window.txt";
    static constexpr int kMin = 64, kMax = 16384;
};

}  // namespace wp
