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
constexpr float kUnrollTime = 1.075f;
}  // namespace

void LayoutSheet::bind(frock::Fields& f) {
    f("go", go);
    f("sr", sr);
    f("tape", tape);
    f("rubber", rubber);
    f("line", line);
    f("tapeLine", tapeLine);
    f("k", k);
    f("arrayOfRollTextures", arrayOfRollTextures);
    f("gob", gob);
    f("clothButton", clothButton);
    f("deviceButton", deviceButton);
    f("bnext", bnext);
    f("scissor", scissor);
    f("cutPiece", cutPiece);
    f("ps", ps);
    f("adsu", adsu);
    f("adio", adio);
    f("limit", limit);
    f("aud", aud);
    f("indicator", indicator);
    f("tapeMark", tapeMark);
}

void LayoutSheet::start() {
    showHint(kChooseCloth);
}

void LayoutSheet::sheetlayout(int i) {
    if (done) return;
    // A cloth the scene has no sheet for cannot be laid out, nor chosen.
    const frock::ObjectRef sheet = frock::at(gob, i);
    if (!sheet) return;
    done = true;
    frock::at(deviceButton, 0).setInteractable(true);
    emptySheet(k);
    go = game().find("ClothRoll");
    go.setPosition(kRollStart);
    sr = frock::SpriteRef(go);
    if (const frock::PictureRef picture = frock::at(arrayOfRollTextures, i); picture && sr)
        sr->picture = picture;
    sr.setAlpha(255);
    tweens().fill(sheet, 1, kUnrollTime);
    tweens().move(go, kRollEnd, kRollTime).onComplete([this, i] {
        k = i;
        done = false;
    });
    if (hint_ == kChooseCloth) showHint(kTapeButton);
}

void LayoutSheet::displayTape() {
    for (int i = 0; i < 5; ++i) frock::at(clothButton, i).setInteractable(false);
    tape.setAlpha(255);
    frock::at(deviceButton, 0).setInteractable(false);
    tapeMark.setAlpha(255);
    showHint(kPullTape);
}

void LayoutSheet::displayRubber() {
    frock::at(deviceButton, 1).setInteractable(false);
    rubber.setAlpha(255);
    line.show();
    showHint(kRubLine);
}

void LayoutSheet::ScissorAction() {
    scissor.show();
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
    if (tape && tape.position().x < limit && !reached) {
        aud.setEnabled(false);
        tape.detach<TapeRollDrag>();
        frock::at(deviceButton, 1).setInteractable(true);
        reached = true;
        showHint(kRubberButton);
    } else if (cut) {
        DisplayCutPiece(k);
        bnext.setInteractable(true);
        showHint(kNextButton);
    } else if (scissorcut) {
        finishCut();
    }
    // The rubber enables the scissors button itself, after its last segment.
    if (hint_ == kRubLine && frock::at(deviceButton, 2).interactable()) showHint(kScissorsButton);
}

void LayoutSheet::finishCut() {
    scissor.hide();
    ps.play();
    adsu.play();
    adio.play();
    frock::at(deviceButton, 2).setInteractable(false);
    go = game().find("ClothRoll");
    sr = frock::SpriteRef(go);
    go.setAlpha(0);
    emptySheet(k);
    tweens().fill(game().find("Line"), 0, 0);
    scissorcut = false;
    cut = true;
    showHint(kNoHint);
}

void LayoutSheet::DisplayCutPiece(int num) {
    go = game().find("CutSheet");
    sr = frock::SpriteRef(go);
    if (const frock::PictureRef picture = frock::at(cutPiece, num); picture && sr)
        sr->picture = picture;
    sr.setAlpha(255);
    cut = false;
}

// At once, and for good: a sheet still unrolling would otherwise go on
// filling after it was emptied and show round the next cloth.
void LayoutSheet::emptySheet(int cloth) {
    const frock::ObjectRef sheet = frock::at(gob, cloth);
    tweens().stop(sheet, frock::TweenKind::Fill);
    tweens().fill(sheet, 0, 0);
}

void LayoutSheet::showHint(Hint h) {
    for (int i = 0; i < static_cast<int>(indicator.size()); ++i)
        frock::at(indicator, i).setAlpha(i == h ? 255 : 0);
    hint_ = h;
}

frock::Routine LayoutSheet::NextLevel() {
    PlayerChoices::cloth = k;
    return LoadingScene::LoadSceneAfterPause(Scene::MachineRepair);
}
