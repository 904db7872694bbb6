#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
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
#include "app/RegisterScreens.h"
#include "app/ScriptCommands.h"
#include "app/StorageNotice.h"
#include "app/Services.h"
#include "app/WindowMemory.h"
#include "content/GameArt.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Script.h"
#include "persistence/DataPrefabs.h"
#include "persistence/SaveLoad.h"
#include "persistence/StringData.h"
#include "platform/LogSinks.h"
#include "platform/files/BackgroundSaveFiles.h"
#include "platform/files/DataFile.h"
#include "platform/files/DataFolder.h"
#include "platform/files/FolderLock.h"
#include "platform/files/PosixSaveFiles.h"
#include "platform/prefs/SqlitePreferences.h"
#include "platform/sdl/AssetDir.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/HeadlessBackend.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/TreeRenderer.h"

namespace wp {
namespace {

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "whiskerpop: %s\n", PrintableLine(message).c_str());
    return code;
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

// Looked up one by one when a damaged store is salvaged.
std::vector<std::string> GameKeys() {
    std::vector<std::string> keys;
    for (const PrefValue& d : DataPrefabs::Defaults()) keys.emplace_back(d.key);
    for (std::string_view k : {StringData::SCOREUSETIME, StringData::DAY, StringData::WHEEL}) keys.emplace_back(k);
    return keys;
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

std::unique_ptr<Backend> MakeBackend(const AppOptions& o, const FontFiles& fonts, const std::string& dataDir,
                                     std::string& error) {
    if (o.headless)
        return std::make_unique<HeadlessBackend>(HeadlessBackend::Config{o.fps, o.realtime}, fonts);
    DesktopBackend::Config config = WindowConfig(o, dataDir);
    auto desktop = std::make_unique<DesktopBackend>(config, fonts);
    if (!desktop->Ok()) {
        error = desktop->error() + " (try --headless)";
        return nullptr;
    }
    return desktop;
}

// Hooks the script to stdout and to offscreen pictures, and reads a script file.
std::string LoadScript(Engine& engine, Backend& backend, const AppOptions& o) {
    ScriptRunner& script = engine.script();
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
    if (!script.Load(text.str())) return "script " + script.error();
    return {};
}

void RememberWindow(const DesktopBackend& desktop, const std::string& dataDir) {
    WindowMemory size;
    desktop.WindowSize(size.w, size.h);
    if (size.w > 0 && size.h > 0) size.Write(dataDir);
}

// The engine, the backend and the screens; the log sinks and the store outlive them.
int RunGame(const AppOptions& o, const std::string& dataDir, SqlitePreferences& prefs, ArtInTheBackground& art) {
    std::string assets = FindAssetDir();
    if (assets.empty()) Log::Error("Asset folder not found next to the executable; text will not show");
    FontFiles fonts = FontFiles::InFolder(assets + "/fonts");

    const std::uint64_t seed =
        o.seed ? *o.seed
               : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::Seed(seed);

    std::string error;
    std::unique_ptr<Backend> backend;  // made once the first screen is built, see below
    // Headless runs keep the engine's silent backend, which follows the game clock.
    std::unique_ptr<SdlAudio> audio = o.headless ? nullptr : SdlAudio::Open();
    // The services outlive the engine: its components call them until they go.
    std::unique_ptr<Services> services;
    // Declared after the window and the sound device, so its sources stop before they go.
    Engine engine;
    engine.SetScreen(o.screenW, o.screenH);
    services =
        std::make_unique<Services>(engine, Services::Paths{dataDir, assets, o.settingsFile, o.sandboxFile});
    RegisterScreens(engine);
    RegisterAppCommands(engine);
    StorageNotice::Install(engine, [&prefs] { return prefs.TakeNotice(); });
    art.Wait();  // the first screen plays the sounds and draws the sprites
    engine.LoadScreenNow(0);

    // The first screen is built before the window: its sprites rasterise and
    // its texts are composed on worker threads while the window and its renderer are made.
    // At the size they will be drawn in the window.
    TreeRenderer::Prepared firstFrame =
        o.headless ? TreeRenderer::Prepared{}
                   : TreeRenderer::Prepare(engine, fonts, DesktopBackend::FitScale(WindowConfig(o, dataDir)));
    backend = MakeBackend(o, fonts, dataDir, error);
    if (!backend) return Fail(kExitFailure, error);
    if (auto* desktop = dynamic_cast<DesktopBackend*>(backend.get())) {
        desktop->Tree().Adopt(std::move(firstFrame));
        desktop->onKey = [&engine](std::string_view key) { return PressShortcut(engine, key); };
    }
    std::unique_ptr<CommandFeed> feed;
    if (!o.scriptFile.empty()) {
        if (std::string err = LoadScript(engine, *backend, o); !err.empty()) return Fail(kExitScript, err);
        if (o.scriptFile == "-") feed = std::make_unique<CommandFeed>(0, o.headless);
    }
    LoopConfig loop;
    loop.frames = o.frames;
    loop.screenshotFile = o.screenshotFile;
    // With the player at the controls, its levels or the frame count end the run, not the script.
    loop.exitWhenScriptEnds = o.headless && !o.scriptFile.empty() && !o.autoplay;
    loop.feed = feed.get();
    AutoPlayer* player = nullptr;
    if (o.autoplay) {
        player = &engine.PersistentRoot().CreateChild("AutoPlayer").AddComponent<AutoPlayer>();
        player->config.seed = seed;
        player->config.levels = o.levels;
        engine.Awaken();
        loop.finished = [player] { return player->Done(); };
    }
    int code = RunFrames(engine, *backend, loop);
    if (player) {
        std::fputs(player->Report().c_str(), stdout);
        if (player->Stuck() && code == kExitOk) code = kExitFailure;
    }
    if (auto* desktop = dynamic_cast<DesktopBackend*>(backend.get())) RememberWindow(*desktop, dataDir);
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

    StderrSink console;
    FileSink logFile(dataDir + "log.txt");
    Log::AddSink(&console);
    if (logFile.IsOpen()) Log::AddSink(&logFile);
    SqlitePreferences prefs(dataDir + "prefs.sqlite3", GameKeys());
    PreferenceStore::Install(&prefs);
    // Boards are written beside the frames, never inside one.
    PosixSaveFiles disk(dataDir);
    BackgroundSaveFiles saveFiles(disk);
    SaveFiles::Install(&saveFiles);
    int code = RunGame(o, dataDir, prefs, art);
    SaveLoad::FinishWrites();  // while the log still has its sinks
    prefs.Finish();
    SaveFiles::Install(nullptr);
    PreferenceStore::Install(nullptr);
    Log::RemoveSink(&logFile);
    Log::RemoveSink(&console);
    return code;
}

}  // namespace
}  // namespace wp

int main(int argc, char** argv) {
    wp::TuneMalloc();
    return wp::Run(argc, argv);
}
