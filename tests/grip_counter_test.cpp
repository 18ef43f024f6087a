// A child takes a tool wherever its picture shows, not by its middle: for
// every tool of the decoration and the counter, a table of points spread
// over the picture (offsets from the tool's position, world units), each
// pressed, the tool carried as a child would carry it, and its step done.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestGame.h"
#include "core/PlayerChoices.h"
#include "menus/SelectAnimal.h"
#include "scenes/decoration/FlowerCollision.h"

using namespace frock;

namespace {

const Vec3 kWater{-0.95f, -0.62f, 0};
const Vec3 kWebs[] = {{3.6f, 1.95f, 0}, {-2.3f, 2.0f, 0}};
const Vec3 kTill{3.65f, -1.95f, 0};
const Vec3 kMopEnd{0, -0.55f, 0}, kBristles{-0.33f, 0, 0}, kScanHead{-0.22f, 0.12f, 0};

// Presses the tool at `grip` from its position: the finger must take it.
void take(TestGame& g, const std::string& tool, Vec2 grip) {
    const Object* o = g.find(tool);
    ASSERT_NE(o, nullptr) << tool;
    g.press(tool, grip);
    ASSERT_EQ(g.engine().pickAt(g.engine().input().pointer()), o)
        << tool << " not taken at " << grip.x << ", " << grip.y;
}

// The finger's point that puts the tool's `end` (from its position) at `to`,
// the tool held at `grip`.
Vec3 fingerFor(Vec3 to, Vec3 end, Vec2 grip) {
    return {to.x - end.x + grip.x, to.y - end.y + grip.y, 0};
}

// Five strokes of the tool's end onto the dirt and off again.
void wipe(TestGame& g, const std::string& tool, Vec3 end, Vec2 grip, Vec3 dirt, Vec3 lift) {
    take(g, tool, grip);
    for (int i = 0; i < 5; ++i) {
        g.dragTo(fingerFor(dirt, end, grip), 4);
        g.dragTo(fingerFor(dirt + lift, end, grip), 4);
    }
    g.release();
    g.settle();
}

struct Counter {
    TestGame g;
    Counter() {
        PlayerChoices::animal = 1;
        g.open("5.CashRegister");
        g.settle(1.3);
    }
    bool gone(const char* dirt) {
        const Object* o = g.find(dirt);
        return o && o->colliders.empty();
    }
    void mop(Vec2 grip = {}) { wipe(g, "Mop", kMopEnd, grip, kWater, {0, 1, 0}); }
    void brush(Vec2 grip = {}) {
        for (const Vec3& web : kWebs) wipe(g, "Brush", kBristles, grip, web, {0, -1, 0});
    }
    void scan(Vec2 grip = {}) {
        g.seconds(3);  // the belt brings the bags to the stopper
        const Vec3 bags = g.find("Bags")->position();
        take(g, "Scanner", grip);
        g.dragTo(fingerFor(bags + Vec3{0.3f, 0.1f, 0}, kScanHead, grip), 6);
        g.release();
        g.settle();
    }
    void pay(Vec2 grip = {}) {
        g.seconds(3.5);  // the tower's turn, the customer at the counter
        take(g, "CoinTower", grip);
        g.dragTo(fingerFor(kTill, {}, grip), 8);
        g.release();
        g.settle();
    }
    void handOver(Vec2 grip) {
        take(g, "Receipt", grip);
        g.dragTo(fingerFor({1.4f, 0.48f, 0}, {}, grip), 8);
        g.release();
        g.seconds(1);
    }
    int events(const char* ev) { return static_cast<int>(traceEvents(g.trace(), ev).size()); }
};

struct Grips {
    const char* tool;
    std::vector<Vec2> points;
};

// Handle top, handle, band, both strands, the tip.
const Grips kMop{
    "Mop", {{0, 0.75f}, {0, 0.35f}, {0.2f, -0.12f}, {-0.25f, -0.5f}, {0.3f, -0.6f}, {0, -0.78f}}};
// The bristles, the ferrule, the handle and its end.
const Grips kBrush{"Brush", {{-0.45f, 0}, {-0.2f, 0.12f}, {0.25f, 0}, {0.48f, 0}}};
// The nose, the body, its back end, the grip.
const Grips kScanner{"Scanner", {{-0.34f, 0.1f}, {0, 0.1f}, {0.34f, 0.12f}, {0.18f, -0.16f}}};
// The top coin, both sides, the bottom coin, a corner of the stack.
const Grips kCoins{"CoinTower",
                   {{0, 0.26f}, {-0.26f, 0}, {0.26f, -0.1f}, {0, -0.27f}, {0.2f, 0.2f}}};
// Both top corners, a printed line, the torn foot.
const Grips kReceipt{"Receipt", {{-0.22f, 0.33f}, {0.22f, 0.33f}, {0.1f, 0.15f}, {0.2f, -0.32f}}};

TEST(CounterGrips, TheMopTakesThePuddleHeldAnywhere) {
    for (const Vec2& grip : kMop.points) {
        SCOPED_TRACE(std::to_string(grip.x) + ", " + std::to_string(grip.y));
        Counter c;
        c.mop(grip);
        EXPECT_TRUE(c.gone("Water"));
    }
}

TEST(CounterGrips, TheBrushTakesBothWebsHeldAnywhere) {
    for (const Vec2& grip : kBrush.points) {
        SCOPED_TRACE(std::to_string(grip.x) + ", " + std::to_string(grip.y));
        Counter c;
        c.brush(grip);
        EXPECT_TRUE(c.gone("Web"));
        EXPECT_TRUE(c.gone("Web1"));
    }
}

TEST(CounterGrips, TheScannerTheCoinsAndTheReceiptDoTheirStepHeldAnywhere) {
    for (const Grips* tool : {&kScanner, &kCoins, &kReceipt})
        for (const Vec2& grip : tool->points) {
            SCOPED_TRACE(std::string(tool->tool) + " at " + std::to_string(grip.x) + ", " +
                         std::to_string(grip.y));
            Counter c;
            c.mop();
            c.brush();
            c.scan(tool == &kScanner ? grip : Vec2{});
            ASSERT_EQ(c.g.alpha("Receipt"), 255) << "scanned";
            c.pay(tool == &kCoins ? grip : Vec2{});
            ASSERT_EQ(c.events("payment"), 1);
            if (tool != &kReceipt) continue;
            c.handOver(grip);
            EXPECT_EQ(c.events("handover"), 1);
        }
}

// The flower, by a petal or its heart, carried onto the skirt: it stays.
TEST(DecorationGrips, TheFlowerStaysOnTheSkirtHeldAnywhere) {
    const Vec2 grips[] = {
        {0.27f, 0.05f}, {-0.2f, 0.2f}, {0, -0.27f}, {0.05f, 0.05f}, {-0.25f, -0.1f}};
    for (const Vec2& grip : grips) {
        SCOPED_TRACE(std::to_string(grip.x) + ", " + std::to_string(grip.y));
        TestGame g;
        g.open("4.DecorationScene");
        g.settle(1.3);
        const Object* dress = g.find("Dress");
        ASSERT_NE(dress, nullptr);
        take(g, "DressFlower", grip);
        const Vec2 spot = dress->toWorld({0.6f, -0.8f});
        g.dragTo(fingerFor({spot.x, spot.y, 0}, {}, grip), 8);
        g.release();
        g.settle();
        const Vec3 at = g.find("DressFlower")->position();
        EXPECT_NEAR(at.x, spot.x, 1e-3f);
        EXPECT_NEAR(at.y, spot.y, 1e-3f);
    }
}

}  // namespace
