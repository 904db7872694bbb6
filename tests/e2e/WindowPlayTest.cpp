// The real game in a real window on a private X server: real pointer clicks
// and key presses through xdotool, and every step checked by what X shows.
// Each step's picture of the X screen stays in <build>/e2e-artifacts/.
//
// A step passes when the window shows, over the element the step is about,
// what the game itself draws there (its own offscreen picture of the same
// moment, compared pixel by pixel), and the game's state says the step
// happened (a board changed, a panel open, a preference flipped).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "Desktop.h"
#include "support/GameHarness.h"

namespace wp::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kScreenW = 540, kScreenH = 960;

class WindowPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (FindProgram("Xvfb").empty()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_FALSE(FindProgram("xdotool").empty()) << "xdotool is needed (scripts/install-deps.sh)";
        ASSERT_FALSE(FindProgram("import").empty())
            << "ImageMagick's import is needed (scripts/install-deps.sh)";
        std::string tmpl = (fs::temp_directory_path() / "wp-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        artifacts_ = fs::path(WP_BINARY_DIR) / "e2e-artifacts" / info->name();
        fs::remove_all(artifacts_);
        fs::create_directories(artifacts_);
        x_ = std::make_unique<XServer>(1200, 1200);
        ASSERT_TRUE(x_->Ok()) << x_->Error();
        shell_.display = x_->Display();
    }
    void TearDown() override {
        window_.reset();
        game_.reset();
        x_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    void Start(const std::string& log) {
        game_ = std::make_unique<Game>(
            shell_, std::string(WP_BINARY_DIR) + "/app/whiskerpop",
            std::vector<std::string>{"--data-dir", (dir_ / "data").string(), "--seed", "5", "--screen",
                                     std::to_string(kScreenW) + "x" + std::to_string(kScreenH), "--script",
                                     "-"},
            artifacts_ / log);
        window_ = std::make_unique<Window>(shell_, kScreenW, kScreenH);
        ASSERT_TRUE(window_->Find(seconds(60))) << "no window; see " << (artifacts_ / log);
    }

    // The game's own picture of this moment.
    std::optional<Picture> GamePicture() {
        fs::path file = dir_ / "game.png";
        game_->Send("screenshot " + file.string());
        game_->Ask("pref get SOUND");  // answered once the picture is written
        return Picture::Load(file);
    }

    // Polls until X shows over `box` what the game draws there; keeps the picture.
    void ExpectShows(Box box, const std::string& step) {
        double share = 1;
        fs::path shot = artifacts_ / (step + ".png");
        bool shown = WaitFor(
            [&] {
                auto own = GamePicture();
                auto onScreen = window_->Capture(shot);
                if (!own || !onScreen) return false;
                share = DifferentShare(*own, box, *onScreen, window_->ToX(box));
                return share < 0.05;
            },
            seconds(40), std::chrono::milliseconds(200));
        EXPECT_TRUE(shown) << step << ": " << int(share * 100)
                           << "% of the box differs from the game's picture; see " << shot;
    }

    std::vector<std::string> FullBoard() {
        std::vector<std::string> rows;
        bool full = WaitFor(
            [&] {
                rows = game_->Board();
                if (rows.size() != 10) return false;
                for (const auto& r : rows)
                    if (r.find_first_of("?.") != std::string::npos) return false;
                return true;
            },
            seconds(40), std::chrono::milliseconds(200));
        EXPECT_TRUE(full) << "the board never filled";
        return rows;
    }

    Box BoardBox() {
        auto first = game_->Where("cell 0 0"), last = game_->Where("cell 9 9");
        EXPECT_TRUE(first && last);
        if (!first || !last) return {};
        return {first->x, first->y, last->x + last->w - first->x, last->y + last->h - first->y};
    }

    // A cat with a neighbour of its colour: a tap there is a move.
    static std::optional<std::pair<int, int>> Move(const std::vector<std::string>& rows) {
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < int(rows[r].size()); ++c) {
                char k = rows[r][c];
                if (k == '.' || k == '?') continue;
                if (c + 1 < int(rows[r].size()) && rows[r][c + 1] == k) return std::pair{r, c};
                if (r + 1 < int(rows.size()) && rows[r + 1][c] == k) return std::pair{r, c};
            }
        return std::nullopt;
    }

    // The cat of the largest group, as the simplest good player taps.
    static std::optional<std::pair<int, int>> LargestGroup(const std::vector<std::string>& rows) {
        std::optional<std::pair<int, int>> best;
        int bestSize = 1;
        std::vector<std::string> seen(rows.size(), std::string(10, 0));
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < int(rows[r].size()); ++c) {
                char k = rows[r][c];
                if (k == '.' || k == '?' || seen[r][c]) continue;
                int size = 0;
                std::vector<std::pair<int, int>> stack{{r, c}};
                seen[r][c] = 1;
                while (!stack.empty()) {
                    auto [y, x] = stack.back();
                    stack.pop_back();
                    ++size;
                    for (auto [dy, dx] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                        int ny = y + dy, nx = x + dx;
                        if (ny < 0 || nx < 0 || ny >= int(rows.size()) || nx >= int(rows[ny].size()))
                            continue;
                        if (seen[ny][nx] || rows[ny][nx] != k) continue;
                        seen[ny][nx] = 1;
                        stack.push_back({ny, nx});
                    }
                }
                if (size > bestSize) bestSize = size, best = std::pair{r, c};
            }
        return best;
    }

    bool Shown(const std::string& name) { return game_->Where(name).has_value(); }

    // The element's box once it has stopped moving (panels slide and wobble in).
    std::optional<Box> Settled(const std::string& name) {
        std::optional<Box> last, box;
        bool still = WaitFor(
            [&] {
                last = box;
                box = game_->Where(name);
                return box && last && box->x == last->x && box->y == last->y && box->w == last->w &&
                       box->h == last->h;
            },
            seconds(30), std::chrono::milliseconds(300));
        EXPECT_TRUE(still) << name << " never came to rest";
        return still ? box : std::nullopt;
    }

    // A real click on the button that runs the operation, once it has come to rest.
    void ClickWhenSettled(const std::string& operation) {
        auto box = Settled(operation);
        ASSERT_TRUE(box) << operation;
        window_->Click(*box);
    }
    bool WaitShown(const std::string& name) {
        return WaitFor([&] { return Shown(name); }, seconds(30));
    }
    bool WaitHidden(const std::string& name) {
        return WaitFor([&] { return !Shown(name); }, seconds(30));
    }
    // M flips the sound switch; the sound button shows it as `step`.
    void PressM(const Box& sound, bool toMuted, const std::string& step) {
        const int before = game_->Pref("SOUND");
        window_->Key("m");
        EXPECT_TRUE(WaitFor([&] { return game_->Pref("SOUND") != before; }, seconds(30)))
            << (toMuted ? "M did not mute" : "M did not unmute");
        ExpectShows(sound, step);
    }

    // A real click on a cat of a group, until the score shows the move. The
    // board takes taps only a moment after its cats come to rest, and empty
    // columns close half a second later: read it afresh and tap again.
    bool TapAMove() {
        const int scoreBefore = game_->Pref("SCORETARGET");
        return WaitFor(
            [&] {
                auto at = Move(game_->Board());
                if (!at) return false;
                auto cell = Settled("cell " + std::to_string(at->first) + " " + std::to_string(at->second));
                if (cell) window_->Click(*cell);
                return WaitFor([&] { return game_->Pref("SCORETARGET") > scoreBefore; }, seconds(3));
            },
            seconds(40), std::chrono::milliseconds(0));
    }

    // New Game on the home screen, and the board it brings.
    std::vector<std::string> NewGame() {
        ClickWhenSettled("OnClickNewGameButton");
        return FullBoard();
    }

    // Play without a mouse: one device's names for the moves, and how it presses them.
    struct Device {
        std::string up, down, left, right, confirm;
        std::function<void(const std::string&)> press;
    };
    // Real keys through X. The pointer is put over the window once (the focus
    // follows it); moving it again for every key would hide the board cursor.
    Device Keyboard() {
        return {
            "Up", "Down", "Left", "Right", "Return", [this, placed = false](const std::string& k) mutable {
                if (!placed) window_->Key(k);
                if (placed) shell_.Run("xdotool key " + k);
                placed = true;
            }};
    }
    // SDL's virtual controller, made in the game and pressed through SDL's own events.
    Device Controller() {
        return {"dpup", "dpdown", "dpleft", "dpright", "a", [this](const std::string& b) {
                    auto answer = game_->Ask("controller press " + b);
                    EXPECT_TRUE(!answer.empty() && answer[0] == "controller pressed " + b) << b;
                }};
    }
    // "cursor ROW COL", "focus OPERATION" or "none".
    std::string Keys() {
        auto answer = game_->Ask("keys");
        return answer.empty() ? "" : answer[0];
    }
    // Presses and waits until the keys show the press's effect.
    bool PressUntil(const Device& d, const std::string& key,
                    const std::function<bool(const std::string&)>& done) {
        const std::string before = Keys();
        d.press(key);
        return WaitFor([&] { return Keys() != before || done(before); }, seconds(5),
                       std::chrono::milliseconds(50));
    }
    // The board cursor, walked cell by cell to (row, col).
    bool CursorTo(const Device& d, int row, int col) {
        for (int step = 0; step < 40; ++step) {
            std::string k = Keys();
            int r = -1, c = -1;
            if (std::sscanf(k.c_str(), "cursor %d %d", &r, &c) != 2) {
                d.press(d.up);  // the first press only shows the cursor
                WaitFor([&] { return Keys().rfind("cursor", 0) == 0; }, seconds(5),
                        std::chrono::milliseconds(50));
                continue;
            }
            if (r == row && c == col) return true;
            const std::string& key = r > row ? d.up : r < row ? d.down : c > col ? d.left : d.right;
            PressUntil(d, key, [](const std::string&) { return false; });
        }
        return false;
    }
    // The focus ring, walked button by button onto the one running `operation`.
    bool FocusTo(const Device& d, const std::string& operation) {
        for (int step = 0; step < 20; ++step) {
            std::string k = Keys();
            if (k == "focus " + operation) return true;
            if (k.rfind("focus ", 0) != 0) {
                d.press(d.down);  // the first press only shows the ring
                WaitFor([&] { return Keys().rfind("focus ", 0) == 0; }, seconds(5),
                        std::chrono::milliseconds(50));
                continue;
            }
            auto from = game_->Where(k.substr(6)), to = game_->Where(operation);
            if (!from || !to) return false;
            const int dx = to->CentreX() - from->CentreX(), dy = to->CentreY() - from->CentreY();
            const std::string& key =
                std::abs(dy) >= std::abs(dx) ? (dy > 0 ? d.down : d.up) : (dx > 0 ? d.right : d.left);
            PressUntil(d, key, [](const std::string&) { return false; });
        }
        return false;
    }

    // New Game from the home screen, a short level staged on the board, and
    // every move made with the device alone up to the level's end panel and past it.
    void PlayALevelWith(const Device& d) {
        ASSERT_TRUE(Settled("OnClickNewGameButton"));
        ASSERT_TRUE(FocusTo(d, "OnClickNewGameButton"));
        ExpectShows(*game_->Where("OnClickNewGameButton"), "01-home-focus");
        d.press(d.confirm);
        FullBoard();
        // Two groups to pop; the first pop already makes the target.
        std::string staged;
        std::istringstream in(Paint(NoMoveBoard(), {{9, 0}, {9, 1}, {9, 2}, {0, 7}, {0, 8}}, 'Y'));
        staged = "set board";
        for (std::string row; std::getline(in, row);) staged += " " + row;
        game_->Send(staged);
        game_->Send("pref set SCORETARGET 12400");
        ASSERT_EQ(game_->Pref("SCORETARGET"), 12400);

        const std::vector<std::string> ends = {"OnClickSkipRewardCoin", "OnClickSkipRewardScore"};
        auto ended = [&] { return std::any_of(ends.begin(), ends.end(), [&](auto& e) { return Shown(e); }); };
        int moves = 0;
        bool over = WaitFor(
            [&] {
                if (ended()) return true;
                auto bb = game_->Board();
                auto at = LargestGroup(bb);
                if (!at || !CursorTo(d, at->first, at->second)) return false;
                if (moves == 0) ExpectShows(BoardBox(), "02-cursor-preview");
                const int before = game_->Pref("SCORETARGET");
                d.press(d.confirm);
                if (WaitFor([&] { return game_->Pref("SCORETARGET") > before; }, seconds(3))) ++moves;
                return false;
            },
            seconds(120), std::chrono::milliseconds(0));
        ASSERT_TRUE(over) << "the level did not end after " << moves << " moves";
        EXPECT_GE(moves, 2);
        ASSERT_TRUE(WaitFor([&] { return Settled(ends[0]).has_value(); }, seconds(30)))
            << "the level was not won";
        ASSERT_TRUE(FocusTo(d, ends[0]));
        ExpectShows(*game_->Where(ends[0]), "03-reward-focus");
        d.press(d.confirm);
        EXPECT_TRUE(WaitHidden(ends[0])) << "the reward panel's decline was not pressed";
        if (WaitFor([&] { return Shown("CloseAd"); }, seconds(5)) && FocusTo(d, "CloseAd"))
            d.press(d.confirm);
        EXPECT_TRUE(WaitFor([&] { return game_->Pref("CURRENT") == 1; }, seconds(30))) << "no second level";
        FullBoard();
        ExpectShows(BoardBox(), "04-next-level");
    }

    fs::path dir_, artifacts_;
    Shell shell_;
    std::unique_ptr<XServer> x_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<Window> window_;
};

TEST_F(WindowPlayTest, OnTheHomeScreenTheWheelAndTheLeaderboardOpenAndCloseAndEscapeQuits) {
    Start("game.log");
    EXPECT_EQ(window_->w, kScreenW);
    EXPECT_EQ(window_->h, kScreenH);
    auto newGame = Settled("OnClickNewGameButton");
    ASSERT_TRUE(newGame);
    ExpectShows(*newGame, "01-home");

    // The leaderboard opens on a click and Escape closes it (the window stays).
    ClickWhenSettled("OnClickButtonRank");
    ASSERT_TRUE(WaitShown("PanelRank")) << "the leaderboard did not open";
    auto closeRank = Settled("OnClickCloseRank");
    ASSERT_TRUE(closeRank);
    ExpectShows(*closeRank, "02-leaderboard");
    window_->Key("Escape");
    EXPECT_TRUE(WaitHidden("PanelRank")) << "Escape did not close the leaderboard";
    EXPECT_TRUE(game_->Running());
    ExpectShows(*newGame, "03-leaderboard-closed");

    // The wheel: open, spin, claim the prize, close.
    ClickWhenSettled("OnClickButtonSpin");
    ASSERT_TRUE(WaitShown("PanelSpin")) << "the wheel did not open";
    auto spin = Settled("OnClickStartWheelRotation");
    ASSERT_TRUE(spin);
    ExpectShows(*spin, "04-wheel");
    window_->Click(*spin);
    ASSERT_TRUE(WaitShown("OnClickClaimReward")) << "the wheel gave no prize";
    auto claim = Settled("OnClickClaimReward");
    ASSERT_TRUE(claim);
    ExpectShows(*claim, "05-prize");
    window_->Click(*claim);
    EXPECT_TRUE(WaitHidden("OnClickClaimReward")) << "the prize was not taken";
    if (Shown("OnClickCloseButtonSpin")) ClickWhenSettled("OnClickCloseButtonSpin");
    EXPECT_TRUE(WaitHidden("PanelSpin")) << "the wheel did not close";
    ExpectShows(*newGame, "06-wheel-closed");

    // M on the home screen: the sound switch, shown on its button.
    auto sound = Settled("OnClickButtonSound");
    ASSERT_TRUE(sound);
    PressM(*sound, true, "07-muted");

    // No pause button here: Escape closes the window, and the size is kept.
    window_->Key("Escape");
    EXPECT_EQ(game_->WaitExit(seconds(30)), 0) << "Escape did not close the home screen's window";
    EXPECT_TRUE(fs::exists(dir_ / "data" / "window.txt"));
}

TEST_F(WindowPlayTest, APlayerPlaysMovesPausesShopsAndGoesHomeThroughTheWindow) {
    Start("game.log");
    std::vector<std::string> rows = NewGame();
    ASSERT_EQ(rows.size(), 10u);
    Box board = BoardBox();
    ExpectShows(board, "01-board");

    // Three moves, each a real click on a cat of a group once the board has settled.
    for (int move = 1; move <= 3; ++move) {
        EXPECT_TRUE(TapAMove()) << "move " << move << " scored nothing";
        ExpectShows(board, std::string("0") + std::to_string(1 + move) + "-move-" + std::to_string(move));
    }

    // P opens the pause panel; its resume button, clicked, closes it.
    window_->Key("p");
    ASSERT_TRUE(WaitShown("Pause")) << "P did not pause";
    std::optional<Box> resume = Settled("OnClickUnPauseGame");
    ASSERT_TRUE(resume);
    ExpectShows(*resume, "05-paused");
    window_->Click(*resume);
    EXPECT_TRUE(WaitHidden("Pause")) << "resume did not close the pause panel";
    ExpectShows(board, "06-resumed");

    // Escape pauses too, and a second Escape resumes; the window stays.
    window_->Key("Escape");
    EXPECT_TRUE(WaitShown("Pause")) << "Escape did not pause";
    ASSERT_TRUE(Settled("OnClickUnPauseGame"));
    ExpectShows(*resume, "07-escape-paused");
    window_->Key("Escape");
    EXPECT_TRUE(WaitHidden("Pause")) << "Escape did not resume";
    EXPECT_TRUE(game_->Running());

    // The coin shop opens on its button and Escape closes it.
    ClickWhenSettled("OnClickButtonShop");
    ASSERT_TRUE(WaitShown("Shop")) << "the shop did not open";
    auto closeShop = Settled("OnClickCloseShop");
    ASSERT_TRUE(closeShop);
    ExpectShows(*closeShop, "08-shop");
    window_->Key("Escape");
    EXPECT_TRUE(WaitHidden("Shop")) << "Escape did not close the shop";
    ExpectShows(board, "09-shop-closed");

    // M switches the sound off and on, and the button shows it.
    auto sound = Settled("OnClickButtonSound");
    ASSERT_TRUE(sound);
    const int soundBefore = game_->Pref("SOUND");
    PressM(*sound, true, "10-muted");
    PressM(*sound, false, "11-sound-on");
    EXPECT_EQ(game_->Pref("SOUND"), soundBefore) << "M twice is where it started";

    // The pause panel's main-menu button goes back to the home screen.
    window_->Key("p");
    ASSERT_TRUE(WaitShown("Pause")) << "P did not pause";
    ClickWhenSettled("OnClickButtonMainMenu");
    ASSERT_TRUE(WaitShown("OnClickNewGameButton")) << "the home button did not lead home";
    auto newGame = Settled("OnClickNewGameButton");
    ASSERT_TRUE(newGame);
    ExpectShows(*newGame, "12-home");

    // Closing the window (SDL turns SIGTERM into a quit) ends the game cleanly.
    game_->Terminate();
    EXPECT_EQ(game_->WaitExit(seconds(30)), 0);
}

TEST_F(WindowPlayTest, AWholeLevelIsPlayedWithRealClicksToItsEndPanel) {
    Start("game.log");
    NewGame();
    Box board = BoardBox();
    // Tap the largest group until the board has no move left and its end panel comes.
    const std::vector<std::string> ends = {"OnClickSkipRewardCoin", "OnClickSkipRewardScore",
                                           "OnClickButtonContinue"};
    auto ended = [&] { return std::any_of(ends.begin(), ends.end(), [&](auto& e) { return Shown(e); }); };
    int moves = 0;
    bool over = WaitFor(
        [&] {
            if (ended()) return true;
            auto at = LargestGroup(game_->Board());
            if (!at) return false;  // the end check runs half a second after the last fall
            int before = game_->Pref("SCORETARGET");
            auto cell = Settled("cell " + std::to_string(at->first) + " " + std::to_string(at->second));
            if (!cell) return false;
            window_->Click(*cell);
            if (WaitFor([&] { return game_->Pref("SCORETARGET") > before; }, seconds(3))) ++moves;
            return false;
        },
        seconds(300), std::chrono::milliseconds(0));
    ASSERT_TRUE(over) << "the level did not end after " << moves << " moves";
    EXPECT_GE(moves, 5);
    ExpectShows(board, "01-level-played");

    // Whatever the end, its panel shows on screen and its decline button leads on.
    bool won = Shown("OnClickSkipRewardCoin");
    std::string skip = won                               ? "OnClickSkipRewardCoin"
                       : Shown("OnClickSkipRewardScore") ? "OnClickSkipRewardScore"
                                                         : "";
    if (!skip.empty()) {
        auto box = Settled(skip);
        ASSERT_TRUE(box);
        ExpectShows(*box, won ? "02-reward-panel" : "02-revive-offer");
        window_->Click(*box);
    }
    // Declining may bring an interstitial; its close button shows at once.
    if (WaitFor([&] { return Shown("CloseAd"); }, seconds(5))) {
        auto close = Settled("CloseAd");
        ASSERT_TRUE(close);
        ExpectShows(*close, "02b-interstitial");
        window_->Click(*close);
        EXPECT_TRUE(WaitHidden("CloseAd")) << "the interstitial did not close";
    }
    if (won) {
        EXPECT_TRUE(WaitFor([&] { return game_->Pref("CURRENT") == 1; }, seconds(30))) << "no second level";
        FullBoard();
        ExpectShows(BoardBox(), "03-next-level");
    } else {
        ASSERT_TRUE(WaitShown("OnClickButtonContinue")) << "no lose panel";
        auto again = Settled("OnClickButtonContinue");
        ASSERT_TRUE(again);
        ExpectShows(*again, "03-lose-panel");
        window_->Click(*again);
        EXPECT_TRUE(WaitHidden("OnClickButtonContinue"));
        FullBoard();
        ExpectShows(BoardBox(), "04-new-game");
    }
    game_->Terminate();
    EXPECT_EQ(game_->WaitExit(seconds(30)), 0);
}

TEST_F(WindowPlayTest, AWholeLevelIsPlayedWithTheKeyboardAlone) {
    Start("game.log");
    PlayALevelWith(Keyboard());
    game_->Terminate();
    EXPECT_EQ(game_->WaitExit(seconds(30)), 0);
}

TEST_F(WindowPlayTest, AWholeLevelIsPlayedWithAControllerPluggedInWhileTheGameRuns) {
    Start("game.log");
    auto attached = game_->Ask("controller attach");
    ASSERT_FALSE(attached.empty());
    ASSERT_EQ(attached[0], "controller attached");
    PlayALevelWith(Controller());
    // Pulled out while the game runs: it says so and plays on.
    ASSERT_EQ(game_->Ask("controller detach"), std::vector<std::string>{"controller detached"});
    auto log = [&] {
        std::ifstream in(artifacts_ / "game.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_TRUE(WaitFor([&] { return log().find("Controller removed") != std::string::npos; }, seconds(10)));
    EXPECT_NE(log().find("Controller connected"), std::string::npos)
        << "the controller came in as plugged in";
    EXPECT_TRUE(game_->Running());
    game_->Terminate();
    EXPECT_EQ(game_->WaitExit(seconds(30)), 0);
}

TEST_F(WindowPlayTest, TheWindowComesBackAtTheSizeItWasLeftAt) {
    Start("first.log");
    window_->Resize(480, 1000);
    ASSERT_TRUE(
        WaitFor([&] { return window_->Geometry() && window_->w == 480 && window_->h == 1000; }, seconds(20)));
    ASSERT_TRUE(Settled("OnClickNewGameButton"));
    game_->Terminate();
    ASSERT_EQ(game_->WaitExit(seconds(30)), 0);
    std::ifstream remembered(dir_ / "data" / "window.txt");
    std::string line;
    std::getline(remembered, line);
    EXPECT_EQ(line, "480x1000");

    Start("second.log");
    EXPECT_EQ(window_->w, 480);
    EXPECT_EQ(window_->h, 1000);
    // Letterboxed now: clicks and pictures still land on the right pixels.
    NewGame();
    ExpectShows(BoardBox(), "01-board-letterboxed");
    EXPECT_TRUE(TapAMove()) << "a click on the letterboxed board scored nothing";
    game_->Terminate();
    EXPECT_EQ(game_->WaitExit(seconds(30)), 0);
}

}  // namespace
}  // namespace wp::e2e
