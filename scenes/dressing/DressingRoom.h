#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Picture.h"
#include "platform/scene/Registry.h"

// The dressing room, the end of the chain: the chosen animal in the dress the
// child made, with its button, flower and lace; five category buttons fill
// the accessory buttons, each of which puts its accessory on the customer
// with a burst; finish goes back to the menu, replay to the selection.
class DressingRoom : public frock::Behaviour {
  public:
    // The accessory categories, in the order of the category buttons (and of
    // DressingHint's `categories`); a category's burst is at category - 1.
    enum Category { kNoCategory = 0, kNeckCollar, kGlasses, kHat, kTie, kShoes };

    // Pictures, by the choice each is for: the dress by cloth ("Dresses"),
    // the decorations by the decoration's choice ("Button", "Flower", "Lace"),
    // the customer by animal ("characterFace", "characterBody") and each
    // category's accessories by accessory ("NeckCollar", "Glasses", "Hat",
    // "Tie", "Shoes").
    std::vector<frock::PictureRef> dressByCloth, buttonPictures, flowerPictures, lacePictures;
    std::vector<frock::PictureRef> collarPictures, glassesPictures, hatPictures, tiePictures,
        shoePictures;
    std::vector<frock::PictureRef> faceByAnimal, bodyByAnimal;
    // Where the customer wears each category ("glassesG2", "hatG3",
    // "neckCollarG4", "rightShoeG5", "leftShoeG6", "tieG7").
    frock::ObjectRef glassesSlot, hatSlot, collarSlot, rightShoeSlot, leftShoeSlot, tieSlot;
    // ("CharObject") Button i shows accessory i of the category chosen last.
    std::vector<frock::ImageRef> accessoryButtons;
    frock::ObjectRef face, body, dress;  // the customer ("Face", "Body", "Dress")
    // On the dress, in its own frame ("flower", "button", "lace").
    frock::ObjectRef dressFlower, dressButton, dressLace;
    std::vector<frock::EffectRef> categoryBursts;  // ("psy") one per category
    frock::EffectRef leavingBurst;                 // ("ps") and the fanfare ("adsu"), as
    frock::SoundRef leavingFanfare;                // an end button is pressed

    void bind(frock::Fields& f) override;
    void start() override;

    void NeckCollarButton();
    void GlasssesButton() { fillButtons(glassesPictures, kGlasses); }
    void HatButton() { fillButtons(hatPictures, kHat); }
    void TieButton() { fillButtons(tiePictures, kTie); }
    void ShoesButton() { fillButtons(shoePictures, kShoes); }
    void ObjectPressed(int accessory);
    void NextScene() { leave(&DressingRoom::NextLevel); }
    void Replay() { leave(&DressingRoom::ReplayGame); }

    // The category whose pictures the accessory buttons show.
    Category category() const { return chosen_; }
    // An end button has been pressed; the scene is on its way out.
    bool leaving() const { return leaving_; }

    // Where a hat sits: hat 4 has a place of its own, and for the two
    // animals with the higher head hats 0 and 1 sit elsewhere too.
    static constexpr frock::Vec3 kHatPlace{-1.32f, 0.85f, 0};
    static constexpr frock::Vec3 kHat4Place{-1.11f, 0.4f, 0};
    static constexpr frock::Vec3 kHighHat0Place{-1.27f, 1.04f, 0};
    static constexpr frock::Vec3 kHighHat1Place{-1.3f, 0.85f, 0};
    static constexpr frock::Vec3 kLowGlassesPlace{-1.28f, -0.26f, 0};

    static const frock::Registered registration;

  private:
    void CharacterAdjustment();
    // The fox and the panda wear their glasses lower and hats 0 and 1 higher.
    void placeForHighHead(Category category, int accessory);
    void fillButtons(const std::vector<frock::PictureRef>& pictures, Category category);
    void leave(frock::Routine (DressingRoom::*routine)());
    frock::Routine NextLevel();
    frock::Routine ReplayGame();

    Category chosen_ = kNoCategory;
    // Set by the first end button pressed: the scene then leaves once, by that
    // button, whatever else the child presses during the wait.
    bool leaving_ = false;
};
