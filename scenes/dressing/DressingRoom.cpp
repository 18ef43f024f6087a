/*
 * Dresses the customer and leaves the scene when an end button is pressed. start() rebuilds the
 * animal and its dress from PlayerChoices. A category button goes through fillButtons(), which
 * puts that category's pictures on the shared accessory buttons and records it in chosen_;
 * ObjectPressed() relies on chosen_ to know which list and slot an accessory number means. Both
 * end buttons go through leave(), which lets only the first one start its routine.
 */
#include "scenes/dressing/DressingRoom.h"

#include "core/GameManager.h"
#include "core/LoadingScene.h"
#include "core/PlayerChoices.h"
#include "platform/engine/Context.h"

// DressingPlay finds the buttons by these operation names, so a name changed here, odd spelling
// included, must be changed there too.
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
    // Both are checked before anything changes, so a false result means the slot still has its old
    // picture and alpha.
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
    f("Dresses", dressByCloth);
    // Keys differing only in case are separate fields: "Button" is the list of pictures, "button"
    // the object on the dress.
    f("Button", buttonPictures);
    f("Flower", flowerPictures);
    f("Lace", lacePictures);
    f("NeckCollar", collarPictures);
    f("Glasses", glassesPictures);
    f("Hat", hatPictures);
    f("Tie", tiePictures);
    f("Shoes", shoePictures);
    f("glassesG2", glassesSlot);
    f("hatG3", hatSlot);
    f("neckCollarG4", collarSlot);
    f("rightShoeG5", rightShoeSlot);
    f("leftShoeG6", leftShoeSlot);
    f("tieG7", tieSlot);
    f("CharObject", accessoryButtons);
    f("characterFace", faceByAnimal);
    f("characterBody", bodyByAnimal);
    f("Face", face);
    f("Body", body);
    f("Dress", dress);
    f("psy", categoryBursts);
    f("ps", leavingBurst);
    f("adsu", leavingFanfare);
    f("flower", dressFlower);
    f("button", dressButton);
    f("lace", dressLace);
}

void DressingRoom::start() {
    frock::Context& e = game();
    chosen_ = kNoCategory;
    leaving_ = false;
    // The flag is cleared with the call, so the banner is asked for once for each time it was
    // hidden.
    if (GameManager::isBannerHide) {
        e.ads().showBanner();
        GameManager::isBannerHide = false;
    }
    // A choice this scene has no picture for keeps the picture the file shows.
    wear(face, frock::at(faceByAnimal, PlayerChoices::animal));
    wear(body, frock::at(bodyByAnimal, PlayerChoices::animal));
    wear(dress, frock::at(dressByCloth, PlayerChoices::cloth));
    wear(dressFlower, frock::at(flowerPictures, PlayerChoices::flower));
    wear(dressButton, frock::at(buttonPictures, PlayerChoices::button));
    wear(dressLace, frock::at(lacePictures, PlayerChoices::lace));
    CharacterAdjustment();
    // wear() shows only what it could change; this also shows the parts that kept the picture from
    // the scene.
    for (const frock::ObjectRef& o : {face, body, dress, dressFlower, dressButton, dressLace})
        o.setAlpha(255);
    // A local position, because the flower's place is kept relative to the dress.
    if (dressFlower) dressFlower->setLocalPosition(PlayerChoices::flowerPlace);
}

// Places the face and body for the animal, since each animal's pictures need their own offsets.
// The table is indexed by animal, 0 to 3; for any other number both stay where the scene has them.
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
    face.setPosition(p.face);
    body.setPosition(p.body);
}

// Overrides the usual place, so ObjectPressed() calls it after its own placing. Hats other than 0
// and 1 keep the place they were given there.
void DressingRoom::placeForHighHead(Category category, int accessory) {
    if (category == kGlasses) {
        glassesSlot.setPosition(kLowGlassesPlace);
    } else if (category == kHat && accessory == 0) {
        hatSlot.setPosition(kHighHat0Place);
    } else if (category == kHat && accessory == 1) {
        hatSlot.setPosition(kHighHat1Place);
    }
}

void DressingRoom::NeckCollarButton() {
    game().log("pressed");
    fillButtons(collarPictures, kNeckCollar);
}

// Button i gets picture i of the list, and its index is what ObjectPressed() later looks up in the
// same list. A list shorter than the row clears the buttons left over.
void DressingRoom::fillButtons(const std::vector<frock::PictureRef>& pictures, Category category) {
    for (std::size_t i = 0; i < accessoryButtons.size(); ++i) {
        const frock::ImageRef& b = accessoryButtons[i];
        const frock::PictureRef picture = frock::at(pictures, static_cast<int>(i));
        // A button this category has no picture for goes clear, so it shows
        // no stale accessory of another category and takes no press.
        if (b && picture) b->picture = picture;
        b.setAlpha(picture ? 255 : 0);
    }
    // Recorded only when there are buttons to show the category; otherwise the earlier choice
    // stands.
    if (!accessoryButtons.empty()) chosen_ = category;
}

// Puts the accessory on the slot of the category chosen last. A case that finds nothing to put on
// returns instead of breaking, so the burst at the end plays only for a press that had a picture.
void DressingRoom::ObjectPressed(int accessory) {
    const int animal = PlayerChoices::animal;
    switch (chosen_) {
        case kNeckCollar:
            if (!wear(collarSlot, frock::at(collarPictures, accessory))) return;
            break;
        case kGlasses:
            if (!wear(glassesSlot, frock::at(glassesPictures, accessory))) return;
            if (highHead(animal)) placeForHighHead(kGlasses, accessory);
            break;
        case kHat:
            if (!wear(hatSlot, frock::at(hatPictures, accessory))) return;
            // Set on every hat, because the slot is shared and may still be where the last hat
            // needed it. For animal 3, hat 0 goes to height 0.85 here and then to 1.04 by the next
            // line, while hat 4 stays at 0.4.
            hatSlot.setPosition(accessory == 4 ? kHat4Place : kHatPlace);
            if (highHead(animal)) placeForHighHead(kHat, accessory);
            break;
        case kTie:
            if (!wear(tieSlot, frock::at(tiePictures, accessory))) return;
            break;
        case kShoes: {
            const frock::PictureRef shoe = frock::at(shoePictures, accessory);
            // Tested once for the pair, so a missing picture changes neither shoe.
            if (!shoe) return;
            wear(rightShoeSlot, shoe);
            wear(leftShoeSlot, shoe);
            break;
        }
        default:
            return;
    }
    // Categories count from 1 and bursts from 0: kHat is 3 and plays burst 2.
    frock::at(categoryBursts, chosen_ - 1).play();
}

// The flag is set before the routine starts and is not cleared until start() runs again, so a
// second press during the wait cannot load another scene. DressingHint reads the same flag to hide
// its hand.
void DressingRoom::leave(frock::Routine (DressingRoom::*routine)()) {
    if (leaving_) return;
    leaving_ = true;
    startRoutine(routine);
}

frock::Routine DressingRoom::NextLevel() {
    leavingBurst.play();
    leavingFanfare.play();
    // Gives the burst and fanfare two seconds before the scene is replaced; the rest of the room
    // keeps running meanwhile.
    co_await frock::wait(2);
    LoadingScene::LoadScene(Scene::MenuAfterPlay);
}

frock::Routine DressingRoom::ReplayGame() {
    leavingBurst.play();
    leavingFanfare.play();
    co_await frock::wait(2);
    LoadingScene::LoadScene(Scene::AnimalSelection);
}
