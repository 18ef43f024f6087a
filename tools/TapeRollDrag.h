#pragma once

#include "platform/scene/Registry.h"
#include "tools/DragTool.h"

// The tape measure: pulled to the left along the table edge it unrolls the
// tape behind it, whirring while it moves. It stays where it is let go.
class TapeRollDrag : public tools::DragTool {
  public:
    frock::ImageRef tape;  // the unrolled tape, shown through its fill amount
    float minX = 0;        // the x where the tape is empty (the roll moves only left of it)
    float maxX = 0;        // the x where the tape is fully out
    frock::SoundRef ads;   // the whirr

    void bind(frock::Fields& f) override {
        f("tape", tape);
        f("minX", minX);
        f("maxX", maxX);
        f("ads", ads);
    }
    void onPress() override;
    void onDrag() override;
    void onRelease() override;

    float fillWritten() const { return diff; }
    // The roll runs along the table edge whatever the finger's height.
    static constexpr float kRollY = -2.35f;
    static const frock::Registered registration;

  private:
    float diff = 0;
    frock::Vec3 previousPosition;
};
