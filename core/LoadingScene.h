#pragma once

#include <string>

#include "core/SceneTable.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// The loading screen every change of scene passes through: a bar that fills
// for a fixed time, the advertising hooks' turn, then the next scene.
class LoadingScene : public frock::Behaviour {
  public:
    frock::ImageRef LoadingBar;
    frock::ObjectRef numText;
    frock::ObjectRef adsText;
    frock::TextRef percentageText;

    void bind(frock::Fields& f) override {
        f("LoadingBar", LoadingBar);
        f("numText", numText);
        f("adsText", adsText);
        f("percentageText", percentageText);
    }
    void start() override;
    void update() override;

    // Remembers where to go and opens the loading screen in the background.
    // The only way scenes move on.
    static void LoadScene(Scene next) { LoadScene(number(next)); }
    // The same by bare number, as a script's `goto N` gives it.
    static void LoadScene(int sceneNumber);
    // The way a next or back button leaves: a short pause, so the press is
    // seen and heard, then LoadScene. Run as the pressing behaviour's
    // routine, it ends with that behaviour.
    static frock::Routine LoadSceneAfterPause(Scene next);
    static constexpr double kPauseBeforeLoading = 0.5;
    // Opens the scene the Scene number names; nothing for an unknown number.
    void goToNextScene();

    static int sceneNumber() { return SceneNumber; }
    bool barFilled() const { return barFilled_; }

    static const frock::Registered registration;

  private:
    static int SceneNumber;
    float fill() const;

    float LoadingTime = 0;
    bool barFilled_ = false;
    bool interstitialLoaded = false;
};
