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
    // Pictures: per cloth, per decoration choice, per animal, and the
    // accessories of each category by accessory index.
    std::vector<frock::PictureRef> Dresses, Button, Flower, Lace;
    std::vector<frock::PictureRef> NeckCollar, Glasses, Hat, Tie, Shoes;
    std::vector<frock::PictureRef> characterFace, characterBody;
    // The slots on the customer.
    frock::ObjectRef glassesG2, hatG3, neckCollarG4, rightShoeG5, leftShoeG6, tieG7;
    // Button i shows accessory i of the category chosen last.
    std::vector<frock::ImageRef> CharObject;
    frock::ObjectRef Face, Body, Dress;
    frock::ObjectRef flower, button, lace;  // on the dress, in its own frame
    std::vector<frock::EffectRef> psy;      // one per category, at category - 1
    frock::EffectRef ps;
    frock::SoundRef adsu;

    void bind(frock::Fields& f) override;
    void start() override;

    void NeckCollarButton();
    void GlasssesButton() { fillButtons(Glasses, kGlasses); }
    void HatButton() { fillButtons(Hat, kHat); }
    void TieButton() { fillButtons(Tie, kTie); }
    void ShoesButton() { fillButtons(Shoes, kShoes); }
    void ObjectPressed(int op);
    void NextScene() { leave(&DressingRoom::NextLevel); }
    void Replay() { leave(&DressingRoom::ReplayGame); }

    // The category whose pictures the accessory buttons show; 0 for none.
    int category() const { return choice; }
    // An end button has been pressed; the scene is on its way out.
    bool leaving() const { return leaving_; }

    static constexpr int kNeckCollar = 1, kGlasses = 2, kHat = 3, kTie = 4, kShoes = 5;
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
    void AcessoriesAdjustment(int num, int n);
    void fillButtons(const std::vector<frock::PictureRef>& pictures, int category);
    void leave(frock::Routine (DressingRoom::*routine)());
    frock::Routine NextLevel();
    frock::Routine ReplayGame();

    int choice = 0;
    // Set by the first end button pressed: the scene then leaves once, by that
    // button, whatever else the child presses during the wait.
    bool leaving_ = false;
};
