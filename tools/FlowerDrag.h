#pragma once

#include <functional>

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// The flower for the frock: follows the finger and, let go, glides back to
// its place on the frock, relative to its parent, unless the scene that
// gave it `placing` says it is being placed on the frock: then it stays
// where it is dropped.
class FlowerDrag : public tools::DragTool {
  public:
    static constexpr frock::Vec3 localHome{0.01f, -0.18f, 0};
    // Asked at each release: whether the flower is being placed. Given by
    // the scene when it starts; none given: it always glides back.
    std::function<bool()> placing;
    static const frock::Registered registration;

    // Where the flower comes to rest, relative to its parent: its home while
    // it glides back there, else where it lies.
    frock::Vec3 restingPlace() const;

  protected:
    void pressing() override { homeward_ = false; }
    void releasing() override;
    std::optional<tools::Home> returnTo() const override;

  private:
    bool homeward_ = false;  // let go off its target, since the last press
};
