#pragma once

#include "board/Items.h"
#include "engine/Behaviour.h"
#include "engine/Hook.h"
#include "engine/Math.h"

namespace wp {

class Element;
class UIGame;

// The coin shop's buy buttons. A purchase runs TextSkill afterwards so the
// live game screen refreshes its stock labels.
class CoinShop : public Behaviour {
  public:
    static inline Hook<> TextSkill;

    // The balance shown on the shop itself.
    Element* txtCoin = nullptr;
    // Each offer's buy pill, greyed while the player cannot afford it.
    Element* pillPaw = nullptr;
    Element* pillBomb = nullptr;
    Element* pillRerange = nullptr;
    Element* pillRainbow = nullptr;
    // The screen whose item buttons the bought items fly to.
    UIGame* game = nullptr;

    void OnEnable() override;

    void BuyCoinItemPaw();
    void BuyCoinItemBomb();
    void BuyCoinItemRerange();
    void BuyCoinItemCatRainBow();

    static constexpr Color kUnaffordable = {0.75f, 0.75f, 0.75f, 0.5f};
    struct Offer;

  private:
    void Buy(const Offer& offer);
    void ShowBalance();
};

}  // namespace wp
