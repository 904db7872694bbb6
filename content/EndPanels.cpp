#include "content/EndPanels.h"

#include <string>

#include "content/GameArt.h"
#include "content/UiKit.h"
#include "content/art/Art.h"
#include "content/art/SpriteLibrary.h"
#include "engine/Element.h"
#include "gameui/REWARD.h"
#include "gameui/UIGame.h"

namespace wp {

namespace {

using ui::kCentre;
using ui::kTop;

constexpr Vec2 kCard = {760, 950};
constexpr float kCardHidden = 2500;  // where a closed panel's card waits, below the screen

// A panel as the screen's animations expect it: a dimmer over the whole
// screen, hidden and clear, whose first child is the card, waiting off screen.
Element& Panel(Element& root, std::string name, Element*& card) {
    Element& panel = ui::Stretched(root, std::move(name));
    panel.AddImage(&GameSprite("dimmer")).color.a = 0;  // takes the taps meant for the board
    card = &ui::Picture(panel, "Card", GameSprite("panel"), kCentre, {0, kCardHidden}, kCard);
    panel.SetActive(false);
    return panel;
}

Element& Title(Element& card, std::string_view text) {
    return ui::Title(card, text, {0, 360}, {600, 104});
}

Element& Line(Element& card, std::string name, std::string_view text, float y) {
    return ui::Label(card, std::move(name), text, 38, kCentre, {0, y}, {680, 50}, ui::kInk);
}

// A pill button with its white, outlined caption; returns the caption.
Element& PillButton(Element& parent, std::string name, std::string_view pill, Vec2 pos, Vec2 size,
                    std::string operation, Callback<void()> click, std::string_view caption, float fontSize,
                    Vec2 captionAt, float captionWidth) {
    Element& button = ui::Picture(parent, std::move(name), GameSprite(pill), kCentre, pos, size);
    ui::MakeButton(button, std::move(operation), std::move(click));
    return ui::Label(button, "Text", caption, fontSize, kCentre, captionAt, {captionWidth, fontSize * 1.4f},
                     Color::White(), 4, ui::kOutline);
}

void Coin(Element& parent, Vec2 pos, float side) {
    ui::Picture(parent, "Coin", GameSprite("coin"), kCentre, pos, {side, side});
}

// The stage-clear banner pops up over the board and rests as a small badge
// beside the time bar, clear of the HUD's plates and of the board.
void BuildStagePanel(Element& root, UIGame& game) {
    Element& layer = ui::Stretched(root, "StagePanel");
    const Vec2 size = {600, 600 / art::kStageClearAspect};
    Element& banner = ui::Picture(layer, "Banner", GameSprite("stage_clear"), kTop, {430, -385}, size);
    const float wordAspect = art::LetteringAspect("STAGE CLEAR");
    const float wordWidth = size.x * 0.62f;
    ui::Picture(banner, "Word", GameSprite(SpriteLibrary::WordName("STAGE CLEAR")), kCentre,
                {0, -size.y * 0.2f}, {wordWidth, wordWidth / wordAspect});
    banner.localScale = {0.34f, 0.34f, 1};
    layer.SetActive(false);
    game.stagePanel = &layer;
}

void BuildRewardCoin(Element& root, UIGame& game) {
    Element* card = nullptr;
    Element& panel = Panel(root, "PanelRewardCoin", card);
    UIGame* g = &game;
    Title(*card, "WELL DONE!");
    Line(*card, "Info", "Level cleared! Take your coins", 280);
    Coin(*card, {0, 110}, 230);

    Element& video =
        ui::Picture(*card, "ButtonRewardCoin", GameSprite("button_green"), kCentre, {0, -130}, {540, 180});
    ui::MakeButton(video, "OnClickRewardCoin", [g] { g->OnClickRewardCoin(); });
    ui::Picture(video, "Icon", GameSprite("icon_video"), kCentre, {-165, 4}, {110, 110});
    game.txtRewardX2Ads = &ui::Label(video, "Amount", FormatReward(REWARD::COINREWARD), 70, kCentre, {30, 4},
                                     {170, 96}, Color::White(), 5, ui::kOutline);
    Coin(video, {160, 4}, 84);

    Element& skip =
        ui::Picture(*card, "ButtonSkipRewardCoin", GameSprite("button_blue"), kCentre, {0, -315}, {480, 160});
    ui::MakeButton(skip, "OnClickSkipRewardCoin", [g] { g->OnClickSkipRewardCoin(); });
    game.txtSkipCoin = &ui::Label(skip, "Text", "No thanks", 40, kCentre, {-62, 2}, {270, 56}, Color::White(),
                                  4, ui::kOutline);
    game.txtRewardLevel = &ui::Label(skip, "Amount", FormatReward(REWARD::COINREWARDLEVEL), 44, kCentre,
                                     {118, 2}, {90, 60}, Color::White(), 4, ui::kOutline);
    Coin(skip, {186, 2}, 54);
    game.panelRewardCoin = &panel;
}

void BuildRewardScore(Element& root, UIGame& game) {
    Element* card = nullptr;
    Element& panel = Panel(root, "PanelRewardScore", card);
    UIGame* g = &game;
    Title(*card, "OUT OF MOVES");
    ui::Picture(*card, "Cat", GameSprite("cat_yellow_sad"), kCentre, {0, 150}, {250, 250});
    Line(*card, "Info", "Watch a video to play on", -10);

    // The countdown keeps clear of the icon and of the pill's rounded ends.
    Element& video =
        ui::Picture(*card, "ButtonRewardScore", GameSprite("button_green"), kCentre, {0, -150}, {620, 170});
    ui::MakeButton(video, "OnClickRewardScore", [g] { g->OnClickRewardScore(); });
    ui::Picture(video, "Icon", GameSprite("icon_video"), kCentre, {-210, 4}, {96, 96});
    game.txtTimeCoundown = &ui::Label(video, "Countdown", "CONTINUE(5)", 46, kCentre, {45, 4}, {340, 70},
                                      Color::White(), 4, ui::kOutline);

    Element& skip = ui::Picture(*card, "ButtonSkipRewardScore", GameSprite("button_blue"), kCentre, {0, -330},
                                {480, 160});
    ui::MakeButton(skip, "OnClickSkipRewardScore", [g] { g->OnClickSkipRewardScore(); });
    game.txtSkipScore = &ui::Label(skip, "Text", "No thanks", 42, kCentre, {0, 2}, {360, 58}, Color::White(),
                                   4, ui::kOutline);
    game.panelRewardScore = &panel;
}

void BuildLose(Element& root, UIGame& game) {
    Element* card = nullptr;
    Element& panel = Panel(root, "Lose", card);
    UIGame* g = &game;
    Title(*card, "GAME OVER");
    ui::Picture(*card, "Cat", GameSprite("cat_blue_sad"), kCentre, {0, 175}, {230, 230});
    game.txtLoseScore = &ui::Label(*card, "Score", "Score 0", 50, kCentre, {0, 10}, {640, 66}, ui::kInk);
    game.txtLoseBest = &ui::Label(*card, "Best", "Best 0", 40, kCentre, {0, -50}, {640, 54}, ui::kOutline);
    PillButton(
        *card, "ButtonContinue", "button_green", {0, -160}, {500, 160}, "OnClickButtonContinue",
        [g] { g->OnClickButtonContinue(); }, "PLAY AGAIN", 54, {0, 4}, 440);
    PillButton(
        *card, "ButtonMainMenu", "button_orange", {0, -340}, {500, 160}, "OnClickButtonMainMenu",
        [g] { g->OnClickButtonMainMenu(); }, "MAIN MENU", 54, {0, 4}, 440);
    // The daily board says in the cat's place whether this score was the ranked one.
    game.txtLoseNote = &ui::Label(*card, "Note", "", 36, kCentre, {0, 150}, {680, 54}, ui::kInk);
    game.txtLoseNote->SetActive(false);
    game.Lose = &panel;
}

// What the player has just received flies up the middle of the screen, over everything.
void BuildRewardDisplay(Element& root, UIGame& game) {
    Element& layer = ui::Stretched(root, "RewardLayer");
    Element& shown = ui::Node(layer, "PosReward", kCentre, {0, 0}, {360, 170});
    game.imgReward = &ui::Picture(shown, "Icon", GameSprite("coin"), kCentre, {-85, 0}, {150, 150});
    game.rewardDisPlay = &ui::Label(shown, "Amount", FormatReward(REWARD::COINREWARDLEVEL), 100, kCentre,
                                    {85, 0}, {190, 130}, Color::White(), 7, ui::kOutline);
    shown.SetActive(false);
    game.posReward = &shown;
}

// Put an element just below the pause panel, so the pause card covers it.
void BeforePause(Element& root, Element& e) {
    const auto& children = root.Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i]->name == "Pause") return e.SetSiblingIndex(static_cast<int>(i));
}

}  // namespace

void BuildEndPanels(Element& root, UIGame& game) {
    BuildStagePanel(root, game);
    BeforePause(root, *game.stagePanel);
    BuildRewardCoin(root, game);
    BuildRewardScore(root, game);
    BuildLose(root, game);
    BuildRewardDisplay(root, game);
    game.spCoin = &GameSprite("coin");
    game.sbuttonSkip = {"No thanks", "Maybe later", "Not now", "I'm good", "Next time", "Skip"};
}

}  // namespace wp
