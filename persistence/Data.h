#pragma once

#include <array>
#include <cstdint>

#include "engine/Behaviour.h"

namespace wp {

// The board as last saved or loaded, of either mode: one code per cell
// (row * columns + column) and the board clock.
class Data : public Behaviour {
  public:
    static constexpr int kCells = 100;
    static inline Data* Instance = nullptr;

    std::array<std::int32_t, kCells> CatType{};
    float time = 0;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace wp
