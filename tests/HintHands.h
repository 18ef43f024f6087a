#pragma once

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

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

// The points of a hand's drawing farthest out (its fingertip and both ends
// of its cuff), turned and sized with the hand.
inline std::vector<frock::Vec3> outlineOf(const frock::Object& hand) {
    const float r = hand.rotation() * 3.14159265f / 180;
    const float k = hand.sprite ? hand.sprite->size.x : 1;
    std::vector<frock::Vec3> points;
    for (const frock::Vec2 p : {frock::Vec2{-0.345f, 0.348f}, {0.06f, -0.34f}, {0.34f, -0.08f}})
        points.push_back(hand.position() + frock::Vec3{(p.x * std::cos(r) - p.y * std::sin(r)) * k,
                                                       (p.x * std::sin(r) + p.y * std::cos(r)) * k,
                                                       0});
    return points;
}

// Every hand a child is shown lies whole in the view over a few rounds of
// its motion: a hand cut by the view's edge shows a stump, not a finger.
inline void expectShownHandsWhole(TestGame& g, const std::string& step, double seconds = 1.7) {
    const frock::Camera& cam = g.engine().camera();
    const frock::Vec3 a = cam.screenToWorld({0, 0});
    const frock::Vec3 b = cam.screenToWorld(
        {static_cast<float>(cam.screenWidth()), static_cast<float>(cam.screenHeight())});
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    std::set<std::string> cut;
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
        g.frames(1);
        for (const std::string& name : shownHands(g)) {
            const frock::Object* h = g.find(name);
            if (!h) continue;
            for (const frock::Vec3 p : outlineOf(*h))
                if (p.x < left || p.x > right || p.y < bottom || p.y > top) cut.insert(name);
        }
    }
    for (const std::string& name : cut)
        ADD_FAILURE() << name << " is cut by the view's edge: " << step;
}
