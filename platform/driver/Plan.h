#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/driver/Script.h"

namespace frock::driver {

// What a command aims at, as a built-in player names it.
Ref named(std::string object);  // the object of that name
// The button whose click calls `behaviour`'s `operation` (with `arg`).
Ref buttonCalling(std::string behaviour, std::string operation,
                  std::optional<int> arg = std::nullopt);

// A built-in player's play, one call a move: each call adds the command the
// script line of the same name would, so a player and a script move the
// finger the same way. Seconds become whole frames as a script's do. Points
// and offsets are kept to `places` decimals (the thousandth by default): they
// are sums of floats (grips, reaches, offsets), whose last bits hang on how
// the compiler fused them, and a seed must play the same game on every build.
class Plan {
  public:
    Plan() = default;
    explicit Plan(int places) : places_(places) {}

    Plan& wait(double seconds);
    Plan& frames(int count);
    Plan& tap(const Ref& target);
    Plan& tap(std::string object) { return tap(named(std::move(object))); }
    // Presses `offset` (world units) from the target's centre.
    Plan& press(const Ref& target, Vec2 offset = {});
    Plan& press(std::string object, Vec2 offset = {}) {
        return press(named(std::move(object)), offset);
    }
    Plan& pressAt(Vec2 world);
    // Moves the finger, down or not, in a straight line over `seconds`.
    Plan& dragTo(Vec2 world, double seconds);
    Plan& dragOnto(std::string object, double seconds);
    // Turns the finger round the object's centre by `degrees`.
    Plan& orbit(std::string object, float degrees, double seconds);
    Plan& release();
    Plan& backKey();
    Plan& gotoScene(int number);
    // Writes the run-wide state to the trace.
    Plan& state();
    Plan& then(const Plan& more);

    const std::vector<Command>& commands() const { return commands_; }

  private:
    Plan& add(Command c);
    float kept(float v) const;

    int places_ = 3;
    std::vector<Command> commands_;
};

// `v` to `places` decimals, as the decimal written with that many reads.
double toPlaces(double v, int places);

}  // namespace frock::driver
