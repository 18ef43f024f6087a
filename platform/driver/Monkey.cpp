#include "platform/driver/Monkey.h"

#include <sstream>

#include "platform/driver/Autoplay.h"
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

std::vector<Command> Monkey::event(Random& dice, Engine& e, const std::vector<int>& gotoNumbers) {
    std::ostringstream s;
    s.precision(4);
    s << std::fixed;
    const int roll = dice.range(0, 100);
    const Vec3 at = somewhere(dice, e);
    if (roll < 35) {
        s << "press " << at.x << ' ' << at.y << "\nrelease\n";
    } else if (roll < 65) {
        const Vec3 to = somewhere(dice, e);
        s << "press " << at.x << ' ' << at.y << "\ndrag " << to.x << ' ' << to.y << ' '
          << between(dice, 0.05f, 1.0f) << '\n';
        // Sometimes the finger stays down into the next event.
        if (dice.range(0, 10) < 8) s << "release\n";
    } else if (roll < 75) {
        s << "press " << at.x << ' ' << at.y << "\nframes " << dice.range(1, 90) << "\nrelease\n";
    } else if (roll < 80) {
        s << "key back\n";
    } else if (roll < 98 || gotoNumbers.empty()) {
        s << "wait " << between(dice, 0.0f, 1.5f) << '\n';
    } else {
        s << "goto "
          << gotoNumbers[static_cast<std::size_t>(
                 dice.range(0, static_cast<int>(gotoNumbers.size())))]
          << '\n';
    }
    return commands(s.str());
}

}  // namespace frock::driver
