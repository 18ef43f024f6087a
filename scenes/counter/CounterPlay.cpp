#include "scenes/counter/CounterPlay.h"

#include "platform/driver/Autoplay.h"
#include "platform/driver/Grip.h"
#include "platform/engine/Engine.h"
#include "scenes/counter/CleanWaterSplash.h"
#include "scenes/counter/RecieptCollision.h"
#include "scenes/counter/RegisterScene.h"
#include "scenes/counter/Shapes.h"
#include "tools/BrushDrag.h"
#include "tools/CoinDrag.h"
#include "tools/MopDrag.h"
#include "tools/ReceiptDrag.h"
#include "tools/ScannerDrag.h"

using frock::Vec2;
using frock::driver::scriptPoint;

namespace {
// A stroke lifts the tool this far off what it wipes, so the next one is a
// new touch.
constexpr float kLift = 1.0f;

// Strokes still needed: each takes 55 off the alpha, and the one that takes
// it below 0 finishes.
int strokesLeft(const frock::Object& o) {
    const int a = o.sprite ? o.sprite->colour.a : 255;
    return a < 0 ? 0 : a / 55 + 1;
}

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

std::optional<CounterDirt> dirt(frock::Engine& e, const char* name, frock::ShapeKind shape) {
    const frock::Object* o = e.world().find(name);
    if (!o || !shapeOf(o, shape)) return std::nullopt;
    return CounterDirt{o->position().xy(), strokesLeft(*o)};
}

// The finger's point that brings the tool's working end to `target`.
std::string fingerFor(const CounterTool& t, Vec2 target) {
    const Vec2 g = t.grip.value_or(Vec2{});
    return scriptPoint({target.x - t.end.x + g.x, target.y - t.end.y + g.y});
}

std::string pressLine(const char* name, const CounterTool& t) {
    const Vec2 g = t.grip.value_or(Vec2{});
    return std::string("press ") + name + " " + scriptPoint(g) + "\n";
}

// Onto the dirt and off again, once a stroke; let go on it after the last.
std::string wipe(const CounterTool& t, const CounterDirt& d, Vec2 off) {
    std::string s;
    for (int i = 0; i < d.strokes; ++i) {
        s += "drag " + fingerFor(t, d.at) + " 0.15\n";
        if (i + 1 < d.strokes)
            s += "drag " + fingerFor(t, {d.at.x + off.x, d.at.y + off.y}) + " 0.15\n";
    }
    return s;
}
}  // namespace

CounterProgress counterProgress(frock::Engine& e) {
    CounterProgress p;
    p.water = dirt(e, "Water", frock::ShapeKind::Capsule);
    for (const char* name : {"Web", "Web1"})
        if (auto d = dirt(e, name, frock::ShapeKind::Circle)) p.webs.push_back(*d);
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

std::string counterPlay(const CounterProgress& done) {
    // A scene just opened is still fading in; one played a while may have
    // a tool gliding home.
    std::string s = done.fresh ? "wait 1.3\n" : "wait 0.6\n";
    if (done.nextUsable) return s + "tap BtnNext\n";
    if (done.water && done.mop.grip) {
        s += pressLine("Mop", done.mop) + wipe(done.mop, *done.water, {0, kLift});
        s += "release\nwait 0.7\n";
    }
    if (!done.webs.empty() && done.brush.grip) {
        s += pressLine("Brush", done.brush);
        for (const CounterDirt& web : done.webs)
            s += wipe(done.brush, web, {0, -kLift}) + "drag " +
                 fingerFor(done.brush, {web.at.x, web.at.y - kLift}) + " 0.15\n";
        s += "release\nwait 0.7\n";
    }
    if (!done.scanned) {
        // The belt brings the bags to the stopper in under three seconds.
        if (!done.bagsStopped) s += "wait 2.8\n";
        // The head goes onto the right of the bags, which stop by the stopper.
        const CounterTool& t = done.scanner;
        const Vec2 bags = done.bagsStopped ? done.bagsAt : Vec2{0.22f, -0.84f};
        s += "press Scanner " + scriptPoint(t.grip.value_or(Vec2{})) + "\n";
        s += "drag " + fingerFor(t, {bags.x + 0.3f, bags.y + 0.1f}) + " 0.4\nrelease\n";
    }
    if (!done.paid) {
        if (!done.towerTakeable) s += "wait 3.3\n";
        // Nothing is paid before the customer has put the coins down.
        if (!done.coinsOut) s += "wait 2.5\n";
        const CounterTool& t = done.coinTower;
        s += "press CoinTower " + scriptPoint(t.grip.value_or(Vec2{})) + "\n";
        s += "drag " + fingerFor(t, done.till) + " 0.5\nrelease\nwait 0.3\n";
    }
    if (!done.handedOver) {
        const CounterTool& t = done.receipt;
        const Vec2 customer{RegisterScene::kAtCounter.x + 0.2f, RegisterScene::kAtCounter.y + 0.1f};
        s += "press Receipt " + scriptPoint(t.grip.value_or(Vec2{})) + "\n";
        // Over the customer, off and back on at once, as a child waves it:
        // the customer takes it once.
        const Vec2 away{customer.x + 0.9f, customer.y - 0.4f};
        s += "drag " + fingerFor(t, customer) + " 0.4\ndrag " + fingerFor(t, away) + " 0.1\ndrag " +
             fingerFor(t, customer) + " 0.1\nrelease\n";
    }
    // The bags go half a second after the handover; the walk off takes four.
    s += "wait 4.8\ntap BtnNext\n";
    return s;
}

namespace {
const frock::driver::PlayerRegistration player{"5.CashRegister",
                                               frock::driver::playOn(counterProgress, counterPlay)};
}  // namespace
