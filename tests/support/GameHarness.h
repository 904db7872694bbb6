#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace wp {

class CatItem;
class CreatMap;
class PreferenceBackend;
class SaveFiles;
class Session;
class UIGame;

// Boots the game headless: an in-memory preference store, a temporary data
// folder, boards written at once, no services, a fixed seed and fixed frame
// times. Same test, same game.
class GameHarness {
  public:
    struct Options {
        int width = 1080;
        int height = 1920;
        std::uint64_t seed = 7;
        int screen = 1;
        bool load = true;  // load the screen at once
        std::string language = "en";
        // Stand-ins for the harness's own store and files; the test keeps them.
        PreferenceBackend* prefs = nullptr;
        SaveFiles* files = nullptr;
    };
    static constexpr float kFrame = 1.0f / 60.0f;

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    Engine& GetEngine();
    Session& GetSession() { return *session_; }
    const std::string& DataDir() const { return dataDir_; }

    void LoadScreen(int index);
    void Frame();
    void RunFrames(int frames);
    void RunFor(float seconds);
    // Lets the build and the drop-in finish, so the board takes taps.
    void WaitForBoard();

    // A finger on the cell at logical (row, col), then one frame.
    void Tap(int row, int col);
    // Presses the button that runs `name` (or the element so named), then one frame.
    void Click(std::string_view name);
    // Pause, main menu, Continue, the way a player does it, then the board
    // that comes back dropped in and settled.
    void LeaveAndContinue();

    CreatMap& Board();
    UIGame& Screen();
    CatItem* Cell(int row, int col);

    // Boards as text: one row per line, "YPBGW" for the colours and "." for empty.
    void SetBoard(std::string_view text);
    std::string BoardText();

    // Whatever the script runner printed since the last call.
    std::vector<std::string> TakeOutput();

  private:
    Options options_;
    std::string dataDir_;
    std::unique_ptr<Session> session_;
    std::vector<std::string> output_;
};

// A 10x10 board with no two neighbours alike, in purple, blue, green and white
// only; tests draw their groups of yellow over it.
std::string NoMoveBoard();
// Puts `ch` at each (row, col) of a board text.
std::string Paint(std::string board, const std::vector<std::pair<int, int>>& cells, char ch);

}  // namespace wp
