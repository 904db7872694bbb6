/*
 * Drives one session frame by frame until the backend stops it, the finished condition holds, the
 * frame limit is reached, or the script ends or fails. Each pass polls events, runs script
 * commands, steps the game and then waits, so a command takes effect in the frame that follows it.
 * The screenshot and session.Finish() come after the loop, whichever way it ended.
 */
#include "app/FrameLoop.h"

#include <cstdio>

#include "app/CommandFeed.h"
#include "app/Session.h"
#include "engine/Engine.h"
#include "engine/Script.h"
#include "platform/Backend.h"
#include "platform/LogSinks.h"

namespace wp {

int RunFrames(Session& session, const LoopConfig& config) {
    Engine& engine = session.GetEngine();
    Backend& backend = *session.GetBackend();
    ScriptRunner& script = engine.Script();
    int code = kExitOk;
    // No limit means no end from here. A limit of 0 steps no frame but still reaches the
    // screenshot and Finish.
    for (long frame = 0; !config.frames || frame < *config.frames; ++frame) {
        if (!backend.PollEvents(engine)) break;
        if (config.finished && config.finished()) break;
        if (config.feed) {
            if (config.exitWhenScriptEnds && config.feed->Done(script)) break;
            if (!config.feed->Pump(script)) {
                std::fprintf(stderr, "whiskerpop: script %s\n", PrintableLine(config.feed->Error()).c_str());
                code = kExitScript;
                break;
            }
        }
        // A finished script still gets the frame its last command queued.
        if (!config.feed && config.exitWhenScriptEnds && (!script.Active() || script.Finished())) break;
        if (script.Active()) {
            script.Tick();
            if (script.Failed()) {
                std::fprintf(stderr, "whiskerpop: script %s\n", PrintableLine(script.Error()).c_str());
                code = kExitScript;
                break;
            }
        }
        session.Step(backend.NextFrameTime());
        const bool scriptRuns = script.Active() && !script.Finished();
        backend.AwaitNextFrame(engine, !config.feed && !scriptRuns);
    }
    if (!config.screenshotFile.empty()) {
        if (std::string err = backend.Screenshot(engine, config.screenshotFile); !err.empty()) {
            std::fprintf(stderr, "whiskerpop: screenshot failed: %s\n", PrintableLine(err).c_str());
            // An earlier script failure keeps its own code, 3, instead of being replaced by 1.
            if (code == kExitOk) code = kExitFailure;
        }
    }
    session.Finish();
    return code;
}

}  // namespace wp
