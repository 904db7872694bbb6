/*
 * Gives the engine the builders of screens 0 and 1, then adds the board, settings and stats script
 * commands and the focus ring.
 */
#include "content/RegisterScreens.h"

#include "content/BoardScript.h"
#include "content/GameScreen.h"
#include "content/HomeScreen.h"
#include "content/InputContent.h"
#include "content/SettingsScript.h"
#include "content/StatsScript.h"
#include "engine/Engine.h"
#include "persistence/PlayerSettings.h"

namespace wp {

void ApplyReducedMotion(Engine& engine) {
    engine.SetReducedMotion(PlayerSettings::Load().reducedMotion);
}

void RegisterScreens(Engine& engine) {
    engine.RegisterScreen(0, [](Engine& e, Element& root) {
        // Read afresh on each load and before the build, so tweens the builder starts already
        // follow the stored choice.
        ApplyReducedMotion(e);
        BuildHomeScreen(e, root, CurrentHomeServices());
    });
    engine.RegisterScreen(1, [](Engine& e, Element& root) {
        ApplyReducedMotion(e);
        BuildGameScreen(e, root);
    });
    RegisterBoardCommands(engine);
    RegisterSettingsCommands(engine);
    RegisterStatsCommands(engine);
    BuildFocusRing(engine);
}

}  // namespace wp
