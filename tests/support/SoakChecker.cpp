/*
 * Checks a running game after each frame against rules that should hold whatever the player does,
 * and records each breach with its frame number. AfterFrame is the way in, and its order matters:
 * CheckPools rebuilds the sorted list of idle cells, which HandedOut then searches for BoardInPlay
 * and the grid and resting checks. Those board checks run only while a dealt and placed board is
 * in play. CheckLevel runs on each frame, since it compares the level index, screen and board with
 * those of the frame before. Nothing here changes the game.
 */
#include "support/SoakChecker.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/GameState.h"
#include "board/PoolManager.h"
#include "board/ScoreImage.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "persistence/StringData.h"

namespace wp {

namespace {

constexpr int kHomeScreen = 0;

// Counters that no sequence of taps and presses may take below zero.
constexpr std::array<std::string_view, 10> kCounters = {
    StringData::COIN,      StringData::PAWITEM,       StringData::RERANGEITEM, StringData::RAINBOWITEM,
    StringData::BOMBITEM,  StringData::CURRENT,       StringData::SCOREUSE,    StringData::SCOREUSETIME,
    StringData::HIGHSCORE, StringData::HIGHSCORETIME,
};

// Takes the items by value, so the sort leaves the caller's order alone.
template <typename T>
bool HasDuplicates(std::vector<T> items) {
    std::sort(items.begin(), items.end());
    return std::adjacent_find(items.begin(), items.end()) != items.end();
}

std::string Pos(int r, int c) {
    return "(" + std::to_string(r) + "," + std::to_string(c) + ")";
}

}  // namespace

// The count goes on after the list is full, so a long run keeps its first kKept breaches in detail
// and still knows the total.
void SoakChecker::Fail(std::string what) {
    ++count_;
    if (violations_.size() < kKept) violations_.push_back({engine_.FrameCount(), std::move(what)});
}

std::string SoakChecker::Describe(std::size_t max) const {
    std::string s;
    for (std::size_t i = 0; i < violations_.size() && i < max; ++i)
        s += "frame " + std::to_string(violations_[i].frame) + ": " + violations_[i].what + "\n";
    // The remainder covers both breaches cut off by max and those never kept: with 50 counted, 20
    // kept and a max of 5, it reports 45 more.
    if (count_ > std::min(max, violations_.size()))
        s += "... and " + std::to_string(count_ - std::min(max, violations_.size())) + " more\n";
    return s;
}

void SoakChecker::AfterFrame() {
    ++frames_;
    CheckCounters();
    CheckPools();
    CreatMap* board = CreatMap::Instance;
    if (board && BoardInPlay(*board)) {
        CheckGrid(*board);
        CheckSettled(*board);
        CheckResting(*board);
    }
    CheckLevel(board);
}

void SoakChecker::CheckCounters() {
    for (std::string_view key : kCounters) {
        const int v = PreferenceStore::GetInt(key);
        if (v < 0) Fail(std::string(key) + " is " + std::to_string(v));
    }
}

// Holds only for the idle list that CheckPools built in this frame; the binary search needs it
// sorted.
bool SoakChecker::HandedOut(const CatItem* cell) const {
    return !std::binary_search(idleCells_.begin(), idleCells_.end(), cell);
}

// Each pool's idle pieces plus those out on the screen must be exactly what it made.
void SoakChecker::CheckPools() {
    // Cleared before the early return, so that no pointers from an earlier pool stay behind once
    // the pool is gone or not yet filled.
    idleCells_.clear();
    const PoolManager* pools = PoolManager::Instance;
    if (!pools || !pools->Filled()) return;
    Element& screen = engine_.ScreenRoot();

    idleCells_.assign(pools->CatsItem.begin(), pools->CatsItem.end());
    std::sort(idleCells_.begin(), idleCells_.end());
    const auto& cells = pools->AllCells();
    if (std::adjacent_find(idleCells_.begin(), idleCells_.end()) != idleCells_.end())
        Fail("cell pool: a cell is in the idle queue twice");
    int out = 0, idleOnShow = 0, lost = 0;
    // Sorts each cell into one of three cases. An idle cell must be hidden and sit under the
    // pool's parent, a cell handed out must be active and under the current screen, and one that
    // is handed out but not shown there is lost.
    for (const CatItem* cell : cells) {
        const Element& e = cell->GetElement();
        if (!HandedOut(cell)) {
            if (e.ActiveSelf() || !e.IsChildOf(pools->parentCatItem)) ++idleOnShow;
        } else if (e.ActiveSelf() && e.IsChildOf(&screen)) {
            ++out;
        } else {
            ++lost;
        }
    }
    // Counts different cells, so one queued twice, already reported above, does not make up for a
    // missing one.
    const std::size_t idle =
        static_cast<std::size_t>(std::unique(idleCells_.begin(), idleCells_.end()) - idleCells_.begin());
    // With 100 cells made, 40 idle and 59 out, the sum of 99 shows that one is lost. An idle cell
    // still on show leaves the sum right, which is why it is tested separately.
    if (idle + static_cast<std::size_t>(out) != cells.size() || idleOnShow > 0 || lost > 0)
        Fail("cell pool: " + std::to_string(idle) + " idle + " + std::to_string(out) +
             " on the board, made " + std::to_string(cells.size()) + " (" + std::to_string(lost) +
             " neither idle nor shown, " + std::to_string(idleOnShow) + " idle but still shown)");

    std::vector<const ScoreImage*> idleScores(pools->scoreImagesQueue.begin(), pools->scoreImagesQueue.end());
    std::sort(idleScores.begin(), idleScores.end());
    int flying = 0, stray = 0;
    for (const ScoreImage* img : pools->AllScoreImages()) {
        const Element& e = img->GetElement();
        const bool idleOne = std::binary_search(idleScores.begin(), idleScores.end(), img);
        if (idleOne == e.ActiveSelf()) ++stray;  // queued but shown, or hidden but never queued
        // An active number outside the current screen is neither stray nor flying, so it shows up
        // as a shortfall in the sum below.
        if (!idleOne && e.ActiveSelf() && e.IsChildOf(&screen)) ++flying;
    }
    if (HasDuplicates(idleScores) || stray > 0 ||
        idleScores.size() + static_cast<std::size_t>(flying) != pools->AllScoreImages().size())
        Fail("score number pool: " + std::to_string(idleScores.size()) + " idle + " + std::to_string(flying) +
             " flying, made " + std::to_string(pools->AllScoreImages().size()) + " (" +
             std::to_string(stray) + " astray)");

    // A burst goes back in its queue the moment it is handed out and plays on from there.
    for (const CatMaterials& m : pools->cats) {
        // Without an effect or a parent to put it under, the expected number is 0, and a missing
        // queue is then in order.
        const std::size_t made = (m.catEffect && m.PosParet) ? static_cast<std::size_t>(m.NumEffect) : 0;
        auto it = pools->CatQueu.find(m.NameEffectCat);
        const std::size_t queued = it == pools->CatQueu.end() ? 0 : it->second.size();
        if (queued != made || (it != pools->CatQueu.end() &&
                               HasDuplicates(std::vector<Element*>(it->second.begin(), it->second.end()))))
            Fail("effect pool " + m.NameEffectCat + ": " + std::to_string(queued) + " queued, made " +
                 std::to_string(made));
    }

    if (pools->CatButtonSkill && pools->ParentCatButtonSkill) {
        // Idle and shown markers go into one list, so a marker that is in both at once is caught
        // as a duplicate.
        std::vector<Element*> markers(pools->CatSkill.begin(), pools->CatSkill.end());
        markers.insert(markers.end(), pools->lCatSkill.begin(), pools->lCatSkill.end());
        if (markers.size() != PoolManager::kSkillMarkers || HasDuplicates(markers))
            Fail("skill marker pool: " + std::to_string(pools->CatSkill.size()) + " idle + " +
                 std::to_string(pools->lCatSkill.size()) + " shown, made " +
                 std::to_string(PoolManager::kSkillMarkers));
    }
}

// Between two boards the grid still names the cells just handed back; only a
// grid whose cells are all out is a board.
bool SoakChecker::BoardInPlay(const CreatMap& board) {
    // Decides whether the grid can be judged at all. A grid with some cells out and some back in
    // the pool is reported here and then treated as not in play, which spares the later checks a
    // flood of follow-up failures.
    if (board.catItems.Empty() || !PoolManager::Instance) return false;
    int out = 0, idle = 0;
    for (const CatItem* cell : board.catItems)
        if (cell) ++(HandedOut(cell) ? out : idle);
    if (out > 0 && idle > 0)
        Fail("board grid: " + std::to_string(idle) + " of its cells are back in the pool, " +
             std::to_string(out) + " still out");
    // A board dealt and saved but waiting for its drop-in has no places yet.
    const bool placed = std::any_of(board.catItems.begin(), board.catItems.end(),
                                    [](const CatItem* cell) { return cell && cell->cat.idX >= 0; });
    return idle == 0 && out > 0 && placed;
}

// Works from the row and column each cell carries, not from its slot in the grid. Each position
// must be claimed exactly once: with 10 columns, (3,4) is counted at index 34, and a count of 0 is
// a hole while 2 is an overlap.
void SoakChecker::CheckGrid(const CreatMap& board) {
    const int rows = board.Row, cols = board.Col;
    std::vector<int> held(static_cast<std::size_t>(rows * cols), 0);
    std::vector<const CatItem*> seen;
    std::string outside;
    for (const CatItem* cell : board.catItems) {
        if (!cell) continue;
        seen.push_back(cell);
        const int r = cell->cat.idX, c = cell->cat.idY;
        if (r < 0 || r >= rows || c < 0 || c >= cols)
            outside += " " + Pos(r, c);
        else
            ++held[static_cast<std::size_t>(r * cols + c)];
    }
    std::string wrong;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (int n = held[static_cast<std::size_t>(r * cols + c)]; n != 1)
                wrong += " " + Pos(r, c) + " by " + std::to_string(n);
    if (!wrong.empty()) Fail("grid: positions not held by exactly one cell:" + wrong);
    if (!outside.empty()) Fail("grid: cells off the board at" + outside);
    // Looks at the cells themselves: the same cell in two slots also counts twice at its position,
    // and this tells that case from two cells that claim one place.
    if (HasDuplicates(seen)) Fail("grid: one cell sits in two slots");

    // Every cell out of the pool is one of this board's.
    int out = 0;
    // Adds 1 for each cell out of the pool. More cells out than the board holds means that some
    // were never handed back, for example when a board was replaced.
    for (const CatItem* cell : PoolManager::Instance->AllCells()) out += HandedOut(cell);
    std::sort(seen.begin(), seen.end());
    const auto distinct = std::unique(seen.begin(), seen.end()) - seen.begin();
    if (out != distinct)
        Fail("cell pool: " + std::to_string(out) + " cells out, the board holds " + std::to_string(distinct));
}

// While the board takes taps every move has settled: no column has an empty
// cell below a cat. A restored board settles once its drop-in is over.
void SoakChecker::CheckSettled(const CreatMap& board) {
    // Taps count as accepted only when touchCat is false, ReTime is true and the game is neither
    // won nor lost. At other times cells may still be falling, and a gap is no fault.
    if (TouchCat::touchCat || !board.ReTime || GAMEINFO::GAMEWIN || GAMEINFO::GAMELOSE) return;
    if (PreferenceStore::GetInt(StringData::CONTINUE) == 1) return;
    const int rows = board.Row, cols = board.Col;
    // Looks cells up by logical position. Places off the board are left out here, since CheckGrid
    // has already reported them.
    std::vector<const CatItem*> at(static_cast<std::size_t>(rows * cols), nullptr);
    for (const CatItem* cell : board.catItems)
        if (cell && cell->cat.idX >= 0 && cell->cat.idX < rows && cell->cat.idY >= 0 && cell->cat.idY < cols)
            at[static_cast<std::size_t>(cell->cat.idX * cols + cell->cat.idY)] = cell;
    for (int c = 0; c < cols; ++c) {
        // Rows count downwards, and catRow keeps the topmost cat. With a cat at row 2, empty cells
        // at rows 0 and 1 are fine, but one at row 5 is a breach. The break limits this to one
        // report per column.
        int catRow = -1;
        for (int r = 0; r < rows; ++r) {
            const CatItem* cell = at[static_cast<std::size_t>(r * cols + c)];
            if (!cell) continue;
            if (!cell->IsEmpty()) {
                if (catRow < 0) catRow = r;
            } else if (catRow >= 0) {
                Fail("column " + std::to_string(c) + ": empty cell at row " + std::to_string(r) +
                     " under a cat at row " + std::to_string(catRow) + " while the board takes taps");
                break;
            }
        }
    }
}

// Every animation of a cell ends at its logical place: a cell that has stood
// still for longer than any move takes must stand there.
void SoakChecker::CheckResting(const CreatMap& board) {
    const auto& cells = PoolManager::Instance->AllCells();
    // Entry i belongs to cell i of AllCells, and resizing keeps the times already gathered.
    rest_.resize(cells.size());
    const double now = engine_.Time();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const CatItem* cell = cells[i];
        Rest& r = rest_[i];
        const Vec3 at = cell->GetElement().LocalPosition();
        // Exact comparison is intended: the slightest movement restarts the clock and allows a new
        // report.
        if (at.x != r.x || at.y != r.y) {
            r = {at.x, at.y, now, false};
            continue;
        }
        // The reported flag makes a misplaced cell count once per rest instead of on each frame.
        // Idle cells are passed over, as they have no place on the board.
        if (r.reported || now - r.since < kRestSeconds || !HandedOut(cell)) continue;
        const Vec2 want = board.PlaceOf(*cell);
        // Compared exactly as well, so an animation has to finish on the very coordinates PlaceOf
        // gives, not merely near them.
        if (at.x == want.x && at.y == want.y) continue;
        r.reported = true;
        char where[96];
        std::snprintf(where, sizeof where, " rests at (%.1f, %.1f), its place is (%.1f, %.1f)", at.x, at.y,
                      want.x, want.y);
        Fail("cell " + Pos(cell->cat.idX, cell->cat.idY) + (cell->IsEmpty() ? " (empty)" : "") + where);
    }
}

// The level index rises by one for each won or revived board, and goes back
// to 0 only through a fresh start: the home screen's new game or the lose panel.
void SoakChecker::CheckLevel(const CreatMap* board) {
    // The change of level is judged before NewBoard clears the outcome, so a rise in the same
    // frame as the next deal is still credited to the board that ended. From level 3, a won board
    // may go to 4 once; a second rise before the next deal is a breach.
    const int level = PreferenceStore::GetInt(StringData::CURRENT);
    const int screen = engine_.CurrentScreen();
    if (level_ >= 0 && level != level_) {
        const std::string change = std::to_string(level_) + " to " + std::to_string(level);
        if (level == level_ + 1) {
            if (outcome_ == Outcome::None)
                Fail("level index rose from " + change + " on a board that has not ended");
            else if (raised_)
                Fail("level index rose a second time on one board, from " + change);
            else if (outcome_ == Outcome::Lost)
                ++tally_.revives;
            raised_ = true;
        } else if (level == 0) {
            // Uses the screen of the frame before, because by the time the index reads 0 the game
            // may already have left the home screen. After a loss, a reset counts only if the
            // board was not revived.
            const bool fresh = lastScreen_ == kHomeScreen || (outcome_ == Outcome::Lost && !raised_);
            if (!fresh) Fail("level index went back from " + change + " without a fresh start");
        } else {
            Fail("level index jumped from " + change);
        }
    }

    if (board) {
        const bool sameController = board == lastBoard_;
        // A new deal shows either as another controller object or as ReTime turning from false to
        // true on the same one.
        if (!sameController || (board->ReTime && !lastReTime_)) NewBoard(sameController, level);
        // Only the first ending of a board is taken, so the flags staying set for many frames add
        // one win or loss. If both are set, it counts as a win.
        if (outcome_ == Outcome::None && (GAMEINFO::GAMEWIN || GAMEINFO::GAMELOSE)) {
            outcome_ = GAMEINFO::GAMEWIN ? Outcome::Won : Outcome::Lost;
            ++(outcome_ == Outcome::Won ? tally_.wins : tally_.losses);
        }
    }
    level_ = level;
    lastScreen_ = screen;
    lastBoard_ = board;
    lastReTime_ = board && board->ReTime;
}

// What the board before owed the level index is settled when the next one is dealt.
void SoakChecker::NewBoard(bool sameController, int level) {
    // Settles the old board only when the same controller deals again; a new controller means the
    // old board was left behind, and then nothing is owed. A board whose level has already risen
    // is settled as well.
    if (sameController && !raised_) {
        if (outcome_ == Outcome::Lost) ++tally_.freshStarts;  // a game over, and a new game dealt
        if (outcome_ == Outcome::Won)
            Fail("a won board was followed by the next one at level " + std::to_string(level) +
                 " without the level index rising");
        else if (outcome_ == Outcome::Lost && level != 0)
            Fail("a lost board, neither revived nor started afresh, was followed by one at level " +
                 std::to_string(level));
    }
    outcome_ = Outcome::None;
    raised_ = false;
}

// The second number in statm is the resident size in pages, so 2500 pages of 4096 bytes give
// 10,240,000. A result of 0 means that the figure could not be read.
std::uint64_t ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long long size = 0, resident = 0;
    const int n = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    if (n != 2) return 0;
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace wp
