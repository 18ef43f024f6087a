#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the room's pointing hand (over the buttons, not taking the finger): it
// shows the next thing to press. First a category not yet worn, in the
// order of the buttons; once one is chosen, the first of its accessories;
// once that is on, the next category not yet worn; with every category
// worn, the finish button. Gone once the child leaves.
class DressingHint : public frock::Behaviour {
  public:
    frock::ObjectRef room;                     // the DressingRoom's object
    std::vector<frock::ObjectRef> categories;  // in category order, 1 to 5
    frock::ObjectRef item;                     // the first accessory button
    frock::ObjectRef finish;

    void bind(frock::Fields& f) override;
    void update() override;

    static const frock::Registered registration;

  private:
    float clock_ = 0;
};
