#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "board/CreatMap.h"
#include "board/GameState.h"
#include "persistence/DataTutorials.h"
#include "persistence/StringData.h"

namespace wp {

// Prices, in coins, of one purchase of each item.
struct COIN {
    static inline std::int32_t COINPAW = 250;
    static inline std::int32_t COINBOMB = 200;
    static inline std::int32_t COINRERANGE = 200;
    static inline std::int32_t COINRAINBOW = 350;
};

// Rows of kItems, in its order.
enum class ItemId : std::uint8_t { Paw, Rerange, Bomb, Rainbow };
inline constexpr std::size_t kItemCount = 4;

// Everything the game knows of one item, so the buttons, the shop, the tap
// gate, the resets and the autoplay player all loop over one list.
struct ItemRow {
    ItemId id;
    std::string_view name;  // as a log line shows it
    bool* armed;
    bool* tutorial;  // its tutorial card is showing
    std::string_view stockKey;
    std::string_view tutorialKey;  // the tutorial is done
    std::string_view button;       // the operation its button runs
    const std::int32_t* price;     // of one purchase
    int perPurchase;
    void (*run)(CreatMap&, CatItem*);  // the move a tap starts while it is armed
};

inline constexpr std::array<ItemRow, kItemCount> kItems = {{
    {ItemId::Paw, "PAW", &SKILL::PAW, &TouchItemTutorials::CATPAWTUTORIALS, StringData::PAWITEM,
     DataTutorials::CATPAW, "OnClickButtonSkilPaw", &COIN::COINPAW, 1,
     [](CreatMap& b, CatItem* c) { b.ActionUsePawSkill(c); }},
    {ItemId::Rerange, "RERANGE", &SKILL::RERANGE, &TouchItemTutorials::EXCHAGETUTORIALS,
     StringData::RERANGEITEM, DataTutorials::EXCHANGE, "OnClickButtonSkillRerange", &COIN::COINRERANGE, 2,
     [](CreatMap& b, CatItem*) { b.ActionSkillRerange(); }},
    {ItemId::Bomb, "BOMB", &SKILL::BOMB, &TouchItemTutorials::BOMBTUTORIALS, StringData::BOMBITEM,
     DataTutorials::BOMB, "OnClickButtonSkillBomb", &COIN::COINBOMB, 2,
     [](CreatMap& b, CatItem* c) { b.ActionUseBomb(c); }},
    {ItemId::Rainbow, "RAINBOW", &SKILL::RAINBOW, &TouchItemTutorials::CATRAINBOWTUTORIALS,
     StringData::RAINBOWITEM, DataTutorials::CATRAINBOW, "OnClickButtonSkillRainBow", &COIN::COINRAINBOW, 1,
     [](CreatMap& b, CatItem* c) { b.ActionUseCatRainBow(c); }},
}};

// Tables of per-item things elsewhere (a screen's buttons, the shop's pills)
// hold one row per item in this same order, so a row is found by its ItemId.
template <typename Row, std::size_t N>
constexpr bool OneRowPerItem(const std::array<Row, N>& rows, ItemId Row::*id) {
    if (N != static_cast<std::size_t>(ItemId::Rainbow) + 1) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].*id) != i) return false;
    return true;
}
static_assert(OneRowPerItem(kItems, &ItemRow::id), "one row per item, in the order of ItemId");

constexpr const ItemRow& Item(ItemId id) {
    return kItems[static_cast<std::size_t>(id)];
}

// The armed item, if any (at most one is).
inline const ItemRow* ArmedItem() {
    for (const ItemRow& item : kItems)
        if (*item.armed) return &item;
    return nullptr;
}

inline bool AnyTutorialShowing() {
    for (const ItemRow& item : kItems)
        if (*item.tutorial) return true;
    return false;
}

}  // namespace wp
