/*
 * Runs a whole game session inside a test and drives it one fixed frame at a time. The constructor
 * builds the session, hooks the script output and then loads the screen. Taps and clicks go
 * through the script runner and are followed by a frame, so their effect has begun when the call
 * returns. Boards are written and read back as text, which lets a test set up a position, play it
 * and compare.
 */
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Session.h"
#include "board/BoardLetters.h"
#include "board/CatItem.h"
#include "board/CreatMap.h"
#include "board/PoolManager.h"
#include "gameui/UIGame.h"

namespace wp {

namespace {

std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wp-test-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X characters, so it needs a buffer it may
    // change.
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) + "/" : std::string("./");
}

}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : options_(options), dataDir_(MakeTempDir()) {
    SessionOptions o;
    o.dataDir = dataDir_;
    o.width = options_.width;
    o.height = options_.height;
    o.seed = options_.seed;
    o.firstScreen = -1;  // the script's output is caught from the first screen on
    o.prefsInMemory = true;
    o.writes = SessionOptions::Writes::Inline;
    o.services = false;
    o.prefs = options_.prefs;
    o.files = options_.files;
    o.language = options_.language;
    o.catalogFolders = {WP_BINARY_DIR "/locale"};
    session_ = std::make_unique<Session>(std::move(o));
    // Set before LoadScreen, so that lines printed while the screen loads are kept too.
    GetEngine().Script().output = [this](std::string_view line) { output_.emplace_back(line); };
    if (options_.load) LoadScreen(options_.screen);
}

GameHarness::~GameHarness() {
    // The session goes first: its output callback writes to output_, which would otherwise be
    // destroyed before it, and its data folder is removed next. The error code keeps remove_all
    // from throwing out of a destructor.
    session_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

Engine& GameHarness::GetEngine() {
    return session_->GetEngine();
}

void GameHarness::LoadScreen(int index) {
    GetEngine().LoadScreenNow(index);
}

void GameHarness::Frame() {
    session_->Step(kFrame);
}

void GameHarness::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
}

void GameHarness::RunFor(float seconds) {
    // Adding a half rounds to the nearest frame, so 0.3 s is 18 frames even if the division lands
    // just under 18.
    RunFrames(static_cast<int>(seconds / kFrame + 0.5f));
}

void GameHarness::WaitForBoard() {
    // 1 s before the cells are dealt, ten rows 0.05 s apart, and the landing wobble.
    RunFor(1.0f + 10 * 0.05f + 1.4f);
}

void GameHarness::Tap(int row, int col) {
    std::string error =
        GetEngine().Script().Execute("tap " + std::to_string(row) + " " + std::to_string(col));
    // A failed ASSERT returns from this function only: the frame is skipped, but the calling test
    // goes on.
    ASSERT_EQ(error, "");
    Frame();
}

void GameHarness::Click(std::string_view name) {
    std::string error = GetEngine().Script().Execute("click " + std::string(name));
    ASSERT_EQ(error, "");
    Frame();
}

void GameHarness::LeaveAndContinue() {
    Click("OnClickPauseGame");
    RunFor(0.3f);  // the pause panel slides in
    Click("OnClickButtonMainMenu");
    Frame();
    ASSERT_EQ(GetEngine().CurrentScreen(), 0);
    Click("OnClickContinueButton");
    Frame();
    ASSERT_EQ(GetEngine().CurrentScreen(), 1);
    WaitForBoard();
    RunFor(1.5f);
}

CreatMap& GameHarness::Board() {
    EXPECT_NE(CreatMap::Instance, nullptr);
    return *CreatMap::Instance;
}

UIGame& GameHarness::Screen() {
    // The board knows its screen only as a BoardScreen; the game screen is the one that implements it.
    return static_cast<UIGame&>(*Board().uIGame);
}

CatItem* GameHarness::Cell(int row, int col) {
    return Board().getCat(row, col);
}

void GameHarness::SetBoard(std::string_view text) {
    CreatMap& board = Board();
    int row = 0;
    while (!text.empty() && row < board.Row) {
        auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // The last line may lack its newline; without the npos case, nl + 1 would wrap to 0 and
        // the same text would be read again.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Blank lines use up no row, so a raw string may begin with a newline. Cells beyond a
        // short line or below the last line keep what they had.
        if (line.empty()) continue;
        for (int col = 0; col < board.Col && col < static_cast<int>(line.size()); ++col) {
            CatItem* cell = board.getCat(row, col);
            ASSERT_NE(cell, nullptr);
            ASSERT_TRUE(LayCell(*cell, line[col])) << "unknown cell '" << line[col] << "'";
        }
        ++row;
    }
}

std::string GameHarness::BoardText() {
    CreatMap& board = Board();
    std::string out;
    for (int r = 0; r < board.Row; ++r) {
        for (int c = 0; c < board.Col; ++c) {
            CatItem* cell = board.getCat(r, c);
            out += cell ? LetterOf(cell->cat.typeCat) : '?';
        }
        out += '\n';
    }
    return out;
}

std::vector<std::string> GameHarness::TakeOutput() {
    return std::exchange(output_, {});
}

std::string NoMoveBoard() {
    // Across a row the colour steps by two, down a column by one: never equal.
    static constexpr char kFour[] = {'P', 'B', 'G', 'W'};
    std::string out;
    for (int r = 0; r < 10; ++r) {
        // Row 0 reads PGPG..., row 1 BWBW..., row 2 GPGP... and row 3 WBWB..., after which the
        // pattern repeats.
        for (int c = 0; c < 10; ++c) out += kFour[(r + 2 * c) % 4];
        out += '\n';
    }
    return out;
}

std::string Paint(std::string board, const std::vector<std::pair<int, int>>& cells, char ch) {
    // A row takes 11 characters, ten cells and the newline, so (2,3) is at index 25. This fits
    // only the 10x10 layout of NoMoveBoard.
    for (auto [r, c] : cells) board[static_cast<std::size_t>(r * 11 + c)] = ch;
    return board;
}

}  // namespace wp
