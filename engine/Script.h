#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace wp {

class Engine;

// Scripted play: one command a line, run through the same input path a
// finger takes. Subsystems register their own commands ("tap", "dump board").
class ScriptRunner {
public:
    using Args = std::vector<std::string>;
    // Returns an empty string on success, else the error message.
    using Handler = std::function<std::string(const Args& args)>;

    explicit ScriptRunner(Engine& engine);

    // name may be several words ("dump board"); the longest registered match wins.
    void Register(std::string name, Handler handler);
    void Unregister(const std::string& name);

    // Parses the whole script; returns false with Error() set ("line N: ...").
    bool Load(std::string_view text);
    // Called once before each frame: runs commands until a wait or the end.
    void Tick();
    bool Finished() const { return next_ >= lines_.size() && waitFrames_ == 0; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    bool Active() const { return !lines_.empty(); }

    // Runs one line now (tests, the autoplay player); returns the error or "".
    std::string Execute(std::string_view line);

    // Where command output goes (stdout in the app, a buffer in tests).
    std::function<void(std::string_view)> output;
    // Set by the backend: draws the current frame to a PNG; returns "" or an error.
    std::function<std::string(const std::string& file)> screenshot;

    float frameTime = 1.0f / 60.0f;  // what "wait" counts frames with

private:
    struct Line {
        int number;
        std::string text;
    };
    std::string Run(const Args& args);
    void RegisterBuiltins();
    Engine& engine_;
    struct Command {
        std::vector<std::string> words;
        Handler handler;
    };
    std::vector<Command> commands_;
    const Command* Match(const Args& words) const;  // the longest registered prefix, or null
    std::vector<Line> lines_;
    std::size_t next_ = 0;
    std::int64_t waitFrames_ = 0;
    std::string error_;
    std::optional<Vec2> heldAt_;  // where the script's pointer is held down
};

// Splits a line on white space; a '#' starts a comment.
std::vector<std::string> SplitWords(std::string_view line);

class Element;
// "x y w h": an element's box on the screen, in pixels with the origin top
// left; "hidden" for an element not shown.
std::string ScreenBox(const Engine& engine, const Element& e);

}  // namespace wp
