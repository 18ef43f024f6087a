#include "scenes/counter/CounterPlay.h"

#include "core/PlayPace.h"
#include "platform/driver/Autoplay.h"
#include "platform/driver/Grip.h"
#include "platform/engine/Engine.h"
#include "scenes/counter/CleanWaterSplash.h"
#include "scenes/counter/RecieptCollision.h"
#include "scenes/counter/RegisterScene.h"
#include "scenes/counter/ScannerCollision.h"
#include "scenes/counter/Shapes.h"
#include "scenes/counter/WebCleaner.h"
#include "tools/BrushDrag.h"
#include "tools/CoinDrag.h"
#include "tools/MopDrag.h"
#include "tools/ReceiptDrag.h"
#include "tools/ScannerDrag.h"

using frock::Vec2;
using frock::driver::Plan;

namespace {
// A stroke lifts the tool this far off what it wipes, so the next one is a
// new touch.
constexpr float kLift = 1.0f;
// Where the bags come to rest at the stopper, for a scanner brought to them
// before they are there.
constexpr Vec2 kBagsStopAt{0.22f, -0.84f};
// A child's patience with what it watches: the belt bringing the bags (in
// under three seconds), the customer coming up to put the coins down.
constexpr double kWatchBelt = 2.8, kWatchCustomer = 2.5;
// What the counter does takes its own time; the player gives it that and
// a moment more to see that it is done.

CounterTool toolOf(frock::Engine& e, const char* name, bool takeable,
                   frock::ShapeKind shape = frock::ShapeKind::Circle) {
    CounterTool t;
    const frock::Object* o = e.world().find(name);
    if (!o) return t;
    t.at = o->position().xy();
    if (const frock::Collider* c = shapeOf(o, shape)) t.end = c->offset;
    if (takeable) t.grip = frock::driver::gripOffset(e, *o);
    return t;
}

template <class B>
const B* behaviourOf(frock::Engine& e) {
    const B* found = nullptr;
    e.world().forEach([&](frock::Object& o) {
        if (!found) found = o.get<B>();
    });
    return found;
}

// Dirt still there, as `alpha` shows how much of it is left.
std::optional<CounterDirt> dirt(frock::Engine& e, const char* name, frock::ShapeKind shape,
                                float alpha) {
    const frock::Object* o = e.world().find(name);
    if (!o || !shapeOf(o, shape)) return std::nullopt;
    return CounterDirt{o->position().xy(), ScrubStroke::strokesLeft(alpha)};
}

// The finger's point that brings the tool's working end to `target`.
Vec2 fingerFor(const CounterTool& t, Vec2 target) {
    return target - t.end + t.grip.value_or(Vec2{});
}

Plan& take(Plan& p, const char* name, const CounterTool& t) {
    return p.press(name, t.grip.value_or(Vec2{}));
}

// Onto the dirt and off again, once a stroke; let go on it after the last.
void wipe(Plan& p, const CounterTool& t, const CounterDirt& d, Vec2 off) {
    for (int i = 0; i < d.strokes; ++i) {
        p.dragTo(fingerFor(t, d.at), 0.15);
        if (i + 1 < d.strokes) p.dragTo(fingerFor(t, d.at + off), 0.15);
    }
}
}  // namespace

CounterProgress counterProgress(frock::Engine& e) {
    CounterProgress p;
    const CleanWaterSplash* mopping = behaviourOf<CleanWaterSplash>(e);
    const WebCleaner* brushing = behaviourOf<WebCleaner>(e);
    if (mopping) p.water = dirt(e, "Water", frock::ShapeKind::Capsule, mopping->alpha());
    if (brushing) {
        if (auto d = dirt(e, "Web", frock::ShapeKind::Circle, brushing->webAlpha()))
            p.webs.push_back(*d);
        if (auto d = dirt(e, "Web1", frock::ShapeKind::Circle, brushing->web1Alpha()))
            p.webs.push_back(*d);
    }
    p.fresh = p.water && p.water->strokes == 5 && p.webs.size() == 2 && p.webs[0].strokes == 5 &&
              p.webs[1].strokes == 5;
    const frock::Object* mop = e.world().find("Mop");
    const frock::Object* brush = e.world().find("Brush");
    const frock::Object* scanner = e.world().find("Scanner");
    p.mop = toolOf(e, "Mop", mop && mop->get<MopDrag>());
    p.brush = toolOf(e, "Brush", brush && brush->get<BrushDrag>());
    p.clean = scanner && scanner->pick && scanner->pick->enabled;
    p.scanner = toolOf(e, "Scanner", p.clean && scanner->get<ScannerDrag>());
    if (const frock::Object* head = e.world().find("ScannerHead"); head && scanner) {
        p.scanner.end = head->position().xy() - scanner->position().xy();
        p.scanned = !shapeOf(head, frock::ShapeKind::Circle);
    }
    if (const frock::Object* bags = e.world().find("Bags")) {
        p.bagsAt = bags->position().xy();
        p.bagsStopped = p.clean && bags->body && bags->body->freezePosition;
    }
    const frock::Object* tower = e.world().find("CoinTower");
    p.paid = !tower;
    p.towerTakeable = tower && tower->get<CoinDrag>();
    p.coinTower = toolOf(e, "CoinTower", p.towerTakeable);
    if (const frock::Object* till = e.world().find("Till")) p.till = till->position().xy();
    p.coinsOut = RegisterScene::coinsOut;
    const frock::Object* receipt = e.world().find("Receipt");
    const RecieptCollision* handover = receipt ? receipt->get<RecieptCollision>() : nullptr;
    p.handedOver = !receipt || (handover && handover->handedOver());
    p.receipt = toolOf(e, "Receipt", receipt && receipt->get<ReceiptDrag>(), frock::ShapeKind::Box);
    const frock::Object* next = e.world().find("BtnNext");
    p.nextUsable = next && next->button && next->button->interactable;
    return p;
}

Plan counterPlay(const CounterProgress& done) {
    Plan p;
    // A scene just opened is still fading in; one played a while may have
    // a tool gliding home.
    p.wait(done.fresh ? PlayPace::kFadeIn : PlayPace::kGlideHome);
    if (done.nextUsable) {
        p.tap("BtnNext");
        return p;
    }
    if (done.water && done.mop.grip) {
        take(p, "Mop", done.mop);
        wipe(p, done.mop, *done.water, {0, kLift});
        p.release().wait(0.7);
    }
    if (!done.webs.empty() && done.brush.grip) {
        take(p, "Brush", done.brush);
        for (const CounterDirt& web : done.webs) {
            wipe(p, done.brush, web, {0, -kLift});
            p.dragTo(fingerFor(done.brush, {web.at.x, web.at.y - kLift}), 0.15);
        }
        p.release().wait(0.7);
    }
    if (!done.scanned) {
        if (!done.bagsStopped) p.wait(kWatchBelt);
        // The head goes onto the right of the bags, which stop by the stopper.
        const CounterTool& t = done.scanner;
        const Vec2 bags = done.bagsStopped ? done.bagsAt : kBagsStopAt;
        take(p, "Scanner", t).dragTo(fingerFor(t, {bags.x + 0.3f, bags.y + 0.1f}), 0.4).release();
    }
    if (!done.paid) {
        // The tower can be taken a while after the scan.
        if (!done.towerTakeable) p.wait(ScannerCollision::kPayAfter + 0.3);
        // Nothing is paid before the customer has put the coins down.
        if (!done.coinsOut) p.wait(kWatchCustomer);
        const CounterTool& t = done.coinTower;
        take(p, "CoinTower", t).dragTo(fingerFor(t, done.till), 0.5).release().wait(0.3);
    }
    if (!done.handedOver) {
        const CounterTool& t = done.receipt;
        const Vec2 customer{RegisterScene::kAtCounter.x + 0.2f, RegisterScene::kAtCounter.y + 0.1f};
        // Over the customer, off and back on at once, as a child waves it:
        // the customer takes it once.
        const Vec2 away{customer.x + 0.9f, customer.y - 0.4f};
        take(p, "Receipt", t)
            .dragTo(fingerFor(t, customer), 0.4)
            .dragTo(fingerFor(t, away), 0.1)
            .dragTo(fingerFor(t, customer), 0.1)
            .release();
    }
    // The bags are taken a moment after the handover, and the customer walks
    // off with them; then the next button opens.
    p.wait(RecieptCollision::kTakeSeconds + RegisterScene::kWalkSeconds + 0.3).tap("BtnNext");
    return p;
}

namespace {
const frock::driver::PlayerRegistration player{"5.CashRegister",
                                               frock::driver::playOn(counterProgress, counterPlay)};
}  // namespace
