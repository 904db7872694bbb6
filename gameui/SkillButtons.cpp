#include <array>
#include <string_view>

#include "audio/Audiomanager.h"
#include "board/GameState.h"
#include "board/Items.h"
#include "board/PoolManager.h"
#include "engine/Element.h"
#include "engine/PreferenceStore.h"
#include "gameui/UIGame.h"
#include "persistence/DataTutorials.h"
#include "persistence/StringData.h"

namespace wp {

namespace {

// The argument of SetUpButtonSkillColor / SetUpTouchTutorials that names a button.
enum class Slot { Bomb, Exchange, Paw, CatRainbow };

void PutMarker(UIGame& ui, Slot slot) {
    ui.SetUpButtonSkillColor(slot == Slot::Bomb, slot == Slot::Exchange, slot == Slot::Paw,
                             slot == Slot::CatRainbow);
}
void RemoveOneMarker(UIGame&) {
    if (PoolManager::Instance) PoolManager::Instance->RemoveCatSkill();
}
void ClearMarkers(UIGame& ui) {
    ui.SetUpButtonSkillColor(false, false, false, false);
}

// How an item's button shows it; the flags and keys are the items table's.
struct SkillButton {
    ItemId item;
    Slot slot;
    bool tutorialTakesMarker;  // finishing the tutorial returns a marker to the pool
    void (*disarm)(UIGame&);   // how the marker goes when the item is disarmed
};

constexpr std::array<SkillButton, kItemCount> kButtons = {{
    {ItemId::Paw, Slot::Paw, false, RemoveOneMarker},
    {ItemId::Rerange, Slot::Exchange, true, RemoveOneMarker},
    {ItemId::Bomb, Slot::Bomb, true, ClearMarkers},
    {ItemId::Rainbow, Slot::CatRainbow, true, ClearMarkers},
}};
static_assert(OneRowPerItem(kButtons, &SkillButton::item));

bool AnyOther(const ItemRow& x, bool* ItemRow::*field) {
    for (const ItemRow& other : kItems)
        if (&other != &x && *(other.*field)) return true;
    return false;
}

void FinishTutorial(UIGame& ui, const SkillButton& b, const ItemRow& x) {
    ui.CloseTutorials();
    PreferenceStore::SetInt(x.tutorialKey, 1);
    *x.tutorial = false;
    if (b.tutorialTakesMarker) RemoveOneMarker(ui);
    ui.SetUpTouchTutorials(false, false, false, false);
}

// One press of an item button: arm it (paid from the stock at once), or
// disarm it and give the item back. An empty stock opens the shop instead.
void Press(UIGame& ui, ItemId id) {
    const SkillButton& b = kButtons[static_cast<std::size_t>(id)];
    const ItemRow& x = Item(id);
    if (AnyOther(x, &ItemRow::tutorial)) return;
    if (*x.tutorial) {
        FinishTutorial(ui, b, x);
        // Armed before its card came up: the card asked for exactly this press and
        // promises the item on the next tap, so the press must not hand it back.
        if (*x.armed) {
            if (b.tutorialTakesMarker) PutMarker(ui, b.slot);
            return;
        }
    }
    if (AnyOther(x, &ItemRow::armed)) return;
    // The item is at work on the board: it was spent by the tap that took it.
    if (SKILL::INUSE) return;

    const int stock = PreferenceStore::GetInt(x.stockKey);
    if (!*x.armed) {
        Audiomanager::PlayEffectUseSkill();
        if (stock <= 0) {
            ui.OnClickButtonShop();
            return;
        }
        for (const ItemRow& other : kItems) *other.armed = false;
        *x.armed = true;
        PutMarker(ui, b.slot);
        PreferenceStore::AddInt(x.stockKey, -1);
        ui.checkTextSkill();
        return;
    }
    PreferenceStore::AddInt(x.stockKey, 1);
    ui.checkTextSkill();
    b.disarm(ui);
    *x.armed = false;
}

}  // namespace

void UIGame::OnClickButtonSkilPaw() {
    Press(*this, ItemId::Paw);
}
void UIGame::OnClickButtonSkillRerange() {
    Press(*this, ItemId::Rerange);
}
void UIGame::OnClickButtonSkillBomb() {
    Press(*this, ItemId::Bomb);
}
void UIGame::OnClickButtonSkillRainBow() {
    Press(*this, ItemId::Rainbow);
}

void UIGame::SetUpButtonSkillColor(bool bomb, bool exchange, bool paw, bool catrainbow) {
    const std::array<std::pair<bool, Element*>, 4> buttons = {{
        {bomb, PosBtnBomb},
        {exchange, PosBtnExchange},
        {paw, PosBtnPaw},
        {catrainbow, PosBtnCatRainBow},
    }};
    PoolManager* pools = PoolManager::Instance;
    if (!pools) return;
    for (auto [on, button] : buttons) {
        if (!on) continue;
        if (button && ParentSkillEffect) pools->GetCatSkill(button->Position().XY(), *ParentSkillEffect);
        return;
    }
    pools->RemoveCatSkill();
}

void UIGame::ShowPurchase() {
    checkTextSkill();
    StopRoutine(coinCount_);
    SetLabel(Coin, FormatNumber(PreferenceStore::GetInt(StringData::COIN)));
}

void UIGame::OnClickButtonShop() {
    Audiomanager::PlayClickButtonSoundClick();
    AnimationOpenPanel(Shop);
}

void UIGame::OnClickCloseShop() {
    Audiomanager::PlayClickButtonSoundClick();
    AnimationClosePanel(Shop);
}

}  // namespace wp
