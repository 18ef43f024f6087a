#include "scenes/counter/RecieptCollision.h"

#include "platform/engine/Context.h"
#include "scenes/counter/RegisterScene.h"

bool RecieptCollision::given = false;

const frock::Registered RecieptCollision::registration =
    frock::registerBehaviour<RecieptCollision>("RecieptCollision")
        .routine("BagsTaken", &RecieptCollision::BagsTaken)
        .stat("given", &RecieptCollision::given);

void RecieptCollision::bind(frock::Fields& f) {
    f("body", customer);
    f("go", receipt);
    f("bags", bags);
    f("pas", handBurst);
    f("Ind9", firstReceiptHand);
    f("Ind10", secondReceiptHand);
}

void RecieptCollision::onContactBegin(const frock::Contact& contact) {
    // A second touch would take the bags again and send the customer off a
    // second time, with the end's burst and sounds once more.
    if (handed_ || !customer || contact.name != customer->name()) return;
    handed_ = true;
    handBurst.play();
    game().trace("handover", "given", 1);
    startRoutine(&RecieptCollision::BagsTaken);
}

frock::Routine RecieptCollision::BagsTaken() {
    co_await frock::wait(kTakeSeconds);
    bags.remove();
    given = true;
    if (RegisterScene* shop = game().behaviour<RegisterScene>()) shop->bagsTaken();
    firstReceiptHand.remove();
    secondReceiptHand.remove();
    receipt.remove();
}
