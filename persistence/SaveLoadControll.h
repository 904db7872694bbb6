#pragma once

#include <string_view>

#include "engine/Behaviour.h"

namespace wp {

class Data;

// Keeps a readable board file for each mode: creates a missing or unreadable
// one at start-up and deals a fresh board into a mode's file when its board ends.
// Data must be created before it (its Awake uses Data::Instance).
class SaveLoadControll : public Behaviour {
  public:
    static inline SaveLoadControll* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Fresh board with the clock at 0 into the score-mode file.
    void ResetDataScore();
    // Fresh board into the time-mode file; the clock keeps whatever Data holds.
    void ResetDataTime();

    // Each cell a yellow, purple, blue or green cat; never white, never empty.
    static void FreshBoard(Data& data);

  private:
    static void EnsureFile(std::string_view name);
};

}  // namespace wp
