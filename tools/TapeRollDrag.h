#pragma once

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"
#include "tools/Motion.h"

// The tape measure: pulled to the left along the table edge it unrolls the
// tape behind it, whirring while it moves. It stays where it is let go.
class TapeRollDrag : public tools::DragTool {
  public:
    frock::ImageRef tape;  // the unrolled tape, shown through its fill amount
    float minX = 0;        // the x where the tape is empty (the roll moves only left of it)
    float maxX = 0;        // the x where the tape is fully out
    frock::SoundRef whirr;

    void bind(frock::Fields& f) override {
        f("tape", tape);
        f("minX", minX);
        f("maxX", maxX);
        f("ads", whirr);
    }

    float fillWritten() const { return diff; }
    // The roll runs along the table edge whatever the finger's height.
    static constexpr float kRollY = -2.35f;
    static const frock::Registered registration;

  protected:
    void pressing() override { whirr.setEnabled(true); }
    void follow(frock::Vec3 gripped) override;
    void moved() override { whirr.setEnabled(motion_.step(object().position())); }
    void releasing() override { whirr.setEnabled(false); }
    std::optional<tools::Home> returnTo() const override { return std::nullopt; }
    // It keeps to its line, between the ends it is given.
    bool slidesIntoView() const override { return false; }

  private:
    float diff = 0;
    tools::MotionTest motion_;
};
