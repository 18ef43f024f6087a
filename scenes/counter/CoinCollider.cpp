/*
 * Turns the tower's contact with the till into the payment: coins and hints go, and the receipt
 * becomes draggable. Both recvisible and RegisterScene::coinsOut must be true first.
 */
#include "scenes/counter/CoinCollider.h"

#include "platform/engine/Context.h"
#include "scenes/counter/RegisterScene.h"
#include "tools/ReceiptDrag.h"

bool CoinCollider::recvisible = false;

const frock::Registered CoinCollider::registration =
    frock::registerBehaviour<CoinCollider>("CoinCollider")
        .stat("recvisible", &CoinCollider::recvisible);

void CoinCollider::bind(frock::Fields& f) {
    f("gobj", gobj);
    f("receipt", receipt);
    f("coin", coin);
    f("ads", ads);
    f("psys", psys);
    f("Ind7", Ind7);
    f("Ind8", Ind8);
    f("Ind9", Ind9);
    f("coinTower", coinTower);
}

void CoinCollider::onContactBegin(const frock::Contact& contact) {
    if (!recvisible || !RegisterScene::coinsOut || !gobj || contact.name != gobj->name()) return;
    for (const auto& c : coin) c.setAlpha(0);
    ads.play();
    psys.play();
    // Closes the check above, so a further touch of the till pays nothing.
    recvisible = false;
    Ind7.remove();
    Ind8.remove();
    coinTower.remove();
    // A receipt that already has a ReceiptDrag must not get a second.
    if (!receipt.has<ReceiptDrag>()) receipt.attach<ReceiptDrag>();
    Ind9.setAlpha(255);
    game().trace("payment", "coins", static_cast<long long>(coin.size()));
}
