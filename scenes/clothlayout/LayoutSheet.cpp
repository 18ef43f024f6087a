#include "scenes/clothlayout/LayoutSheet.h"

#include "core/LoadingScene.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Context.h"
#include "tools/Grip.h"
#include "tools/Steps.h"
#include "tools/TapeRollDrag.h"

using frock::Object;
using frock::Vec3;

int LayoutSheet::value = 0;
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
        .stat("value", &LayoutSheet::value)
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
}

void LayoutSheet::start() {
    game().camera().aspect = 1.5f;
}

void LayoutSheet::sheetlayout(int i) {
    if (done) return;
    // A cloth the scene has no sheet for cannot be laid out, nor chosen.
    if (!tools::at(gob, i)) return;
    frock::Context& e = game();
    done = true;
    if (const frock::ButtonRef* b = tools::at(deviceButton, 0)) tools::setInteractable(*b, true);
    tweens().fill(tools::objectAt(gob, k), 0, 0);
    go = e.find("ClothRoll");
    Object* roll = go.get();
    if (roll) {
        roll->setPosition(kRollStart);
        if (roll->sprite) {
            if (const frock::PictureRef* pic = tools::at(arrayOfRollTextures, i))
                roll->sprite->picture = *pic;
            roll->sprite->colour.a = 255;
        }
        sr = frock::SpriteRef(roll);
    }
    if (Object* sheet = tools::objectAt(gob, i)) tweens().fill(*sheet, 1, kUnrollTime);
    if (!roll) return;
    tweens().move(*roll, kRollEnd, kRollTime).onComplete([this, i] {
        k = i;
        done = false;
    });
}

void LayoutSheet::displayTape() {
    for (int i = 0; i < 5; ++i)
        if (const frock::ButtonRef* b = tools::at(clothButton, i))
            tools::setInteractable(*b, false);
    tools::setAlpha(tape.get(), 255);
    if (const frock::ButtonRef* b = tools::at(deviceButton, 0)) tools::setInteractable(*b, false);
}

void LayoutSheet::displayRubber() {
    if (const frock::ButtonRef* b = tools::at(deviceButton, 1)) tools::setInteractable(*b, false);
    tools::setAlpha(rubber.get(), 255);
    if (Object* l = line.get()) l->setActive(true);
}

void LayoutSheet::ScissorAction() {
    if (Object* s = scissor.get()) s->setActive(true);
    tools::setAlpha(tape.get(), 0);
    if (frock::Image* im = tapeLine.get()) im->setFill(0);
}

void LayoutSheet::update() {
    frock::Context& e = game();
    Object* roll = tape.get();
    if (roll && roll->position().x < limit && !reached) {
        tools::switchSound(e, aud.object(), false);
        roll->detach<TapeRollDrag>();
        if (const frock::ButtonRef* b = tools::at(deviceButton, 1))
            tools::setInteractable(*b, true);
        reached = true;
    } else if (cut) {
        DisplayCutPiece(k);
        tools::setInteractable(bnext, true);
    } else if (scissorcut) {
        finishCut();
    }
}

void LayoutSheet::finishCut() {
    frock::Context& e = game();
    if (Object* s = scissor.get()) s->setActive(false);
    tools::playEffect(e, ps);
    tools::play(e, adsu);
    tools::play(e, adio);
    if (const frock::ButtonRef* b = tools::at(deviceButton, 2)) tools::setInteractable(*b, false);
    go = e.find("ClothRoll");
    sr = frock::SpriteRef(go.get());
    tools::setAlpha(go.get(), 0);
    tweens().fill(tools::objectAt(gob, k), 0, 0);
    tweens().fill(e.find("Line"), 0, 0);
    scissorcut = false;
    cut = true;
}

void LayoutSheet::DisplayCutPiece(int num) {
    go = game().find("CutSheet");
    Object* piece = go.get();
    sr = frock::SpriteRef(piece);
    if (piece && piece->sprite) {
        if (const frock::PictureRef* pic = tools::at(cutPiece, num)) piece->sprite->picture = *pic;
        piece->sprite->colour.a = 255;
    }
    cut = false;
}

frock::Routine LayoutSheet::NextLevel() {
    value = k;
    co_await frock::wait(0.5);
    LoadingScene::LoadScene(3);
}
