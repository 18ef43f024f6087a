#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the scissors: counts the dots round the frock cut in their order, where
// the blades touch them. A dot cut gives way to its green dot and loses its
// number; any other contact, the dot after next included, does nothing
// until that dot is next. The dots lie closer together than the blades are
// long, so the blades often already lie over the dot that becomes next:
// that one is cut at once, as a child sees it cut. A ring shows which dot
// is next, so a dot passed by is never silently in the way of the rest.
class DotCollision : public frock::Behaviour {
  public:
    // The dots that finish the cutting.
    static constexpr int kDots = 24;
    // Dots cut so far in this scene; the scene controller reads and resets it.
    static int counter;

    std::vector<frock::ObjectRef> dots;   // in cutting order; known by name
    std::vector<frock::TextRef> labels;   // each dot's number
    std::vector<frock::SpriteRef> ticks;  // each dot's green tick, shown once it is cut
    frock::ObjectRef nextRing;            // kept on the dot to cut next

    void bind(frock::Fields& f) override {
        f("dot", dots);
        f("text", labels);
        f("greenDot", ticks);
        f("nextRing", nextRing);
    }
    void start() override;
    void onContactBegin(const frock::Contact& c) override;
    void onContactEnd(const frock::Contact& c) override;

    // The dot to cut next: 0 at the start, kDots when all are cut.
    int next() const { return next_; }
    static const frock::Registered registration;

  private:
    bool underBlades(const std::string& name) const;
    void cut(const frock::ObjectRef& d);
    void markNext();

    int next_ = 0;
    std::vector<std::string> touching_;  // the dots the blades lie on now
};
