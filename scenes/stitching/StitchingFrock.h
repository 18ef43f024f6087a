#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Picture.h"
#include "platform/scene/Registry.h"

// The stitching: the frock of the chosen cloth with its seams dotted; the
// needle turns every dot it meets into a stitch, and with all of them
// stitched the needle goes and the next button opens the decoration.
class StitchingFrock : public frock::Behaviour {
  public:
    // The stitches the seams take.
    static constexpr int kDots = 75;

    frock::ObjectRef needle;  // put away when the frock is stitched
    frock::ObjectRef frock;
    frock::ObjectRef popup;  // the how-to card, for the first two seconds
    std::vector<frock::PictureRef> frockByCloth;
    frock::ButtonRef nextButton;
    frock::EffectRef doneBurst;
    frock::SoundRef cheer, fanfare;

    void bind(frock::Fields& f) override;
    void start() override;
    void update() override;

    void OpenNextScene() { startRoutine(&StitchingFrock::NextLevelOpen); }
    // The needle has stitched a dot: the last one is recorded now, and the
    // next update finishes the stitching.
    void dotStitched();

    const std::vector<frock::ObjectRef>& dotsFound() const { return dots_; }
    static const frock::Registered registration;

  private:
    frock::Routine RemovePop();
    frock::Routine NextLevelOpen();

    frock::SpriteRef frockSprite_;
    std::vector<frock::ObjectRef> dots_;
    bool allStitched_ = false;
};
