/*
 * Hands a link to an external opener program running in a detached process. Open swaps a store
 * link for the page set earlier through SetStorePage, finds the opener, forks twice and waits for
 * the first child alone. Its true result means the second fork worked; how the opener fares
 * afterwards is not reported back.
 */
#include "platform/device/DesktopLink.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/Log.h"

namespace wp {

namespace {

// The program as execv would run it: a path as given, a bare name looked up on PATH.
std::string Resolve(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : "";
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
        // An empty PATH entry stands for the current folder, so ":/bin" tries "./" first.
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

bool IsWebAddress(std::string_view url) {
    for (std::string_view scheme : {"https://", "http://"})
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
    return false;
}

constexpr std::string_view kStoreScheme = "market:";

}  // namespace

bool DesktopLink::SetStorePage(const std::string& webUrl) {
    if (!webUrl.empty() && !IsWebAddress(webUrl)) {
        Log::Error("store_web_url is not an http or https address, so store links stay unopened: " + webUrl);
        // A refused address also drops the page set before it. An empty address is accepted and
        // unsets the page.
        storePage_.clear();
        return false;
    }
    storePage_ = webUrl;
    return true;
}

bool DesktopLink::Open(const std::string& requested) {
    std::string url = requested;
    if (std::string_view(url).substr(0, kStoreScheme.size()) == kStoreScheme) {
        if (storePage_.empty()) {
            Log::Error("Opening link failed: no store_web_url for the store link " + url);
            return false;
        }
        url = storePage_;
    }
    Log::Info("Opening link: " + url);
    // Everything the children need is made before the fork.
    std::string opener = Resolve(opener_), link = url;
    if (opener.empty()) {
        Log::Error("Opening link failed: " + opener_ + " is not installed");
        return false;
    }
    // execv takes mutable strings, hence the local copies; the null ends the list.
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
            execv(argv[0], argv);
            // Reached only when execv fails. _exit skips the exit handlers and buffered output
            // copied from the game.
            _exit(127);
        }
        // The exit code is how the parent learns whether the second fork worked.
        _exit(opener_pid < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Error("Opening link failed: could not start " + opener_);
        return false;
    }
    return true;
}

}  // namespace wp
