#include "app/ScriptCommands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"

namespace wp {

namespace {

std::string Where(Engine& engine, const ScriptRunner::Args& a) {
    if (a.size() != 1) return "usage: where NAME";
    Element* e = engine.FindByName(a[0]);
    if (!e) return "no element is named '" + a[0] + "'";
    std::string line = a[0];
    if (!e->activeInHierarchy()) {
        line += " hidden";
    } else {
        // The bounding box of the four corners, so scaled and turned elements fit.
        Vec2 size = e->RectSize();
        Affine toRoot = e->LocalToRoot();
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (float fx : {0.f, 1.f})
            for (float fy : {0.f, 1.f}) {
                Vec2 local{(fx - e->pivot.x) * size.x, (fy - e->pivot.y) * size.y};
                Vec2 px = engine.RootToScreen(toRoot.Apply(local));
                x0 = std::min(x0, px.x), x1 = std::max(x1, px.x);
                y0 = std::min(y0, px.y), y1 = std::max(y1, px.y);
            }
        for (float v : {x0, y0, x1 - x0, y1 - y0}) {
            line += ' ';
            line += std::to_string(std::lround(v));
        }
    }
    if (engine.script().output) engine.script().output(line);
    return {};
}

}  // namespace

void RegisterAppCommands(Engine& engine) {
    engine.script().Register("where", [&engine](const ScriptRunner::Args& a) { return Where(engine, a); });
}

}  // namespace wp
