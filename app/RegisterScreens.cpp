/*
 * Ties screen number 0, a session's default first screen, to its builder.
 */
#include "app/RegisterScreens.h"

#include "app/DemoScreen.h"
#include "engine/Engine.h"

namespace wp {

void RegisterScreens(Engine& engine) {
    engine.RegisterScreen(0, [](Engine& e, Element& root) { BuildDemoScreen(e, root); });
}

}  // namespace wp
