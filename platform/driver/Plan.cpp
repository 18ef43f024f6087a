#include "platform/driver/Plan.h"

#include <cmath>

namespace frock::driver {

namespace {
// Whole frames, as a script's seconds become; a move lasts at least `fewest`.
int framesOf(double seconds, int fewest) {
    return std::max(fewest, static_cast<int>(std::lround(seconds * kFramesPerSecond)));
}
}  // namespace

double toPlaces(double v, int places) {
    // For a float, exact in a double: its 24 bits times a power of ten below
    // 10^8; ties go to even, as a printed decimal's do. The quotient is the
    // double nearest the decimal, as reading it gives.
    const double scale = std::pow(10.0, places);
    return std::nearbyint(v * scale) / scale;
}

float Plan::kept(float v) const {
    return static_cast<float>(toPlaces(v, places_));
}

Ref named(std::string object) {
    Ref r;
    r.kind = Ref::Kind::Name;
    r.text = object;
    r.name = std::move(object);
    return r;
}

Ref buttonCalling(std::string behaviour, std::string operation, std::optional<int> arg) {
    Ref r;
    r.kind = Ref::Kind::Button;
    // Built in a string of its own, piece by piece: GCC 12's optimiser warns
    // falsely (-Wrestrict) on a literal copied into the result's string.
    std::string text(1, '#');
    text += behaviour;
    text += '.';
    text += operation;
    if (arg) {
        text += ':';
        text += std::to_string(*arg);
    }
    r.text = std::move(text);
    r.name = std::move(behaviour);
    r.member = std::move(operation);
    r.arg = arg;
    return r;
}

Plan& Plan::add(Command c) {
    commands_.push_back(std::move(c));
    return *this;
}

Plan& Plan::wait(double seconds) {
    return add({.op = Command::Op::Wait, .frames = framesOf(seconds, 0)});
}

Plan& Plan::frames(int count) {
    return add({.op = Command::Op::Frames, .frames = count});
}

Plan& Plan::tap(const Ref& target) {
    return add({.op = Command::Op::Tap, .ref = target});
}

Plan& Plan::press(const Ref& target, Vec2 offset) {
    return add({.op = Command::Op::Press, .ref = target, .x = kept(offset.x), .y = kept(offset.y)});
}

Plan& Plan::pressAt(Vec2 world) {
    return add(
        {.op = Command::Op::Press, .x = kept(world.x), .y = kept(world.y), .hasPoint = true});
}

Plan& Plan::dragTo(Vec2 world, double seconds) {
    return add({.op = Command::Op::Drag,
                .x = kept(world.x),
                .y = kept(world.y),
                .hasPoint = true,
                .frames = framesOf(seconds, 1)});
}

Plan& Plan::dragOnto(std::string object, double seconds) {
    return add(
        {.op = Command::Op::Drag, .ref = named(std::move(object)), .frames = framesOf(seconds, 1)});
}

Plan& Plan::orbit(std::string object, float degrees, double seconds) {
    return add({.op = Command::Op::Orbit,
                .ref = named(std::move(object)),
                .degrees = degrees,
                .frames = framesOf(seconds, 1)});
}

Plan& Plan::release() {
    return add({.op = Command::Op::Release});
}

Plan& Plan::backKey() {
    return add({.op = Command::Op::Key, .word = "back"});
}

Plan& Plan::gotoScene(int number) {
    return add({.op = Command::Op::Goto, .number = number});
}

Plan& Plan::state() {
    return add({.op = Command::Op::State});
}

Plan& Plan::then(const Plan& more) {
    commands_.insert(commands_.end(), more.commands_.begin(), more.commands_.end());
    return *this;
}

}  // namespace frock::driver
