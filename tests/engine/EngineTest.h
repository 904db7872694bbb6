#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace wp::test {

// A headless engine with an empty screen, stepped by hand.
class EngineTest : public testing::Test {
  protected:
    Element& Screen() { return engine.ScreenRoot(); }
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    // A child of the screen with an image of the given size, centred at a point of the root frame.
    Element& Box(std::string name, Vec2 centre, Vec2 size = {200, 200}, Element* parent = nullptr) {
        Element& e = (parent ? *parent : Screen()).CreateChild(std::move(name));
        e.sizeDelta = size;
        e.AddImage();
        e.SetPosition(Vec3(centre));
        return e;
    }

    // Declared before the engine: components may still write to it while the engine dies.
    std::vector<std::string> trace;
    Engine engine;
};

}  // namespace wp::test
