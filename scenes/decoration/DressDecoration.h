#pragma once

#include <vector>

#include "core/PlayerChoices.h"
#include "platform/base/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Picture.h"
#include "platform/scene/Registry.h"

// The decoration: the finished dress of the chosen cloth, a button, a flower
// and a lace put on it from the choice buttons, the flower dragged to where
// the child wants it; the next button, usable at any time, remembers it all
// for the dressing room and opens the cash register.
class DressDecoration : public frock::Behaviour {
  public:
    frock::ObjectRef dress;
    frock::ObjectRef dressButton, dressFlower, dressLace;
    std::vector<frock::PictureRef> dressByCloth;
    std::vector<frock::PictureRef> buttonPictures, flowerPictures, lacePictures;
    frock::EffectRef burst;
    frock::SoundRef chime;
    frock::ButtonRef nextButton;  // greyed once pressed: the child goes on once

    void bind(frock::Fields& f) override;
    void start() override;

    void PlaceButton(int p) { place(dressButton, buttonPictures, p, PlayerChoices::button); }
    void PlaceFlower(int f) { place(dressFlower, flowerPictures, f, PlayerChoices::flower); }
    void PlaceLace(int l) { place(dressLace, lacePictures, l, PlayerChoices::lace); }
    void OpenNextScene();

    static const frock::Registered registration;

  private:
    void place(const frock::ObjectRef& on, const std::vector<frock::PictureRef>& pictures, int i,
               int& chosen);
    frock::Routine NextLevelOpen();

    bool leaving_ = false;
};
