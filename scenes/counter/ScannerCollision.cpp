/*
 * Handles the scan: touching the bags gives the sound, the light and the receipt, then starts two
 * timers side by side. The glide home takes 0.3 seconds and its end lets CoinCollider accept
 * payment; CoinColliders() makes the tower draggable after 3, normally well after that.
 */
#include "scenes/counter/ScannerCollision.h"

#include "platform/engine/Context.h"
#include "platform/scene/Tween.h"
#include "scenes/counter/CoinCollider.h"
#include "scenes/counter/Shapes.h"
#include "tools/CoinDrag.h"
#include "tools/ScannerDrag.h"

const frock::Registered ScannerCollision::registration =
    frock::registerBehaviour<ScannerCollision>("ScannerCollision")
        .routine("CoinColliders", &ScannerCollision::CoinColliders);

void ScannerCollision::bind(frock::Fields& f) {
    f("shoppingBags", shoppingBags);
    f("light", scannerLight);
    f("receipt", receipt);
    f("scan", scanner);
    f("aus", beep);
    f("Ind5", firstScannerHand);
    f("Ind6", secondScannerHand);
    f("Ind7", coinTowerHand);
    f("coinTower", coinTower);
}

void ScannerCollision::onContactBegin(const frock::Contact& contact) {
    if (!shoppingBags || contact.name != shoppingBags->name()) return;
    beep.play();
    scannerLight.setAlpha(255);
    receipt.setAlpha(255);
    frock::SoundRef(receipt).play();
    firstScannerHand.remove();
    secondScannerHand.remove();
    scanner.detach<ScannerDrag>();
    // CounterPlay takes the missing circle as its sign that the bags are scanned.
    removeShape(object(), frock::ShapeKind::Circle);
    scanning_ = true;
    // A glide still running from an earlier let-go would pull against the one started next.
    tweens().stop(scanner, frock::TweenKind::Move);
    tweens().move(scanner, ScannerDrag::home, kHomeSeconds).onComplete([this] {
        scanning_ = false;
        scannerLight.setAlpha(0);
        if (CoinCollider* coins = game().behaviour<CoinCollider>()) coins->scanned();
    });
    startRoutine(&ScannerCollision::CoinColliders);
}

void ScannerCollision::onContactEnd(const frock::Contact&) {
    if (!scanning_) scannerLight.setAlpha(0);
}

frock::Routine ScannerCollision::CoinColliders() {
    co_await frock::wait(kPayAfter);
    // Attached only if missing, so the tower does not end up with two.
    if (!coinTower.has<CoinDrag>()) coinTower.attach<CoinDrag>();
    coinTowerHand.setAlpha(255);
}
