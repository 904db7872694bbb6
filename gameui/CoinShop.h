#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Hook.h"

namespace wp {

class Element;

// Prices, in coins, of one purchase of each item.
struct COIN {
    static inline std::int32_t COINPAW = 250;
    static inline std::int32_t COINBOMB = 200;
    static inline std::int32_t COINRERANGE = 200;
    static inline std::int32_t COINRAINBOW = 350;
};

// The coin shop's buy buttons. A purchase runs TextSkill afterwards so the
// live game screen refreshes its stock labels.
class CoinShop : public Behaviour {
  public:
    static inline Hook<> TextSkill;

    // The balance shown on the shop itself.
    Element* txtCoin = nullptr;

    void OnEnable() override;

    void BuyCoinItemPaw();
    void BuyCoinItemBomb();
    void BuyCoinItemRerange();
    void BuyCoinItemCatRainBow();

  private:
    void ShowBalance();
};

}  // namespace wp
