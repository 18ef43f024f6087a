#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the scanner's head: the first touch of the bags scans them: a beep,
// the light, the receipt printed; the scanner goes back to its place for
// good, and three seconds later the coin tower can be taken.
class ScannerCollision : public frock::Behaviour {
  public:
    frock::ObjectRef shoppingBags;
    frock::ObjectRef scannerLight;
    frock::ObjectRef receipt;  // it has its own printing sound
    frock::ObjectRef scanner;  // carrying ScannerDrag
    frock::SoundRef beep;
    frock::ObjectRef firstScannerHand, secondScannerHand;  // the scanner's pair of hints
    frock::ObjectRef coinTowerHand;                        // the coin tower's hint
    frock::ObjectRef coinTower;

    static constexpr float kHomeSeconds = 0.3f;
    static constexpr float kPayAfter = 3;

    void bind(frock::Fields& f) override;
    void onContactBegin(const frock::Contact& contact) override;
    void onContactEnd(const frock::Contact& contact) override;
    static const frock::Registered registration;

  private:
    frock::Routine CoinColliders();

    // From the scan until the scanner is back home. The scan takes the
    // head's collider away, and the end notice that brings is not the
    // scanner leaving the bags: the light stays on until the scanner is home.
    bool scanning_ = false;
};
