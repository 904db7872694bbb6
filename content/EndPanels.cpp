/*
 * Builds the end-of-board panels in their hidden starting state and stores pointers to the parts
 * that change in UIGame. Button clicks go back to UIGame through a captured pointer, so the game
 * object must outlive the buttons. Order among root's children decides what covers what: the stage
 * banner is moved under the pause panel, while the later panels stay in the order they are built.
 */
#include "content/EndPanels.h"

#include <string>

#include "content/GameArt.h"
#include "content/UiKit.h"
#include "content/art/Art.h"
#include "content/art/SpriteLibrary.h"
#include "engine/Element.h"
#include "engine/Translations.h"
#include "gameui/REWARD.h"
#include "gameui/UIGame.h"

namespace wp {

namespace {

using ui::kCentre;
using ui::kTop;

// Children are placed from the card's centre, so its edges lie at x -380 and 380 and y -475 and
// 475. Positions and sizes in the builders below have to stay within these.
constexpr Vec2 kCard = {760, 950};
constexpr float kCardHidden = 2500;  // where a closed panel's card waits, below the screen

// A panel as the screen's animations expect it: a dimmer over the whole
// screen, hidden and clear, whose first child is the card, waiting off screen.
Element& Panel(Element& root, std::string name, Element*& card) {
    // Callers hang their pieces on the returned card rather than on the panel. That keeps the card
    // the first child, and makes everything on it move along when the card slides.
    Element& panel = ui::Stretched(root, std::move(name));
    panel.AddImage(&GameSprite("dimmer")).color.a = 0;  // takes the taps meant for the board
    card = &ui::Picture(panel, "Card", GameSprite("panel"), kCentre, {0, kCardHidden}, kCard);
    panel.SetActive(false);
    return panel;
}

// Takes the untranslated key, which is why callers pass TrNoop here and Tr to Line.
Element& Title(Element& card, std::string_view text) {
    return ui::Title(card, text, {0, 360}, {600, 104});
}

// The box is 680 wide on a 760 card, leaving 40 on either side for longer translations.
Element& Line(Element& card, std::string name, Words text, float y) {
    return ui::Label(card, std::move(name), {.text = text, .fontSize = 38, .pos = {0, y}, .size = {680, 50}});
}

void Coin(Element& parent, Vec2 pos, float side) {
    ui::Picture(parent, "Coin", GameSprite("coin"), kCentre, pos, {side, side});
}

// The stage-clear banner pops up over the board and rests as a small badge
// beside the time bar, clear of the HUD's plates and of the board.
void BuildStagePanel(Element& root, UIGame& game) {
    Element& layer = ui::Stretched(root, "StagePanel");
    // The height follows from the artwork's aspect, so the banner is not stretched if the art
    // changes shape.
    const Vec2 size = {600, 600 / art::kStageClearAspect};
    Element& banner = ui::Picture(layer, "Banner", GameSprite("stage_clear"), kTop, {430, -385}, size);
    constexpr std::string_view kWord = TrNoop("STAGE CLEAR");
    // The same key gives the aspect, the sprite name and the words, so the three must change
    // together. The picture is 0.62 * 600 = 372 wide, with its height taken from the lettering's
    // own aspect.
    const float wordAspect = art::LetteringAspect(kWord);
    const float wordWidth = size.x * 0.62f;
    Element& word = ui::Picture(banner, "Word", GameSprite(SpriteLibrary::WordName(kWord)), kCentre,
                                {0, -size.y * 0.2f}, {wordWidth, wordWidth / wordAspect});
    // The box given for the words is 480 wide, against 372 for the picture, at the same height.
    ui::LetteringWords(word, kWord, {size.x * 0.8f, wordWidth / wordAspect});
    // Scaling the banner shrinks the word with it: 600 becomes 204 and the word's 372 about 126.
    // The sizes above are therefore those at full scale.
    banner.localScale = {0.34f, 0.34f, 1};
    layer.SetActive(false);
    // The field holds the full-screen layer, not the banner, so switching it on or off takes the
    // banner along.
    game.stagePanel = &layer;
}

void BuildRewardCoin(Element& root, UIGame& game) {
    Element* card = nullptr;
    Element& panel = Panel(root, "PanelRewardCoin", card);
    // Copied into the click handlers by value, since they run long after this function's locals
    // are gone.
    UIGame* g = &game;
    Title(*card, TrNoop("WELL DONE!"));
    Line(*card, "Info", Tr("Level cleared! Take your coins"), 280);
    Coin(*card, {0, 110}, 230);

    // Icon, amount and coin share a button reaching from -270 to 270. The icon covers -220 to
    // -110, the amount's box -55 to 115 and the coin 118 to 202, so a wider amount would run into
    // the coin.
    Element& video =
        ui::Picture(*card, "ButtonRewardCoin", GameSprite("button_green"), kCentre, {0, -130}, {540, 180});
    ui::MakeButton(video, "OnClickRewardCoin", [g] { g->OnClickRewardCoin(); });
    ui::Picture(video, "Icon", GameSprite("icon_video"), kCentre, {-165, 4}, {110, 110});
    game.txtRewardX2Ads = &ui::Label(video, "Amount",
                                     {.text = FormatReward(REWARD::COINREWARD),
                                      .fontSize = 70,
                                      .pos = {30, 4},
                                      .size = {170, 96},
                                      .color = Color::White(),
                                      .outline = 5});
    Coin(video, {160, 4}, 84);

    // The caption's box ends at -62 + 135 = 73, exactly where the amount's begins (118 - 45).
    // Widening one means moving the other.
    Element& skip = ui::PillButton(*card, "ButtonSkipRewardCoin",
                                   {.sprite = &GameSprite("button_blue"),
                                    .pos = {0, -315},
                                    .size = {480, 160},
                                    .operation = "OnClickSkipRewardCoin",
                                    .onClick = [g] { g->OnClickSkipRewardCoin(); },
                                    .caption = Tr("No thanks"),
                                    .fontSize = 40,
                                    .captionAt = {-62, 2},
                                    .captionBox = {270, 56}});
    // Relies on PillButton naming its caption child "Text". The field lets the caption be swapped
    // for another from sbuttonSkip.
    game.txtSkipCoin = skip.Find("Text");
    game.txtRewardLevel = &ui::Label(skip, "Amount",
                                     {.text = FormatReward(REWARD::COINREWARDLEVEL),
                                      .fontSize = 44,
                                      .pos = {118, 2},
                                      .size = {90, 60},
                                      .color = Color::White(),
                                      .outline = 4});
    Coin(skip, {186, 2}, 54);
    game.panelRewardCoin = &panel;
}

void BuildRewardScore(Element& root, UIGame& game) {
    Element* card = nullptr;
    Element& panel = Panel(root, "PanelRewardScore", card);
    UIGame* g = &game;
    Title(*card, TrNoop("OUT OF MOVES"));
    ui::Picture(*card, "Cat", GameSprite("cat_yellow_sad"), kCentre, {0, 150}, {250, 250});
    Line(*card, "Info", Tr("Watch a video to play on"), -10);

    // The countdown keeps clear of the icon and of the pill's rounded ends.
    Element& video =
        ui::Picture(*card, "ButtonRewardScore", GameSprite("button_green"), kCentre, {0, -150}, {620, 170});
    ui::MakeButton(video, "OnClickRewardScore", [g] { g->OnClickRewardScore(); });
    ui::Picture(video, "Icon", GameSprite("icon_video"), kCentre, {-210, 4}, {96, 96});
    // The box spans -125 to 215. That leaves 37 after the icon, which ends at -162, and 95 before
    // the button's edge at 310. The 5 is just the starting text, replaced through the field.
    game.txtTimeCoundown = &ui::Label(video, "Countdown",
                                      {.text = Tr("CONTINUE(%d)", 5),
                                       .fontSize = 46,
                                       .pos = {45, 4},
                                       .size = {340, 70},
                                       .color = Color::White(),
                                       .outline = 4});

    Element& skip = ui::PillButton(*card, "ButtonSkipRewardScore",
                                   {.sprite = &GameSprite("button_blue"),
                                    .pos = {0, -330},
                                    .size = {480, 160},
                                    .operation = "OnClickSkipRewardScore",
                                    .onClick = [g] { g->OnClickSkipRewardScore(); },
                                    .caption = Tr("No thanks"),
                                    .fontSize = 42,
                                    .captionAt = {0, 2},
                                    .captionBox = {360, 58}});
    game.txtSkipScore = skip.Find("Text");
    game.panelRewardScore = &panel;
}

void BuildLose(Element& root, UIGame& game) {
    Element* card = nullptr;
    Element& panel = Panel(root, "Lose", card);
    UIGame* g = &game;
    Title(*card, TrNoop("GAME OVER"));
    ui::Picture(*card, "Cat", GameSprite("cat_blue_sad"), kCentre, {0, 175}, {230, 230});
    // Score and best start at 0 and are kept in fields so the real numbers can be filled in later.
    game.txtLoseScore = &ui::Label(
        *card, "Score", {.text = Tr("Score %d", 0), .fontSize = 50, .pos = {0, 10}, .size = {640, 66}});
    game.txtLoseBest = &ui::Label(*card, "Best",
                                  {.text = Tr("Best %d", 0),
                                   .fontSize = 40,
                                   .pos = {0, -50},
                                   .size = {640, 54},
                                   .color = ui::kOutline});
    // The two buttons are 160 tall and 180 apart, leaving a gap of 20. The lower one ends at -420,
    // which is 55 above the card's bottom edge.
    ui::PillButton(*card, "ButtonContinue",
                   {.sprite = &GameSprite("button_green"),
                    .pos = {0, -160},
                    .size = {500, 160},
                    .operation = "OnClickButtonContinue",
                    .onClick = [g] { g->OnClickButtonContinue(); },
                    .caption = Tr("PLAY AGAIN"),
                    .fontSize = 54,
                    .captionBox = {440, 54 * 1.4f}});
    ui::PillButton(*card, "ButtonMainMenu",
                   {.sprite = &GameSprite("button_orange"),
                    .pos = {0, -340},
                    .size = {500, 160},
                    .operation = "OnClickButtonMainMenu",
                    .onClick = [g] { g->OnClickButtonMainMenu(); },
                    .caption = Tr("MAIN MENU"),
                    .fontSize = 54,
                    .captionBox = {440, 54 * 1.4f}});
    // The daily board says in the cat's place whether this score was the ranked one.
    game.txtLoseNote =
        &ui::Label(*card, "Note", {.text = "", .fontSize = 36, .pos = {0, 150}, .size = {680, 54}});
    // Hidden at first because its box, y 123 to 177, lies within the cat's, 60 to 290, and the two
    // would overlap.
    game.txtLoseNote->SetActive(false);
    game.Lose = &panel;
}

// What the player has just received flies up the middle of the screen, over everything.
void BuildRewardDisplay(Element& root, UIGame& game) {
    // The layer itself stays active; the inner node is what gets hidden and shown, and icon and
    // amount move with it.
    Element& layer = ui::Stretched(root, "RewardLayer");
    Element& shown = ui::Node(layer, "PosReward", kCentre, {0, 0}, {360, 170});
    // The icon ends at x -10, where the amount's box begins, and together they fill most of the
    // node's 360 width. The picture is kept in a field so that it can show something other than a
    // coin.
    game.imgReward = &ui::Picture(shown, "Icon", GameSprite("coin"), kCentre, {-85, 0}, {150, 150});
    game.rewardDisPlay = &ui::Label(shown, "Amount",
                                    {.text = FormatReward(REWARD::COINREWARDLEVEL),
                                     .fontSize = 100,
                                     .pos = {85, 0},
                                     .size = {190, 130},
                                     .color = Color::White(),
                                     .outline = 7});
    shown.SetActive(false);
    game.posReward = &shown;
}

// Put an element just below the pause panel, so the pause card covers it.
void BeforePause(Element& root, Element& e) {
    // Taking over the pause panel's index pushes that panel one place up: with Pause at 3, e
    // becomes 3 and Pause 4. Returning at once matters, because the move changes the list being
    // walked. Without a child named "Pause", e stays where it is.
    const auto& children = root.Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i]->name == "Pause") return e.SetSiblingIndex(static_cast<int>(i));
}

}  // namespace

void BuildEndPanels(Element& root, UIGame& game) {
    // Has to come first, as the next call dereferences the stagePanel it sets. The pause panel
    // must already be under root by then.
    BuildStagePanel(root, game);
    BeforePause(root, *game.stagePanel);
    BuildRewardCoin(root, game);
    BuildRewardScore(root, game);
    BuildLose(root, game);
    // Built after the other panels so that the flying reward is drawn over them.
    BuildRewardDisplay(root, game);
    game.spCoin = &GameSprite("coin");
    // Cleared first so that building the screen again does not double the captions.
    game.sbuttonSkip.clear();
    // Stored as untranslated keys, so they need translating when one is shown. The first matches
    // the caption both skip buttons start with.
    for (std::string_view skip : {TrNoop("No thanks"), TrNoop("Maybe later"), TrNoop("Not now"),
                                  TrNoop("I'm good"), TrNoop("Next time"), TrNoop("Skip")})
        game.sbuttonSkip.emplace_back(skip);
}

}  // namespace wp
