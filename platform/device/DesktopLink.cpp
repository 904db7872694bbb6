#include "platform/device/DesktopLink.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

namespace wp {

bool DesktopLink::Open(const std::string& url) {
    Log::Info("Opening link: " + url);
    // Everything the children need is made before the fork.
    std::string opener = opener_, link = url;
    char* argv[] = {opener.data(), link.data(), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        Log::Error(std::string("Opening link failed: ") + std::strerror(errno));
        return false;
    }
    if (child == 0) {
        // A grandchild runs the opener, so the game never waits for it and leaves no zombie.
        const pid_t opener_pid = fork();
        if (opener_pid == 0) {
            execvp(argv[0], argv);
            _exit(127);
        }
        _exit(opener_pid < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Error("Opening link failed: could not start " + opener_);
        return false;
    }
    return true;
}

}  // namespace wp
