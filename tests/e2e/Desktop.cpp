/*
 * Starts and drives the outside programs of an end-to-end test and turns what they produce into
 * values it can check. XServer forks Xvfb and learns its display number over a pipe; that string
 * goes into a Shell, through which the game process and the xdotool and import command lines reach
 * the same screen. Game exchanges text lines with its child over two pipes, while Window keeps an
 * id and geometry that Find must fill before boxes can be mapped for clicks. Picture and
 * DifferentShare compare a capture with another image.
 */
#include "Desktop.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

namespace wp::e2e {

namespace fs = std::filesystem;

// The predicate is tested before the clock, so it runs at least once even with a zero timeout. It
// is never interrupted, so a slow one can overrun the deadline.
bool WaitFor(const std::function<bool()>& ready, Clock::duration timeout, Clock::duration every) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        if (ready()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(every);
    }
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        fs::path p = fs::path(dir) / name;
        if (access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

int Shell::Run(const std::string& command, std::string* out) const {
    // The assignment covers the first simple command and the redirection the last, so pass a
    // single command, with its arguments already quoted.
    std::string line = "DISPLAY=" + Quote(display) + " " + command + " 2>/dev/null";
    FILE* p = popen(line.c_str(), "r");
    if (!p) return -1;
    std::string text;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    // The output was read to its end even if the caller does not want it; otherwise the command
    // could block on a full pipe while pclose waits for it.
    int status = pclose(p);
    if (out) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- X server

XServer::XServer(int width, int height) {
    std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) {
        error_ = "Xvfb is not installed";
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe";
        return;
    }
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string fd = std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0), dup2(null, 1), dup2(null, 2);
        // -displayfd: Xvfb takes the first free display and writes its number.
        execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
              "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only if execl failed. _exit keeps the forked copy from running the test's exit
        // handlers or flushing its copied stdio buffers.
        _exit(127);
    }
    // With the parent's copy of the write end closed, read reports end of file if Xvfb dies before
    // writing a number.
    close(fds[1]);
    std::string number;
    auto deadline = Clock::now() + seconds(30);
    while (Clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        // Waking every 200 ms lets the 30 second limit be checked while Xvfb is silent.
        if (poll(&p, 1, 200) <= 0) continue;
        char c;
        ssize_t n = read(fds[0], &c, 1);
        if (n <= 0) break;
        if (c == '\n') break;
        number += c;
    }
    close(fds[0]);
    // pid_ stays set here, so the destructor still stops an Xvfb that started but never reported.
    if (number.empty()) {
        error_ = "Xvfb did not report a display";
        return;
    }
    display_ = ":" + number;
}

XServer::~XServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

// ---- pictures

std::optional<Picture> Picture::Load(const fs::path& png) {
    SDL_Surface* s = IMG_Load(png.c_str());
    if (!s) return std::nullopt;
    // RGBA32 means the bytes R, G, B, A in that order on any machine, which the four-byte steps of
    // At rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return std::nullopt;
    Picture p;
    p.w = rgba->w;
    p.h = rgba->h;
    p.rgba.resize(std::size_t(p.w) * p.h * 4);
    // Surface rows may be padded (pitch above w * 4) while rgba is tightly packed, so rows are
    // copied one by one.
    for (int y = 0; y < p.h; ++y)
        std::memcpy(&p.rgba[std::size_t(y) * p.w * 4],
                    static_cast<unsigned char*>(rgba->pixels) + y * rgba->pitch, std::size_t(p.w) * 4);
    SDL_FreeSurface(rgba);
    return p;
}

double DifferentShare(const Picture& a, Box inA, const Picture& b, Box inB, int tolerance) {
    // A pixel matches when something within two pixels of its place in b is
    // close to it: the window's GPU renderer and the game's software picture
    // place and filter sprite edges a pixel apart, and that is not a fault.
    constexpr int kReach = 2;
    long different = 0, total = 0;
    for (int y = 0; y < inA.h; ++y)
        for (int x = 0; x < inA.w; ++x) {
            int ax = inA.x + x, ay = inA.y + y;
            int bx = inB.x + x * inB.w / std::max(1, inA.w), by = inB.y + y * inB.h / std::max(1, inA.h);
            // Pixels outside either picture are left out of the total, so a box partly off screen
            // is judged by the rest.
            if (ax < 0 || ay < 0 || ax >= a.w || ay >= a.h || bx < 0 || by < 0 || bx >= b.w || by >= b.h)
                continue;
            const unsigned char* p = a.At(ax, ay);
            int best = 255;
            for (int dy = -kReach; dy <= kReach && best > tolerance; ++dy)
                for (int dx = -kReach; dx <= kReach && best > tolerance; ++dx) {
                    int qx = std::clamp(bx + dx, 0, b.w - 1), qy = std::clamp(by + dy, 0, b.h - 1);
                    const unsigned char* q = b.At(qx, qy);
                    int d = 0;
                    // The largest channel gap counts and alpha is ignored: (200,100,50) against
                    // (210,150,50) gives 50, no match at tolerance 40.
                    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(p[c]) - int(q[c])));
                    best = std::min(best, d);
                }
            different += best > tolerance;
            ++total;
        }
    // When nothing could be compared the answer is 1.0, so an empty box cannot pass as a match.
    return total ? double(different) / double(total) : 1.0;
}

// ---- the game

Game::Game(const Shell& shell, const std::string& binary, const std::vector<std::string>& args,
           const fs::path& stderrFile) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        int err = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) dup2(err, 2);
        // The child must drop its own copy of in[1], or it would never see end of file on its
        // standard input.
        for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
        setenv("DISPLAY", shell.display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
    signal(SIGPIPE, SIG_IGN);  // a game that died shows as a failed answer, not a dead test
}

Game::~Game() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    // Running() reaps a child that has already ended, so the signal cannot go to a pid the system
    // has since reused.
    if (Running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool Game::Running() {
    // A child can be reaped only once, so its result is kept in exitCode_; -2 means not reaped
    // yet.
    if (pid_ <= 0 || exitCode_ != -2) return false;
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    exitCode_ = (r == pid_ && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    return false;
}

void Game::Send(const std::string& command) {
    std::string line = command + "\n";
    if (write(in_, line.data(), line.size()) < 0) return;
}

// One read may bring several lines or part of one. The remainder waits in buffer_, and a complete
// buffered line is returned even after the deadline.
std::optional<std::string> Game::ReadLine(Clock::time_point deadline) {
    for (;;) {
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, int(std::min<long long>(left, 500))) <= 0) continue;
        char buf[4096];
        ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return std::nullopt;
        buffer_.append(buf, std::size_t(n));
    }
}

// Replies are matched to commands by order alone: a line left unread becomes the start of the next
// answer.
std::vector<std::string> Game::Ask(const std::string& command, int lines, Clock::duration timeout) {
    Send(command);
    std::vector<std::string> answer;
    auto deadline = Clock::now() + timeout;
    while (int(answer.size()) < lines) {
        auto line = ReadLine(deadline);
        if (!line) break;
        answer.push_back(*line);
        // An error reply ends the answer early, so a ten-line request does not wait out its
        // timeout.
        if (line->rfind("error ", 0) == 0) break;
    }
    return answer;
}

std::optional<Box> Game::Where(const std::string& name) {
    auto answer = Ask("where " + name);
    if (answer.empty()) return std::nullopt;
    // The reply's leading name is skipped by length because names can hold digits: "cell 0 0 10 20
    // 50 50" leaves 10 20 50 50.
    std::istringstream in(answer[0].substr(std::min(answer[0].size(), name.size())));
    Box b;
    if (!(in >> b.x >> b.y >> b.w >> b.h)) return std::nullopt;
    return b;
}

std::vector<std::string> Game::Board() {
    return Ask("dump board", 10);
}

// For "SOUND=1" the key and equals sign are skipped and 1 is returned. No reply or another key's
// gives -1, the same as a stored -1.
int Game::Pref(const std::string& key) {
    auto answer = Ask("pref get " + key);
    if (answer.empty() || answer[0].rfind(key + "=", 0) != 0) return -1;
    return std::atoi(answer[0].c_str() + key.size() + 1);
}

int Game::WaitExit(Clock::duration timeout) {
    WaitFor([&] { return !Running(); }, timeout);
    // Running() fills exitCode_ while polling; death by a signal also gives -1.
    return Running() ? -1 : exitCode_;
}

void Game::Terminate() {
    if (pid_ > 0) kill(pid_, SIGTERM);
}

// ---- the window

Window::Window(const Shell& shell, int screenW, int screenH)
    : shell_(shell), screenW_(screenW), screenH_(screenH) {}

// Pass at least one second: the time is cut to whole seconds, and timeout treats 0 as no limit.
bool Window::Find(Clock::duration timeout) {
    // --sync waits for the window; timeout(1) keeps a game that never opens one from hanging the test.
    int secs = int(std::chrono::duration_cast<seconds>(timeout).count());
    std::string out;
    if (shell_.Run(
            "timeout " + std::to_string(secs) + " xdotool search --sync --onlyvisible --name 'Whisker Pop'",
            &out) != 0)
        return false;
    std::istringstream in(out);
    in >> id_;
    return !id_.empty() && Geometry();
}

bool Window::Geometry() {
    std::string out;
    if (shell_.Run("xdotool getwindowgeometry --shell " + id_, &out) != 0) return false;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string k = line.substr(0, eq);
        int v = std::atoi(line.c_str() + eq + 1);
        if (k == "X") x = v;
        if (k == "Y") y = v;
        if (k == "WIDTH") w = v;
        if (k == "HEIGHT") h = v;
    }
    return w > 0 && h > 0;
}

Box Window::ToX(Box b) const {
    // The renderer letterboxes the emulated screen into the window at one scale.
    double s = std::min(double(w) / screenW_, double(h) / screenH_);
    // The spare space is split evenly. A 540x960 screen in a 480x1000 window has scale 0.889 and
    // is 853 high, so oy is about 73 and ox 0.
    double ox = (w - screenW_ * s) / 2, oy = (h - screenH_ * s) / 2;
    return {x + int(ox + b.x * s), y + int(oy + b.y * s), std::max(1, int(b.w * s)),
            std::max(1, int(b.h * s))};
}

void Window::Click(Box emulated) const {
    Box b = ToX(emulated);
    // One xdotool call keeps the order: the press follows the pointer's arrival. The exit code is
    // dropped, so a missed click shows only in the game's state.
    shell_.Run("xdotool mousemove --sync " + std::to_string(b.CentreX()) + " " + std::to_string(b.CentreY()) +
               " mousedown 1 sleep 0.05 mouseup 1");
}

void Window::Key(const std::string& key) const {
    // Without a window manager the focus follows the pointer: put it over the window first.
    shell_.Run("xdotool mousemove --sync " + std::to_string(x + w / 2) + " " + std::to_string(y + 4) +
               " key " + key);
}

// Leaves w and h as they were; call Geometry() before mapping boxes again.
void Window::Resize(int width, int height) const {
    shell_.Run("xdotool windowsize --sync " + id_ + " " + std::to_string(width) + " " +
               std::to_string(height));
}

std::optional<Picture> Window::Capture(const fs::path& png) const {
    // The root window is captured, so the coordinates from ToX index straight into the picture.
    if (shell_.Run("import -window root " + Quote(png.string())) != 0) return std::nullopt;
    return Picture::Load(png);
}

}  // namespace wp::e2e
