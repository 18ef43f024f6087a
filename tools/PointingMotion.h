#pragma once

#include <cstddef>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On a hint hand: glides from where it stands through each point of `path`
// in turn, one glide of `seconds` a point, then starts again from where it
// stood, for as long as the scene runs. One point is a plain pointing bob;
// more show a whole gesture (carry the tool here, then rub along there).
class PointingMotion : public frock::Behaviour {
  public:
    std::vector<frock::Vec3> path;
    float seconds = 0.8f;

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
