#pragma once

// What an end-to-end test needs to drive the real game in a real window: a
// private X server, the game process with a command line on its standard
// input, real pointer and key events through xdotool, and pictures of the
// screen as X shows it.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wp::e2e {

using Clock = std::chrono::steady_clock;
using std::chrono::seconds;

// Polls until the predicate holds or the time is up; true if it held.
bool WaitFor(const std::function<bool()>& ready, Clock::duration timeout,
             Clock::duration every = std::chrono::milliseconds(100));

// Runs a command line (through /bin/sh) with DISPLAY set; gives its output and exit code.
struct Shell {
    std::string display;
    int Run(const std::string& command, std::string* out = nullptr) const;
};

std::string Quote(const std::string& s);
std::string FindProgram(const std::string& name);  // "" when not on PATH

// Xvfb on the first free display number (it picks one itself).
class XServer {
  public:
    // width x height x 24 bits; check Ok() afterwards.
    XServer(int width, int height);
    ~XServer();
    bool Ok() const { return pid_ > 0 && !display_.empty(); }
    const std::string& Display() const { return display_; }
    const std::string& Error() const { return error_; }

  private:
    pid_t pid_ = -1;
    std::string display_, error_;
};

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    int CentreX() const { return x + w / 2; }
    int CentreY() const { return y + h / 2; }
};

// An RGBA picture read from a PNG.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    static std::optional<Picture> Load(const std::filesystem::path& png);
    const unsigned char* At(int x, int y) const { return &rgba[(std::size_t(y) * w + x) * 4]; }
};

// Share of the pixels of box inA of picture a that have nothing within two
// pixels of their place in box inB of picture b (scaled to fit) closer than
// `tolerance` in every channel.
double DifferentShare(const Picture& a, Box inA, const Picture& b, Box inB, int tolerance = 40);

// The game in a window, driven through its standard input ("--script -").
class Game {
  public:
    Game(const Shell& shell, const std::string& binary, const std::vector<std::string>& args,
         const std::filesystem::path& stderrFile);
    ~Game();
    bool Running();
    // Sends a command and reads its answer's lines until `lines` have come.
    std::vector<std::string> Ask(const std::string& command, int lines = 1,
                                 Clock::duration timeout = seconds(20));
    void Send(const std::string& command);
    // "where NAME": the box in emulated screen pixels, or nothing when hidden.
    std::optional<Box> Where(const std::string& name);
    std::vector<std::string> Board();  // "dump board", ten rows
    int Pref(const std::string& key);  // "pref get KEY"
    // Waits for the process to end; its exit code, or -1 on timeout.
    int WaitExit(Clock::duration timeout);
    void Terminate();  // SIGTERM: SDL turns it into a quit
    pid_t Pid() const { return pid_; }

  private:
    std::optional<std::string> ReadLine(Clock::time_point deadline);
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffer_;
    int exitCode_ = -2;
};

// The game's window on the X screen, found by its title.
class Window {
  public:
    Window(const Shell& shell, int screenW, int screenH);
    bool Find(Clock::duration timeout);
    bool Geometry();  // re-reads position and size
    const std::string& Id() const { return id_; }
    int x = 0, y = 0, w = 0, h = 0;
    // Emulated screen pixels to X screen pixels.
    Box ToX(Box b) const;
    void Click(Box emulated) const;  // a real pointer move and left click at the box's centre
    void Key(const std::string& key) const;
    void Resize(int width, int height) const;
    // The whole X screen as X shows it, and the window's part of it.
    std::optional<Picture> Capture(const std::filesystem::path& png) const;

  private:
    const Shell& shell_;
    int screenW_, screenH_;
    std::string id_;
};

}  // namespace wp::e2e
