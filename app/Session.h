#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "home/LocalDate.h"

namespace wp {

class AudioBackend;
class AutoPlayer;
class Backend;
class BackgroundSaveFiles;
class Engine;
class FileSink;
class PosixSaveFiles;
class PreferenceBackend;
class SaveFiles;
class Services;
class SqlitePreferences;
class StderrSink;

struct SessionOptions {
    std::string dataDir;              // ends with a separator; the caller makes it (and locks it)
    int width = 1080, height = 1920;  // the emulated phone screen
    std::uint64_t seed = 1;
    LocalDate::Day date{};    // the calendar the services install; year 0: the machine's clock
    int firstScreen = 0;      // loaded at once; -1 leaves it to the caller
    std::optional<int> mode;  // "MODE" before the first screen, so the first-run defaults leave it alone
    bool logToConsole = false;
    bool logToFile = false;      // log.txt in the data folder
    bool prefsInMemory = false;  // else prefs.sqlite3 in the data folder
    // Background: the boards synced on a writer thread, as the game runs.
    // Inline: written during the frame and never synced, for tests.
    enum class Writes { Background, Inline } writes = Writes::Background;
    bool services = true;  // configuration, ads, game services
    std::string assetDir;
    // The texts' language ("de"); empty: the player's setting, whose first
    // choice follows the system's. Tests keep English unless they ask.
    std::string language = "en";
    std::vector<std::string> catalogFolders;  // empty: those beside the asset folder
    std::string settingsFile, sandboxFile;    // empty: the asset folder's own
    // Stand-ins for the session's own store and files (tests); the caller keeps them.
    PreferenceBackend* prefs = nullptr;
    SaveFiles* files = nullptr;
};

// Where a step's wall time went, in seconds (the benchmarks).
struct StepTimes {
    double frame = 0;      // the update and the picture
    double boardWait = 0;  // the frame's board writes awaited
    double commit = 0;     // the preference commit
};

// A whole game: the log sinks, the preference store, the save files, the
// engine, the services and the screens, made in that order and gone in the
// reverse. The game, the tests and the benchmarks all play through one.
class Session {
  public:
    explicit Session(SessionOptions options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Engine& GetEngine() { return *engine_; }

    // The window or the headless clock, made once the first screen is built;
    // each step presents to it.
    void Attach(std::unique_ptr<Backend> backend);
    // The sound device, attached before the first frame plays anything and
    // closed once the engine is gone. None: silent.
    void AttachAudio(std::unique_ptr<AudioBackend> audio);
    Backend* GetBackend() { return backend_.get(); }

    // The autoplay player on the persistent root, started at once.
    AutoPlayer& AddPlayer(std::uint64_t seed, std::optional<int> levels);

    // One frame: the update, the picture, the frame's board writes awaited,
    // then the preference commit.
    void Step(float dt, StepTimes* times = nullptr);
    // The run ends: every board and counter to the disk now.
    void Finish();

  private:
    SessionOptions options_;
    std::unique_ptr<StderrSink> console_;
    std::unique_ptr<FileSink> logFile_;
    std::unique_ptr<SqlitePreferences> prefs_;
    std::unique_ptr<PosixSaveFiles> disk_;
    std::unique_ptr<BackgroundSaveFiles> writer_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace wp
