#include "content/RegisterScreens.h"

#include "content/BoardScript.h"
#include "content/GameScreen.h"
#include "content/HomeScreen.h"
#include "content/StatsScript.h"
#include "engine/Engine.h"

namespace wp {

void RegisterScreens(Engine& engine) {
    engine.RegisterScreen(0, [](Engine& e, Element& root) { BuildHomeScreen(e, root, CurrentHomeServices()); });
    engine.RegisterScreen(1, [](Engine& e, Element& root) { BuildGameScreen(e, root); });
    RegisterBoardCommands(engine);
    RegisterStatsCommands(engine);
}

}  // namespace wp
