#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// The camera button: a white flash over the view and the shutter's click,
// and the subject (the customer with all they wear) saved as a new photo.
// A photo that cannot be saved shows a sad camera for a while, with a line
// for a grown-up; the photos already saved stay as they are and the game
// goes on.
class PhotoCamera : public frock::Behaviour {
  public:
    // What the photo shows: the customer's objects, each with all under it.
    std::vector<frock::ObjectRef> subjects;
    frock::PictureRef flashTexture;
    frock::SoundRef shutter;
    frock::ObjectRef failSign;
    float flashSeconds = 0.45f;
    float signSeconds = 4.0f;

    void bind(frock::Fields& f) override {
        f("subjects", subjects);
        f("flashTexture", flashTexture);
        f("shutter", shutter);
        f("failSign", failSign);
        f("flashSeconds", flashSeconds);
        f("signSeconds", signSeconds);
    }
    void start() override;
    void update() override;
    void onGui() override;

    void TakePhoto();

    static const frock::Registered registration;

  private:
    void report();

    float flash_ = 0;  // 1 just taken, 0 faded
    double signUntil_ = -1;
};
