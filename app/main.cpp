#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>

#include "ads/Settings.h"
#include "app/AutoPlayer.h"
#include "app/CommandFeed.h"
#include "app/FrameLoop.h"
#include "app/KeyShortcuts.h"
#include "app/MallocTuning.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/WindowMemory.h"
#include "audio/MusicShelf.h"
#include "content/GameArt.h"
#include "content/Language.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Script.h"
#include "engine/Translations.h"
#include "platform/LogSinks.h"
#include "platform/files/DataFile.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FolderLock.h"
#include "platform/sdl/AssetDir.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/HeadlessBackend.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/TreeRenderer.h"

namespace wp {
namespace {

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "whiskerpop: %s\n", PrintableLine(message).c_str());
    return code;
}

// Said plainly where the player looks: a box on the desktop, one line headless.
int FolderBusy(const AppOptions& o, const std::string& dataDir) {
    const std::string message = "Whisker Pop is already running with the data folder " + dataDir;
    if (!o.headless &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Whisker Pop", message.c_str(), nullptr) == 0)
        return kExitOk;
    Fail(0, message);
    return o.headless ? kExitFolderBusy : kExitOk;
}

DesktopBackend::Config WindowConfig(const AppOptions& o, const std::string& dataDir) {
    DesktopBackend::Config config{o.screenW, o.screenH, o.fps};
    if (auto remembered = WindowMemory::Read(dataDir)) {
        config.windowW = remembered->w;
        config.windowH = remembered->h;
    }
    return config;
}

// Scripts (and a player without one) reach controller play through SDL's own
// events with a controller made in software:
//   controller attach | controller detach | controller press BUTTON
void RegisterControllerCommands(Engine& engine, DesktopBackend& desktop) {
    using Args = ScriptRunner::Args;
    DesktopBackend* d = &desktop;
    auto say = [&engine](const std::string& line) {
        if (engine.Script().output) engine.Script().output(line);
    };
    engine.Script().Register("controller attach", [d, say](const Args&) {
        std::string error = d->AttachVirtualController();
        if (error.empty()) say("controller attached");
        return error;
    });
    engine.Script().Register("controller detach", [d, say](const Args&) {
        std::string error = d->DetachVirtualController();
        if (error.empty()) say("controller detached");
        return error;
    });
    engine.Script().Register("controller press", [d, say](const Args& a) -> std::string {
        if (a.size() != 1) return "usage: controller press BUTTON";
        std::string error = d->PressVirtual(a[0]);
        if (error.empty()) say("controller pressed " + a[0]);
        return error;
    });
}

// The session is made, its first screen built and that screen's rasters
// started by makeSession: on a worker while this thread makes the window and
// its renderer (the slowest step of the start-up, and one that must stay on
// this thread). The sound device opens once both are done, before the first
// frame plays anything.
std::unique_ptr<Backend> MakeBackend(const AppOptions& o, const FontFiles& fonts, const std::string& dataDir,
                                     const std::function<Session&()>& makeSession, std::string& error) {
    if (o.headless) {
        makeSession();
        return std::make_unique<HeadlessBackend>(HeadlessBackend::Config{o.fps, o.realtime});
    }
    // In a window a frame never waits for a track being made; it starts a
    // little late, once the window is up and the screen's rasters are made.
    auto shown = std::make_shared<std::atomic<const Backend*>>(nullptr);
    GameMusic().MakeInBackground(true);
    GameMusic().MakeWhen([shown] {
        const Backend* backend = *shown;
        return backend && !backend->Warming();
    });
    DesktopBackend::Config config = WindowConfig(o, dataDir);
    config.launch = HomeLaunchColor();
    // At the size they will be drawn in the window.
    const float scale = DesktopBackend::FitScale(config);
    auto first = std::async(std::launch::async, [&] {
        Session& session = makeSession();
        return TreeRenderer::Prepare(session.GetEngine(), fonts, scale);
    });
    // There once the worker is done, before the first key or button is read.
    auto engine = std::make_shared<Engine*>(nullptr);
    config.onKey = [engine](std::string_view key) { return PressKey(**engine, key); };
    config.onButton = [engine](std::string_view button) { PressControllerButton(**engine, button); };
    config.onClose = [dataDir](int w, int h) {
        if (w > 0 && h > 0) WindowMemory{w, h}.Write(dataDir);
    };
    auto desktop = std::make_unique<DesktopBackend>(std::move(config), fonts);
    TreeRenderer::Prepared prepared = first.get();
    if (!desktop->Ok()) {
        error = desktop->Error() + " (try --headless)";
        return nullptr;
    }
    *shown = desktop.get();
    Session& session = makeSession();
    *engine = &session.GetEngine();
    session.AttachAudio(std::unique_ptr<AudioBackend>(SdlAudio::Open()));
    desktop->Tree().Adopt(std::move(prepared));
    RegisterControllerCommands(session.GetEngine(), *desktop);
    return desktop;
}

// Hooks the script to stdout and to offscreen pictures, and reads a script file.
std::string LoadScript(Engine& engine, Backend& backend, const AppOptions& o) {
    ScriptRunner& script = engine.Script();
    script.frameTime = 1.0f / float(o.fps);
    script.output = [](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        if (line.empty() || line.back() != '\n') std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    script.screenshot = [&engine, &backend](const std::string& file) {
        return backend.Screenshot(engine, file);
    };
    if (o.scriptFile == "-") return {};
    std::ifstream in(o.scriptFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return "cannot read script '" + o.scriptFile + "'";
    if (!script.Load(text.str())) return "script " + script.Error();
    return {};
}

// The sounds and the sprite library, made beside the rest of the start-up.
// Waited for before the first screen is built, and on every way out of Run.
class ArtInTheBackground {
  public:
    ArtInTheBackground()
        : sounds_(std::async(std::launch::async, [] { GameSounds(); })),
          sprites_(std::async(std::launch::async, [] { GameSprites(); })) {}
    ~ArtInTheBackground() {
        for (auto* f : {&sounds_, &sprites_})
            if (f->valid()) f->wait();
    }
    // Rethrows what failed in the making.
    void Wait() {
        for (auto* f : {&sounds_, &sprites_})
            if (f->valid()) f->get();
    }

  private:
    std::future<void> sounds_, sprites_;
};

int RunGame(const AppOptions& o, const std::string& dataDir, ArtInTheBackground& art) {
    const std::string assets = FindAssetDir();
    SessionOptions so;
    so.dataDir = dataDir;
    so.width = o.screenW;
    so.height = o.screenH;
    so.seed = o.seed
                  ? *o.seed
                  : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    so.date = {o.dateYear, o.dateMonth, o.dateDay};
    so.logToConsole = so.logToFile = true;
    so.assetDir = assets;
    so.language = o.language;
    SetSystemLanguage(SystemLanguage([](std::string_view name) {
        const char* v = std::getenv(std::string(name).c_str());
        return std::string(v ? v : "");
    }));
    so.settingsFile = o.settingsFile;
    so.sandboxFile = o.sandboxFile;
    const std::uint64_t seed = so.seed;
    so.firstScreen = -1;  // built here, once the art is made
    const FontFiles fonts = FontFiles::InFolder(assets + "/fonts");
    std::unique_ptr<Session> owned;
    auto makeSession = [&]() -> Session& {
        if (owned) return *owned;
        owned = std::make_unique<Session>(std::move(so));
        art.Wait();
        owned->GetEngine().LoadScreenNow(0);
        return *owned;
    };
    std::string error;
    std::unique_ptr<Backend> made = MakeBackend(o, fonts, dataDir, makeSession, error);
    if (assets.empty()) Log::Error("Asset folder not found next to the executable; text will not show");
    if (!made) return Fail(kExitFailure, error);
    Session& session = *owned;
    Engine& engine = session.GetEngine();
    made->SetSnapshot(OffscreenSnapshot(fonts));
    Backend& backend = *made;
    session.Attach(std::move(made));
    std::unique_ptr<CommandFeed> feed;
    if (!o.scriptFile.empty()) {
        if (std::string err = LoadScript(engine, backend, o); !err.empty()) return Fail(kExitScript, err);
        if (o.scriptFile == "-") feed = std::make_unique<CommandFeed>(0, o.headless);
    }
    LoopConfig loop;
    loop.frames = o.frames;
    loop.screenshotFile = o.screenshotFile;
    // With the player at the controls, its levels or the frame count end the run, not the script.
    loop.exitWhenScriptEnds = o.headless && !o.scriptFile.empty() && !o.autoplay;
    loop.feed = feed.get();
    AutoPlayer* player = o.autoplay ? &session.AddPlayer(seed, o.levels) : nullptr;
    if (player) loop.finished = [player] { return player->Done(); };
    int code = RunFrames(session, loop);
    if (player) {
        std::fputs(player->Report().c_str(), stdout);
        if (player->Stuck() && code == kExitOk) code = kExitFailure;
    }
    return code;
}

int Run(int argc, char** argv) {
    ParsedOptions parsed = ParseOptions(argc, argv);
    if (!parsed.error.empty()) return Fail(kExitUsage, parsed.error);
    const AppOptions& o = parsed.options;
    if (o.help) return std::fputs(HelpText().c_str(), stdout), kExitOk;
    if (o.version) return std::printf("whiskerpop %s\n", WP_VERSION), kExitOk;
    if (!o.settingsFile.empty() && !Settings::Load(o.settingsFile))
        return Fail(kExitUsage, "--settings: '" + o.settingsFile + "' is not a settings file (JSON object)");

    ArtInTheBackground art;

    std::string dataDir = DataFolder::Normalise(o.dataDir.empty() ? DataFolder::Default() : o.dataDir);
    if (std::string why; !DataFolder::Ensure(dataDir, &why))
        return Fail(kExitUsage, "cannot create data folder " + why);

    // Before anything in the folder is read: a second game would write back
    // its own values over the first one's.
    FolderLock lock;
    switch (lock.Take(dataDir)) {
        case FolderLock::Result::Busy:
            return FolderBusy(o, dataDir);
        case FolderLock::Result::Failed:
            std::fprintf(stderr,
                         "[error] cannot lock the data folder (%s); another game could write over this one\n",
                         PrintableLine(lock.Error()).c_str());
            break;
        case FolderLock::Result::Held:
            DataFile::RemoveStaleTemporaries(dataDir);
            break;
    }

    return RunGame(o, dataDir, art);
}

}  // namespace
}  // namespace wp

int main(int argc, char** argv) {
    wp::TuneMalloc();
    return wp::Run(argc, argv);
}
