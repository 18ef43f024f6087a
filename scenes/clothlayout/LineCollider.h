#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the rubber: traces the line's eight segments strictly in order, each
// one filling the traced line a little more, with a short squeak.
class LineCollider : public frock::Behaviour {
  public:
    std::vector<frock::ObjectRef> line;  // the segments, in tracing order
    frock::ImageRef lineImage;           // the traced line
    frock::ButtonRef scissor;            // the scissors button, usable once traced
    frock::ObjectRef rubberDevice;       // the rubber's picture, faded once traced
    frock::SoundRef audio;

    void bind(frock::Fields& f) override {
        f("line", line);
        f("lineImage", lineImage);
        f("scissor", scissor);
        f("rubberDevice", rubberDevice);
        f("audio", audio);
    }
    void start() override;
    void onContactBegin(const frock::Contact& c) override;

    int nextSegment() const { return i; }
    float traced() const { return k; }
    static constexpr int kSegments = 8;
    static const frock::Registered registration;

  private:
    frock::Routine PlayAudio();

    int i = 0;
    float k = 0;
};
