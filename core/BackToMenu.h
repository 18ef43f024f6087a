#pragma once

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// The back key in an activity scene: a small dialog (a house, yes and no)
// asks before the child's work is left for the main menu. Its object comes
// with the main menu and is kept across scenes, so every activity scene has
// it without carrying it in its own file. Game time stands still while it
// shows. A grown-up's "stay in the game" keeps it from being offered.
class BackToMenu : public frock::Behaviour {
  public:
    frock::ObjectRef dialog;
    frock::SoundRef clickSource;
    std::string clickSound;

    // The dialog kept from the latest visit to the menu.
    static frock::ObjectRef kept;

    void bind(frock::Fields& f) override {
        f("dialog", dialog);
        f("clickSource", clickSource);
        f("clickSound", clickSound);
    }
    ~BackToMenu() override;
    void start() override;
    void update() override;

    void YesButton();
    void NoButton();

    bool open() const { return !openIn_.empty(); }

    static const frock::Registered registration;

  private:
    void show();
    void close();

    std::string openIn_;  // the scene it was opened over; empty while closed
    float heldScale_ = 1;
};
