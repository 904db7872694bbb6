#include "gameui/CoinShop.h"

#include <string_view>

#include "audio/Audiomanager.h"
#include "engine/PreferenceStore.h"
#include "gameui/UIGame.h"
#include "persistence/StringData.h"

namespace wp {

namespace {

struct Offer {
    const std::int32_t* price;
    std::string_view stockKey;
    int items;
};

constexpr Offer kPaw{&COIN::COINPAW, StringData::PAWITEM, 1};
constexpr Offer kBomb{&COIN::COINBOMB, StringData::BOMBITEM, 2};
constexpr Offer kRerange{&COIN::COINRERANGE, StringData::RERANGEITEM, 2};
constexpr Offer kRainbow{&COIN::COINRAINBOW, StringData::RAINBOWITEM, 1};

// A purchase the player cannot afford does nothing at all.
bool Buy(const Offer& offer) {
    const int coins = PreferenceStore::GetInt(StringData::COIN);
    if (coins < *offer.price) return false;
    Audiomanager::PlayClipMoew();
    PreferenceStore::SetInt(StringData::COIN, coins - *offer.price);
    PreferenceStore::AddInt(offer.stockKey, offer.items);
    if (CoinShop::TextSkill.Count() > 0) CoinShop::TextSkill.Invoke();
    return true;
}

}  // namespace

void CoinShop::OnEnable() {
    ShowBalance();
}

void CoinShop::ShowBalance() {
    SetLabel(txtCoin, FormatNumber(PreferenceStore::GetInt(StringData::COIN)));
}

void CoinShop::BuyCoinItemPaw() {
    if (Buy(kPaw)) ShowBalance();
}
void CoinShop::BuyCoinItemBomb() {
    if (Buy(kBomb)) ShowBalance();
}
void CoinShop::BuyCoinItemRerange() {
    if (Buy(kRerange)) ShowBalance();
}
void CoinShop::BuyCoinItemCatRainBow() {
    if (Buy(kRainbow)) ShowBalance();
}

}  // namespace wp
