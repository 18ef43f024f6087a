/*
 * Compares the position with last frame's to tell walking from standing, so whatever moves the
 * customer also drives the waddle.
 */
#include "scenes/counter/CustomerWalk.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Context.h"

const frock::Registered CustomerWalk::registration =
    frock::registerBehaviour<CustomerWalk>("CustomerWalk");

void CustomerWalk::start() {
    last = object().position();
    phase = 0;
    walking_ = false;
    bagsOnCounter = static_cast<bool>(bags);
    object().setRotation(0);
}

void CustomerWalk::update() {
    // Passes once only, when bags that were there at the start have gone.
    if (bagsOnCounter && !bags) {
        bagsOnCounter = false;
        carried.setAlpha(255);
    }
    const frock::Vec3 now = object().position();
    walking_ = std::abs(now.x - last.x) + std::abs(now.y - last.y) > 1e-4f;
    last = now;
    if (walking_) {
        // Each step adds pi, half a sine wave, so successive steps lean to opposite sides.
        phase += game().time().deltaTime() * stepsPerSecond * std::numbers::pi_v<float>;
        object().setRotation(sway * std::sin(phase));
    } else if (phase != 0) {
        phase = 0;
        object().setRotation(0);
    }
}
