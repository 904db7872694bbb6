// What a session promises whoever builds it: the order a frame reaches the
// disk in, and a clean start after another game in the same process.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Session.h"
#include "board/GameState.h"
#include "board/HintGate.h"
#include "persistence/DailyPlay.h"
#include "board/MapTouch.h"
#include "engine/PreferenceStore.h"
#include "engine/Script.h"
#include "gameui/CoinShop.h"
#include "board/GameState.h"
#include "home/GooglePlayLeaderboad.h"
#include "persistence/SaveFiles.h"
#include "support/GameHarness.h"

namespace wp {
namespace {

// Boards held back until the frame awaits them, as the game's writer thread
// holds them, then kept in memory; each one that lands is noted.
class HeldFiles : public SaveFiles {
  public:
    // The list belongs to the test and is shared with CommitLog, which is how the order of boards
    // and commits can be read from one place. It must outlive this object.
    explicit HeldFiles(std::vector<std::string>& events) : events_(events) {}

    std::string DataPath() const override { return "held/"; }
    // Lands what is held before looking, so a reader sees the latest write even when no frame has
    // awaited it yet. A path that was not written gives a default FileRead.
    FileRead ReadAll(const std::string& path, std::size_t) override {
        Flush();
        auto it = landed_.find(path);
        if (it == landed_.end()) return {};
        return {ReadStatus::Ok, it->second, {}};
    }
    // Reports success at once although the bytes are still held. A second write to the same path
    // before a flush replaces the first, so the two land as one board and leave one event.
    FileWrite WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes) override {
        held_[path].assign(bytes.begin(), bytes.end());
        return {true, {}};
    }
    bool Exists(const std::string& path) override {
        Flush();
        return landed_.contains(path);
    }
    // Flushes first, or a held write to the same path would land after the removal and bring the
    // file back.
    bool Remove(const std::string& path) override {
        Flush();
        return landed_.erase(path) > 0;
    }
    // Notes one event per path that lands and none when nothing is held, so a "board" in the list
    // means bytes really moved in that flush.
    void Flush() override {
        for (auto& [path, bytes] : held_) {
            landed_[path] = std::move(bytes);
            events_.push_back("board");
        }
        held_.clear();
    }
    bool Holding() const { return !held_.empty(); }

  private:
    std::vector<std::string>& events_;
    std::map<std::string, std::vector<std::uint8_t>> held_, landed_;
};

// Counters in memory; a commit notes whether a board was still on its way.
class CommitLog : public PreferenceBackend {
  public:
    // Takes the files by reference because Commit asks them, at the moment it is called, whether a
    // board is still held.
    CommitLog(const HeldFiles& files, std::vector<std::string>& events) : files_(files), events_(events) {}

    bool HasKey(std::string_view key) override { return values_.contains(key); }
    // An absent key reads as 0, so a caller that must tell absent from zero asks HasKey.
    int GetInt(std::string_view key) override {
        auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }
    void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
    void DeleteAll() override { values_.clear(); }
    // The two texts keep the orders apart: a commit that overtakes a held board leaves a different
    // word, so the test's exact comparison fails even if the board lands later in the same frame.
    void Commit() override { events_.push_back(files_.Holding() ? "commit ahead of a board" : "commit"); }

  private:
    const HeldFiles& files_;
    std::vector<std::string>& events_;
    // The transparent comparison lets a string_view be looked up without building a string first.
    std::map<std::string, int, std::less<>> values_;
};

// Runs frames after one move and, in those where a board lands, expects exactly one board followed
// by exactly one commit. Counters ahead of their board could be on the disk without it if the
// process ended in between.
TEST(SessionStep, AFrameThatSavesABoardCommitsItsCountersAfterTheBoardIsOnTheDisk) {
    std::vector<std::string> events;
    HeldFiles files(events);
    CommitLog prefs(files, events);
    GameHarness game(GameHarness::Options{.prefs = &prefs, .files = &files});
    game.WaitForBoard();
    // Three neighbouring cells are painted alike on a board that otherwise has no move, so the tap
    // at 0 0 has a group to take.
    game.SetBoard(Paint(NoMoveBoard(), {{0, 0}, {0, 1}, {0, 2}}, 'Y'));
    ASSERT_EQ(game.GetEngine().Script().Execute("tap 0 0"), "");
    int saves = 0;
    for (int frame = 0; frame < 240; ++frame) {
        // Emptied before the frame, so the comparison below sees the events of this frame alone.
        events.clear();
        PreferenceStore::AddInt("counting", 1);  // a counter counting up, as the score does after a move
        game.Frame();
        // A frame in which no board landed says nothing about the order, so it is passed over.
        if (std::find(events.begin(), events.end(), "board") == events.end()) continue;
        ++saves;
        EXPECT_EQ(events, (std::vector<std::string>{"board", "commit"})) << "frame " << frame;
    }
    // Without this the test would pass when no frame saved anything, since the comparison above
    // would not run at all.
    EXPECT_GT(saves, 0) << "the move saved no board";
}

// These values are static and outlive a session. Each row knows how to spoil its group and how to
// recognise the default, so a new static that a session must reset needs a row here.
TEST(SessionReset, ASessionBuiltAfterADirtyOneSeesEveryDefault) {
    struct Static {
        const char* name;
        std::function<void()> dirty;
        std::function<bool()> isDefault;
    };
    using T = TouchItemTutorials;
    using L = GooglePlayLeaderboad;
    const Static statics[] = {
        {"game flags",
         [] {
             GAMEINFO::GAMEWIN = GAMEINFO::CLEAR = GAMEINFO::GAMEPAUSE = GAMEINFO::GAMELOSE =
                 GAMEINFO::REWARD = true;
         },
         [] {
             return !GAMEINFO::GAMEWIN && !GAMEINFO::CLEAR && !GAMEINFO::GAMEPAUSE && !GAMEINFO::GAMELOSE &&
                    !GAMEINFO::REWARD;
         }},
        {"armed item",
         [] { SKILL::PAW = SKILL::RERANGE = SKILL::BOMB = SKILL::RAINBOW = SKILL::INUSE = true; },
         [] { return !SKILL::PAW && !SKILL::RERANGE && !SKILL::BOMB && !SKILL::RAINBOW && !SKILL::INUSE; }},
        {"clock",
         [] {
             // Each value differs from its default, 12 against 300 and 1 against 5, since a row
             // that wrote the default would prove nothing.
             TIMEGAME::TimeSecon = 12;
             TIMEGAME::TimeReward = 1;
             TIMEGAME::CheckTimeReward = true;
         },
         [] {
             return TIMEGAME::TimeSecon == 300 && TIMEGAME::TimeReward == 5 && !TIMEGAME::CheckTimeReward;
         }},
        {"input lock", [] { TouchCat::touchCat = true; }, [] { return !TouchCat::touchCat; }},
        {"dominant share", [] { CatPercent::percent = 80; }, [] { return CatPercent::percent == 35; }},
        {"tutorial flags",
         [] {
             T::BOMBTUTORIALS = T::EXCHAGETUTORIALS = T::CATPAWTUTORIALS = T::CATRAINBOWTUTORIALS =
                 T::CHECKTUTORIALS = true;
         },
         [] {
             return !T::BOMBTUTORIALS && !T::EXCHAGETUTORIALS && !T::CATPAWTUTORIALS &&
                    !T::CATRAINBOWTUTORIALS && !T::CHECKTUTORIALS;
         }},
        {"reward hook", [] { MapTouch::DisPlayReward.Add(nullptr, [] {}); },
         [] { return MapTouch::DisPlayReward.Count() == 0; }},
        {"purchase hook", [] { CoinShop::TextSkill.Add(nullptr, [] {}); },
         [] { return CoinShop::TextSkill.Count() == 0; }},
        {"hint gate", [] { HintGate::allowed = false; }, [] { return HintGate::allowed; }},
        {"daily board",
         [] {
             DailyPlay::inPlay = DailyPlay::lastRanked = true;
             // One number goes into both fields; it need only differ from the 0 expected
             // afterwards.
             DailyPlay::date = DailyPlay::lastScore = 20261226;
         },
         [] {
             return !DailyPlay::inPlay && !DailyPlay::lastRanked && DailyPlay::date == 0 &&
                    DailyPlay::lastScore == 0;
         }},
        {"leaderboards",
         [] {
             // One blank entry is enough to make the list non-empty, which is what the check looks
             // at.
             L::leadersScore.emplace_back();
             L::leadersTime.emplace_back();
             L::offlineScore = L::offlineTime = true;
         },
         [] {
             return L::leadersScore.empty() && L::leadersTime.empty() && !L::offlineScore && !L::offlineTime;
         }},
    };
    {
        // Spoiled after the board is up, so this session's own start cannot undo it, and destroyed
        // at the end of the block before the next one is built.
        GameHarness dirty;
        dirty.WaitForBoard();
        for (const Static& s : statics) s.dirty();
    }
    // Built without loading, so the values are checked as construction leaves them, before a level
    // could change them.
    GameHarness fresh(GameHarness::Options{.load = false});
    for (const Static& s : statics) EXPECT_TRUE(s.isDefault()) << s.name;
}

}  // namespace
}  // namespace wp
