// The window's pointer path, on SDL's offscreen video driver (no display needed):
// mouse and finger events reach the element drawn under them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/Components.h"
#include "engine/Engine.h"
#include "platform/sdl/DesktopBackend.h"

namespace wp {
namespace {

// SDL's offscreen video driver leaks a few hundred small blocks per window it
// creates (a bare SDL_CreateWindow shows the same); that is not ours to report.
struct IgnoreLeaksHere {
#if defined(__SANITIZE_ADDRESS__)
    IgnoreLeaksHere() {
        __lsan_disable();
    }
    ~IgnoreLeaksHere() {
        __lsan_enable();
    }
#endif
};

class DesktopBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");  // same pixels everywhere, and no GL driver loaded
        engine.SetScreen(540, 960);
        {
            [[maybe_unused]] IgnoreLeaksHere sdlWindow;
            DesktopBackend::Config config{540, 960, 1000};
            config.onButton = [this](std::string_view button) { buttons.emplace_back(button); };
            backend = std::make_unique<DesktopBackend>(
                std::move(config), FontFiles::InFolder(std::string(WP_BINARY_DIR) + "/assets/fonts"));
        }
        if (!backend->Ok()) GTEST_SKIP() << backend->Error();
        window = backend->Window();
        renderer = SDL_GetRenderer(window);
        ASSERT_NE(renderer, nullptr);
        Element& target = engine.ScreenRoot().CreateChild("target");
        target.SetSize({120, 120});
        target.SetAnchoredPosition(kTarget);
        target.AddImage();
        target.AddComponent<Button>().AddListener("Count", [this] { ++clicks; });
        engine.Awaken();
    }
    void TearDown() override { backend.reset(); }

    // Where the root-frame point shows in the window (window coordinates).
    Vec2 InWindow(Vec2 root) { return backend->ScreenToWindow(engine.RootToScreen(root)); }
    void Push(SDL_Event ev) {
        ev.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&ev);
    }
    void Mouse(Uint32 type, Vec2 at, Uint32 which = 0) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.windowID = SDL_GetWindowID(window);
        ev.button.which = which;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = int(at.x);
        ev.button.y = int(at.y);
        Push(ev);
    }
    void Finger(Uint32 type, Vec2 at, SDL_FingerID id = 7) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = at.x / float(ww);  // fingers come as fractions of the window
        ev.tfinger.y = at.y / float(wh);
        Push(ev);
    }
    void Step() {
        ASSERT_TRUE(backend->PollEvents(engine));
        engine.Frame(1.0f / 60.0f);
    }

    static constexpr Vec2 kTarget{200, -300};
    Engine engine;
    std::unique_ptr<DesktopBackend> backend;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int clicks = 0;
    std::vector<std::string> buttons;  // controller buttons, as the game hears them
};

TEST_F(DesktopBackendTest, WindowFitsTheDesktopAndKeepsThePortraitShape) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_Rect usable{};
    SDL_GetDisplayUsableBounds(0, &usable);
    EXPECT_LE(wh, usable.h);
    EXPECT_NEAR(float(ww) / float(wh), 540.f / 960.f, 0.01f);
}

TEST_F(DesktopBackendTest, MouseAndFingerBothClickWhatIsUnderThem) {
    Vec2 on = InWindow(kTarget), off = InWindow({-200, 300});
    Mouse(SDL_MOUSEBUTTONDOWN, on);
    Mouse(SDL_MOUSEBUTTONUP, on);
    Step();
    EXPECT_EQ(clicks, 1);
    Finger(SDL_FINGERDOWN, on);
    Finger(SDL_FINGERUP, on);
    Step();
    EXPECT_EQ(clicks, 2);
    Finger(SDL_FINGERDOWN, off);
    Finger(SDL_FINGERUP, off);
    Mouse(SDL_MOUSEBUTTONDOWN, off);
    Mouse(SDL_MOUSEBUTTONUP, off);
    Step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(DesktopBackendTest, TouchesComeOnlyFromFingersAndOnlyTheFirstFingerPoints) {
    Vec2 on = InWindow(kTarget), off = InWindow({-200, 300});
    // SDL repeats a touch as mouse clicks from the touch device; the finger events carry it.
    Mouse(SDL_MOUSEBUTTONDOWN, on, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEBUTTONUP, on, SDL_TOUCH_MOUSEID);
    Step();
    EXPECT_EQ(clicks, 0);
    // A second finger landing elsewhere mid-press neither steals nor ends the press.
    Finger(SDL_FINGERDOWN, on, 7);
    Finger(SDL_FINGERDOWN, off, 8);
    Finger(SDL_FINGERUP, off, 8);
    Finger(SDL_FINGERUP, on, 7);
    Step();
    EXPECT_EQ(clicks, 1);
}

// Where the held pointer is dragged to, in the root frame.
struct Drags : Behaviour {
    std::vector<Vec2> seen;
    bool HandlesPointer() const override { return true; }
    void OnPointerDrag(const PointerEvent& e) override { seen.push_back(e.position); }
};

// A held mouse button or the first finger moving drags what it pressed; a
// mouse moving with no button held, or another finger, drags nothing.
TEST_F(DesktopBackendTest, AHeldMouseOrFingerMovingDragsWhatItPressed) {
    Element& pad = engine.ScreenRoot().CreateChild("pad");
    pad.SetSize({120, 120});
    pad.SetAnchoredPosition({-200, 300});
    pad.AddImage();
    Drags& drags = pad.AddComponent<Drags>();
    engine.Awaken();
    auto motion = [&](Vec2 at, Uint32 state) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.windowID = SDL_GetWindowID(window);
        ev.motion.state = state;
        ev.motion.x = int(at.x);
        ev.motion.y = int(at.y);
        Push(ev);
    };
    const Vec2 on = InWindow({-200, 300}), away = InWindow({100, 300});
    Mouse(SDL_MOUSEBUTTONDOWN, on);
    motion(away, SDL_BUTTON_LMASK);
    Mouse(SDL_MOUSEBUTTONUP, away);
    motion(on, 0);
    Step();
    ASSERT_EQ(drags.seen.size(), 1u);
    EXPECT_NEAR(drags.seen[0].x, 100, 2);

    Finger(SDL_FINGERDOWN, on, 7);
    Finger(SDL_FINGERMOTION, away, 8);
    Step();
    EXPECT_EQ(drags.seen.size(), 1u) << "a second finger moved";
    Finger(SDL_FINGERMOTION, away, 7);
    Finger(SDL_FINGERUP, away, 7);
    Finger(SDL_FINGERMOTION, on, 7);
    Step();
    ASSERT_EQ(drags.seen.size(), 2u);
    EXPECT_NEAR(drags.seen[1].x, 100, 2);
}

// The left stick is the d-pad for the cursor and the focus ring: one step as
// it passes half way, the next only after it has come back near the middle.
TEST_F(DesktopBackendTest, TheLeftStickStepsLikeTheDpad) {
    ASSERT_EQ(backend->AttachVirtualController(), "");
    Step();  // the controller comes in as plugged in
    SDL_Joystick* stick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !stick; ++i)
        if (SDL_JoystickIsVirtual(i)) stick = SDL_JoystickOpen(i);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    struct Tilt {
        SDL_GameControllerAxis axis;
        float share;  // of the way to the edge
        std::vector<std::string> steps;
    };
    using V = std::vector<std::string>;
    const Tilt tilts[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 0.3f, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, 0.6f, V{"dpright"}},
        {SDL_CONTROLLER_AXIS_LEFTX, 1.0f, {}},  // held over: still the one step
        {SDL_CONTROLLER_AXIS_LEFTX, 0.4f, {}},  // eased off, not back in the middle
        {SDL_CONTROLLER_AXIS_LEFTX, 0.7f, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, 0.1f, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, 0.7f, V{"dpright"}},
        {SDL_CONTROLLER_AXIS_LEFTX, -0.8f, V{"dpleft"}},  // flicked straight across
        {SDL_CONTROLLER_AXIS_LEFTX, 0.0f, {}},
        {SDL_CONTROLLER_AXIS_LEFTY, 0.9f, V{"dpdown"}},  // SDL's y grows downwards
        {SDL_CONTROLLER_AXIS_LEFTY, 0.0f, {}},
        {SDL_CONTROLLER_AXIS_LEFTY, -0.9f, V{"dpup"}},
        {SDL_CONTROLLER_AXIS_LEFTY, 0.0f, {}},
        {SDL_CONTROLLER_AXIS_RIGHTX, 1.0f, {}},  // the right stick moves nothing
    };
    for (const Tilt& t : tilts) {
        buttons.clear();
        SDL_JoystickSetVirtualAxis(stick, t.axis, Sint16(t.share * 32767));
        Step();
        EXPECT_EQ(buttons, t.steps) << SDL_GameControllerGetStringForAxis(t.axis) << " at " << t.share;
    }
    SDL_JoystickClose(stick);
    EXPECT_EQ(backend->DetachVirtualController(), "");
}

TEST_F(DesktopBackendTest, AStillPictureIsShownOnceAndAgainOnlyWhenItChangesOrTheWindowAsks) {
    auto frame = [&] {
        Step();
        backend->Present(engine);
    };
    {
        [[maybe_unused]] IgnoreLeaksHere firstPresent;  // the driver's window framebuffer, made once
        frame();
    }
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(backend->Presented(), 1u);
    engine.FindByName("target")->GetImage()->color.a = 0.5f;
    frame();
    frame();
    EXPECT_EQ(backend->Presented(), 2u);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(window);
    Push(exposed);
    frame();
    EXPECT_EQ(backend->Presented(), 3u);
}

// Nothing due: the loop rests (up to its longest rest) and the frame after it
// advances the game by the whole rest, unclamped. Input ends a rest at once.
TEST_F(DesktopBackendTest, ARestEndsAtInputAndCountsInFullAsGameTime) {
    auto frame = [&] {
        Step();
        backend->Present(engine);
        backend->NextFrameTime();  // starts the measure from here
    };
    {
        [[maybe_unused]] IgnoreLeaksHere firstPresent;
        frame();
    }
    auto since = [](Uint64 t) {
        return double(SDL_GetPerformanceCounter() - t) / double(SDL_GetPerformanceFrequency());
    };
    double rested = 0, sinceFrameStart = 0;
    // A window event the X server sends late ends a rest too, rightly: such a
    // rest is measured again. A loop that never rests fails all three.
    for (int attempt = 0; attempt < 3; ++attempt) {
        backend->AwaitNextFrame(engine, false);
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        frame();  // shown already: this one is not
        Uint64 t0 = SDL_GetPerformanceCounter();
        backend->AwaitNextFrame(engine, true);
        rested = since(t0);
        sinceFrameStart = since(frameStart);
        bool woken = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
        if (!woken && sinceFrameStart >= DesktopBackend::kMaxRest * 0.8) break;
    }
    // The rest ends the longest rest after its frame began, however long the
    // frame itself took (a sanitizer build's take long).
    EXPECT_GE(sinceFrameStart, DesktopBackend::kMaxRest * 0.8);
    EXPECT_NEAR(backend->NextFrameTime(), rested, 0.02);

    frame();
    Mouse(SDL_MOUSEBUTTONDOWN, InWindow(kTarget));
    Uint64 t0 = SDL_GetPerformanceCounter();
    backend->AwaitNextFrame(engine, true);
    EXPECT_LT(since(t0), 0.05) << "input waiting";

    frame();
    t0 = SDL_GetPerformanceCounter();
    backend->AwaitNextFrame(engine, false);
    EXPECT_LT(since(t0), 0.05) << "a script running: no rest";
}

// The window's comings and goings reach the game as whether it is in sight.
TEST_F(DesktopBackendTest, AHiddenMinimisedOrUnfocusedWindowIsOutOfSight) {
    const struct {
        Uint8 event;
        bool inFocus;
    } steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, false},  {SDL_WINDOWEVENT_FOCUS_GAINED, true},
        {SDL_WINDOWEVENT_MINIMIZED, false},   {SDL_WINDOWEVENT_FOCUS_GAINED, true},
        {SDL_WINDOWEVENT_HIDDEN, false},      {SDL_WINDOWEVENT_MOVED, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, true},
    };
    int changes = 0;
    engine.focusChanged.Add(nullptr, [&](bool) { ++changes; });
    for (const auto& step : steps) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.windowID = SDL_GetWindowID(window);
        ev.window.event = step.event;
        Push(ev);
        Step();
        EXPECT_EQ(engine.InFocus(), step.inFocus) << int(step.event);
    }
    EXPECT_EQ(changes, 6) << "each change once";
}

// Before any frame, the window shows the launch colour over the screen's place,
// and black round it where the window has another shape (as every frame has).
TEST(DesktopLaunchTest, TheWindowShowsTheLaunchColourBeforeTheFirstFrame) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    const struct {
        int windowW, windowH;  // remembered; 0: fitted to the screen's shape
        bool bars;
    } windows[] = {{0, 0, false}, {500, 500, true}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.windowW);
        std::unique_ptr<DesktopBackend> backend;
        {
            [[maybe_unused]] IgnoreLeaksHere sdlWindow;
            DesktopBackend::Config config{540, 960, 60};
            config.windowW = w.windowW, config.windowH = w.windowH;
            config.launch = Color::Rgb(0xffc7c4);
            backend = std::make_unique<DesktopBackend>(std::move(config), FontFiles{});
        }
        if (!backend->Ok()) GTEST_SKIP() << backend->Error();
        SDL_Renderer* renderer = SDL_GetRenderer(backend->Window());
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        auto pixel = [&](int x, int y) {
            Uint32 p = 0;
            const SDL_Rect one{x, y, 1, 1};
            EXPECT_EQ(SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB888, &p, 4), 0)
                << SDL_GetError();
            return p & 0xffffff;
        };
        EXPECT_EQ(pixel(ow / 2, oh / 2), 0xffc7c4u);
        EXPECT_EQ(pixel(0, 0), w.bars ? 0u : 0xffc7c4u);
        EXPECT_EQ(backend->Presented(), 0u) << "not one of the game's frames";
    }
}

TEST_F(DesktopBackendTest, FrameTimeIsClampedAfterAStall) {
    backend->NextFrameTime();
    SDL_Delay(150);
    EXPECT_FLOAT_EQ(backend->NextFrameTime(), DesktopBackend::kMaxFrameTime);
}

}  // namespace
}  // namespace wp
