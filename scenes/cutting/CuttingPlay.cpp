#include "scenes/cutting/CuttingPlay.h"

#include <cmath>

#include "core/PlayPace.h"
#include "platform/driver/Autoplay.h"
#include "platform/driver/Grip.h"
#include "platform/engine/Engine.h"
#include "scenes/cutting/DotCollision.h"

using frock::Vec2;

namespace {
// Seconds the finger takes from one dot to the next: quick, as a child
// sweeps, a few frames a dot.
constexpr double kDotToDot = 0.12;
// The way in starts this far inside the frock from the next dot, where no
// dot lies, so the scissors meet that dot first.
constexpr float kInward = 0.5f;

frock::Object* findAny(frock::Engine& e, const std::string& name) {
    frock::Object* found = nullptr;
    e.world().forEach([&](frock::Object& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

Vec2 flat(frock::Vec3 p) {
    return {p.x, p.y};
}

Vec2 towards(Vec2 from, Vec2 to, float by) {
    const Vec2 d = to - from;
    const float n = std::sqrt(d.x * d.x + d.y * d.y);
    return n > 0 ? from + d * (by / n) : from;
}

}  // namespace

CuttingProgress cuttingProgress(frock::Engine& e) {
    CuttingProgress p;
    frock::Object* scissors = findAny(e, "Scissor");
    const DotCollision* cutter = scissors ? scissors->get<DotCollision>() : nullptr;
    if (!cutter) return p;
    p.next = cutter->next();
    for (const auto& d : cutter->dots)
        if (const frock::Object* o = d.get()) p.dots.push_back(flat(o->position()));
    p.scissors = flat(scissors->position());
    p.grip = frock::driver::gripOffset(e, *scissors).value_or(Vec2{});
    if (const frock::Object* f = findAny(e, "frock")) p.middle = flat(f->position());
    return p;
}

frock::driver::Plan cuttingPlay(const CuttingProgress& done) {
    frock::driver::Plan p;
    // A scene just opened is still fading in.
    p.wait(done.next == 0 ? PlayPace::kFadeIn : PlayPace::kGlideHome);
    const int count = static_cast<int>(done.dots.size());
    if (done.next < count) {
        // The point the finger holds goes onto each dot: the blades reach
        // from there, so the dot lies under them.
        p.press("Scissor", done.grip);
        const Vec2 first = done.dots[static_cast<std::size_t>(done.next)];
        p.dragTo(towards(first, done.middle, kInward) + done.grip, 0.5);
        for (int k = done.next; k < count; ++k)
            p.dragTo(done.dots[static_cast<std::size_t>(k)] + done.grip,
                     k == done.next ? 0.3 : kDotToDot);
        p.release();
    }
    // The next button comes on the frame after the last cut, once the
    // camera has drawn back.
    p.wait(1).tap("BtnNext");
    return p;
}

namespace {
const frock::driver::PlayerRegistration player{"CuttingScene",
                                               frock::driver::playOn(cuttingProgress, cuttingPlay)};
}  // namespace
