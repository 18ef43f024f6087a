#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Registry.h"

// The dot game's controller: the popup for the first two seconds, the burst
// and the sounds when every dot is touched, then on to the cutting.
class OpenLevelToNext : public frock::Behaviour {
  public:
    // The dots the picture holds: the count that completes it.
    static constexpr int kDots = 75;

    frock::ButtonRef nextButton;
    frock::EffectRef doneBurst;
    frock::SoundRef fanfare, cheer;
    frock::ObjectRef popup;
    // Hint hands, shown one at a time once the popup has gone: [0] takes
    // the pencil to the dots, [1] points at the next button.
    std::vector<frock::ObjectRef> hands;

    void bind(frock::Fields& f) override;
    void start() override;
    void update() override;

    void OpenNextScene();
    // The pencil has touched a dot: the last one is recorded now, and the
    // next update finishes the game.
    void dotTouched();

    static const frock::Registered registration;

  private:
    frock::Routine RemovePop();
    frock::Routine NextLevelOpen();

    bool allTouched_ = false;
};
