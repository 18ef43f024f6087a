#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the rubber: traces the line's eight segments strictly in order, each
// one filling the traced line a little more, with a short squeak.
class LineCollider : public frock::Behaviour {
  public:
    std::vector<frock::ObjectRef> segments;  // in tracing order
    frock::ImageRef lineImage;               // the traced line
    frock::ButtonRef scissor;                // the scissors button, usable once traced
    frock::ObjectRef rubberDevice;           // the rubber's picture, faded once traced
    frock::SoundRef audio;

    void bind(frock::Fields& f) override {
        f("line", segments);
        f("lineImage", lineImage);
        f("scissor", scissor);
        f("rubberDevice", rubberDevice);
        f("audio", audio);
    }
    void start() override;
    void onContactBegin(const frock::Contact& c) override;

    int nextSegment() const { return nextSegment_; }
    float traced() const { return traced_; }
    static constexpr int kSegments = 8;
    static const frock::Registered registration;

  private:
    frock::Routine PlayAudio();

    int nextSegment_ = 0;
    float traced_ = 0;
};
