#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Picture.h"
#include "platform/scene/Registry.h"

// The shop counter: the child mops up the water and brushes away two
// cobwebs; then the belt carries the bags to the stopper, the chosen animal
// walks up to the counter and puts down the coins, and once the checkout is
// done it walks off with the bags and the next button opens the dressing
// room.
class RegisterScene : public frock::Behaviour {
  public:
    std::vector<frock::PictureRef> customerByAnimal;  // by chosen animal
    frock::ObjectRef customer;
    std::vector<frock::ObjectRef> coins;
    frock::ButtonRef nextButton;
    std::vector<frock::ObjectRef> wheels;
    frock::ObjectRef belt;
    frock::SoundRef steps;  // the customer's
    frock::EffectRef beltBurst;
    frock::SoundRef cheer, beltSound, fanfare;
    std::vector<frock::ObjectRef> hands;  // "Indicator", "Indicator (1)" ... "Indicator (10)"
    frock::ObjectRef scanner;             // pressed only once the counter is clean
    frock::ObjectRef bags;

    // Cleaning tasks done: the water and the webs, in either order; only
    // `cleaned` counts them.
    static int c;
    // The customer has put the coins on the counter: only from then on is
    // there anything to pay, so coins paid early never show again.
    static bool coinsOut;

    static constexpr frock::Vec3 kAtCounter{1.2f, 0.38f, 0};
    static constexpr frock::Vec3 kGone{5.9f, 0.38f, 0};
    static constexpr float kWalkSeconds = 4;

    void bind(frock::Fields& f) override;
    void start() override;
    void update() override;

    void OpeningNextLevel() { startRoutine(&RegisterScene::NextLevel); }
    // The mop or the brush has finished its task: counted now, acted on at
    // the next update (the belt starts on the frame after the second).
    void cleaned() { c += 1; }
    // The customer has taken the bags with the receipt: it walks off at
    // the next update that has nothing before it.
    void bagsTaken() { bagsTaken_ = true; }
    static const frock::Registered registration;

  private:
    frock::Routine Move();
    frock::Routine NextLevel();
    void customerCollider(bool on) const;

    frock::SpriteRef customerSprite_;
    bool arrived_ = false;
    bool cleaning_ = false;
    bool bagsTaken_ = false;
};
