#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the scissors: cuts the seven markers strictly in order, shortening the
// traced line with each; the last one tells the layout the cut is done.
class ScissorCut : public frock::Behaviour {
  public:
    std::vector<frock::ObjectRef> col;  // the cut markers, in cutting order
    frock::ImageRef line;               // the traced line being cut

    void bind(frock::Fields& f) override {
        f("col", col);
        f("line", line);
    }
    void start() override;
    void onContactBegin(const frock::Contact& c) override;

    int nextMarker() const { return c; }
    float remaining() const { return ch; }
    static constexpr int kMarkers = 7;
    static const frock::Registered registration;

  private:
    int c = 0;
    float ch = 1;
};
