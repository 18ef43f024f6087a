#include "scenes/stitching/StitchingPlay.h"

#include <cmath>

#include "core/PlayPace.h"
#include "platform/driver/Autoplay.h"
#include "platform/driver/Grip.h"
#include "platform/engine/Engine.h"
#include "scenes/stitching/StitchingFrock.h"

using frock::Vec2;

namespace {
// The needle's tip meets a dot this far from the dot's middle (the dot's
// circle and the tip's together, less a margin), so a run through points
// no further apart than this meets every dot between them.
constexpr float kReach = 0.38f;

float apart(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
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

frock::driver::Plan stitchingPlay(const StitchingProgress& done) {
    frock::driver::Plan p;
    // A scene just opened is still fading in; one played a while may have
    // the needle gliding back to its cushion.
    const bool fresh = done.dotsLeft.size() == static_cast<std::size_t>(StitchingFrock::kDots);
    p.wait(fresh ? PlayPace::kFadeIn : PlayPace::kGlideHome);
    const std::vector<Vec2>& left = done.dotsLeft;
    if (!left.empty() && !done.nextUsable && done.needleGrip) {
        const Vec2 grip = *done.needleGrip;
        // Round the seam from the dot nearest the needle.
        std::size_t first = 0;
        for (std::size_t i = 1; i < left.size(); ++i)
            if (apart(left[i], done.needleAt) < apart(left[first], done.needleAt)) first = i;
        p.press("Needle", grip).dragTo(left[first] + grip, 0.5);
        Vec2 last = left[first];
        for (std::size_t k = 1; k <= left.size(); ++k) {
            const Vec2 d = left[(first + k) % left.size()];
            const bool closing = k == left.size();
            if (apart(d, last) <= kReach && !closing) continue;
            p.dragTo(d + grip, 0.1);
            last = d;
        }
        p.release().wait(0.4);
    }
    p.tap("BtnNext");
    return p;
}

namespace {
const frock::driver::PlayerRegistration player{
    "StitchingScene", frock::driver::playOn(stitchingProgress, stitchingPlay)};
}  // namespace
