#include "gameui/Tutorials.h"

#include <array>
#include <string_view>

#include "board/GameState.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Translations.h"
#include "gameui/ItemSlots.h"
#include "gameui/UIGame.h"
#include "persistence/DataTutorials.h"
#include "persistence/ModePair.h"
#include "persistence/StringData.h"

namespace wp {

namespace {

enum class Hint { Bomb, Exchange, Paw, CatRainbow };

// One item's introduction: the level it waits for and what it shows. Its
// flags and keys are the items table's, the free item lands on its button.
struct Lesson {
    ItemId item;
    int level;
    Tutorials UIGame::*card;
    Hint hint;
};

// Each has a level of its own, so at most one matches.
constexpr std::array<Lesson, kItemCount> kLessons = {{
    {ItemId::Paw, 1, &UIGame::ItemClaw, Hint::Paw},
    {ItemId::Rerange, 2, &UIGame::ItemRechange, Hint::Exchange},
    {ItemId::Bomb, 3, &UIGame::ItemBomb, Hint::Bomb},
    {ItemId::Rainbow, 4, &UIGame::ItemCatRainBow, Hint::CatRainbow},
}};
static_assert(OneRowPerItem(kLessons, &Lesson::item));

constexpr float kCardShown = 0;
constexpr float kCardAway = 1500;
constexpr float kCardFolded = 0.2f;
constexpr float kCardLeaves = 0.35f;

}  // namespace

Routine UIGame::checkTutorials() {
    co_await Seconds(3.0f);
    const int level = PreferenceStore::GetInt(ModePairs::LEVEL.Current());
    const Lesson* lesson = nullptr;
    for (const Lesson& l : kLessons) {
        if (PreferenceStore::GetInt(Item(l.item).tutorialKey) == 0 && l.level == level) {
            lesson = &l;
            break;
        }
    }
    if (!lesson) co_return;

    const Hint h = lesson->hint;
    SetUpTouchTutorials(h == Hint::Bomb, h == Hint::Exchange, h == Hint::Paw, h == Hint::CatRainbow);
    *Item(lesson->item).tutorial = true;
    const Tutorials& card = this->*lesson->card;
    SetUpTutorials(card);
    // The reward display is readied now; it flies after the first tap that follows the card.
    if (imgReward && imgReward->GetImage()) imgReward->GetImage()->sprite = card.spItem;
    SetLabel(rewardDisPlay, FormatReward(1));
    const ItemSlot& slot = SlotOf(lesson->item);
    rewardFliesTo = this->*slot.button;
    this->*slot.grant = 1;
    TouchItemTutorials::CHECKTUTORIALS = true;

    if (!posTutorials) co_return;
    Element* e = posTutorials;
    GetEngine().Tweens().AnchorMoveY(*e, kCardShown, 0.5f).SetEase(Ease::OutCirc).OnComplete([e] {
        e->GetEngine().Tweens().ScaleX(*e, 1.0f, 0.5f).SetEase(Ease::OutCirc).OnComplete([e] {
            e->GetEngine().Tweens().ShakeScale(*e, 1.0f, 0.1f, 10, 90, true);
        });
    });
}

void UIGame::SetUpTutorials(const Tutorials& _tutorial) {
    if (imgTutorials && imgTutorials->GetImage()) imgTutorials->GetImage()->sprite = _tutorial.spItem;
    SetLabel(txtNameItemTutorials, Tr(_tutorial.nameItem));
    SetLabel(txtItemInfoTutorials, Tr(_tutorial.itemInfo));
}

void UIGame::SetUpTouchTutorials(bool bomb, bool exchange, bool paw, bool catrainbow) {
    const std::array<std::pair<bool, Element*>, 4> hints = {{
        {bomb, touchBomb},
        {exchange, touchExchange},
        {paw, touchPaw},
        {catrainbow, touchCatRainBow},
    }};
    Element* shown = nullptr;
    for (auto [on, hint] : hints) {
        if (on) {
            shown = hint;
            break;
        }
    }
    auto& tw = GetEngine().Tweens();
    for (auto [on, hint] : hints) {
        if (!hint) continue;
        // A hidden hint stops pulsing, so showing it again starts from rest.
        tw.Kill(*hint);
        hint->localScale = {1, 1, 1};
        hint->SetActive(hint == shown);
    }
    if (shown) tw.Scale(*shown, 1.2f, 2.0f).SetEase(Ease::OutCirc).SetLoops(-1);
}

void UIGame::CloseTutorials() {
    if (!posTutorials) return;
    Element* e = posTutorials;
    // The press that closes the card is the one that wants the board next: the
    // card folds and leaves together, at once, from wherever it is.
    auto& tw = GetEngine().Tweens();
    tw.Kill(*e);
    tw.ScaleX(*e, kCardFolded, kCardLeaves).SetEase(Ease::OutCirc);
    tw.AnchorMoveY(*e, kCardAway, kCardLeaves).SetEase(Ease::OutCirc);
}

}  // namespace wp
