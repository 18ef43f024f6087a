/*
 * Runs the dot game from its popup to the change of scene. start() begins RemovePop, whose
 * callback brings up the drawing hand. MiniGameDot raises the shared stcounter and then calls
 * dotTouched(), which only sets a flag; the next update() acts on it with the celebration, the
 * usable next button and the other hand. OpenNextScene hides that hand and starts the load.
 */
#include "scenes/dotgame/OpenLevelToNext.h"

#include "core/GameManager.h"
#include "core/LoadingScene.h"
#include "platform/engine/Context.h"
#include "scenes/dotgame/MiniGameDot.h"
#include "tools/HowToCard.h"

const frock::Registered OpenLevelToNext::registration =
    frock::registerBehaviour<OpenLevelToNext>("OpenLevelToNext")
        .op("OpenNextScene", &OpenLevelToNext::OpenNextScene)
        .routine("RemovePop", &OpenLevelToNext::RemovePop)
        .routine("NextLevelOpen", &OpenLevelToNext::NextLevelOpen);

void OpenLevelToNext::bind(frock::Fields& f) {
    f("nextbut", nextButton);
    f("ps", doneBurst);
    f("ads", fanfare);
    f("adse", cheer);
    f("popup", popup);
    f("indicator", hands);
}

namespace {
constexpr int kDrawHint = 0;
constexpr int kNextHint = 1;
}  // namespace

void OpenLevelToNext::start() {
    allTouched_ = false;
    startRoutine(&OpenLevelToNext::RemovePop);
    GameManager::showAds = true;
}

void OpenLevelToNext::dotTouched() {
    // The count must already include the new dot: the 75th call sees 75 and sets the flag, the
    // 74th does nothing.
    if (MiniGameDot::stcounter == kDots) allTouched_ = true;
}

void OpenLevelToNext::update() {
    if (!allTouched_) return;
    // Cleared at once, so the burst and sounds start once and not on each frame.
    allTouched_ = false;
    doneBurst.play();
    fanfare.play();
    cheer.play();
    nextButton.setInteractable(true);
    MiniGameDot::stcounter = 0;
    frock::at(hands, kDrawHint).setAlpha(0);
    frock::at(hands, kNextHint).setAlpha(255);
}

void OpenLevelToNext::OpenNextScene() {
    frock::at(hands, kNextHint).setAlpha(0);
    startRoutine(&OpenLevelToNext::NextLevelOpen);
}

frock::Routine OpenLevelToNext::RemovePop() {
    // The popup showed the way; from then on a hand does, until the frock is
    // joined (no dot can be touched while the popup shows).
    return tools::showHowToCard(popup, [this] {
        if (!nextButton.interactable()) frock::at(hands, kDrawHint).setAlpha(255);
    });
}

frock::Routine OpenLevelToNext::NextLevelOpen() {
    return LoadingScene::LoadSceneAfterPause(Scene::Cutting);
}
