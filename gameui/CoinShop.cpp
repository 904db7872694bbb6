#include "gameui/CoinShop.h"

#include <string_view>

#include "audio/Audiomanager.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "gameui/UIGame.h"
#include "persistence/StringData.h"

namespace wp {

struct CoinShop::Offer {
    const std::int32_t* price;
    std::string_view stockKey;
    int items;
    Element* CoinShop::*pill;
    Element* UIGame::*button;
};

namespace {

constexpr CoinShop::Offer kPaw{&COIN::COINPAW, StringData::PAWITEM, 1, &CoinShop::pillPaw,
                               &UIGame::PosBtnPaw};
constexpr CoinShop::Offer kBomb{&COIN::COINBOMB, StringData::BOMBITEM, 2, &CoinShop::pillBomb,
                                &UIGame::PosBtnBomb};
constexpr CoinShop::Offer kRerange{&COIN::COINRERANGE, StringData::RERANGEITEM, 2, &CoinShop::pillRerange,
                                   &UIGame::PosBtnExchange};
constexpr CoinShop::Offer kRainbow{&COIN::COINRAINBOW, StringData::RAINBOWITEM, 1, &CoinShop::pillRainbow,
                                   &UIGame::PosBtnCatRainBow};
constexpr const CoinShop::Offer* kOffers[] = {&kPaw, &kBomb, &kRerange, &kRainbow};

const Sprite* IconOf(Element* button) {
    Element* icon = button ? button->Find("Icon") : nullptr;
    return icon && icon->image() ? icon->image()->sprite : nullptr;
}

}  // namespace

// A purchase the player cannot afford changes nothing; its pill shakes "no".
void CoinShop::Buy(const Offer& offer) {
    const int coins = PreferenceStore::GetInt(StringData::COIN);
    if (coins < *offer.price) {
        Audiomanager::PlayNoMatch();
        if (Element* pill = this->*offer.pill)
            engine().tweens().PunchPosition(*pill, {18, 0, 0}, 0.4f, 10, 1);
        return;
    }
    Audiomanager::PlayClipMoew();
    PreferenceStore::AddInt(StringData::COIN, -*offer.price);
    PreferenceStore::AddInt(offer.stockKey, offer.items);
    if (CoinShop::TextSkill.Count() > 0) CoinShop::TextSkill.Invoke();
    ShowBalance();
    if (game) game->FlyPurchase(IconOf(game->*offer.button), offer.items, game->*offer.button);
}

void CoinShop::OnEnable() {
    ShowBalance();
}

void CoinShop::ShowBalance() {
    const int coins = PreferenceStore::GetInt(StringData::COIN);
    SetLabel(txtCoin, FormatNumber(coins));
    for (const Offer* o : kOffers)
        if (Element* pill = this->*o->pill; pill && pill->image())
            pill->image()->color = coins < *o->price ? kUnaffordable : Color::White();
}

void CoinShop::BuyCoinItemPaw() {
    Buy(kPaw);
}
void CoinShop::BuyCoinItemBomb() {
    Buy(kBomb);
}
void CoinShop::BuyCoinItemRerange() {
    Buy(kRerange);
}
void CoinShop::BuyCoinItemCatRainBow() {
    Buy(kRainbow);
}

}  // namespace wp
