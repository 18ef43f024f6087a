#include "scenes/cutting/CuttingPlay.h"

#include <cmath>
#include <cstdio>

#include "platform/driver/Autoplay.h"
#include "platform/driver/Grip.h"
#include "platform/engine/Engine.h"
#include "scenes/cutting/DotCollision.h"

using frock::Vec2;
using frock::driver::scriptNumber;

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
    for (const auto& d : cutter->dot)
        if (const frock::Object* o = d.get()) p.dots.push_back(flat(o->position()));
    p.scissors = flat(scissors->position());
    p.grip = frock::driver::gripOffset(e, *scissors).value_or(Vec2{});
    if (const frock::Object* f = findAny(e, "frock")) p.middle = flat(f->position());
    return p;
}

std::string cuttingPlay(const CuttingProgress& done) {
    // A scene just opened is still fading in.
    std::string s = done.next == 0 ? "wait 1.3\n" : "wait 0.6\n";
    const int count = static_cast<int>(done.dots.size());
    if (done.next < count) {
        // The point the finger holds goes onto each dot: the blades reach
        // from there, so the dot lies under them.
        auto finger = [&](Vec2 cut, double seconds) {
            const Vec2 f = cut + done.grip;
            return "drag " + scriptNumber(f.x) + " " + scriptNumber(f.y) + " " +
                   scriptNumber(static_cast<float>(seconds)) + "\n";
        };
        s += "press Scissor " + scriptNumber(done.grip.x) + " " + scriptNumber(done.grip.y) + "\n";
        const Vec2 first = done.dots[static_cast<std::size_t>(done.next)];
        const Vec2 in = towards(first, done.middle, kInward);
        s += finger(in, 0.5);
        for (int k = done.next; k < count; ++k)
            s += finger(done.dots[static_cast<std::size_t>(k)], k == done.next ? 0.3 : kDotToDot);
        s += "release\n";
    }
    // The next button comes on the frame after the last cut, once the
    // camera has drawn back.
    s += "wait 1\ntap BtnNext\n";
    return s;
}

namespace {
const frock::driver::PlayerRegistration player{"CuttingScene",
                                               frock::driver::playOn(cuttingProgress, cuttingPlay)};
}  // namespace
