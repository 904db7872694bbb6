#pragma once

#include <string>

namespace wp {

class ScriptRunner;

// Script commands read from a file descriptor as they arrive ("--script -"),
// so another program can drive a running game and read its answers.
// Headless, the game waits for the next line whenever nothing else is due,
// so a piped script plays exactly as the same script from a file does, and
// a failing line ends the run. In a window a failing line is answered with
// "error line N: ..." on the script's output and the game plays on.
class CommandFeed {
  public:
    CommandFeed(int fd, bool blocking);

    // Runs the lines that are due before this frame. Returns false with
    // Error() set when a line fails.
    bool Pump(ScriptRunner& script);
    // The input has ended and every line of it has run.
    bool Done(const ScriptRunner& script) const;
    const std::string& Error() const { return error_; }

  private:
    bool NextLine(std::string& line);
    void Read(bool wait);

    int fd_;
    bool blocking_;
    bool ended_ = false;
    int lineNumber_ = 0;
    std::string buffer_, error_;
};

}  // namespace wp
