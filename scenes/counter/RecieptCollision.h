#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Registry.h"

// On the receipt: handed to the customer, half a second later the bags are
// taken and the counter lets the customer walk off. It happens once, however
// often the receipt is brought back to the customer.
class RecieptCollision : public frock::Behaviour {
  public:
    frock::ObjectRef customer;
    frock::ObjectRef receipt;  // taken with the bags
    frock::ObjectRef bags;
    frock::EffectRef handBurst;
    frock::ObjectRef firstReceiptHand, secondReceiptHand;  // the receipt's pair of hints

    // The bags have been taken; the counter clears it as the customer goes.
    static bool given;

    static constexpr float kTakeSeconds = 0.5f;

    void bind(frock::Fields& f) override;
    void start() override { given = false; }
    void onContactBegin(const frock::Contact& contact) override;

    bool handedOver() const { return handed_; }
    static const frock::Registered registration;

  private:
    frock::Routine BagsTaken();

    bool handed_ = false;
};
