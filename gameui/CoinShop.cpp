/*
 * Sells the four items for coins kept in the preference store. A button handler picks its offer by
 * item id and hands it to Buy, which checks the balance, moves coins and stock in the store, then
 * runs the TextSkill hook and repaints the shop. Prices are read through the items table's
 * pointers on every use, so the check, the charge and the greying all follow the current price.
 */
#include "gameui/CoinShop.h"

#include <array>

#include "audio/Audiomanager.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "gameui/ItemSlots.h"
#include "gameui/UIGame.h"
#include "persistence/StringData.h"

namespace wp {

// An item's offer: its price, stock and count come from the items table.
struct CoinShop::Offer {
    ItemId item;
    Element* CoinShop::*pill;
};

namespace {

// OfferOf uses the item id as an index, so the row at position n must hold the item whose id is n.
constexpr std::array<CoinShop::Offer, kItemCount> kOffers = {{
    {ItemId::Paw, &CoinShop::pillPaw},
    {ItemId::Rerange, &CoinShop::pillRerange},
    {ItemId::Bomb, &CoinShop::pillBomb},
    {ItemId::Rainbow, &CoinShop::pillRainbow},
}};
static_assert(OneRowPerItem(kOffers, &CoinShop::Offer::item));
const CoinShop::Offer& OfferOf(ItemId id) {
    return kOffers[static_cast<std::size_t>(id)];
}

const Sprite* IconOf(Element* button) {
    Element* icon = button ? button->Find("Icon") : nullptr;
    return icon && icon->GetImage() ? icon->GetImage()->sprite : nullptr;
}

}  // namespace

// A purchase the player cannot afford changes nothing; its pill shakes "no".
void CoinShop::Buy(const Offer& offer) {
    const ItemRow& item = Item(offer.item);
    const int coins = PreferenceStore::GetInt(StringData::COIN);
    if (coins < *item.price) {
        Audiomanager::PlayNoMatch();
        if (Element* pill = this->*offer.pill)
            GetEngine().Tweens().PunchPosition(*pill, {18, 0, 0}, 0.4f, 10, 1);
        return;
    }
    Audiomanager::PlayClipMoew();
    // Both store writes come before the hook, because the game screen's listener rereads coins and
    // stock from there.
    PreferenceStore::AddInt(StringData::COIN, -*item.price);
    PreferenceStore::AddInt(item.stockKey, item.perPurchase);
    if (CoinShop::TextSkill.Count() > 0) CoinShop::TextSkill.Invoke();
    ShowBalance();
    if (game) {
        Element* button = game->*SlotOf(offer.item).button;
        game->FlyPurchase(IconOf(button), item.perPurchase, button);
    }
}

void CoinShop::OnEnable() {
    ShowBalance();
}

void CoinShop::ShowBalance() {
    const int coins = PreferenceStore::GetInt(StringData::COIN);
    SetLabel(txtCoin, FormatNumber(coins));
    // One purchase can put other offers out of reach, so every pill is recoloured, not just the
    // one pressed.
    for (const Offer& o : kOffers)
        if (Element* pill = this->*o.pill; pill && pill->GetImage())
            pill->GetImage()->color = coins < *Item(o.item).price ? kUnaffordable : Color::White();
}

void CoinShop::BuyCoinItemPaw() {
    Buy(OfferOf(ItemId::Paw));
}
void CoinShop::BuyCoinItemBomb() {
    Buy(OfferOf(ItemId::Bomb));
}
void CoinShop::BuyCoinItemRerange() {
    Buy(OfferOf(ItemId::Rerange));
}
void CoinShop::BuyCoinItemCatRainBow() {
    Buy(OfferOf(ItemId::Rainbow));
}

}  // namespace wp
