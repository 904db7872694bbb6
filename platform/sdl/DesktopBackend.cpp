#include "platform/sdl/DesktopBackend.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Log.h"

namespace wp {

DesktopBackend::DesktopBackend(const Config& config, FontFiles fonts)
    : Backend(std::move(fonts)), config_(config) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("no display: ") + SDL_GetError();
        return;
    }
    // Fit the portrait screen into the desktop, never larger than 1:1.
    SDL_Rect usable{0, 0, config.screenW, config.screenH};
    SDL_GetDisplayUsableBounds(0, &usable);
    float fit = std::min({1.f, 0.92f * usable.w / config.screenW, 0.92f * usable.h / config.screenH});
    int ww = std::max(1, int(config.screenW * fit)), wh = std::max(1, int(config.screenH * fit));
    // The size the player left it at, as long as it still fits this desktop.
    if (config.windowW > 0 && config.windowH > 0) {
        ww = std::clamp(config.windowW, 64, std::max(64, usable.w));
        wh = std::clamp(config.windowH, 64, std::max(64, usable.h));
    }
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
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
    SDL_RenderSetLogicalSize(renderer_, config.screenW, config.screenH);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    Log::Info(std::string("Window ") + std::to_string(ww) + "x" + std::to_string(wh) + " showing " +
              std::to_string(config.screenW) + "x" + std::to_string(config.screenH) + " (" + info.name + ")");
    tree_ = std::make_unique<TreeRenderer>(renderer_, fonts_, true);
    fence_ = std::make_unique<FrameFence>(renderer_);
    lastCounter_ = frameStart_ = SDL_GetPerformanceCounter();
}

DesktopBackend::~DesktopBackend() {
    tree_.reset();
    fence_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool DesktopBackend::PollEvents(Engine& engine) {
    bool running = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT)
            running = false;
        else if (ev.type == SDL_KEYDOWN && !ev.key.repeat)
            running = HandleKey(ev.key.keysym.sym) && running;
        else if (ev.type == SDL_WINDOWEVENT)
            HandleWindow(engine, ev.window.event);
        else
            HandlePointer(engine, ev);
    }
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
    if (!onKey) return sym != SDLK_ESCAPE;
    return onKey(SDL_GetKeyName(SDL_Keycode(sym)));
}

void DesktopBackend::WindowSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
}

void DesktopBackend::HandlePointer(Engine& engine, const SDL_Event& ev) {
    float x = 0, y = 0;
    bool down = false;
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthesised mouse clicks; the finger events carry them.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
            x = float(ev.button.x);  // already logical: the renderer has a logical size
            y = float(ev.button.y);
            down = ev.type == SDL_MOUSEBUTTONDOWN;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            down = ev.type == SDL_FINGERDOWN;
            if (down && finger_ >= 0) return;  // one pointer: later fingers are ignored
            if (!down && ev.tfinger.fingerId != finger_) return;
            finger_ = down ? ev.tfinger.fingerId : -1;
            // Finger positions are fractions of the window, not logical pixels.
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            SDL_RenderWindowToLogical(renderer_, int(ev.tfinger.x * ww), int(ev.tfinger.y * wh), &x, &y);
            break;
        }
        default:
            return;
    }
    Vec2 root = engine.ScreenToRoot({x, y});
    if (down)
        engine.PointerDown(root);
    else
        engine.PointerUp(root);
}

float DesktopBackend::NextFrameTime() {
    std::uint64_t now = SDL_GetPerformanceCounter();
    float dt = float(double(now - lastCounter_) / double(SDL_GetPerformanceFrequency()));
    lastCounter_ = now;
    return std::clamp(dt, 1e-4f, kMaxFrameTime);
}

void DesktopBackend::Present(Engine& engine) {
    tree_->Draw(engine);
    SDL_RenderPresent(renderer_);
    fence_->Presented();
    // Where vsync does not hold the loop (a virtual display), keep to maxFps.
    double freq = double(SDL_GetPerformanceFrequency());
    double spent = double(SDL_GetPerformanceCounter() - frameStart_) / freq;
    double left = 1.0 / std::max(config_.maxFps, 1) - spent;
    if (left > 0.002) SDL_Delay(Uint32(left * 1000));
    frameStart_ = SDL_GetPerformanceCounter();
}

}  // namespace wp
