/*
 * Swaps the cat sprites and pop tints to match the saved contrast setting. Each pool kind is
 * updated first, then the board's cells of that kind are repainted by comparing their sprites with
 * the old ones. Without a PoolManager nothing happens; without a board the pools and tints still
 * change.
 */
#include "content/CatPalette.h"

#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/PoolManager.h"
#include "content/GameArt.h"
#include "content/art/SpriteLibrary.h"
#include "engine/Element.h"
#include "persistence/PlayerSettings.h"

namespace wp {

namespace {

// The pool's order of kinds.
constexpr CatKind kPoolKinds[] = {CatKind::Yellow, CatKind::Purple, CatKind::Blue, CatKind::Green,
                                  CatKind::White};

// The pops' tints, one palette a row, in the pool's order.
constexpr Color kTints[2][5] = {
    {Color::Rgb(0xffd34d), Color::Rgb(0xc08cf0), Color::Rgb(0x6cc0ff), Color::Rgb(0x86e07a),
     Color::Rgb(0xfff7ec)},
    {Color::Rgb(0xf0e442), Color::Rgb(0x9a6cc4), Color::Rgb(0x66c2ff), Color::Rgb(0x2a8a3a),
     Color::Rgb(0xffffff)},
};

// A cat on the board keeps its face (normal or smiling) in the new palette.
void Repaint(CatItem& cell, const CatType& from, const CatType& to) {
    // A picture that is neither of the old faces is left alone, but the cell's stored faces change
    // regardless.
    Image* img = cell.GetElement().GetImage();
    if (img && img->sprite == from.CatNormal) img->sprite = to.CatNormal;
    if (img && img->sprite == from.CatSmile) img->sprite = to.CatSmile;
    cell.cat.CatNormal = to.CatNormal;
    cell.cat.CatSmile = to.CatSmile;
}

}  // namespace

void CatPalette::Apply() {
    PoolManager* pools = PoolManager::Instance;
    if (!pools) return;
    const bool contrast = PlayerSettings::Load().highContrast;
    const int kinds = static_cast<int>(std::min(pools->pool.size(), std::size(kPoolKinds)));
    for (int k = 0; k < kinds; ++k) {
        CatPool& entry = pools->pool[k];
        // Copied before the entry is overwritten, because Repaint recognises a face by its old
        // sprite pointer.
        const CatType before = entry.type;
        entry.Cat = &GameSprite(SpriteLibrary::CatName(kPoolKinds[k], false, contrast));
        entry.type.CatNormal = entry.Cat;
        entry.type.CatSmile = &GameSprite(SpriteLibrary::CatName(kPoolKinds[k], true, contrast));
        if (CreatMap* board = CreatMap::Instance)
            for (CatItem* cell : board->catItems)
                if (cell && cell->cat.typeCat == before.typeCat) Repaint(*cell, before, entry.type);
    }
    const Color* tint = kTints[contrast ? 1 : 0];
    // The tints are in pool order but faceCat takes blue, green, yellow, white, purple, hence
    // indices 2, 3, 0, 4, 1.
    pools->faceCat = {tint[2], tint[3], tint[0], tint[4], tint[1]};
}

}  // namespace wp
