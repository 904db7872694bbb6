#include "app/Session.h"

#include <chrono>

#include "app/AutoPlayer.h"
#include "app/MallocTuning.h"
#include "app/ScriptCommands.h"
#include "app/Services.h"
#include "app/StorageNotice.h"
#include "content/Language.h"
#include "content/RegisterScreens.h"
#include "content/ResetGameState.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Translations.h"
#include "persistence/DataPrefabs.h"
#include "persistence/SaveFiles.h"
#include "persistence/SaveLoad.h"
#include "persistence/StringData.h"
#include "platform/Backend.h"
#include "platform/LogSinks.h"
#include "platform/files/BackgroundSaveFiles.h"
#include "platform/files/CatalogFiles.h"
#include "platform/files/PosixSaveFiles.h"
#include "platform/prefs/SqlitePreferences.h"

namespace wp {

namespace {

// Looked up one by one when a damaged store is salvaged.
std::vector<std::string> GameKeys() {
    std::vector<std::string> keys;
    for (const PrefValue& d : DataPrefabs::Defaults()) keys.emplace_back(d.key);
    for (std::string_view k : {StringData::SCOREUSETIME, StringData::DAY, StringData::WHEEL})
        keys.emplace_back(k);
    return keys;
}

}  // namespace

Session::Session(SessionOptions options) : options_(std::move(options)) {
    const SessionOptions& o = options_;
    ResetGameState();
    if (o.logToConsole) {
        console_ = std::make_unique<StderrSink>();
        Log::AddSink(console_.get());
    }
    if (o.logToFile) {
        logFile_ = std::make_unique<FileSink>(o.dataDir + "log.txt");
        if (logFile_->IsOpen())
            Log::AddSink(logFile_.get());
        else
            logFile_.reset();
    }

    PreferenceBackend* prefs = o.prefs;
    if (!prefs) {
        prefs_ = std::make_unique<SqlitePreferences>(
            o.prefsInMemory ? ":memory:" : o.dataDir + "prefs.sqlite3", GameKeys());
        prefs = prefs_.get();
    }
    PreferenceStore::Install(prefs);
    SaveFiles* files = o.files;
    if (!files) {
        const bool background = o.writes == SessionOptions::Writes::Background;
        disk_ = std::make_unique<PosixSaveFiles>(
            o.dataDir, background ? PosixSaveFiles::Sync::Full : PosixSaveFiles::Sync::None);
        files = disk_.get();
        if (background) {
            writer_ = std::make_unique<BackgroundSaveFiles>(*disk_);
            files = writer_.get();
        }
    }
    SaveFiles::Install(files);
    if (o.mode) PreferenceStore::SetInt(StringData::MODE, *o.mode);
    Random::Seed(o.seed);

    engine_ = std::make_unique<Engine>();
    engine_->SetScreen(o.width, o.height);
    if (o.services)
        services_ = std::make_unique<Services>(
            *engine_, Services::Paths{o.dataDir, o.assetDir, o.settingsFile, o.sandboxFile}, o.date);
    Translations::InstallReader(
        CatalogFolders(o.catalogFolders.empty() ? CatalogFoldersNear(o.assetDir) : o.catalogFolders));
    Translations::Use(o.language.empty() ? ChosenLanguage() : std::string_view(o.language));
    RegisterScreens(*engine_);
    RegisterAppCommands(*engine_);
    if (prefs_ && !o.prefsInMemory)
        StorageNotice::Install(*engine_, [store = prefs_.get()] { return store->TakeNotice(); });
    if (o.firstScreen >= 0) engine_->LoadScreenNow(o.firstScreen);
}

Session::~Session() {
    // The components call the services and play on the device until they go.
    engine_.reset();
    services_.reset();
    audio_.reset();
    backend_.reset();
    SaveLoad::FinishWrites();  // while the log still has its sinks
    if (prefs_)
        prefs_->Finish();
    else
        PreferenceStore::Commit();
    SaveFiles::Install(nullptr);
    writer_.reset();
    disk_.reset();
    PreferenceStore::Install(nullptr);
    prefs_.reset();
    if (logFile_) Log::RemoveSink(logFile_.get());
    if (console_) Log::RemoveSink(console_.get());
    ResetGameState();
    Translations::Use("en");
    Translations::InstallReader(nullptr);
}

void Session::Attach(std::unique_ptr<Backend> backend) {
    backend_ = std::move(backend);
}

void Session::AttachAudio(std::unique_ptr<AudioBackend> audio) {
    audio_ = std::move(audio);
}

AutoPlayer& Session::AddPlayer(std::uint64_t seed, std::optional<int> levels) {
    AutoPlayer& player = engine_->PersistentRoot().CreateChild("AutoPlayer").AddComponent<AutoPlayer>();
    player.config.seed = seed;
    player.config.levels = levels;
    engine_->Awaken();
    return player;
}

// The frame's boards were written while it was drawn; they reach the disk
// before its counters do, so a crash after a settled move never brings back
// the board from before it with its score already counted. A board saved goes
// with the frame's counters at once; counting alone commits a few times a second.
void Session::Step(float dt, StepTimes* times) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = times ? Clock::now() : Clock::time_point{};
    const int screen = engine_->CurrentScreen();
    engine_->Frame(dt);
    if (backend_) backend_->Present(*engine_);
    const auto t1 = times ? Clock::now() : t0;
    const bool screenChanged = screen != engine_->CurrentScreen();
    bool urgent = screenChanged || (backend_ && backend_->TakeFocusLost());
    urgent = SaveLoad::FinishWrites() || urgent;
    const auto t2 = times ? Clock::now() : t0;
    PreferenceStore::EndFrame(engine_->Time(), urgent);
    // A screen's rasters and uploads leave holes in the heap that stay resident
    // (several megabytes after the home screen). Giving them back takes a few
    // milliseconds, which a screen change can spare better than play; so can
    // the frame after the screen's background rasters are all made, the most
    // of those holes (2 MB less at the peak of three levels).
    if (screenChanged || (backend_ && backend_->TakeWarmed())) ReleaseFreeHeap();
    if (!times) return;
    const auto t3 = Clock::now();
    times->frame += std::chrono::duration<double>(t1 - t0).count();
    times->boardWait += std::chrono::duration<double>(t2 - t1).count();
    times->commit += std::chrono::duration<double>(t3 - t2).count();
}

void Session::Finish() {
    SaveLoad::FinishWrites();
    PreferenceStore::Commit();
}

}  // namespace wp
