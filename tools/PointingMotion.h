#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

namespace tools {

// One glide of a hint hand towards what it points at, in every scene.
inline constexpr float kPointingSeconds = 0.8f;

// A hand a scene's controller sets pointing (rather than its file), by its
// index in the controller's hands, and the point it glides to.
struct HandPointing {
    int hand;
    frock::Vec3 at;
};

// Each hand glides from where it stands to its point, then jumps back and
// glides again, for as long as the controller runs.
void keepPointing(frock::BehaviourTweens tweens, const std::vector<frock::ObjectRef>& hands,
                  std::span<const HandPointing> pointing, float seconds = kPointingSeconds);

}  // namespace tools

// On a hint hand: glides from where it stands through each point of `path`
// in turn, one glide of `seconds` a point, then starts again from where it
// stood, for as long as the scene runs. One point is a plain pointing bob;
// more show a whole gesture (carry the tool here, then rub along there).
class PointingMotion : public frock::Behaviour {
  public:
    std::vector<frock::Vec3> path;
    float seconds = tools::kPointingSeconds;

    void bind(frock::Fields& f) override {
        f("path", path);
        f("seconds", seconds);
    }
    void start() override;

    static const frock::Registered registration;

  private:
    void glide(std::size_t point);

    frock::Vec3 home_;
};
