#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// The back key in the main menu: closes the dialog or page on top, and
// otherwise asks before quitting, unless a grown-up chose to stay in the game.
class ExitPopUp : public frock::Behaviour {
  public:
    frock::ObjectRef ExitPopBg;
    frock::ObjectRef blackTexture;
    frock::ButtonRef startButton;  // "start" in the scene file: the play button
    frock::ButtonRef rate;
    frock::ButtonRef ppbutton;
    std::vector<frock::ObjectRef> arrayOfButtonsToHide;
    frock::SoundRef buttonAudioSource;
    std::string buttonClickSound;
    // The close buttons of the pages the back key closes, topmost first.
    std::vector<frock::ButtonRef> pageCloseButtons;
    // The grown-ups' questions the dialog gives way to: it would lie over
    // them and take the presses meant for their answers.
    std::vector<frock::ObjectRef> givesWayTo;

    // The dialog may open: false while the privacy page is open.
    static bool exitboxcheck;

    void bind(frock::Fields& f) override {
        f("ExitPopBg", ExitPopBg);
        f("blackTexture", blackTexture);
        f("start", startButton);
        f("rate", rate);
        f("ppbutton", ppbutton);
        f("arrayOfButtonsToHide", arrayOfButtonsToHide);
        f("buttonAudioSource", buttonAudioSource);
        f("buttonClickSound", buttonClickSound);
        f("pageCloseButtons", pageCloseButtons);
        f("givesWayTo", givesWayTo);
    }
    void start() override;
    void update() override;

    void YesButton();
    void NoButton();

    static const frock::Registered registration;

  private:
    void setDialogOpen(bool open);
    bool closeTopPage();
    bool aQuestionShows() const;
    void click();
};
