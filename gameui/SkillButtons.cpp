#include <array>
#include <string_view>

#include "audio/Audiomanager.h"
#include "board/GameState.h"
#include "board/PoolManager.h"
#include "engine/Element.h"
#include "engine/PreferenceStore.h"
#include "gameui/TouchItemTutorials.h"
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

struct SkillButton {
    std::string_view stockKey;
    bool* armed;
    bool* card;  // the item's tutorial card is showing
    std::string_view tutorialKey;
    Slot slot;
    bool tutorialTakesMarker;  // finishing the tutorial returns a marker to the pool
    void (*disarm)(UIGame&);   // how the marker goes when the item is disarmed
};

const std::array<SkillButton, 4> kButtons = {{
    {StringData::PAWITEM, &SKILL::PAW, &TouchItemTutorials::CATPAWTUTORIALS, DataTutorials::CATPAW, Slot::Paw,
     false, RemoveOneMarker},
    {StringData::RERANGEITEM, &SKILL::RERANGE, &TouchItemTutorials::EXCHAGETUTORIALS, DataTutorials::EXCHANGE,
     Slot::Exchange, true, RemoveOneMarker},
    {StringData::BOMBITEM, &SKILL::BOMB, &TouchItemTutorials::BOMBTUTORIALS, DataTutorials::BOMB, Slot::Bomb,
     true, ClearMarkers},
    {StringData::RAINBOWITEM, &SKILL::RAINBOW, &TouchItemTutorials::CATRAINBOWTUTORIALS,
     DataTutorials::CATRAINBOW, Slot::CatRainbow, true, ClearMarkers},
}};

bool AnyOther(const SkillButton& x, bool* SkillButton::*field) {
    for (const SkillButton& other : kButtons)
        if (&other != &x && *(other.*field)) return true;
    return false;
}

void FinishTutorial(UIGame& ui, const SkillButton& x) {
    ui.CloseTutorials();
    PreferenceStore::SetInt(x.tutorialKey, 1);
    *x.card = false;
    if (x.tutorialTakesMarker) RemoveOneMarker(ui);
    ui.SetUpTouchTutorials(false, false, false, false);
}

// One press of an item button: arm it (paid from the stock at once), or
// disarm it and give the item back. An empty stock opens the shop instead.
void Press(UIGame& ui, const SkillButton& x) {
    if (AnyOther(x, &SkillButton::card)) return;
    if (*x.card) {
        FinishTutorial(ui, x);
        // Armed before its card came up: the card asked for exactly this press and
        // promises the item on the next tap, so the press must not hand it back.
        if (*x.armed) {
            if (x.tutorialTakesMarker) PutMarker(ui, x.slot);
            return;
        }
    }
    if (AnyOther(x, &SkillButton::armed)) return;
    // The item is at work on the board: it was spent by the tap that took it.
    if (SKILL::INUSE) return;

    const int stock = PreferenceStore::GetInt(x.stockKey);
    if (!*x.armed) {
        Audiomanager::PlayEffectUseSkill();
        if (stock <= 0) {
            ui.OnClickButtonShop();
            return;
        }
        for (const SkillButton& b : kButtons) *b.armed = false;
        *x.armed = true;
        PutMarker(ui, x.slot);
        PreferenceStore::AddInt(x.stockKey, -1);
        ui.checkTextSkill();
        return;
    }
    PreferenceStore::AddInt(x.stockKey, 1);
    ui.checkTextSkill();
    x.disarm(ui);
    *x.armed = false;
}

}  // namespace

void UIGame::OnClickButtonSkilPaw() {
    Press(*this, kButtons[0]);
}
void UIGame::OnClickButtonSkillRerange() {
    Press(*this, kButtons[1]);
}
void UIGame::OnClickButtonSkillBomb() {
    Press(*this, kButtons[2]);
}
void UIGame::OnClickButtonSkillRainBow() {
    Press(*this, kButtons[3]);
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
        if (button && ParentSkillEffect) pools->GetCatSkill(button->position().xy(), *ParentSkillEffect);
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
