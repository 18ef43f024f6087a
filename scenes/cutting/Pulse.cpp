/*
 * Scales its object along a cosine wave, always from the size taken at start, so no growth builds
 * up.
 */
#include "scenes/cutting/Pulse.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Context.h"
#include "platform/scene/Object.h"

const frock::Registered Pulse::registration = frock::registerBehaviour<Pulse>("Pulse");

void Pulse::start() {
    base_ = object().localScale();
}

void Pulse::update() {
    if (seconds <= 0) return;
    t_ = std::fmod(t_ + game().time().deltaTime(), seconds);
    // Runs from 0 to 1 and back: with the defaults, t_ at 0.2 gives scale 1.125, at 0.4 gives
    // 1.25.
    const float swell = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * t_ / seconds);
    object().setLocalScale(base_ * (1 + grow * swell));
}
