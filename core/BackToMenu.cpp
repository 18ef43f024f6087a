#include "core/BackToMenu.h"

#include "core/FamilySettings.h"
#include "core/LoadingScene.h"
#include "core/SceneTable.h"
#include "platform/engine/Context.h"

frock::ObjectRef BackToMenu::kept;

const frock::Registered BackToMenu::registration =
    frock::registerBehaviour<BackToMenu>("BackToMenu")
        .op("YesButton", &BackToMenu::YesButton)
        .op("NoButton", &BackToMenu::NoButton)
        .stat("kept", &BackToMenu::kept);

namespace {
// The activity scenes: those from the first after the selection to the
// dressing room.
bool inActivity(const std::string& scene) {
    for (Scene s : kEveryScene)
        if (isActivity(s) && scene == sceneFor(s)) return true;
    return false;
}
}  // namespace

BackToMenu::~BackToMenu() {
    // Gone with the dialog up (the engine closing): time is not left held.
    if (open()) game().time().setTimeScale(heldScale_);
}

void BackToMenu::start() {
    // The dialog of an earlier visit to the menu gives way to this one's, so
    // one answers the back key.
    if (kept != frock::ObjectRef(object())) kept.remove();
    kept = object();
    object().keepAcrossScenes();
    dialog.hide();
}

void BackToMenu::update() {
    frock::Context& e = game();
    // A scene that came in under the dialog (its load was under way) gets
    // its time back and no dialog it did not ask for.
    if (open() && e.activeSceneName() != openIn_) close();
    if (!e.input().backPressed()) return;
    if (open())
        NoButton();
    else if (inActivity(e.activeSceneName()) && !family::stayInGame(e))
        show();
}

void BackToMenu::show() {
    frock::Context& e = game();
    // A tool held when the key came is let go, so it goes home as when the
    // child lets go, once the scene runs again.
    if (e.input().fingerDown()) e.input().push(frock::Input::Kind::Release, e.input().pointer());
    openIn_ = e.activeSceneName();
    heldScale_ = e.time().timeScale();
    e.time().setTimeScale(0);
    dialog.show();
}

void BackToMenu::close() {
    if (!open()) return;
    openIn_.clear();
    game().time().setTimeScale(heldScale_);
    dialog.hide();
}

void BackToMenu::YesButton() {
    if (!open()) return;
    clickSource.playOneShot(clickSound);
    close();
    LoadingScene::LoadScene(Scene::MenuAfterPlay);
}

void BackToMenu::NoButton() {
    if (!open()) return;
    clickSource.playOneShot(clickSound);
    close();
}
