#include "platform/driver/Monkey.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/World.h"

namespace frock::driver {

namespace {

// A uniform float in [lo, hi) from the game's own generator.
float between(Random& dice, float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(dice.range(0, 10000)) / 10000.0f;
}

// A point the finger could press: most often on something that takes a
// press, else anywhere in the view (and a little beyond, which the engine
// keeps inside).
Vec3 somewhere(Random& dice, Engine& e) {
    if (dice.range(0, 10) < 7) {
        std::vector<const Object*> pressable;
        e.world().forEach([&](const Object& o) {
            if (!o.active()) return;
            if (o.button || o.pick || !o.colliders.empty()) pressable.push_back(&o);
        });
        if (!pressable.empty()) {
            const Object* o = pressable[static_cast<std::size_t>(
                dice.range(0, static_cast<int>(pressable.size())))];
            const Vec2 s = e.screenPointOf(*o);
            return e.camera().screenToWorld(s);
        }
    }
    const Camera& cam = e.camera();
    const float halfH = cam.size * 1.1f, halfW = cam.size * cam.aspect * 1.1f;
    return {cam.position.x + between(dice, -halfW, halfW),
            cam.position.y + between(dice, -halfH, halfH), 0};
}

}  // namespace

Plan Monkey::event(Random& dice, Engine& e, const std::vector<int>& gotoNumbers) {
    // Its points and seconds to the ten-thousandth, as they have always been
    // drawn, so a seed's session stays the same.
    Plan plan(4);
    const int roll = dice.range(0, 100);
    const Vec3 at = somewhere(dice, e);
    if (roll < 35) {
        plan.pressAt(at.xy()).release();
    } else if (roll < 65) {
        const Vec3 to = somewhere(dice, e);
        plan.pressAt(at.xy()).dragTo(to.xy(), toPlaces(between(dice, 0.05f, 1.0f), 4));
        // Sometimes the finger stays down into the next event.
        if (dice.range(0, 10) < 8) plan.release();
    } else if (roll < 75) {
        plan.pressAt(at.xy()).frames(dice.range(1, 90)).release();
    } else if (roll < 80) {
        plan.backKey();
    } else if (roll < 98 || gotoNumbers.empty()) {
        plan.wait(toPlaces(between(dice, 0.0f, 1.5f), 4));
    } else {
        plan.gotoScene(gotoNumbers[static_cast<std::size_t>(
            dice.range(0, static_cast<int>(gotoNumbers.size())))]);
    }
    return plan;
}

}  // namespace frock::driver
