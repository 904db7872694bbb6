#include "content/ItemsContent.h"

#include <array>
#include <string>

#include "content/GameArt.h"
#include "content/UiKit.h"
#include "content/art/Art.h"
#include "content/art/SpriteLibrary.h"
#include "engine/Components.h"
#include "engine/Element.h"
#include "engine/Translations.h"
#include "gameui/CoinShop.h"
#include "gameui/UIGame.h"

namespace wp {

namespace {

using ui::kCentre;
using ui::kTop;

// Shapes the sprite library does not carry at these proportions.
constexpr Vec2 kCardSize = {920, 600};
constexpr Vec2 kRowSize = {800, 160};
const Sprite& CardArt() {
    static const Sprite card{"panel_tutorial", art::Panel(kCardSize.x / kCardSize.y),
                             kCardSize.x / kCardSize.y, 1, true};
    return card;
}
const Sprite& RowArt() {
    static const Sprite row{"plate_shop_row", art::Plate(kRowSize.x / kRowSize.y), kRowSize.x / kRowSize.y};
    return row;
}

// ---- coin shop ------------------------------------------------------------

// What an offer shows; its price and count per purchase are the items table's.
struct OfferContent {
    ItemId item;
    const char* icon;
    const char* name;
    const char* operation;
    void (CoinShop::*buy)();
    Element* CoinShop::*pill;
};

constexpr std::array<OfferContent, kItemCount> kOffers = {{
    {ItemId::Paw, "item_paw", TrNoop("Cat Paw"), "BuyCoinItemPaw", &CoinShop::BuyCoinItemPaw,
     &CoinShop::pillPaw},
    {ItemId::Rerange, "item_rearrange", TrNoop("Shuffle"), "BuyCoinItemRerange",
     &CoinShop::BuyCoinItemRerange, &CoinShop::pillRerange},
    {ItemId::Bomb, "item_bomb", TrNoop("Bomb"), "BuyCoinItemBomb", &CoinShop::BuyCoinItemBomb,
     &CoinShop::pillBomb},
    {ItemId::Rainbow, "item_rainbow_cat", TrNoop("Rainbow Cat"), "BuyCoinItemCatRainBow",
     &CoinShop::BuyCoinItemCatRainBow, &CoinShop::pillRainbow},
}};
static_assert(OneRowPerItem(kOffers, &OfferContent::item));

void BuildOffer(Element& card, CoinShop& shop, const OfferContent& o, float y) {
    Element& row = ui::Picture(card, std::string("Offer") + o.operation, RowArt(), kCentre, {0, y}, kRowSize);
    Element& slot = ui::Picture(row, "Slot", GameSprite("item_slot"), kCentre, {-310, 0}, {136, 136});
    ui::Picture(slot, "Icon", GameSprite(o.icon), kCentre, {0, 3}, {104, 104});
    ui::Label(row, "Name", {.text = Tr(o.name), .fontSize = 44, .pos = {-55, 22}, .size = {330, 58}});
    ui::Label(row, "Amount",
              {.text = "x" + std::to_string(Item(o.item).perPurchase),
               .fontSize = 36,
               .pos = {-55, -32},
               .size = {330, 46},
               .color = ui::kOutline});

    // The pill is slim; its touch target takes the row's whole height.
    Element& pad = ui::Pad(row, "ButtonBuy", kCentre, {258, 0}, {246, kRowSize.y});
    CoinShop* owner = &shop;
    auto purchase = o.buy;
    ui::MakeButton(pad, o.operation, [owner, purchase] { (owner->*purchase)(); });
    Element& buy = ui::Picture(pad, "Pill", GameSprite("button_green"), kCentre, {0, 0}, {246, 82});
    shop.*o.pill = &buy;
    ui::Picture(buy, "Coin", GameSprite("coin"), kCentre, {-72, 2}, {58, 58});
    ui::Label(buy, "Price",
              {.text = std::to_string(*Item(o.item).price),
               .fontSize = 44,
               .pos = {28, 2},
               .size = {140, 58},
               .color = Color::White(),
               .outline = 4});
}

Element& BuildShop(Element& root, UIGame& game) {
    Element& panel = ui::Stretched(root, "Shop");
    panel.AddImage(&GameSprite("dimmer")).color.a = 0;  // takes every tap while the shop is open
    CoinShop& shop = panel.AddComponent<CoinShop>();
    shop.game = &game;
    Element& card = ui::Picture(panel, "Card", GameSprite("panel"), kCentre, {0, 2500}, {880, 1100});
    ui::Title(card, TrNoop("COIN SHOP"), {0, 445}, {560, 96});

    UIGame* g = &game;
    Element& close = ui::Pad(card, "ButtonCloseShop", kCentre, {372, 482}, {160, 160});
    ui::MakeButton(close, "OnClickCloseShop", [g] { g->OnClickCloseShop(); });
    ui::Picture(close, "Icon", GameSprite("icon_close"), kCentre, {0, 0}, {104, 104});

    Element& balance = ui::Picture(card, "Balance", GameSprite("plate"), kCentre, {0, 320}, {420, 140});
    ui::Picture(balance, "Coin", GameSprite("coin"), kCentre, {-140, 0}, {88, 88});
    shop.txtCoin =
        &ui::Label(balance, "Coins", {.text = "0", .fontSize = 52, .pos = {40, -2}, .size = {270, 72}});

    float y = 150;
    for (const OfferContent& o : kOffers) {
        BuildOffer(card, shop, o, y);
        y -= 180;
    }
    panel.SetActive(false);
    return panel;
}

// ---- tutorials ------------------------------------------------------------

void SetCards(UIGame& game) {
    // One line each in the card's own voice; line breaks keep them in the box.
    game.ItemClaw = {TrNoop("Cat Paw"),
                     TrNoop("One swipe clears\na whole column.\nPress it, then tap a cat!"),
                     &GameSprite("item_paw")};
    game.ItemRechange = {
        TrNoop("Shuffle"),
        TrNoop("Every cat on the board\ngets a brand-new colour.\nPress it, then tap a cat!"),
        &GameSprite("item_rearrange")};
    game.ItemBomb = {TrNoop("Bomb"),
                     TrNoop("Pops a cat and\nall eight around it.\nPress it, then tap a cat!"),
                     &GameSprite("item_bomb")};
    game.ItemCatRainBow = {TrNoop("Rainbow Cat"),
                           TrNoop("Clears every cat\nof the colour you pick.\nPress it, then tap a cat!"),
                           &GameSprite("item_rainbow_cat")};
}

// The card covers the board and the HUD but not a panel: a pause or an end of
// board in the card's first seconds must not hide that panel's buttons.
void BelowPanels(Element& root, Element& layer) {
    const auto& children = root.Children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i]->name == "Pause") return layer.SetSiblingIndex(static_cast<int>(i));
}

void BuildTutorialCard(Element& root, UIGame& game) {
    Element& layer = ui::Stretched(root, "Tutorial");
    BelowPanels(root, layer);
    // Rests above the top edge, folded, until a tutorial calls it in.
    Element& card = ui::Picture(layer, "TutorialCard", CardArt(), kCentre, {0, 1500}, kCardSize);
    card.localScale = {0.2f, 1, 1};
    Element& slot = ui::Picture(card, "Slot", GameSprite("item_slot"), kCentre, {-270, 40}, {250, 250});
    game.imgTutorials = &ui::Picture(slot, "Picture", GameSprite("item_paw"), kCentre, {0, 4}, {196, 196});
    game.txtNameItemTutorials =
        &ui::Label(card, "Name", {.text = "", .fontSize = 64, .pos = {135, 160}, .size = {540, 84}});
    game.txtItemInfoTutorials =
        &ui::Label(card, "Info",
                   {.text = "", .fontSize = 36, .pos = {135, 5}, .size = {560, 170}, .color = ui::kOutline});
    ui::Label(card, "Hint",
              {.text = Tr("Press the button under the hand to try it!"),
               .fontSize = 32,
               .pos = {0, -190},
               .size = {820, 50}});
    game.posTutorials = &card;
    SetCards(game);
}

// The armed item's glow sits over its button; the count badges go above it so
// the stock stays readable.
void LiftBadges(Element& panelSkill, UIGame& game) {
    Element& layer = ui::Node(panelSkill, "Badges", kCentre, {0, 0}, {0, 0});
    for (Element* button : {game.PosBtnPaw, game.PosBtnExchange, game.PosBtnBomb, game.PosBtnCatRainBow})
        if (Element* badge = button ? button->Find("Badge") : nullptr) badge->SetParent(&layer, true);
}

void BuildTouchHints(Element& panelSkill, UIGame& game) {
    // Over the buttons and their markers, so the hand is never hidden.
    Element& layer = ui::Node(panelSkill, "TouchHints", kCentre, {0, 0}, {0, 0});
    // The glove comes down from above, upside down, its fingertip on the button's
    // icon: below the button it would dip under the banner strip.
    constexpr Vec2 kFromButton = {-18, 120};
    struct Hint {
        Element* button;
        Element* UIGame::*field;
        const char* name;
    };
    const Hint hints[] = {
        {game.PosBtnBomb, &UIGame::touchBomb, "TouchBomb"},
        {game.PosBtnExchange, &UIGame::touchExchange, "TouchExchange"},
        {game.PosBtnPaw, &UIGame::touchPaw, "TouchPaw"},
        {game.PosBtnCatRainBow, &UIGame::touchCatRainBow, "TouchCatRainBow"},
    };
    for (const Hint& h : hints) {
        if (!h.button) continue;
        Element& hand = ui::Picture(layer, h.name, GameSprite("icon_hand"), kCentre,
                                    h.button->AnchoredPosition() + kFromButton, {130, 130});
        hand.rotation = 180;
        hand.SetActive(false);
        game.*h.field = &hand;
    }
}

void BuildShopButton(Element& root, UIGame& game) {
    // Between the level and coin plates of the HUD.
    Element* hud = root.Find("Hud");
    // A slightly smaller picture than its touch target leaves the plates room to breathe.
    Element& button = ui::Pad(hud ? *hud : root, "ButtonShop", kTop, {0, -100}, {160, 160});
    UIGame* g = &game;
    ui::MakeButton(button, "OnClickButtonShop", [g] { g->OnClickButtonShop(); });
    ui::Picture(button, "Icon", GameSprite("icon_shop"), kCentre, {0, 0}, {136, 136});
}

// A purchase flies from the shop to its item's button, over the shop's card.
void BuildPurchaseFly(Element& root, UIGame& game) {
    Element& layer = ui::Stretched(root, "PurchaseLayer");
    Element& fly = ui::Node(layer, "PurchaseFly", kCentre, {0, 0}, {300, 150});
    ui::Picture(fly, "Icon", GameSprite("item_paw"), kCentre, {-70, 0}, {140, 140});
    ui::Label(fly, "Amount",
              {.text = "+1",
               .fontSize = 90,
               .pos = {80, 0},
               .size = {150, 110},
               .color = Color::White(),
               .outline = 6});
    fly.SetActive(false);
    game.purchaseFly = &fly;
}

}  // namespace

void BuildItemsContent(Element& root, UIGame& game) {
    BuildShopButton(root, game);
    if (game.PanelSkill) {
        LiftBadges(*game.PanelSkill, game);
        BuildTouchHints(*game.PanelSkill, game);
    }
    BuildTutorialCard(root, game);
    game.Shop = &BuildShop(root, game);
    BuildPurchaseFly(root, game);
}

}  // namespace wp
