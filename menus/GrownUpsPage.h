#pragma once

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// The grown-ups' page, opened from the menu by a three-second hold: the
// music's and the sounds' volumes (its sliders, each a VolumeSlider), full
// screen, "stay in the game", and where the photos go, with a button that
// opens that folder. Every choice is kept for the next start; a store that
// cannot keep them says so on the page, and they hold for this run.
class GrownUpsPage : public frock::Behaviour {
  public:
    frock::ObjectRef page;
    frock::ImageRef fullscreenSwitch;
    frock::ImageRef staySwitch;
    frock::PictureRef switchOn;
    frock::PictureRef switchOff;
    frock::TextRef photosFolder;   // the folder's path
    frock::ObjectRef notKeptNote;  // shown while the choices last for this run only

    void bind(frock::Fields& f) override {
        f("page", page);
        f("fullscreenSwitch", fullscreenSwitch);
        f("staySwitch", staySwitch);
        f("switchOn", switchOn);
        f("switchOff", switchOff);
        f("photosFolder", photosFolder);
        f("notKeptNote", notKeptNote);
    }
    void start() override;
    void update() override;

    void Open();
    void Close();
    void ToggleFullscreen();
    void ToggleStayInGame();
    void OpenPhotosFolder();

    static const frock::Registered registration;

  private:
    void showChoices();
};
