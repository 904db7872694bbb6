/*
 * Checks the rules and shared pools behind the board without playing whole moves: level targets,
 * what a reset clears, gravity on the top row, and how effects and item markers are handed out.
 * The flags are global and the pools are reached through one shared instance, so each test that
 * needs them first builds a harness or a ready board. Tests then set state directly or call one
 * method and look at what changed.
 */
#include <gtest/gtest.h>

#include "board/GameState.h"
#include "engine/Components.h"
#include "gameui/UIGame.h"
#include "tests/board/BoardTestUtil.h"

namespace wp {
namespace {

// The targets rise by 12000 a level from 12600, with levels counted from zero: level 5 gives 12600
// + 5 * 12000 = 72600.
TEST(Model, LevelTargets) {
    const std::pair<int, int> targets[] = {{0, 12600}, {1, 24600}, {2, 36600}, {5, 72600}};
    for (auto [level, target] : targets) EXPECT_EQ(SCORE::Target(level), target) << level;
}

// Everything is made dirty before each reset, and both values of the pause flag are tried, so a
// reset that forced it either way would fail one pass.
TEST(Model, ResetDataKeepsOnlyThePauseFlag) {
    GameHarness h;
    for (bool paused : {false, true}) {
        GAMEINFO::GAMEWIN = GAMEINFO::GAMELOSE = GAMEINFO::CLEAR = GAMEINFO::REWARD = true;
        GAMEINFO::GAMEPAUSE = paused;
        SKILL::PAW = SKILL::RERANGE = SKILL::BOMB = SKILL::RAINBOW = true;
        CreatMap& board = h.Board();
        board.ReTime = false;
        board.TimeGame = 3;
        board.ResetData();
        EXPECT_EQ(GAMEINFO::GAMEPAUSE, paused);
        EXPECT_FALSE(GAMEINFO::GAMEWIN || GAMEINFO::GAMELOSE || GAMEINFO::CLEAR || GAMEINFO::REWARD);
        EXPECT_FALSE(SKILL::PAW || SKILL::RERANGE || SKILL::BOMB || SKILL::RAINBOW);
        EXPECT_TRUE(board.ReTime);
        EXPECT_EQ(board.TimeGame, 300);
        EXPECT_EQ(board.catPaw1, nullptr);
    }
}

// Nothing lies above row 0, so emptying cells there leaves no cat to drop: the pass reports 0 and
// must not call back.
TEST(Model, TopRowPairStartsNoFall) {
    ReadyBoard b(Paint(NoMoveBoard(), {{0, 5}, {0, 6}}, 'Y'));
    // The type is written directly, which empties the cells without the pop, score and settle of a
    // real tap.
    b.h.Cell(0, 5)->cat.typeCat = b.h.Cell(0, 6)->cat.typeCat = CatType::CATEMPTY;
    EXPECT_EQ(b.h.Board().GravityPass([](const CatList&) { FAIL() << "nothing may fall"; }), 0);
}

TEST(Model, EffectsByNameTintedByColour) {
    ReadyBoard b(Paint(NoMoveBoard(), {{4, 4}}, 'G'));
    PoolManager& pools = *PoolManager::Instance;
    CreatMap& board = b.h.Board();
    const std::size_t idle = pools.CatQueu["CAT"].size();

    pools.GetEffect({0, 0}, "NOSUCHEFFECT", board.Map, b.h.Cell(4, 4));  // no pool of that name: nothing
    // Uses count because operator[] would itself create the missing entry.
    EXPECT_EQ(pools.CatQueu.count("NOSUCHEFFECT"), 0u);

    // The front of the queue is the burst handed out next, so it is noted before the call that
    // uses it.
    Element* next = pools.CatQueu["CAT"].front();
    pools.GetEffect({10, 20}, "CAT", board.Map, b.h.Cell(4, 4));
    auto* burst = next->Children().front()->GetComponent<ParticleEffect>();
    EXPECT_EQ(burst->material, pools.faceCat.CATGREEN);
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_EQ(pools.CatQueu["CAT"].size(), idle) << "back in its queue at once";
    b.h.RunFor(1.6f);
    EXPECT_FALSE(next->ActiveSelf()) << "hidden once its burst is over";
}

// Markers are taken from one pool and listed in the order shown. Removing hides the one shown
// first, so the second stays up and is alone in the list.
TEST(Model, SkillMarkersComeAndGoOldestFirst) {
    GameHarness h;
    // The pools are filled when they start, which takes a frame.
    h.Frame();
    PoolManager& pools = *PoolManager::Instance;
    pools.RemoveCatSkill();  // none shown: nothing happens
    EXPECT_EQ(pools.CatSkill.size(), 5u);
    Element& parent = *h.Screen().ParentSkillEffect;
    Element* first = pools.GetCatSkill({0, 0}, parent);
    Element* second = pools.GetCatSkill({5, 5}, parent);
    EXPECT_EQ(first->Parent(), &parent);
    pools.RemoveCatSkill();
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_EQ(pools.lCatSkill, std::vector<Element*>{second});
}

}  // namespace
}  // namespace wp
