#pragma once

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "TestGame.h"

// The pointing hands of a scene ("Indicator" to "Indicator (10)"), as a
// child sees them: found, and opaque.
inline std::set<std::string> shownHands(TestGame& g) {
    std::set<std::string> shown;
    for (int i = 0; i <= 10; ++i) {
        const std::string name = i == 0 ? "Indicator" : "Indicator (" + std::to_string(i) + ")";
        if (g.alpha(name) == 255) shown.insert(name);
    }
    return shown;
}

// Where a hand's fingertip is: up and left of the picture's middle, turned
// with the hand, as far out as the hand is drawn big.
inline frock::Vec3 fingertipOf(const frock::Object& hand) {
    const float r = hand.rotation() * 3.14159265f / 180;
    const float k = hand.sprite ? hand.sprite->size.x : 1;
    return hand.position() + frock::Vec3{(-0.345f * std::cos(r) - 0.348f * std::sin(r)) * k,
                                         (-0.345f * std::sin(r) + 0.348f * std::cos(r)) * k, 0};
}

// How close the hand's fingertip comes to a point over a few rounds of its
// motion, the frames running.
inline float closestFingertip(TestGame& g, const std::string& hand, frock::Vec3 target,
                              double seconds = 3) {
    float best = 1e9f;
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
        g.frames(1);
        const frock::Object* h = g.find(hand);
        if (!h) break;
        const frock::Vec3 tip = fingertipOf(*h);
        best = std::min(best, std::hypot(tip.x - target.x, tip.y - target.y));
    }
    return best;
}
