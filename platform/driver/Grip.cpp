/*
 * Finds where on an object a press would land by asking the engine's own picking, first about the
 * object's position and then about a grid of points across its box, and keeps the hit nearest the
 * position.
 */
#include "platform/driver/Grip.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Object.h"

namespace frock::driver {

std::optional<Vec2> gripOffset(Engine& engine, const Object& o) {
    if (!o.active() || o.inCanvas()) return std::nullopt;
    // The pressable box, in the object's own frame: its pick box, else its picture.
    Vec2 centre{}, size{1, 1};
    if (o.pick) {
        centre = o.pick->offset;
        size = o.pick->size;
    } else if (o.sprite) {
        size = o.sprite->size;
    }
    const Camera& cam = engine.camera();
    const Vec2 position = o.position().xy();
    constexpr int kSteps = 12;
    std::optional<Vec2> best;
    float bestDistance = 0;
    auto tryAt = [&](Vec2 local) {
        const Vec2 world = o.toWorld(local);
        const Vec2 screen = cam.worldToScreen({world.x, world.y, 0});
        if (screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(cam.screenWidth()) ||
            screen.y > static_cast<float>(cam.screenHeight()))
            return;
        if (engine.pickAt(screen) != &o) return;
        const Vec2 offset = world - position;
        const float d = offset.x * offset.x + offset.y * offset.y;
        if (!best || d < bestDistance) {
            best = offset;
            bestDistance = d;
        }
    };
    tryAt({0, 0});
    // Distance 0 cannot be beaten, so the scan is skipped.
    if (best && bestDistance == 0) return best;
    // i / 12 - 0.5 runs from -0.5 to 0.5, so the 13 by 13 points include the box's edges and, at i
    // = j = 6, its centre.
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j)
            tryAt({centre.x + size.x * (static_cast<float>(i) / kSteps - 0.5f),
                   centre.y + size.y * (static_cast<float>(j) / kSteps - 0.5f)});
    return best;
}

}  // namespace frock::driver
