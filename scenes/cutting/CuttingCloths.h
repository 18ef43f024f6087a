#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/CameraRef.h"
#include "platform/scene/Registry.h"

// The cutting: the chosen cloth lies on the table, zoomed in, with a frock
// marked out by numbered dots. Once the scissors have cut every dot in turn
// the sheet and the outline go, leaving the frock piece; the camera draws
// back, a burst and two sounds play and the next button leads on to the
// stitching.
class CuttingCloths : public frock::Behaviour {
  public:
    frock::CameraRef cam;
    std::vector<frock::PictureRef> sheetByCloth;
    std::vector<frock::PictureRef> frockByCloth;
    std::vector<frock::SpriteRef> dots;
    std::vector<frock::TextRef> labels;
    frock::ObjectRef cutGuide;
    frock::SpriteRef popup;
    frock::EffectRef doneBurst;
    frock::ButtonRef nextButton;
    frock::SoundRef cheer, fanfare;

    // The orthographic size while the child cuts, and after.
    static constexpr float kCuttingSize = 2;
    static constexpr float kDoneSize = 3.2f;

    void bind(frock::Fields& f) override;
    void start() override;
    void update() override;

    void NextScene() { startRoutine(&CuttingCloths::NextLevel); }
    // The scissors have cut a dot: the last one is recorded now, and the
    // next update finishes the cutting.
    void dotCut();
    static const frock::Registered registration;

  private:
    void cuttingDone();
    frock::Routine RemovePop();
    frock::Routine LevelEnd();
    frock::Routine NextLevel();

    frock::ObjectRef sheet_, frock_;
    frock::SpriteRef sheetSprite_, frockSprite_;
    bool allCut_ = false;
};
