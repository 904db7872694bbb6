// Motion measured frame by frame over a played level: moves, a lone tap, the
// four items, the hint, a won level and the next board's drop-in and card.
// With reduced motion no element is drawn past 1.1x, no shake or punch runs
// and no cat turns; in any mode nothing flashes more than three times a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "board/BoardHint.h"
#include "board/Items.h"
#include "persistence/PlayerSettings.h"
#include "tests/board/ItemTestUtil.h"

namespace wp {
namespace {

struct MotionRecord {
    float largestScale = 0;
    std::string largestName;
    int shakeFrames = 0, punchFrames = 0;
    float largestTurn = 0;  // of a cat
    int mostFlashes = 0;    // appearances of one element within one second
    std::string flashiestName;

    std::map<const Element*, std::vector<double>> appearances;
    std::set<const Element*> shown;

    static bool Drawn(const Element& e) {
        if (const Image* img = e.GetImage()) return img->sprite && img->color.a >= 0.5f;
        if (const Text* t = e.GetText()) return !t->text.empty() && t->color.a >= 0.5f;
        return false;
    }

    void Walk(const Element& e, float scale, std::set<const Element*>& now) {
        if (!e.ActiveSelf()) return;
        scale *= std::max(std::abs(e.localScale.x), std::abs(e.localScale.y));
        if (Drawn(e)) {
            now.insert(&e);
            if (scale > largestScale) {
                largestScale = scale;
                largestName = e.name;
            }
        }
        if (e.tag == CatItem::kTag) largestTurn = std::max(largestTurn, std::abs(e.rotation));
        for (const auto& c : e.Children()) Walk(*c, scale, now);
    }

    void Sample(Engine& engine) {
        std::set<const Element*> now;
        Walk(engine.ScreenRoot(), 1, now);
        Walk(engine.PersistentRoot(), 1, now);
        for (const Element* e : now)
            if (!shown.count(e)) appearances[e].push_back(engine.Time());
        shown = std::move(now);
        shakeFrames += engine.Tweens().LiveCount(TweenKind::ShakeScale) > 0;
        punchFrames += engine.Tweens().LiveCount(TweenKind::PunchPosition) > 0;
    }

    void CountFlashes() {
        for (const auto& [e, times] : appearances)
            for (std::size_t i = 0; i < times.size(); ++i) {
                const auto end = std::lower_bound(times.begin() + i, times.end(), times[i] + 1.0);
                const int n = static_cast<int>(end - (times.begin() + i));
                if (n > mostFlashes) {
                    mostFlashes = n;
                    flashiestName = e->name;
                }
            }
    }
};

// Plays the level, sampling after every frame.
struct Level {
    GameHarness h{GameHarness::Options{.load = false}};
    MotionRecord record;

    explicit Level(bool reducedMotion) {
        PlayerSettings s;
        s.reducedMotion = reducedMotion;
        s.Store();
        h.LoadScreen(1);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / GameHarness::kFrame + 0.5f); ++i) {
            h.Frame();
            record.Sample(h.GetEngine());
        }
    }
    void Do(const std::string& command) {
        ASSERT_EQ(h.GetEngine().Script().Execute(command), "") << command;
        Run(GameHarness::kFrame);
    }
    void Play() {
        Run(6);  // the drop-in
        // A group of eight (the largest banner and its sparkle), pairs for the items.
        h.SetBoard(Paint(KeepsAMove(NoMoveBoard()), RowCells(0, 0, 7), 'Y'));
        Do("tap 0 3");
        Run(3);
        Do("tap 5 5");  // a lone cat
        Run(1);
        for (const ItemRow& item : kItems) {
            Do("click " + std::string(item.button));
            Do("tap 6 3");
            Run(2.5f);
        }
        Run(BoardHint::kWait + 3);
        EXPECT_TRUE(h.Board().Map->Find("Hint")->GetComponent<BoardHint>()->Showing()) << "the hint breathes";
        // The last pair reaches the target: the won banner, the reward and the next board.
        h.SetBoard(
            "PGPGPGPGPG\nBWBWBWBWBW\nGPGPGPGPGP\nWBWBWBWBWB\nPGPGPGPGPG\n"
            "BWBWBWBWBW\nGPGPGPGPGP\nWBWBWBWBWB\nPGPGPGPGPG\nYYBWBWBWBW\n");
        Do("pref set SCORETARGET 12400");
        Do("tap 9 0");
        Run(3);
        Do("click OnClickSkipRewardCoin");
        Run(24);  // the coins fly, the next board drops in and its item card comes
        EXPECT_EQ(PreferenceStore::GetInt(StringData::CURRENT), 1) << "the level was won";
        EXPECT_TRUE(TouchItemTutorials::CATPAWTUTORIALS) << "the card shows";
        record.CountFlashes();
    }
};

TEST(Motion, ReducedMotionKeepsEveryFrameCalm) {
    Level calm(true);
    calm.Play();
    const MotionRecord& r = calm.record;
    EXPECT_LE(r.largestScale, 1.1f + 1e-4f) << r.largestName;
    EXPECT_EQ(r.shakeFrames, 0);
    EXPECT_EQ(r.punchFrames, 0);
    EXPECT_EQ(r.largestTurn, 0) << "no wiggle";
    EXPECT_LE(r.mostFlashes, 3) << r.flashiestName;
}

// The same level at full motion: the measure sees what it is there to catch,
// and even here nothing flashes.
TEST(Motion, FullMotionShakesAndPopsButNeverFlashes) {
    Level full(false);
    full.Play();
    const MotionRecord& r = full.record;
    EXPECT_GT(r.largestScale, 1.1f);
    EXPECT_GT(r.shakeFrames, 0);
    EXPECT_GT(r.punchFrames, 0);
    EXPECT_GT(r.largestTurn, 0);
    EXPECT_LE(r.mostFlashes, 3) << r.flashiestName;
}

TEST(Motion, UnderReducedMotionTheFloatingNumberFadesWhereItRose) {
    Level calm(true);
    GameHarness& h = calm.h;
    h.WaitForBoard();
    h.SetBoard(Paint(KeepsAMove(NoMoveBoard()), {{0, 0}, {0, 1}}, 'Y'));
    h.Tap(0, 0);
    for (int i = 0; i < 60 && ShownNumbers(h.Board()).empty(); ++i) h.Frame();
    ASSERT_EQ(ShownNumbers(h.Board()).size(), 1u);
    ScoreImage& number = *ShownNumbers(h.Board()).front();
    const Vec3 rose = number.GetElement().Position();
    const double shown = h.GetEngine().Time();
    float faintest = 1;
    while (number.GetElement().ActiveSelf() && h.GetEngine().Time() - shown < 3) {
        EXPECT_EQ(number.GetElement().Position(), rose);
        faintest = std::min(faintest, number.imgScore[0]->GetImage()->color.a);
        h.Frame();
    }
    EXPECT_NEAR(h.GetEngine().Time() - shown, 2.0, 0.05) << "back in the pool on time";
    EXPECT_LT(faintest, 0.05f);
}

}  // namespace
}  // namespace wp
