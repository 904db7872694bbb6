/*
 * Translates between letters, cat types and pool entries by scanning kBoardLetters, and lays a
 * cell from a letter: 'B' takes pool index 2.
 */
#include "board/BoardLetters.h"

#include "board/CatItem.h"
#include "board/PoolManager.h"
#include "engine/Element.h"

namespace wp {

const BoardLetter* LetterCode(char letter) {
    for (const BoardLetter& code : kBoardLetters)
        if (code.letter == letter) return &code;
    return nullptr;
}

char LetterOf(CatType::Type type) {
    for (const BoardLetter& code : kBoardLetters)
        if (code.type == type) return code.letter;
    return '?';
}

bool LayCell(CatItem& cell, char letter) {
    const BoardLetter* code = LetterCode(letter);
    if (!code) return false;
    const PoolManager* pools = PoolManager::Instance;
    // The negative test comes first, so the empty cell's -1 never becomes a huge index.
    if (!pools || code->pool < 0 || code->pool >= static_cast<int>(pools->pool.size())) {
        cell.BecomeEmpty();
        return true;
    }
    cell.TakeKind(pools->pool[static_cast<std::size_t>(code->pool)].type);
    cell.CatNomarl();
    // BecomeEmpty leaves the image transparent, so a refilled cell needs its colour back.
    if (Image* img = cell.GetElement().GetImage()) img->color = Color::White();
    return true;
}

}  // namespace wp
