#include "tools/handleRotation.h"

#include "platform/engine/Context.h"
#include "tools/Angles.h"

int handleRotation::count = 0;

const frock::Registered handleRotation::registration =
    frock::registerBehaviour<handleRotation>("handleRotation")
        .op("resetcount", &handleRotation::resetcount)
        .stat("count", &handleRotation::count);

void handleRotation::start() {
    wrenchSound = game().find("WrenchSound");
    nutSound = game().find("NutSound");
    count = 0;
}

// Measured on the screen, around where the pivot shows.
float handleRotation::fingerAngle() const {
    frock::Context& e = game();
    const frock::Vec2 pivot = e.camera().worldToScreen(object().position());
    const frock::Vec2 finger = e.input().pointer();
    return tools::angleOf(finger.x - pivot.x, finger.y - pivot.y);
}

// The direction the sprite's own x axis points in the world.
float handleRotation::spriteAngle() const {
    const frock::Vec2 right = object().toWorld({1, 0}) - object().toWorld({0, 0});
    return tools::angleOf(right.x, right.y);
}

void handleRotation::switchSounds(bool on) const {
    frock::SoundRef(wrenchSound).setEnabled(on);
    frock::SoundRef(nutSound).setEnabled(on);
}

void handleRotation::onPress() {
    switchSounds(false);
    // So that the sprite does not jump to the finger.
    baseAngle = fingerAngle() - spriteAngle();
    ActionDownEvent.raise();
}

void handleRotation::onDrag() {
    preAng = ang;
    ang = fingerAngle() - baseAngle;
    const Step step = decide(object().rotation(), ang, preAng, clockwise, turned_);
    if (step.turns) {
        object().setRotation(ang);
        difAng = step.difAng;
    }
    turned_ = step.turned;
    if (step.sounds) switchSounds(*step.sounds);
    if (step.complete) {
        count = 1;
        if (turned) turned();
    }
    ActionMoveEvent.raise();
}

handleRotation::Step handleRotation::decide(float z, float ang, float preAng, bool clockwise,
                                            float turned) {
    Step s;
    s.turned = turned;
    // Clockwise is decreasing angle; the other way mirrors every sign.
    const float sign = clockwise ? -1.0f : 1.0f;
    const float d = tools::shortestDifference(z, ang);
    if (!(d * sign > 0)) return s;  // the finger is on the forbidden side
    s.turns = true;
    s.difAng = tools::shortestDifference(ang, preAng);
    const float fingerStep = s.difAng * -sign;  // positive: the finger went the allowed way
    s.sounds = fingerStep > 0 && fingerStep < 10;
    if (fingerStep > 0) s.turned += d * sign;
    // Counted on the turning itself, not on where the finger's angle lies:
    // a finger that took hold straight opposite the pivot starts that angle
    // where it wraps round, so no window of it marks a full turn from every
    // grip.
    if (s.turned > kFullTurn) {
        s.complete = true;
        s.sounds = false;
    }
    return s;
}

void handleRotation::onRelease() {
    game().input().setCursorVisible(true);
    switchSounds(false);
    ActionUpEvent.raise();
}
