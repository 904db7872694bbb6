#include "platform/sdl/DesktopBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Log.h"
#include "platform/sdl/KeptBackBuffer.h"

namespace wp {

void DesktopBackend::WindowSizeFor(const Config& config, int& ww, int& wh) {
    // Fit the portrait screen into the desktop, never larger than 1:1.
    SDL_Rect usable{0, 0, config.screenW, config.screenH};
    SDL_GetDisplayUsableBounds(0, &usable);
    float fit = std::min({1.f, 0.92f * usable.w / config.screenW, 0.92f * usable.h / config.screenH});
    ww = std::max(1, int(config.screenW * fit));
    wh = std::max(1, int(config.screenH * fit));
    // The size the player left it at, as long as it still fits this desktop.
    if (config.windowW > 0 && config.windowH > 0) {
        ww = std::clamp(config.windowW, 64, std::max(64, usable.w));
        wh = std::clamp(config.windowH, 64, std::max(64, usable.h));
    }
}

bool DesktopBackend::StartVideo() {
    // On X11 too, GL through EGL: its surfaces can promise to keep their picture
    // across presents. Asked before video starts: asked later, SDL still sets up
    // GLX first, and the driver keeps a second screen with its own threads.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

float DesktopBackend::FitScale(const Config& config) {
    // Kept open for the window that follows.
    if (!StartVideo()) return 1;
    int ww = 0, wh = 0;
    WindowSizeFor(config, ww, wh);
    return std::min(float(ww) / float(config.screenW), float(wh) / float(config.screenH));
}

DesktopBackend::DesktopBackend(Config config, FontFiles fonts) : config_(std::move(config)) {
    if (!StartVideo()) {
        error_ = std::string("no display: ") + SDL_GetError();
        return;
    }
    int ww = 0, wh = 0;
    WindowSizeFor(config_, ww, wh);
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error_ = std::string("no window: ") + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("no renderer: ") + SDL_GetError();
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // A frame redraws only where the picture changed (the home screen's bob is a
    // few cats). Kept on the window itself, nothing else is copied; otherwise in
    // a texture, copied out whole each frame.
    const bool keptOnWindow = KeepBackBuffer();
    Log::Info(std::string("Window ") + std::to_string(ww) + "x" + std::to_string(wh) + " showing " +
              std::to_string(config_.screenW) + "x" + std::to_string(config_.screenH) + " (" + info.name +
              (keptOnWindow ? ", picture kept across presents)" : ")"));
    tree_ = std::make_unique<TreeRenderer>(renderer_, fonts, true);
    tree_->SetBackgroundRasters(true);
    tree_->SetKeepPicture(keptOnWindow ? TreeRenderer::Keep::Target : TreeRenderer::Keep::Texture);
    fence_ = std::make_unique<FrameFence>(renderer_);
    FitOutput();
    if (config_.launch.a > 0) ShowLaunch();
    lastCounter_ = frameStart_ = SDL_GetPerformanceCounter();
}

DesktopBackend::~DesktopBackend() {
    if (config_.onClose && Ok()) {
        int w = 0, h = 0;
        WindowSize(w, h);
        config_.onClose(w, h);
    }
    DetachVirtualController();
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    tree_.reset();
    fence_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Controllers are a comfort: without the subsystem the game plays on. Its
// start scans the devices, which the first frame does not wait for; those
// plugged in come as they would had they been plugged in then.
void DesktopBackend::OpenControllers() {
    if (std::exchange(controllersTried_, true)) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Info(std::string("No game controllers: ") + SDL_GetError());
}

bool DesktopBackend::PollEvents(Engine& engine) {
    engine.SetIdleAnimationLimit(kIdleAnimationSeconds);
    if (presented_ > 0) OpenControllers();
    bool running = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT)
            running = false;
        else if (ev.type == SDL_KEYDOWN && !ev.key.repeat)
            running = HandleKey(ev.key.keysym.sym) && running;
        else if (ev.type == SDL_WINDOWEVENT || ev.type == SDL_RENDER_TARGETS_RESET ||
                 ev.type == SDL_RENDER_DEVICE_RESET) {
            drawAgain_ = true;
            if (ev.type != SDL_WINDOWEVENT) continue;
            focusLost_ = focusLost_ || ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
            if (ev.window.event == SDL_WINDOWEVENT_LEAVE) engine.PointerLeft();
            HandleWindow(engine, ev.window.event);
        } else if (ev.type >= SDL_CONTROLLERAXISMOTION && ev.type <= SDL_CONTROLLERSENSORUPDATE)
            HandleController(ev);
        else
            HandlePointer(engine, ev);
    }
    // Pressed by PressVirtual: down in the events just read, up in the next ones.
    for (int b : virtualHeld_) SDL_JoystickSetVirtualButton(virtual_, b, 0);
    virtualHeld_.clear();
    return running;
}

// Hidden, minimised or behind another window, the game is out of the player's sight.
void DesktopBackend::HandleWindow(Engine& engine, int event) {
    switch (event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            engine.SetInFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine.SetInFocus(true);
            break;
        default:
            break;
    }
}

bool DesktopBackend::HandleKey(int sym) {
    if (!config_.onKey) return sym != SDLK_ESCAPE;
    return config_.onKey(SDL_GetKeyName(SDL_Keycode(sym)));
}

// Plugged in and pulled out while the game runs; each one's buttons act alike.
void DesktopBackend::HandleController(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) {
                controllers_.push_back(c);
                const char* name = SDL_GameControllerName(c);
                Log::Info(std::string("Controller connected: ") + (name ? name : "unnamed"));
            } else {
                Log::Error(std::string("Controller not opened: ") + SDL_GetError());
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != ev.cdevice.which) continue;
                SDL_GameControllerClose(*it);
                controllers_.erase(it);
                Log::Info("Controller removed");
                break;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (const char* name =
                    SDL_GameControllerGetStringForButton(SDL_GameControllerButton(ev.cbutton.button));
                name && config_.onButton)
                config_.onButton(name);
            break;
        case SDL_CONTROLLERAXISMOTION:
            HandleStick(ev.caxis.axis, ev.caxis.value);
            break;
        default:
            break;
    }
}

// The stick steps once as it passes half way and again only after it has
// come back near the middle, so holding it is one step, not a stream.
void DesktopBackend::HandleStick(int axis, int value) {
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    int& state = stick_[axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1];
    const float v = float(value) / 32767.0f;
    const int now = v > 0.5f ? 1 : v < -0.5f ? -1 : std::abs(v) < 0.25f ? 0 : state;
    if (now == state) return;
    state = now;
    if (now == 0 || !config_.onButton) return;
    const bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
    config_.onButton(x ? (now > 0 ? "dpright" : "dpleft") : (now > 0 ? "dpdown" : "dpup"));
}

std::string DesktopBackend::AttachVirtualController() {
    if (virtual_) return {};
    OpenControllers();
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return "no game controller support";
    // It is driven by the game's own commands, so it works while the window is in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual controller";
    virtualIndex_ = SDL_JoystickAttachVirtualEx(&desc);
    if (virtualIndex_ < 0) return std::string("no virtual controller: ") + SDL_GetError();
    virtual_ = SDL_JoystickOpen(virtualIndex_);
    if (!virtual_) return std::string("virtual controller not opened: ") + SDL_GetError();
    return {};
}

std::string DesktopBackend::DetachVirtualController() {
    if (!virtual_) return "no virtual controller is attached";
    SDL_JoystickClose(virtual_);
    virtual_ = nullptr;
    virtualHeld_.clear();
    if (SDL_JoystickDetachVirtual(virtualIndex_) != 0) return std::string("not detached: ") + SDL_GetError();
    return {};
}

std::string DesktopBackend::PressVirtual(std::string_view button) {
    if (!virtual_) return "no virtual controller is attached";
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(std::string(button).c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return "no controller button '" + std::string(button) + "'";
    SDL_JoystickSetVirtualButton(virtual_, b, 1);
    virtualHeld_.push_back(b);
    return {};
}

void DesktopBackend::WindowSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
}

void DesktopBackend::HandlePointer(Engine& engine, const SDL_Event& ev) {
    float x = 0, y = 0;
    bool down = false, move = false;
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthesised mouse clicks; the finger events carry them.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
            x = float(ev.button.x);
            y = float(ev.button.y);
            down = ev.type == SDL_MOUSEBUTTONDOWN;
            break;
        case SDL_MOUSEMOTION: {
            // A resting mouse shows what a click would do; a finger gives no such hint.
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            const Vec2 root = engine.ScreenToRoot(WindowToScreen({float(ev.motion.x), float(ev.motion.y)}));
            engine.PointerHover(root);
            if (ev.motion.state & SDL_BUTTON_LMASK) engine.PointerMove(root);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            down = ev.type == SDL_FINGERDOWN;
            move = ev.type == SDL_FINGERMOTION;
            if (down && finger_ >= 0) return;  // one pointer: later fingers are ignored
            if (!down && ev.tfinger.fingerId != finger_) return;
            if (!move) finger_ = down ? ev.tfinger.fingerId : -1;
            // Finger positions are fractions of the window.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            x = ev.tfinger.x * float(ww);
            y = ev.tfinger.y * float(wh);
            break;
        }
        default:
            return;
    }
    Vec2 root = engine.ScreenToRoot(WindowToScreen({x, y}));
    if (move)
        engine.PointerMove(root);
    else if (down)
        engine.PointerDown(root);
    else
        engine.PointerUp(root);
}

double DesktopBackend::Seconds(std::uint64_t ticks) const {
    return double(ticks) / double(SDL_GetPerformanceFrequency());
}

float DesktopBackend::NextFrameTime() {
    std::uint64_t now = SDL_GetPerformanceCounter();
    // A rest was chosen, so the game's clock keeps it whole: a clock on show
    // stays exact. Only the rest of the time is clamped, against stalls.
    double busy = Seconds(now - lastCounter_) - rested_;
    float dt = std::clamp(float(busy), 1e-4f, kMaxFrameTime) + float(rested_);
    lastCounter_ = now;
    rested_ = 0;
    return dt;
}

// The emulated screen fitted into the window's drawable pixels (more than
// its size in window coordinates on a high-density display), centred.
void DesktopBackend::FitOutput() {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ow <= 0 || oh <= 0 || ww <= 0 || wh <= 0) return;
    outputScale_ = std::min(float(ow) / float(config_.screenW), float(oh) / float(config_.screenH));
    // On whole pixels: an edge on a pixel's centre is filled by one rule on the
    // window and by the other in a texture drawn upside down, as a kept picture is.
    outputOffset_ = {std::round((float(ow) - config_.screenW * outputScale_) / 2),
                     std::round((float(oh) - config_.screenH * outputScale_) / 2)};
    pixelsPerWindowUnit_ = float(ow) / float(ww);
    tree_->SetOutput(outputScale_, outputOffset_);
    // The budget was set for the fullest screens at the phone's 1080x1920: about four screens.
    tree_->Sprites().SetPixelBudget(std::max<std::int64_t>(1'000'000, 4LL * ow * oh));
}

// The first frame waits for its art; meanwhile the player sees the game's own
// colour, not whatever the window held. Clears alone where they can: a software
// GL builds a shader for each new way of drawing, 8 ms and more, and a plain
// clear needs none. A bar a pixel wide round the screen takes the colour too.
void DesktopBackend::ShowLaunch() {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const SDL_Rect screen{int(outputOffset_.x), int(outputOffset_.y),
                          int(std::lround(float(config_.screenW) * outputScale_)),
                          int(std::lround(float(config_.screenH) * outputScale_))};
    const bool bars =
        screen.x > 1 || screen.y > 1 || ow - screen.x - screen.w > 1 || oh - screen.y - screen.h > 1;
    auto paint = [this](Color c) {
        auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
        SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), 255);
    };
    paint(bars ? Color{0, 0, 0, 1} : config_.launch);
    SDL_RenderClear(renderer_);
    if (bars) {
        paint(config_.launch);
        SDL_RenderFillRect(renderer_, &screen);
    }
    SDL_RenderPresent(renderer_);
}

Vec2 DesktopBackend::WindowToScreen(Vec2 w) const {
    Vec2 px{w.x * pixelsPerWindowUnit_, w.y * pixelsPerWindowUnit_};
    return {(px.x - outputOffset_.x) / outputScale_, (px.y - outputOffset_.y) / outputScale_};
}

Vec2 DesktopBackend::ScreenToWindow(Vec2 p) const {
    return {(p.x * outputScale_ + outputOffset_.x) / pixelsPerWindowUnit_,
            (p.y * outputScale_ + outputOffset_.y) / pixelsPerWindowUnit_};
}

void DesktopBackend::Present(Engine& engine) {
    std::uint64_t digest = engine.PictureDigest();
    drewThisFrame_ = (drawAgain_ || digest != shown_ || tree_->Settling()) && tree_->Ready(engine);
    if (drewThisFrame_) {
        if (drawAgain_) {
            FitOutput();
            tree_->DamageAll();
        }
        drawAgain_ = false;
        shown_ = digest;
        tree_->Draw(engine);
        SDL_RenderPresent(renderer_);
        fence_->Presented();
        ++presented_;
    }
    const bool wasWarming = warming_;
    warming_ = tree_->Warm(engine);
    warmed_ = warmed_ || (wasWarming && !warming_);
}

void DesktopBackend::AwaitNextFrame(Engine& engine, bool mayRest) {
    const double frame = 1.0 / std::max(config_.maxFps, 1);
    double spent = Seconds(SDL_GetPerformanceCounter() - frameStart_);
    // Whatever moves now moves on the next frame; a picture that just changed
    // may be a motion that goes on. Otherwise nothing is due before the
    // engine's next wake, and only input can come first.
    double rest = frame - spent;
    // While the background makes a screen's rasters, they are taken a frame apart.
    if (mayRest && !drewThisFrame_ && !drawAgain_ && !warming_)
        rest = std::max(rest, std::min(engine.NextWake() - engine.Time(), kMaxRest) - spent);
    if (rest > 0.002) {
        std::uint64_t before = SDL_GetPerformanceCounter();
        // Where vsync does not hold the loop (a virtual display), this keeps to maxFps.
        if (rest > frame)
            SDL_WaitEventTimeout(nullptr, int(rest * 1000));
        else
            SDL_Delay(Uint32(rest * 1000));
        if (rest > frame) rested_ += Seconds(SDL_GetPerformanceCounter() - before);
    }
    frameStart_ = SDL_GetPerformanceCounter();
}

}  // namespace wp
