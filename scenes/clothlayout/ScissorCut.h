#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the scissors: cuts the seven markers strictly in order, shortening the
// traced line with each; the last one tells the layout the cut is done.
class ScissorCut : public frock::Behaviour {
  public:
    std::vector<frock::ObjectRef> markers;  // in cutting order
    frock::ImageRef line;                   // the traced line being cut

    void bind(frock::Fields& f) override {
        f("col", markers);
        f("line", line);
    }
    void start() override;
    void onContactBegin(const frock::Contact& contact) override;

    int nextMarker() const { return nextMarker_; }
    float remaining() const { return remaining_; }
    static constexpr int kMarkers = 7;
    static const frock::Registered registration;

  private:
    int nextMarker_ = 0;
    float remaining_ = 1;
};
