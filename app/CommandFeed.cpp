#include "app/CommandFeed.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "engine/Script.h"

namespace wp {

CommandFeed::CommandFeed(int fd, bool blocking) : fd_(fd), blocking_(blocking) {}

void CommandFeed::Read(bool wait) {
    if (ended_) return;
    pollfd p{fd_, POLLIN, 0};
    int ready = poll(&p, 1, wait ? -1 : 0);
    if (ready < 0 && errno == EINTR) return;
    if (ready <= 0) return;
    char chunk[4096];
    ssize_t n = read(fd_, chunk, sizeof chunk);
    if (n > 0)
        buffer_.append(chunk, std::size_t(n));
    else if (n == 0 || (errno != EAGAIN && errno != EINTR))
        ended_ = true;
}

bool CommandFeed::NextLine(std::string& line) {
    auto nl = buffer_.find('\n');
    if (nl == std::string::npos) {
        // the last line may come without its newline
        if (!ended_ || buffer_.empty()) return false;
        nl = buffer_.size();
    }
    line = buffer_.substr(0, nl);
    buffer_.erase(0, std::min(buffer_.size(), nl + 1));
    ++lineNumber_;
    return true;
}

bool CommandFeed::Pump(ScriptRunner& script) {
    // A running wait counts down and, as in a file, holds back the next line
    // until the frame after its last one.
    if (!script.Finished()) {
        script.Tick();
        return true;
    }
    Read(false);
    std::string line;
    while (script.Finished()) {
        if (!NextLine(line)) {
            if (!blocking_ || ended_) break;
            Read(true);
            continue;
        }
        if (std::string err = script.Execute(line); !err.empty()) {
            error_ = "line " + std::to_string(lineNumber_) + ": " + err;
            if (blocking_) return false;
            // A driven window answers and plays on: the driver reads the error.
            if (script.output) script.output("error " + error_);
        }
        if (!script.Finished()) script.Tick();  // like a file: this frame is the first one waited
    }
    return true;
}

bool CommandFeed::Done(const ScriptRunner& script) const {
    return ended_ && buffer_.empty() && script.Finished();
}

}  // namespace wp
