#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the scissors: counts the dots round the frock cut in their order. A dot
// cut gives way to its green dot and loses its number; any other contact,
// the dot after next included, does nothing.
class DotCollision : public frock::Behaviour {
  public:
    // The dots that finish the cutting.
    static constexpr int kDots = 24;
    // Dots cut so far in this scene; the scene controller reads and resets it.
    static int counter;

    std::vector<frock::ObjectRef> dot;  // in cutting order; known by name
    std::vector<frock::TextRef> text;   // each dot's number
    std::vector<frock::SpriteRef> greenDot;

    void bind(frock::Fields& f) override {
        f("dot", dot);
        f("text", text);
        f("greenDot", greenDot);
    }
    void start() override;
    void onContactBegin(const frock::Contact& c) override;

    // The dot to cut next: 0 at the start, kDots when all are cut.
    int next() const { return i; }
    static const frock::Registered registration;

  private:
    int i = 0;
};
