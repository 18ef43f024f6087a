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
    f("light", light);
    f("receipt", receipt);
    f("scan", scan);
    f("aus", aus);
    f("Ind5", Ind5);
    f("Ind6", Ind6);
    f("Ind7", Ind7);
    f("coinTower", coinTower);
}

void ScannerCollision::onContactBegin(const frock::Contact& contact) {
    if (!shoppingBags || contact.name != shoppingBags->name()) return;
    aus.play();
    light.setAlpha(255);
    receipt.setAlpha(255);
    frock::SoundRef(receipt).play();
    Ind5.remove();
    Ind6.remove();
    scan.detach<ScannerDrag>();
    removeShape(object(), frock::ShapeKind::Circle);
    scanning = true;
    tweens().stop(scan, frock::TweenKind::Move);
    tweens().move(scan, ScannerDrag::home, kHomeSeconds).onComplete([this] {
        scanning = false;
        light.setAlpha(0);
        if (CoinCollider* coins = game().behaviour<CoinCollider>()) coins->scanned();
    });
    startRoutine(&ScannerCollision::CoinColliders);
}

void ScannerCollision::onContactEnd(const frock::Contact&) {
    if (!scanning) light.setAlpha(0);
}

frock::Routine ScannerCollision::CoinColliders() {
    co_await frock::wait(kPayAfter);
    if (!coinTower.has<CoinDrag>()) coinTower.attach<CoinDrag>();
    Ind7.setAlpha(255);
}
