#pragma once

#include <string>
#include <vector>

#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/PoolManager.h"
#include "board/ScoreImage.h"
#include "engine/Element.h"
#include "engine/PreferenceStore.h"
#include "gameui/UIGame.h"
#include "persistence/StringData.h"
#include "support/GameHarness.h"

namespace wp {

inline int RunningScore() {
    return PreferenceStore::GetInt(StringData::SCOREUSE);
}

// What the score label shows; it counts up behind the banked score.
inline int ShownScore(UIGame& ui) {
    return std::stoi(ui.Score->GetText()->text);
}

// The floating numbers on screen now.
inline std::vector<ScoreImage*> ShownNumbers(CreatMap& board) {
    std::vector<ScoreImage*> out;
    for (auto& child : board.posParentScore->Children())
        if (auto* img = child->GetComponent<ScoreImage>(); img && child->ActiveSelf()) out.push_back(img);
    return out;
}

// The digits a number shows, least significant first.
inline std::vector<int> ShownDigits(const ScoreImage& img) {
    std::vector<int> digits;
    for (Element* place : img.imgScore) {
        if (!place->ActiveSelf()) continue;
        for (int d = 0; d <= 9; ++d)
            if (place->GetImage()->sprite == img.SpNumber[d]) digits.push_back(d);
    }
    return digits;
}

// The cells of row r from c0 to c1, both included.
inline std::vector<std::pair<int, int>> RowCells(int r, int c0, int c1) {
    std::vector<std::pair<int, int>> out;
    for (int c = c0; c <= c1; ++c) out.push_back({r, c});
    return out;
}

inline std::vector<std::pair<int, int>> ColumnCells(int c, int r0, int r1) {
    std::vector<std::pair<int, int>> out;
    for (int r = r0; r <= r1; ++r) out.push_back({r, c});
    return out;
}

// A harness whose board has dropped in and taken `text`.
struct ReadyBoard {
    GameHarness h;
    explicit ReadyBoard(const std::string& text) {
        h.WaitForBoard();
        h.RunFor(3.0f);  // past the drop-in's banner request, so only the move's routines remain
        h.SetBoard(text);
    }
};

}  // namespace wp
