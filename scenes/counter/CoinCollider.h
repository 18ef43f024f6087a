#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the coin tower: brought to the till once the bags are scanned and the
// customer has put the coins down, it pays, once; then the receipt can be
// handed over.
class CoinCollider : public frock::Behaviour {
  public:
    frock::ObjectRef till;
    frock::ObjectRef receipt;
    std::vector<frock::ObjectRef> coins;
    frock::SoundRef coinsSound;
    frock::EffectRef payBurst;
    frock::ObjectRef firstCoinTowerHand, secondCoinTowerHand;  // the coin tower's pair of hints
    frock::ObjectRef receiptHand;                              // the receipt's hint
    frock::ObjectRef coinTower;

    // From the end of the scan until the payment; set only by `scanned`.
    static bool recvisible;
    // The scanner is back on its hook with the receipt out: coins may pay.
    void scanned() { recvisible = true; }

    void bind(frock::Fields& f) override;
    void start() override { recvisible = false; }
    void onContactBegin(const frock::Contact& contact) override;
    static const frock::Registered registration;
};
