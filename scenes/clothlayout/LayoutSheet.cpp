/*
 * Runs the cloth table as a chain of steps, where one step opens the button of the next. Button
 * operations start the steps, while update polls for what other behaviours bring about: the tape
 * roll passing its limit, the rubber enabling the scissors button and the scissors raising
 * scissorcut. The end of the cut is spread over frames: finishCut clears the table and sets
 * cutDone_, and the following update shows the cut piece and enables the next button. laidCloth
 * ties the steps together, picking the sheet to empty, the cut piece to show and the choice stored
 * on leaving.
 */
#include "scenes/clothlayout/LayoutSheet.h"

#include "core/LoadingScene.h"
#include "core/PlayerChoices.h"
#include "platform/engine/Context.h"
#include "platform/scene/Tween.h"
#include "tools/TapeRollDrag.h"

using frock::Vec3;

bool LayoutSheet::scissorcut = false;

const frock::Registered LayoutSheet::registration =
    frock::registerBehaviour<LayoutSheet>("LayoutSheet")
        .op("sheetlayout", &LayoutSheet::sheetlayout)
        .op("displayTape", &LayoutSheet::displayTape)
        .op("displayRubber", &LayoutSheet::displayRubber)
        .op("ScissorAction", &LayoutSheet::ScissorAction)
        .op("NextScene", &LayoutSheet::NextScene)
        .op("DisplayCutPiece", &LayoutSheet::DisplayCutPiece)
        .routine("NextLevel", &LayoutSheet::NextLevel)
        .stat("value", &PlayerChoices::cloth)
        .stat("scissorcut", &LayoutSheet::scissorcut);

namespace {
constexpr Vec3 kRollStart{-3.68f, -1.6f, 0};
constexpr Vec3 kRollEnd{3, -1.55f, 0};
constexpr float kRollTime = 1;
// Longer than the roll's 1 s, so a sheet is still filling for about 0.075 s after rolling_ clears,
// and another cloth can be chosen in that time.
constexpr float kUnrollTime = 1.075f;
}  // namespace

void LayoutSheet::bind(frock::Fields& f) {
    f("go", found);
    f("sr", foundSprite);
    f("tape", tape);
    f("rubber", rubber);
    f("line", line);
    f("tapeLine", tapeLine);
    f("k", laidCloth);
    f("arrayOfRollTextures", rollByCloth);
    f("gob", sheets);
    f("clothButton", clothButtons);
    f("deviceButton", toolButtons);
    f("bnext", nextButton);
    f("scissor", scissors);
    f("cutPiece", cutPieceByCloth);
    f("ps", cutSparkle);
    f("adsu", cheer);
    f("adio", fanfare);
    f("limit", tapeLimitX);
    f("aud", tapeSound);
    f("indicator", hands);
    f("tapeMark", tapeMark);
}

void LayoutSheet::start() {
    showHint(kChooseCloth);
}

void LayoutSheet::sheetlayout(int i) {
    if (rolling_) return;
    // A cloth the scene has no sheet for cannot be laid out, nor chosen.
    const frock::ObjectRef sheet = frock::at(sheets, i);
    if (!sheet) return;
    rolling_ = true;
    frock::at(toolButtons, 0).setInteractable(true);
    // laidCloth still names the previous cloth here. Emptying has to come before the new fill
    // starts: choosing the same cloth again would otherwise stop its own fill.
    emptySheet(laidCloth);
    found = game().find("ClothRoll");
    found.setPosition(kRollStart);
    foundSprite = frock::SpriteRef(found);
    // With no picture for this cloth the roll keeps the one it had and still rolls.
    if (const frock::PictureRef picture = frock::at(rollByCloth, i); picture && foundSprite)
        foundSprite->picture = picture;
    foundSprite.setAlpha(255);
    tweens().fill(sheet, 1, kUnrollTime);
    tweens().move(found, kRollEnd, kRollTime).onComplete([this, i] {
        laidCloth = i;
        rolling_ = false;
    });
    if (hint_ == kChooseCloth) showHint(kTapeButton);
}

void LayoutSheet::displayTape() {
    for (int i = 0; i < 5; ++i) frock::at(clothButtons, i).setInteractable(false);
    tape.setAlpha(255);
    frock::at(toolButtons, 0).setInteractable(false);
    tapeMark.setAlpha(255);
    showHint(kPullTape);
}

void LayoutSheet::displayRubber() {
    frock::at(toolButtons, 1).setInteractable(false);
    rubber.setAlpha(255);
    line.show();
    showHint(kRubLine);
}

void LayoutSheet::ScissorAction() {
    scissors.show();
    tape.setAlpha(0);
    tapeLine.setFill(0);
    tapeMark.setAlpha(0);
    showHint(kCutLine);
}

void LayoutSheet::NextScene() {
    showHint(kNoHint);
    startRoutine(&LayoutSheet::NextLevel);
}

void LayoutSheet::update() {
    // tapeReached_ lets this happen once. A roll left of the limit would otherwise take this
    // branch every frame, and the cut handled below would never be reached.
    if (tape && tape.position().x < tapeLimitX && !tapeReached_) {
        tapeSound.setEnabled(false);
        tape.detach<TapeRollDrag>();
        frock::at(toolButtons, 1).setInteractable(true);
        tapeReached_ = true;
        showHint(kRubberButton);
    } else if (cutDone_) {
        DisplayCutPiece(laidCloth);
        nextButton.setInteractable(true);
        showHint(kNextButton);
    } else if (scissorcut) {
        finishCut();
    }
    // The rubber enables the scissors button itself, after its last segment.
    if (hint_ == kRubLine && frock::at(toolButtons, 2).interactable()) showHint(kScissorsButton);
}

void LayoutSheet::finishCut() {
    scissors.hide();
    cutSparkle.play();
    cheer.play();
    fanfare.play();
    frock::at(toolButtons, 2).setInteractable(false);
    found = game().find("ClothRoll");
    foundSprite = frock::SpriteRef(found);
    found.setAlpha(0);
    emptySheet(laidCloth);
    tweens().fill(game().find("Line"), 0, 0);
    // Left set, it would run finishCut again after the cut piece is shown, and being static it
    // would outlive this object.
    scissorcut = false;
    cutDone_ = true;
    showHint(kNoHint);
}

void LayoutSheet::DisplayCutPiece(int num) {
    found = game().find("CutSheet");
    foundSprite = frock::SpriteRef(found);
    if (const frock::PictureRef picture = frock::at(cutPieceByCloth, num); picture && foundSprite)
        foundSprite->picture = picture;
    foundSprite.setAlpha(255);
    cutDone_ = false;
}

// At once, and for good: a sheet still unrolling would otherwise go on
// filling after it was emptied and show round the next cloth.
void LayoutSheet::emptySheet(int cloth) {
    const frock::ObjectRef sheet = frock::at(sheets, cloth);
    tweens().stop(sheet, frock::TweenKind::Fill);
    tweens().fill(sheet, 0, 0);
}

void LayoutSheet::showHint(Hint h) {
    // A hint's number is the index of its hand: kPullTape is 2, so hands[2] turns opaque and the
    // others clear, while kNoHint, -1, matches none and hides them all.
    for (int i = 0; i < static_cast<int>(hands.size()); ++i)
        frock::at(hands, i).setAlpha(i == h ? 255 : 0);
    hint_ = h;
}

frock::Routine LayoutSheet::NextLevel() {
    PlayerChoices::cloth = laidCloth;
    return LoadingScene::LoadSceneAfterPause(Scene::MachineRepair);
}
