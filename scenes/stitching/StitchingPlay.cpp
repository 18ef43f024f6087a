#include "scenes/stitching/StitchingPlay.h"

#include <cmath>
#include <cstdio>

#include "platform/driver/Autoplay.h"
#include "platform/driver/Grip.h"
#include "platform/engine/Engine.h"

using frock::Vec2;

namespace {
// The needle's tip meets a dot this far from the dot's middle (the dot's
// circle and the tip's together, less a margin), so a run through points
// no further apart than this meets every dot between them.
constexpr float kReach = 0.38f;

float apart(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::string point(Vec2 p, Vec2 grip) {
    return frock::driver::scriptPoint({p.x + grip.x, p.y + grip.y});
}

bool stitchable(const frock::Object& o) {
    for (const auto& c : o.colliders)
        if (c->shape == frock::ShapeKind::Circle) return true;
    return false;
}
}  // namespace

StitchingProgress stitchingProgress(frock::Engine& e) {
    StitchingProgress p;
    e.world().forEach([&](frock::Object& o) {
        if (o.active() && o.tag() == "Dot" && stitchable(o))
            p.dotsLeft.push_back(o.position().xy());
    });
    const frock::Object* needle = e.world().find("Needle");
    p.needleGrip = needle ? frock::driver::gripOffset(e, *needle) : std::nullopt;
    if (needle) p.needleAt = needle->position().xy();
    const frock::Object* next = e.world().find("BtnNext");
    p.nextUsable = next && next->button && next->button->interactable;
    return p;
}

std::string stitchingPlay(const StitchingProgress& done) {
    // A scene just opened is still fading in; one played a while may have
    // the needle gliding back to its cushion.
    std::string s = done.dotsLeft.size() == 75 ? "wait 1.3\n" : "wait 0.6\n";
    const std::vector<Vec2>& left = done.dotsLeft;
    if (!left.empty() && !done.nextUsable && done.needleGrip) {
        const Vec2 grip = *done.needleGrip;
        // Round the seam from the dot nearest the needle.
        std::size_t first = 0;
        for (std::size_t i = 1; i < left.size(); ++i)
            if (apart(left[i], done.needleAt) < apart(left[first], done.needleAt)) first = i;
        s += "press Needle " + point({}, grip) + "\n";
        s += "drag " + point(left[first], grip) + " 0.5\n";
        Vec2 last = left[first];
        for (std::size_t k = 1; k <= left.size(); ++k) {
            const Vec2 d = left[(first + k) % left.size()];
            const bool closing = k == left.size();
            if (apart(d, last) <= kReach && !closing) continue;
            s += "drag " + point(d, grip) + " 0.1\n";
            last = d;
        }
        s += "release\nwait 0.4\n";
    }
    s += "tap BtnNext\n";
    return s;
}

namespace {
const frock::driver::PlayerRegistration player{
    "StitchingScene", frock::driver::playOn(stitchingProgress, stitchingPlay)};
}  // namespace
