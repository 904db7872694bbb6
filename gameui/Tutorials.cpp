#include "gameui/Tutorials.h"

#include <array>
#include <cmath>
#include <string_view>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "gameui/TouchItemTutorials.h"
#include "gameui/UIGame.h"
#include "persistence/DataTutorials.h"
#include "persistence/StringData.h"

namespace wp {

namespace {

enum class Hint { Bomb, Exchange, Paw, CatRainbow };

// One item's introduction: the level it waits for and what it shows.
struct Lesson {
    int level;
    std::string_view doneKey;
    Tutorials UIGame::*card;
    bool* showing;
    Hint hint;
    int UIGame::*grant;
};

// Tried in this order; each has a level of its own, so at most one matches.
const std::array<Lesson, 4> kLessons = {{
    {3, DataTutorials::BOMB, &UIGame::ItemBomb, &TouchItemTutorials::BOMBTUTORIALS, Hint::Bomb,
     &UIGame::numBomItem},
    {1, DataTutorials::CATPAW, &UIGame::ItemClaw, &TouchItemTutorials::CATPAWTUTORIALS, Hint::Paw,
     &UIGame::numPawItem},
    {2, DataTutorials::EXCHANGE, &UIGame::ItemRechange, &TouchItemTutorials::EXCHAGETUTORIALS, Hint::Exchange,
     &UIGame::numExchangeItem},
    {4, DataTutorials::CATRAINBOW, &UIGame::ItemCatRainBow, &TouchItemTutorials::CATRAINBOWTUTORIALS,
     Hint::CatRainbow, &UIGame::numCatRainBowItem},
}};

constexpr float kCardShown = 0;
constexpr float kCardAway = 1500;
constexpr float kCardFolded = 0.2f;

}  // namespace

Routine UIGame::checkTutorials() {
    co_await Seconds(3.0f);
    const int level = PreferenceStore::GetInt(StringData::CURRENT);
    const Lesson* lesson = nullptr;
    for (const Lesson& l : kLessons) {
        if (PreferenceStore::GetInt(l.doneKey) == 0 && l.level == level) {
            lesson = &l;
            break;
        }
    }
    if (!lesson) co_return;

    const Hint h = lesson->hint;
    SetUpTouchTutorials(h == Hint::Bomb, h == Hint::Exchange, h == Hint::Paw, h == Hint::CatRainbow);
    *lesson->showing = true;
    const Tutorials& card = this->*lesson->card;
    SetUpTutorials(card);
    // The reward display is readied now; it flies after the first tap that follows the card.
    if (imgReward && imgReward->image()) imgReward->image()->sprite = card.spItem;
    SetLabel(rewardDisPlay, FormatReward(1));
    this->*lesson->grant = 1;
    TouchItemTutorials::CHECKTUTORIALS = true;

    if (!posTutorials) co_return;
    Element* e = posTutorials;
    engine().tweens().AnchorMoveY(*e, kCardShown, 0.5f).SetEase(Ease::OutCirc).OnComplete([e] {
        e->GetEngine().tweens().ScaleX(*e, 1.0f, 0.5f).SetEase(Ease::OutCirc).OnComplete([e] {
            e->GetEngine().tweens().ShakeScale(*e, 1.0f, 0.1f, 10, 90, true);
        });
    });
}

void UIGame::SetUpTutorials(const Tutorials& _tutorial) {
    if (imgTutorials && imgTutorials->image()) imgTutorials->image()->sprite = _tutorial.spItem;
    SetLabel(txtNameItemTutorials, _tutorial.nameItem);
    SetLabel(txtItemInfoTutorials, _tutorial.itemInfo);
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
    auto& tw = engine().tweens();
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
    // A press while the card is still coming in sends it away from where it is,
    // at once: a wobble there would hold it over the score for a second.
    const bool arrived = std::abs(e->anchoredPosition().y - kCardShown) < 0.5f;
    engine().tweens().Kill(*e);
    auto leave = [e] {
        e->GetEngine().tweens().ScaleX(*e, kCardFolded, 0.5f).SetEase(Ease::OutCirc).OnComplete([e] {
            e->GetEngine().tweens().AnchorMoveY(*e, kCardAway, 0.5f).SetEase(Ease::OutCirc);
        });
    };
    if (!arrived) return leave();
    engine().tweens().ShakeScale(*e, 1.0f, 0.1f, 10, 90, true).OnComplete(leave);
}

}  // namespace wp
