#include "scenes/dressing/DressingRoom.h"

#include "core/GameManager.h"
#include "core/LoadingScene.h"
#include "core/PlayerChoices.h"
#include "platform/engine/Context.h"

const frock::Registered DressingRoom::registration =
    frock::registerBehaviour<DressingRoom>("DressingRoom")
        .op("NeckCollarButton", &DressingRoom::NeckCollarButton)
        .op("GlasssesButton", &DressingRoom::GlasssesButton)
        .op("HatButton", &DressingRoom::HatButton)
        .op("TieButton", &DressingRoom::TieButton)
        .op("ShoesButton", &DressingRoom::ShoesButton)
        .op("ObjectPressed", &DressingRoom::ObjectPressed)
        .op("NextScene", &DressingRoom::NextScene)
        .op("Replay", &DressingRoom::Replay)
        .routine("NextLevel", &DressingRoom::NextLevel)
        .routine("ReplayGame", &DressingRoom::ReplayGame);

namespace {
// Puts a picture on a slot and shows it; a missing picture leaves the slot
// as it is. Tells whether the picture went on.
bool wear(const frock::ObjectRef& slot, const frock::PictureRef& picture) {
    const frock::SpriteRef sprite(slot);
    if (!picture || !sprite) return false;
    sprite->picture = picture;
    slot.setAlpha(255);
    return true;
}

// The fox and the panda: their eyes sit lower and their heads reach higher,
// so their glasses and the first two hats are placed for them.
bool highHead(int animal) {
    return animal == 3 || animal == 4;
}
}  // namespace

void DressingRoom::bind(frock::Fields& f) {
    f("Dresses", Dresses);
    f("Button", Button);
    f("Flower", Flower);
    f("Lace", Lace);
    f("NeckCollar", NeckCollar);
    f("Glasses", Glasses);
    f("Hat", Hat);
    f("Tie", Tie);
    f("Shoes", Shoes);
    f("glassesG2", glassesG2);
    f("hatG3", hatG3);
    f("neckCollarG4", neckCollarG4);
    f("rightShoeG5", rightShoeG5);
    f("leftShoeG6", leftShoeG6);
    f("tieG7", tieG7);
    f("CharObject", CharObject);
    f("characterFace", characterFace);
    f("characterBody", characterBody);
    f("Face", Face);
    f("Body", Body);
    f("Dress", Dress);
    f("psy", psy);
    f("ps", ps);
    f("adsu", adsu);
    f("flower", flower);
    f("button", button);
    f("lace", lace);
}

void DressingRoom::start() {
    frock::Context& e = game();
    choice = 0;
    leaving_ = false;
    if (GameManager::isBannerHide) {
        e.ads().showBanner();
        GameManager::isBannerHide = false;
    }
    // A choice this scene has no picture for keeps the picture the file shows.
    wear(Face, frock::at(characterFace, PlayerChoices::animal));
    wear(Body, frock::at(characterBody, PlayerChoices::animal));
    wear(Dress, frock::at(Dresses, PlayerChoices::cloth));
    wear(flower, frock::at(Flower, PlayerChoices::flower));
    wear(button, frock::at(Button, PlayerChoices::button));
    wear(lace, frock::at(Lace, PlayerChoices::lace));
    CharacterAdjustment();
    for (const frock::ObjectRef& o : {Face, Body, Dress, flower, button, lace}) o.setAlpha(255);
    if (flower) flower->setLocalPosition(PlayerChoices::flowerPlace);
}

void DressingRoom::CharacterAdjustment() {
    struct Place {
        frock::Vec3 face, body;
    };
    static constexpr Place kPlaces[] = {
        {{-1.28f, -0.1f, 0}, {-1.26f, -1.93f, 0}},
        {{-1.26f, -0.12f, 0}, {-1.26f, -1.93f, 0}},
        {{-1.28f, 0.11f, 0}, {-0.95f, -1.93f, 0}},
        {{-1.26f, -0.06f, 0}, {-0.91f, -1.93f, 0}},
    };
    const int animal = PlayerChoices::animal;
    if (animal == 0) game().log("here");
    if (animal < 0 || animal >= static_cast<int>(std::size(kPlaces))) return;
    const Place& p = kPlaces[animal];
    Face.setPosition(p.face);
    Body.setPosition(p.body);
}

void DressingRoom::AcessoriesAdjustment(int num, int n) {
    if (num == 1) {
        glassesG2.setPosition(kLowGlassesPlace);
    } else if (num == 2 && n == 0) {
        hatG3.setPosition(kHighHat0Place);
    } else if (num == 2 && n == 1) {
        hatG3.setPosition(kHighHat1Place);
    }
}

void DressingRoom::NeckCollarButton() {
    game().log("pressed");
    fillButtons(NeckCollar, kNeckCollar);
}

void DressingRoom::fillButtons(const std::vector<frock::PictureRef>& pictures, int category) {
    for (std::size_t i = 0; i < CharObject.size(); ++i) {
        const frock::ImageRef& b = CharObject[i];
        const frock::PictureRef picture = frock::at(pictures, static_cast<int>(i));
        // A button this category has no picture for goes clear, so it shows
        // no stale accessory of another category and takes no press.
        if (b && picture) b->picture = picture;
        b.setAlpha(picture ? 255 : 0);
    }
    if (!CharObject.empty()) choice = category;
}

void DressingRoom::ObjectPressed(int op) {
    const int animal = PlayerChoices::animal;
    switch (choice) {
        case kNeckCollar:
            if (!wear(neckCollarG4, frock::at(NeckCollar, op))) return;
            break;
        case kGlasses:
            if (!wear(glassesG2, frock::at(Glasses, op))) return;
            if (highHead(animal)) AcessoriesAdjustment(1, op);
            break;
        case kHat:
            if (!wear(hatG3, frock::at(Hat, op))) return;
            hatG3.setPosition(op == 4 ? kHat4Place : kHatPlace);
            if (highHead(animal)) AcessoriesAdjustment(2, op);
            break;
        case kTie:
            if (!wear(tieG7, frock::at(Tie, op))) return;
            break;
        case kShoes: {
            const frock::PictureRef shoe = frock::at(Shoes, op);
            if (!shoe) return;
            wear(rightShoeG5, shoe);
            wear(leftShoeG6, shoe);
            break;
        }
        default:
            return;
    }
    frock::at(psy, choice - 1).play();
}

void DressingRoom::leave(frock::Routine (DressingRoom::*routine)()) {
    if (leaving_) return;
    leaving_ = true;
    startRoutine(routine);
}

frock::Routine DressingRoom::NextLevel() {
    ps.play();
    adsu.play();
    co_await frock::wait(2);
    LoadingScene::LoadScene(Scene::MenuAfterPlay);
}

frock::Routine DressingRoom::ReplayGame() {
    ps.play();
    adsu.play();
    co_await frock::wait(2);
    LoadingScene::LoadScene(Scene::AnimalSelection);
}
