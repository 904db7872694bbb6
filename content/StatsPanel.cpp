/*
 * Lays out the statistics card of the home screen and wires up the round button that opens it.
 * BuildStatsButton has to run first, because BuildStatsPanel takes its element and makes it
 * clickable. The panel builder creates the card and fills it from top to bottom: the table of the
 * two modes, the overall rows, then the items used. Value labels start as "0", and their addresses
 * are stored in the UIStats component on the panel.
 */
#include "content/StatsPanel.h"

#include <string>

#include "content/GameArt.h"
#include "content/UiKit.h"
#include "content/art/Art.h"
#include "engine/Element.h"
#include "engine/Translations.h"
#include "home/UIHome.h"
#include "home/UIStats.h"

namespace wp {

namespace {

using ui::kCentre;

// 960 / 0.8 makes the card 1200 high. Children are placed from its centre, so y runs from 600 at
// the top to -600 at the bottom.
constexpr float kCardW = 960, kCardH = kCardW / art::kPanelAspect;
// Inside the card's stitching: captions from the left edge, values ending at
// the right edge of their column, so the digits of a column line up.
constexpr float kLeft = -415, kRight = 415;
constexpr float kColumnW = 228;
// Right edges of the two value columns, 175 and 415. At 228 wide they cover -53 to 175 and 187 to
// 415, with a gap of 12.
constexpr float kModeRight[2] = {kRight - kColumnW - 12, kRight};
constexpr float kRowStep = 62, kRowH = 54;
// Rows below this heading fall at 338, 276, 214, 152 and 90. A sixth, at 28, would land on the
// overall heading at 25, so a longer table means moving the headings below it.
constexpr float kModeHeadY = 400;
constexpr float kOverallHeadY = 25;
constexpr float kItemsHeadY = -285;
constexpr float kItemStep = 207;

constexpr Color kValue = Color::Rgb(0xd9570f);
constexpr Color kHead = Color::Rgb(0xfff7ea);

const Sprite& Stripe() {
    // The band is drawn for the shape it is shown at, 850 by 54, so Row has to use the same size.
    // The static keeps one sprite alive for the images that are given its address.
    constexpr float aspect = (kRight - kLeft + 20) / kRowH;
    static const Sprite stripe{"stats_stripe", art::TableStripe(aspect), aspect};
    return stripe;
}

// Turns a pair of edges into the centre and width a label needs: -53 and 175 become centre 61 and
// width 228. The alignment goes on the finished text, as LabelLook has no field for it.
Element& Text(Element& parent, std::string name, Words text, float left, float right, float y,
              TextAlign align, Color color = ui::kInk) {
    Element& e = ui::Label(parent, std::move(name),
                           {.text = text,
                            .fontSize = 36,
                            .pos = {(left + right) / 2, y},
                            .size = {right - left, kRowH},
                            .color = color});
    e.GetText()->align = align;
    return e;
}

Element& Head(Element& parent, std::string name, Words text, float left, float right, float y,
              TextAlign align) {
    Element& e = ui::Label(parent, std::move(name),
                           {.text = text,
                            .fontSize = 40,
                            .pos = {(left + right) / 2, y},
                            .size = {right - left, kRowH},
                            .color = kHead,
                            .outline = 4});
    e.GetText()->align = align;
    return e;
}

// A row of the card: the faint band behind every other one, then its caption.
void Row(Element& card, std::size_t index, float y, std::string_view name, Words caption,
         float captionRight) {
    if (index % 2 == 0)
        ui::Picture(card, "Stripe_" + std::string(name), Stripe(), kCentre, {0, y},
                    {kRight - kLeft + 20, kRowH});
    Text(card, "Caption_" + std::string(name), caption, kLeft, captionRight, y, TextAlign::Left);
}

// The two modes side by side, one row per count.
void BuildModeTable(Element& card, UIStats& stats) {
    // heads, kModeRight, UIStats::kModeNames and the first index of modeValues share one mode
    // order; reorder them together, or numbers appear under the wrong heading.
    const std::string_view heads[2] = {TrNoop("CLASSIC"), TrNoop("TIME")};
    for (std::size_t m = 0; m < 2; ++m)
        Head(card, "Head" + std::string(heads[m]), Tr(heads[m]), kModeRight[m] - kColumnW, kModeRight[m],
             kModeHeadY, TextAlign::Right);
    for (std::size_t r = 0; r < UIStats::kModeRows.size(); ++r) {
        const UIStats::ModeRow& row = UIStats::kModeRows[r];
        const float y = kModeHeadY - kRowStep * static_cast<float>(r + 1);
        Row(card, r, y, row.name, Tr(row.caption), kModeRight[0] - kColumnW - 8);
        for (std::size_t m = 0; m < 2; ++m)
            stats.modeValues[m][r] =
                &Text(card, std::string(UIStats::kModeNames[m]) + "_" + std::string(row.name), "0",
                      kModeRight[m] - kColumnW, kModeRight[m], y, TextAlign::Right, kValue);
    }
}

void BuildOverall(Element& card, UIStats& stats) {
    Head(card, "HeadOverall", Tr("OVERALL"), kLeft, kRight, kOverallHeadY, TextAlign::Center);
    for (std::size_t r = 0; r < UIStats::kOverallRows.size(); ++r) {
        const UIStats::OverallRow& row = UIStats::kOverallRows[r];
        const float y = kOverallHeadY - kRowStep * static_cast<float>(r + 1);
        // The longest caption needs more than the first column.
        Row(card, r, y, row.name, Tr(row.caption), kRight - kColumnW - 8);
        stats.overallValues[r] =
            &Text(card, std::string(row.name), "0", kRight - kColumnW, kRight, y, TextAlign::Right, kValue);
    }
}

// The items used, each under its own picture, in the order of the items table.
void BuildItems(Element& card, UIStats& stats) {
    Head(card, "HeadItems", Tr("ITEMS USED"), kLeft, kRight, kItemsHeadY, TextAlign::Center);
    // icons[i] has to show the item of PlayerStats::kItemKeys[i], since the count below the
    // picture is named after that entry.
    const char* icons[kItemCount] = {"item_paw", "item_rearrange", "item_bomb", "item_rainbow_cat"};
    for (std::size_t i = 0; i < kItemCount; ++i) {
        // Subtracting 1.5 centres four columns on the card: -310.5, -103.5, 103.5 and 310.5.
        const float x = (static_cast<float>(i) - 1.5f) * kItemStep;
        ui::Picture(card, "Item" + std::to_string(i), GameSprite(icons[i]), kCentre, {x, kItemsHeadY - 100},
                    {110, 110});
        stats.itemValues[i] =
            &Text(card, "items_" + std::string(PlayerStats::kItemKeys[i].caption), "0", x - kItemStep / 2 + 6,
                  x + kItemStep / 2 - 6, kItemsHeadY - 190, TextAlign::Center, kValue);
    }
}

}  // namespace

Element& BuildStatsButton(Element& root) {
    // Top-right, clear of the title's ears; the settings gear mirrors it on the left.
    return ui::Picture(root, "ButtonStats", GameSprite("icon_stats"), {1, 1}, {-110, -110}, {160, 160});
}

UIStats& BuildStatsPanel(Element& root, UIHome& home, Element& button) {
    Element& panel = ui::Stretched(root, "PanelStats");
    panel.AddImage(&GameSprite("dimmer")).color.a = 0;
    UIStats& stats = panel.AddComponent<UIStats>();
    stats.home = &home;
    stats.panel = &panel;
    UIStats* s = &stats;

    // The sliding card is the panel's first child.
    Element& card = ui::Picture(panel, "StatsCard", GameSprite("panel"), kCentre, {0, UIHome::kPanelHiddenY},
                                {kCardW, kCardH});
    // Picture lets taps through; the card takes them itself, so a tap between its controls does
    // not reach what lies behind.
    card.GetImage()->raycastTarget = true;
    const float ribbonW = 780;
    Element& ribbon = ui::Picture(card, "Ribbon", GameSprite("praise_wow"), kCentre, {0, kCardH / 2 - 20},
                                  {ribbonW, ribbonW / art::kRibbonAspect});
    ui::Label(ribbon, "Title",
              {.text = Tr("STATISTICS"),
               .fontSize = 54,
               .pos = {0, 14},
               .size = {ribbonW * art::kRibbonWordWidth, 70},
               .color = Color::White(),
               .outline = 5});
    BuildModeTable(card, stats);
    BuildOverall(card, stats);
    BuildItems(card, stats);
    Element& close = ui::Picture(card, "ButtonCloseStats", GameSprite("icon_close"), kCentre,
                                 {kCardW / 2 - 40, kCardH / 2 - 40}, {160, 160});
    ui::MakeButton(close, "OnClickCloseStats", [s] { s->OnClickCloseStats(); });
    panel.SetActive(false);
    // The opener lies outside the panel, yet its callback keeps a plain pointer to the panel's
    // component, so the panel has to live as long as the button can be pressed.
    ui::MakeButton(button, "OnClickButtonStats", [s] { s->OnClickButtonStats(); });
    return stats;
}

}  // namespace wp
