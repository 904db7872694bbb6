#include "app/FrameLoop.h"

#include <cstdio>

#include "app/CommandFeed.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/Script.h"
#include "persistence/SaveLoad.h"
#include "platform/LogSinks.h"
#include "platform/sdl/Backend.h"

namespace wp {

namespace {
// The frame's boards were written while it was drawn; they reach the disk
// before its counters do, so a crash after a settled move never brings back
// the board from before it with its score already counted.
void EndFrame() {
    SaveLoad::FinishWrites();
    PreferenceStore::Commit();
}
}  // namespace

int RunFrames(Engine& engine, Backend& backend, const LoopConfig& config) {
    ScriptRunner& script = engine.script();
    int code = kExitOk;
    for (long frame = 0; !config.frames || frame < *config.frames; ++frame) {
        if (!backend.PollEvents(engine)) break;
        if (config.finished && config.finished()) break;
        if (config.feed) {
            if (config.exitWhenScriptEnds && config.feed->Done(script)) break;
            if (!config.feed->Pump(script)) {
                std::fprintf(stderr, "whiskerpop: script %s\n", PrintableLine(config.feed->error()).c_str());
                code = kExitScript;
                break;
            }
        }
        // A finished script still gets the frame its last command queued.
        if (!config.feed && config.exitWhenScriptEnds && (!script.Active() || script.Finished())) break;
        if (script.Active()) {
            script.Tick();
            if (script.Failed()) {
                std::fprintf(stderr, "whiskerpop: script %s\n", PrintableLine(script.error()).c_str());
                code = kExitScript;
                break;
            }
        }
        engine.Frame(backend.NextFrameTime());
        backend.Present(engine);
        EndFrame();
    }
    if (!config.screenshotFile.empty()) {
        if (std::string err = backend.Screenshot(engine, config.screenshotFile); !err.empty()) {
            std::fprintf(stderr, "whiskerpop: screenshot failed: %s\n", PrintableLine(err).c_str());
            if (code == kExitOk) code = kExitFailure;
        }
    }
    EndFrame();
    return code;
}

}  // namespace wp
