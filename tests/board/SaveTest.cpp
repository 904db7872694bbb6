/*
 * Takes boards through the save file and back: a played board continued after a reload, damaged
 * codes, a record larger than the board, and the mapping from type names to codes. A restore is
 * asked for by setting the CONTINUE preference before the game screen is loaded. The record in
 * memory and the file are separate copies, so tests that prepare a file fill the record and then
 * save it. Cells are stored row by row, ten to a row.
 */
#include <gtest/gtest.h>

#include "persistence/Data.h"
#include "persistence/DataInfo.h"
#include "persistence/ModePair.h"
#include "persistence/SaveLoad.h"
#include "tests/board/BoardTestUtil.h"

namespace wp {
namespace {

// Clearing column 2 moves the columns on its right one to the left, so the pair painted in column
// 7 is tapped in column 6. The saved board therefore has an empty column and two holes to restore.
TEST(SaveRestore, ContinueRebuildsTheSameColumns) {
    std::string text = Paint(NoMoveBoard(), ColumnCells(2, 0, 9), 'Y');
    text = Paint(text, {{3, 7}, {4, 7}}, 'Y');
    text = Paint(text, {{9, 9}}, 'W');  // a white cat keeps its colour through the file
    ReadyBoard b(text);
    b.h.Tap(0, 2);
    b.h.RunFor(2.5f);
    b.h.Tap(3, 6);  // the pair, one column left now
    b.h.RunFor(1.5f);
    const std::string played = b.h.BoardText();
    // No yellow left proves that both taps hit their groups; otherwise the comparison after the
    // reload would prove little.
    ASSERT_EQ(played.find('Y'), std::string::npos) << played;

    PreferenceStore::SetInt(StringData::CONTINUE, 1);
    b.h.LoadScreen(1);
    b.h.WaitForBoard();
    b.h.RunFor(1.5f);
    EXPECT_EQ(b.h.BoardText(), played);
    // The request is used up by the load, so the next one does not restore again.
    EXPECT_EQ(PreferenceStore::GetInt(StringData::CONTINUE), 0);
}

// Codes 7 and -1 lie on either side of the known range. Index 23 is row 2, column 3, and 24 is the
// cell to its right.
TEST(SaveRestore, UnknownCodesRestoreAsEmptyCells) {
    GameHarness h;
    h.WaitForBoard();
    Data& data = *Data::Instance;
    for (int i = 0; i < 100; ++i) data.CatType[i] = i % 5;
    data.CatType[23] = 7;
    data.CatType[24] = -1;
    ASSERT_TRUE(SaveLoad::SaveGame(data, StringData::Path));
    PreferenceStore::SetInt(StringData::CONTINUE, 1);
    h.LoadScreen(1);
    // Checked before settling, because cats from the rows above would drop into the two empty
    // cells.
    h.RunFor(1.1f);  // dealt, not yet settled
    CreatMap& board = h.Board();
    EXPECT_TRUE(board.catItems(2, 3)->IsEmpty());
    EXPECT_TRUE(board.catItems(2, 4)->IsEmpty());
    EXPECT_EQ(board.catItems(2, 3)->GetElement().GetImage()->color.a, 0.0f);
    const CatType::Type byCode[] = {CatType::CATYELLOW, CatType::CATPURPLE, CatType::CATBLUE,
                                    CatType::CATGREEN, CatType::CATWHITE};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(board.catItems(0, i)->cat.typeCat, byCode[i]);
}

// Three sources are kept apart by colour: the file is white, the record in memory is blue and the
// board has its own cats. With nine rows the board covers indexes 0 to 89, and the last ten must
// come back white, from the file, not blue.
TEST(SaveRestore, ARecordLongerThanTheBoardKeepsTheFilesCellsPastIt) {
    GameHarness h;
    h.WaitForBoard();
    Data& data = *Data::Instance;
    data.CatType.fill(kCodeWhite);
    ASSERT_TRUE(SaveLoad::SaveGame(data, ModePairs::PATH.Current()));
    data.CatType.fill(kCodeBlue);  // the record in memory no longer matches the file
    CreatMap& board = h.Board();
    board.Row = 9;  // the record's last ten cells lie past this board
    board.SaveMap();
    // Put back before the comparison, so the board has its full size again.
    board.Row = 10;
    auto saved = SaveLoad::LoadGame(ModePairs::PATH.Current());
    ASSERT_TRUE(saved);
    for (int i = 0; i < 100; ++i) {
        const int onBoard = CreatMap::WirteMap(TypeName(board.catItems(i / 10, i % 10)->cat.typeCat));
        EXPECT_EQ(saved->CatType[i], i < 90 ? onBoard : int(kCodeWhite)) << i;
    }
}

// Any name without a code of its own, the empty one included, gives 5, the same as an empty cell.
TEST(SaveRestore, CodesByTypeName) {
    const std::pair<const char*, int> codes[] = {{"CATYELLOW", 0},  {"CATPURPLE", 1}, {"CATBLUE", 2},
                                                 {"CATGREEN", 3},   {"CATWHITE", 4},  {"CATEMPTY", 5},
                                                 {"CATRAINBOW", 5}, {"", 5}};
    for (auto [name, code] : codes) EXPECT_EQ(CreatMap::WirteMap(name), code) << name;
}

}  // namespace
}  // namespace wp
