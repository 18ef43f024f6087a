/*
 * Takes the payment when the coin tower touches the till, then hides the coins, removes the tower
 * and makes the receipt draggable; ScannerCollision opens the way through scanned(), RegisterScene
 * through coinsOut.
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
    f("gobj", till);
    f("receipt", receipt);
    f("coin", coins);
    f("ads", coinsSound);
    f("psys", payBurst);
    f("Ind7", firstCoinTowerHand);
    f("Ind8", secondCoinTowerHand);
    f("Ind9", receiptHand);
    f("coinTower", coinTower);
}

void CoinCollider::onContactBegin(const frock::Contact& contact) {
    // The scan and the customer's walk run on separate timers, so both flags are needed; a touch
    // with either unset is dropped, not remembered.
    if (!recvisible || !RegisterScene::coinsOut || !till || contact.name != till->name()) return;
    for (const auto& c : coins) c.setAlpha(0);
    coinsSound.play();
    payBurst.play();
    // Cleared here, so a further touch stops at the guard above.
    recvisible = false;
    firstCoinTowerHand.remove();
    secondCoinTowerHand.remove();
    coinTower.remove();
    if (!receipt.has<ReceiptDrag>()) receipt.attach<ReceiptDrag>();
    receiptHand.setAlpha(255);
    game().trace("payment", "coins", static_cast<long long>(coins.size()));
}
