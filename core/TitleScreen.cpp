#include "core/TitleScreen.h"

#include "platform/engine/Context.h"

const frock::Registered TitleScreen::registration =
    frock::registerBehaviour<TitleScreen>("TitleScreen")
        .routine("NextScene", &TitleScreen::NextScene);

void TitleScreen::start() {
    startRoutine(&TitleScreen::NextScene);
}

frock::Routine TitleScreen::NextScene() {
    co_await frock::wait(2.0);
    // Straight to the loading screen; the Scene number is still 0, so the
    // main menu comes next.
    game().openScene("LoadingScene");
}
