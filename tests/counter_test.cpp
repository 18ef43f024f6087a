// The shop counter on its real scene, played with the finger: the mop and
// the brush rubbed over the dirt in either order, let go and taken again,
// the belt carrying the bags into the stopper, the customer walking in and
// off, and the checkout with its scanner, coins and receipt, waved about as
// a child waves them.
#include <gtest/gtest.h>

#include <cmath>

#include "TestGame.h"
#include "core/GameManager.h"
#include "core/PlayerChoices.h"
#include "menus/SelectAnimal.h"
#include "scenes/counter/CoinCollider.h"
#include "scenes/counter/CounterPlay.h"
#include "scenes/counter/CustomerWalk.h"
#include "scenes/counter/RecieptCollision.h"
#include "scenes/counter/RegisterScene.h"
#include "scenes/counter/WebCleaner.h"
#include "tools/BrushDrag.h"
#include "tools/CoinDrag.h"
#include "tools/MopDrag.h"
#include "tools/ReceiptDrag.h"
#include "tools/ScannerDrag.h"

using namespace frock;

namespace {

const Vec3 kWater{-0.95f, -0.62f, 0};
const Vec3 kWeb{3.6f, 1.95f, 0};
const Vec3 kWeb1{-2.3f, 2.0f, 0};
const Vec3 kTill{3.65f, -1.95f, 0};

Collider* shape(Object* o, ShapeKind k) {
    if (!o) return nullptr;
    for (const auto& c : o->colliders)
        if (c->shape == k) return c.get();
    return nullptr;
}

// Runs frames until `frames` have passed since the last trace event of that
// kind, as the trace counts them.
void untilAfter(TestGame& g, const std::string& ev, int frames) {
    for (;;) {
        g.engine().trace().event("probe");
        const std::string t = g.trace();
        const auto since = traceEvents(t, ev);
        ASSERT_FALSE(since.empty()) << ev;
        if (traceEvents(t, "probe").back()["frame"].get<int>() - since.back()["frame"].get<int>() >=
            frames)
            return;
        g.frames(1);
    }
}

float apart(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class Counter : public ::testing::Test {
  protected:
    TestGame g;

    void SetUp() override { openCounter(); }
    void openCounter(int animal = 0) {
        PlayerChoices::animal = animal;
        g.open("5.CashRegister");
        ASSERT_EQ(g.engine().lastSceneError(), "");
    }
    // The built-in player takes the scene from here to the dressing room's
    // request through the finger, with one payment and one handover.
    void playerFinishes(std::uint64_t seed) {
        const std::string t = g.builtInPlayerFinishes(seed);
        EXPECT_EQ(g.engine().activeSceneName(), "LoadingScene");
        EXPECT_EQ(countEvents(t, "payment"), 1);
        EXPECT_EQ(countEvents(t, "handover"), 1);
        EXPECT_EQ(sceneRequests(t), std::vector<int>{9});
    }
    // Where the finger goes for the tool's working end to be at `to`, the
    // tool having been pressed at its position.
    static Vec3 fingerFor(Vec3 to, Vec3 end) { return {to.x - end.x, to.y - end.y, 0}; }
    // Takes the tool at its middle and rubs its end onto `at` and off
    // (`lift` away) `strokes` times; lets go off the dirt unless told not to.
    void rub(const std::string& tool, Vec3 end, Vec3 at, int strokes, Vec3 lift,
             bool letGo = true) {
        g.press(tool);
        for (int i = 0; i < strokes; ++i) {
            g.dragTo(fingerFor(at, end), 3);
            g.dragTo(fingerFor(at + lift, end), 3);
        }
        if (letGo) g.release();
    }
    void mop(int strokes, bool letGo = true) {
        rub("Mop", {0, -0.55f, 0}, kWater, strokes, {0, 1, 0}, letGo);
    }
    void brush(Vec3 web, int strokes, bool letGo = true) {
        rub("Brush", {-0.33f, 0, 0}, web, strokes, {0, -1, 0}, letGo);
    }
    // Both tasks, the water first; returns in the frame the belt starts.
    void clean() {
        mop(5);
        g.settle();
        brush(kWeb, 5, false);
        g.dragTo(fingerFor(kWeb1, {-0.33f, 0, 0}), 8);
        for (int i = 0; i < 4; ++i) {
            g.dragTo(fingerFor(kWeb1 + Vec3{0, -1, 0}, {-0.33f, 0, 0}), 3);
            g.dragTo(fingerFor(kWeb1, {-0.33f, 0, 0}), 3);
        }
        g.release();
        g.frames(1);
    }
    Vec3 bagsStop() { return g.find("Bags")->position(); }
    // The scanner's head onto the bags where they are now.
    void scan() {
        g.press("Scanner");
        const Vec3 head{-0.22f, 0.12f, 0};
        g.dragTo(bagsStop() + Vec3{0.3f, 0.1f, 0} - head, 6);
        g.release();
    }
    void payAtTill() {
        g.press("CoinTower");
        g.dragTo(kTill, 8);
        g.release();
    }
    void waitForCustomer() { g.seconds(5.2); }
};

// --- Start -------------------------------------------------------------------

TEST(CounterStart, EachAnimalIsTheCustomerAndAnUnknownOneKeepsTheFilesPicture) {
    const std::pair<int, const char*> cases[] = {{0, "animal_0"}, {1, "animal_1"}, {2, "animal_2"},
                                                 {3, "animal_3"}, {4, "animal_4"}, {5, "animal_0"},
                                                 {-1, "animal_0"}};
    for (const auto& [animal, picture] : cases) {
        SCOPED_TRACE(animal);
        TestGame g;
        PlayerChoices::animal = animal;
        g.open("5.CashRegister");
        ASSERT_EQ(g.engine().lastSceneError(), "");
        const Object* customer = g.find("Customer");
        ASSERT_NE(customer, nullptr);
        EXPECT_EQ(customer->sprite->picture->name, picture);
        EXPECT_EQ(customer->sprite->colour.a, 255);
    }
}

TEST_F(Counter, StartsDirtyWithOnlyTheMopHintAndNothingToPressButTheCleaningTools) {
    EXPECT_TRUE(GameManager::showAds);
    EXPECT_FLOAT_EQ(g.engine().camera().aspect, 1.5f);
    EXPECT_EQ(g.alpha("Indicator"), 255);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(g.alpha("Indicator (" + std::to_string(i) + ")"), 0) << i;
    for (const char* hidden : {"Receipt", "ScannerLight", "Coin 1", "Coin 2", "Coin 3"})
        EXPECT_EQ(g.alpha(hidden), 0) << hidden;
    EXPECT_FALSE(g.usable("BtnNext"));
    EXPECT_FALSE(shape(g.find("Customer"), ShapeKind::Box)->enabled);
    EXPECT_TRUE(g.find("Bags")->body->freezePosition);
    // The scanner waits for a clean counter: a press on it takes nothing.
    const Vec3 at = g.find("Scanner")->position();
    g.press("Scanner");
    g.dragTo(at + Vec3{-1, -0.5f, 0}, 5);
    g.release();
    EXPECT_LT(apart(g.find("Scanner")->position(), at), 1e-4f);
    // Nor the coin tower or the receipt before their turn.
    const Vec3 tower = g.find("CoinTower")->position();
    g.press("CoinTower");
    g.dragTo(kTill, 5);
    g.release();
    EXPECT_LT(apart(g.find("CoinTower")->position(), tower), 1e-4f);
    EXPECT_EQ(traceEvents(g.trace(), "payment").size(), 0u);
}

// Each hint runs from where the scene puts it to its own point and starts
// again, for good.
TEST_F(Counter, EveryHintPointsAtItsOwnPointOverAndOver) {
    const Vec3 points[] = {{-0.15f, 0.15f, 0}, {-0.35f, -0.85f, 0}, {3.13f, 0.09f, 0},
                           {3.82f, 1.5f, 0},   {-1.82f, 1.63f, 0},  {1.69f, -0.69f, 0},
                           {1.05f, -1.36f, 0}, {2.16f, -1.44f, 0},  {3.83f, -2.09f, 0},
                           {3.31f, -0.86f, 0}, {1.99f, -0.03f, 0}};
    std::vector<Vec3> from;
    std::vector<float> nearest(std::size(points), 1e9f);
    std::vector<int> arrivals(std::size(points), 0);
    for (int i = 0; i <= 10; ++i)
        from.push_back(
            g.find(i == 0 ? "Indicator" : "Indicator (" + std::to_string(i) + ")")->position());
    for (int f = 0; f < 170; ++f) {
        g.frames(1);
        for (int i = 0; i <= 10; ++i) {
            const Object* o =
                g.find(i == 0 ? "Indicator" : "Indicator (" + std::to_string(i) + ")");
            const float d = apart(o->position(), points[i]);
            if (d < 0.01f && nearest[static_cast<std::size_t>(i)] >= 0.01f)
                ++arrivals[static_cast<std::size_t>(i)];
            nearest[static_cast<std::size_t>(i)] = d;
        }
    }
    for (int i = 0; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(apart(from[static_cast<std::size_t>(i)], points[i]), 0.1f)
            << "it has a way to go";
        EXPECT_GE(arrivals[static_cast<std::size_t>(i)], 3) << "reached in each 0.8 s round";
    }
}

// --- Cleaning ----------------------------------------------------------------

TEST_F(Counter, FiveMopStrokesTakeThePuddleAndTheMopIsPutAwayForGood) {
    const int expected[] = {200, 145, 90, 35};
    for (int alpha : expected) {
        mop(1);
        g.settle();
        EXPECT_EQ(g.alpha("Water"), alpha);
        EXPECT_NE(shape(g.find("Water"), ShapeKind::Capsule), nullptr);
    }
    EXPECT_EQ(countEvents(g.trace(), "particle", "Splash"), 0);
    // The fifth, still held: the mop leaves the finger and goes home.
    mop(1, false);
    EXPECT_LT(g.alpha("Water"), 0) << "shown as nothing";
    EXPECT_EQ(shape(g.find("Water"), ShapeKind::Capsule), nullptr);
    EXPECT_EQ(countEvents(g.trace(), "particle", "Splash"), 1);
    EXPECT_EQ(countEvents(g.trace(), "sound", "SplashSound"), 5);
    EXPECT_EQ(g.find("Indicator"), nullptr);
    EXPECT_EQ(g.find("Indicator (1)"), nullptr);
    EXPECT_EQ(g.alpha("Indicator (2)"), 255);
    EXPECT_EQ(RegisterScene::c, 1);
    EXPECT_FALSE(g.find("Mop")->get<MopDrag>());
    g.dragTo({-3, -2, 0}, 5);
    g.settle();
    EXPECT_LT(apart(g.find("Mop")->position(), MopDrag::home), 1e-3f);
    g.release();
    // Another stroke counts nothing.
    mop(2);
    EXPECT_EQ(RegisterScene::c, 1);
    EXPECT_EQ(countEvents(g.trace(), "sound", "SplashSound"), 5);
}

struct WebOrder {
    Vec3 first;
    const char* web;
    const char* burst;
    const char* firstHint;
    const char* otherHint;
};

class CounterWebOrder : public Counter, public ::testing::WithParamInterface<WebOrder> {};

TEST_P(CounterWebOrder, TheBrushShowsTheHintsOfTheWebsStillDirtyWhileItIsHeld) {
    const WebOrder& c = GetParam();
    mop(5);
    g.settle();
    g.press("Brush");
    EXPECT_EQ(g.alpha("Indicator (2)"), 0);
    EXPECT_EQ(g.alpha("Indicator (3)"), 255);
    EXPECT_EQ(g.alpha("Indicator (4)"), 255);
    g.release();
    EXPECT_EQ(g.alpha("Indicator (2)"), 255);
    EXPECT_EQ(g.alpha("Indicator (3)"), 0);
    EXPECT_EQ(g.alpha("Indicator (4)"), 0);
    g.settle();
    // Four strokes leave the web there at 35; the fifth takes it.
    brush(c.first, 4);
    g.settle();
    EXPECT_EQ(g.alpha(c.web), 35);
    EXPECT_NE(shape(g.find(c.web), ShapeKind::Circle), nullptr);
    EXPECT_EQ(countEvents(g.trace(), "particle", c.burst), 0);
    brush(c.first, 1);
    g.settle();
    EXPECT_EQ(WebCleaner::count, 1);
    EXPECT_EQ(g.find(c.firstHint), nullptr) << "made inactive";
    EXPECT_EQ(countEvents(g.trace(), "particle", c.burst), 1);
    // More strokes on the web gone count nothing.
    brush(c.first, 3);
    g.settle();
    EXPECT_EQ(WebCleaner::count, 1);
    g.press("Brush");
    EXPECT_EQ(g.alpha(c.otherHint), 255);
    EXPECT_EQ(g.alpha("Indicator (2)"), 0);
    g.release();
    EXPECT_EQ(g.alpha(c.otherHint), 0);
    EXPECT_EQ(g.alpha("Indicator (2)"), 255);
}

INSTANTIATE_TEST_SUITE_P(
    EitherWebFirst, CounterWebOrder,
    ::testing::Values(WebOrder{kWeb, "Web", "WebBurst", "Indicator (3)", "Indicator (4)"},
                      WebOrder{kWeb1, "Web1", "WebBurst (1)", "Indicator (4)", "Indicator (3)"}));

// A child who keeps the tool on the dirt and rubs to and fro: coming on is a
// stroke, which the way it came on by ends when the tool turns back; then
// each way of more than half the dirt's width that it turns back from is a
// stroke. Holding still and a trembling hand count nothing, and the fifth
// stroke takes the dirt, after which rubbing on counts no more.
TEST_F(Counter, RubbingToAndFroOnTheDirtCountsEachStrokeToFive) {
    struct Case {
        const char* tool;
        Vec3 end;  // the tool's working end, from its position
        const char* dirt;
        Vec3 at;
        float width;
        ShapeKind shape;
        const char* sound;
    };
    const Case cases[] = {
        {"Mop", {0, -0.55f, 0}, "Water", kWater, 1.3f, ShapeKind::Capsule, "SplashSound"},
        {"Brush", {-0.33f, 0, 0}, "Web", kWeb, 0.9f, ShapeKind::Circle, "Swish"},
        {"Brush", {-0.33f, 0, 0}, "Web1", kWeb1, 0.9f, ShapeKind::Circle, "Swish"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dirt);
        const Vec3 left = c.at - Vec3{0.375f * c.width, 0, 0};
        const Vec3 right = c.at + Vec3{0.375f * c.width, 0, 0};
        const Vec3 beside = c.at - Vec3{c.width, 0, 0};
        const int before = countEvents(g.trace(), "sound", c.sound);
        const auto stillAndTrembling = [&](Vec3 where) {
            g.frames(30);
            for (int i = 0; i < 30; ++i)
                g.moveTo(
                    fingerFor(where + Vec3{i % 2 ? 0.02f : -0.02f, i % 3 ? 0.015f : 0, 0}, c.end));
            g.moveTo(fingerFor(where, c.end));
        };
        // Round to the left of the dirt, clear of it, and onto it from there.
        g.press(c.tool);
        g.dragTo(fingerFor(beside + Vec3{0, c.at.y > 0 ? -1.0f : 1.0f, 0}, c.end), 8);
        g.dragTo(fingerFor(beside, c.end), 6);
        EXPECT_EQ(g.alpha(c.dirt), 255);
        g.dragTo(fingerFor(left, c.end), 4);
        EXPECT_EQ(g.alpha(c.dirt), 200) << "coming on";
        stillAndTrembling(left);
        EXPECT_EQ(g.alpha(c.dirt), 200) << "held on it";
        // Where each way goes, and the dirt's alpha once the tool is on its way.
        const std::pair<Vec3, int> ways[] = {{right, 200}, {left, 200}, {right, 145},
                                             {left, 90},   {right, 35}, {left, -20}};
        for (const auto& [to, alpha] : ways) {
            g.dragTo(fingerFor(to, c.end), 6);
            EXPECT_EQ(g.alpha(c.dirt), alpha);
            if (alpha < 0) break;
            stillAndTrembling(to);
            EXPECT_EQ(g.alpha(c.dirt), alpha) << "held and trembling";
        }
        EXPECT_EQ(countEvents(g.trace(), "sound", c.sound) - before, 5);
        for (int i = 0; i < 4; ++i) g.dragTo(fingerFor(i % 2 ? left : right, c.end), 6);
        g.release();
        g.settle();
        EXPECT_EQ(countEvents(g.trace(), "sound", c.sound) - before, 5) << "the dirt is gone";
        EXPECT_EQ(shape(g.find(c.dirt), c.shape), nullptr);
    }
    EXPECT_EQ(WebCleaner::count, 0) << "both webs done, the task is over";
    EXPECT_TRUE(g.find("Scanner")->pick->enabled) << "the counter is clean";
}

// The wrong tool on the dirt, or a tool on something else, does nothing.
TEST_F(Counter, EachToolWipesOnlyItsOwnDirt) {
    rub("Mop", {0, -0.55f, 0}, kWeb1, 5, {0, -1, 0});
    g.settle();
    rub("Brush", {-0.33f, 0, 0}, kWater, 5, {0, 1, 0});
    g.settle();
    for (const char* dirt : {"Water", "Web", "Web1"}) EXPECT_EQ(g.alpha(dirt), 255) << dirt;
    EXPECT_EQ(RegisterScene::c, 0);
    EXPECT_EQ(WebCleaner::count, 0);
    EXPECT_TRUE(g.find("Mop")->get<MopDrag>());
    EXPECT_TRUE(g.find("Brush")->get<BrushDrag>());
    const std::string t = g.trace();
    EXPECT_EQ(countEvents(t, "sound", "SplashSound"), 0);
    EXPECT_EQ(countEvents(t, "sound", "Swish"), 0);
}

TEST_F(Counter, BothWebsCleanHangTheBrushUpBesideItsHookEvenWithTheFingerStillOnIt) {
    mop(5);
    g.settle();
    brush(kWeb, 5);
    g.settle();
    brush(kWeb1, 5, false);
    g.frames(1);
    EXPECT_FALSE(g.find("Brush")->get<BrushDrag>());
    g.dragTo({0, 0, 0}, 5);
    g.settle();
    EXPECT_LT(apart(g.find("Brush")->position(), WebCleaner::kHungUp), 1e-3f);
    EXPECT_GT(apart(g.find("Brush")->position(), BrushDrag::home), 0.3f);
    g.release();
    g.settle();
    EXPECT_LT(apart(g.find("Brush")->position(), WebCleaner::kHungUp), 1e-3f);
    for (const char* gone : {"Indicator (2)", "Indicator (3)", "Indicator (4)"})
        EXPECT_EQ(g.find(gone), nullptr) << gone;
    EXPECT_EQ(g.alpha("Indicator (5)"), 255);
    EXPECT_EQ(WebCleaner::count, 0);
    EXPECT_EQ(WebCleaner::webs, "2");
}

// Webs first: the water's end then shows a brush hint already removed,
// which is skipped, and still finishes the cleaning.
TEST_F(Counter, WebsBeforeTheWaterStillFinishTheCleaningAndTheBeltStartsTheFrameAfter) {
    brush(kWeb, 5);
    g.settle();
    brush(kWeb1, 5);
    g.settle();
    EXPECT_EQ(g.alpha("Indicator (5)"), 255);
    EXPECT_EQ(RegisterScene::c, 1);
    EXPECT_EQ(g.find("Indicator (2)"), nullptr);
    EXPECT_FALSE(g.find("Scanner")->pick->enabled);
    mop(5, false);
    EXPECT_TRUE(g.find("Scanner")->pick->enabled);
    g.release();
    const std::string t = g.trace();
    const auto clean = traceEvents(t, "counter_clean");
    const auto belt = traceEvents(t, "belt_start");
    ASSERT_EQ(clean.size(), 1u);
    ASSERT_EQ(belt.size(), 1u);
    EXPECT_EQ(belt[0]["frame"].get<int>(), clean[0]["frame"].get<int>() + 1);
    EXPECT_EQ(RegisterScene::c, 0);
}

// --- The belt and the customer ----------------------------------------------

TEST_F(Counter, TheBeltCarriesTheBagsIntoTheStopperWhichHoldsThem) {
    const Vec3 start = g.find("Bags")->position();
    g.seconds(1);
    EXPECT_LT(apart(g.find("Bags")->position(), start), 1e-4f)
        << "frozen while the counter is dirty";
    for (const char* w : {"Wheel 1", "Wheel 2", "Wheel 3"})
        EXPECT_FALSE(g.find(w)->animator->enabled);
    clean();
    g.frames(2);
    for (const char* w : {"Wheel 1", "Wheel 2", "Wheel 3"})
        EXPECT_TRUE(g.find(w)->animator->enabled);
    // Riding: moved by the belt's drive alone, at its speed, upright.
    g.seconds(0.8);
    Object* bags = g.find("Bags");
    EXPECT_GT(bags->position().x, start.x + 0.5f);
    EXPECT_NEAR(bags->body->velocity().x, 1.6f, 0.1f);
    EXPECT_NEAR(bags->position().y, start.y, 0.03f);
    EXPECT_FLOAT_EQ(bags->rotation(), 0);
    g.seconds(3);
    const Vec3 stopped = bags->position();
    EXPECT_TRUE(bags->body->freezePosition);
    // Against the stopper, which stands at 0.84 and is 0.2 wide.
    EXPECT_NEAR(stopped.x + 0.5f, 0.84f - 0.1f, 0.05f);
    g.seconds(2);
    EXPECT_EQ(bags->position().x, stopped.x);
    EXPECT_TRUE(g.find("Belt")->collider()->surfaceDriveOn) << "the belt runs on under them";
}

TEST_F(Counter, TheCustomerWalksInFiveSecondsAfterTheBeltStartsAndPutsTheCoinsDownOnce) {
    clean();
    const std::string before = g.trace();
    ASSERT_EQ(traceEvents(before, "belt_start").size(), 1u);
    const double beltAt = traceEvents(before, "belt_start")[0]["t"];
    Object* customer = g.find("Customer");
    const Vec3 from = customer->position();
    untilAfter(g, "belt_start", 57);
    EXPECT_EQ(customer->position().x, from.x) << "still waiting a second";
    g.seconds(2);
    EXPECT_GT(customer->position().x, from.x);
    EXPECT_TRUE(customer->get<CustomerWalk>()->walking());
    bool waddled = false;
    for (int i = 0; i < 30; ++i) {
        g.frames(1);
        waddled = waddled || std::abs(customer->rotation()) > 2;
    }
    EXPECT_TRUE(waddled);
    g.seconds(3);
    const std::string t = g.trace();
    const auto arrived = traceEvents(t, "customer_arrived");
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_NEAR(arrived[0]["t"].get<double>() - beltAt, 5.0, 1.5 / 60);
    const auto coins = traceEvents(t, "coins_shown");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]["frame"].get<int>(), arrived[0]["frame"].get<int>() + 1);
    EXPECT_LT(apart(customer->position(), RegisterScene::kAtCounter), 1e-3f);
    EXPECT_FLOAT_EQ(customer->rotation(), 0) << "standing straight";
    EXPECT_TRUE(shape(customer, ShapeKind::Box)->enabled);
    for (const char* c : {"Coin 1", "Coin 2", "Coin 3"}) EXPECT_EQ(g.alpha(c), 255);
}

// --- Checkout ----------------------------------------------------------------

TEST_F(Counter, TheScanLightsTheScannerUntilItIsHomeAndTheTowerIsFreeThreeSecondsLater) {
    clean();
    g.seconds(3);
    g.press("Scanner");
    const Vec3 head{-0.22f, 0.12f, 0};
    g.dragTo(bagsStop() + Vec3{0.3f, 0.1f, 0} - head, 6);
    EXPECT_EQ(g.alpha("ScannerLight"), 255);
    EXPECT_EQ(g.alpha("Receipt"), 255);
    const std::string t = g.trace();
    EXPECT_EQ(countEvents(t, "sound", "Beep"), 1);
    EXPECT_EQ(countEvents(t, "sound", "Receipt"), 1) << "printing";
    EXPECT_EQ(g.find("Indicator (5)"), nullptr);
    EXPECT_EQ(g.find("Indicator (6)"), nullptr);
    EXPECT_FALSE(g.find("Scanner")->get<ScannerDrag>());
    // The head's collider goes with the scan; its end notice is no parting
    // from the bags: the light stays on while the scanner goes home.
    g.frames(5);
    EXPECT_EQ(g.alpha("ScannerLight"), 255);
    EXPECT_FALSE(CoinCollider::recvisible);
    g.seconds(0.25);
    EXPECT_EQ(g.alpha("ScannerLight"), 0);
    EXPECT_TRUE(CoinCollider::recvisible);
    EXPECT_LT(apart(g.find("Scanner")->position(), ScannerDrag::home), 1e-3f);
    g.release();
    // No second scan.
    scan();
    g.settle();
    EXPECT_EQ(countEvents(g.trace(), "sound", "Beep"), 1);
    EXPECT_EQ(g.alpha("ScannerLight"), 0);
    g.seconds(1.8);
    EXPECT_FALSE(g.find("CoinTower")->get<CoinDrag>());
    EXPECT_EQ(g.alpha("Indicator (7)"), 0);
    g.seconds(0.5);
    EXPECT_TRUE(g.find("CoinTower")->get<CoinDrag>());
    EXPECT_EQ(g.alpha("Indicator (7)"), 255);
}

// The scanner reaches the bags on the belt, long before the customer is
// there: the coins go to the till only once the customer has put them down,
// so they never show again after the payment.
TEST_F(Counter, CoinsTakenToTheTillBeforeTheCustomerIsThereDoNotPayAndNeverShowAgain) {
    clean();
    g.seconds(0.6);
    scan();
    g.seconds(3.3);
    ASSERT_TRUE(g.find("CoinTower")->get<CoinDrag>());
    payAtTill();
    g.settle();
    EXPECT_EQ(traceEvents(g.trace(), "payment").size(), 0u);
    EXPECT_NE(g.find("CoinTower"), nullptr);
    EXPECT_FALSE(g.find("Receipt")->get<ReceiptDrag>());
    waitForCustomer();
    for (const char* c : {"Coin 1", "Coin 2", "Coin 3"}) EXPECT_EQ(g.alpha(c), 255);
    // Held over the till while the customer arrives, then moved on and back.
    payAtTill();
    g.settle();
    const std::string t = g.trace();
    EXPECT_EQ(traceEvents(t, "payment").size(), 1u);
    EXPECT_EQ(countEvents(t, "particle", "PayBurst"), 1);
    EXPECT_EQ(countEvents(t, "sound", "CoinsSound"), 1);
    for (const char* c : {"Coin 1", "Coin 2", "Coin 3"}) EXPECT_EQ(g.alpha(c), 0);
    EXPECT_EQ(g.find("CoinTower"), nullptr);
    EXPECT_EQ(g.find("Indicator (7)"), nullptr);
    EXPECT_EQ(g.find("Indicator (8)"), nullptr);
    EXPECT_EQ(g.alpha("Indicator (9)"), 255);
    EXPECT_TRUE(g.find("Receipt")->get<ReceiptDrag>());
    EXPECT_FALSE(CoinCollider::recvisible);
    g.seconds(2);
    for (const char* c : {"Coin 1", "Coin 2", "Coin 3"}) EXPECT_EQ(g.alpha(c), 0);
}

// The receipt waved over the customer, off and on again, and left there:
// one handover, one walk off, one round of the end's effects.
TEST_F(Counter, TheReceiptWavedAtTheCustomerHandsOverOnceAndTheCustomerWalksOff) {
    clean();
    waitForCustomer();
    scan();
    g.seconds(3.4);
    payAtTill();
    g.settle();
    ASSERT_TRUE(g.find("Receipt")->get<ReceiptDrag>());
    const Vec3 customer = RegisterScene::kAtCounter + Vec3{0.2f, 0.1f, 0};
    EXPECT_EQ(g.alpha("CarriedBags"), 0);
    g.press("Receipt");
    for (int i = 0; i < 3; ++i) {
        g.dragTo(customer, 3);
        g.dragTo(customer + Vec3{0.9f, -0.4f, 0}, 3);
    }
    g.dragTo(customer, 3);
    g.seconds(1);
    g.release();
    std::string t = g.trace();
    EXPECT_EQ(traceEvents(t, "handover").size(), 1u);
    EXPECT_EQ(countEvents(t, "particle", "HandBurst"), 1);
    for (const char* gone : {"Bags", "Receipt", "Indicator (9)", "Indicator (10)"})
        EXPECT_EQ(g.find(gone), nullptr) << gone;
    EXPECT_FALSE(RecieptCollision::given) << "the counter took it";
    EXPECT_EQ(g.alpha("CarriedBags"), 255) << "the customer holds them";
    EXPECT_FALSE(shape(g.find("Customer"), ShapeKind::Box)->enabled);
    untilAfter(g, "walk_off", 234);
    EXPECT_FALSE(g.usable("BtnNext"));
    EXPECT_EQ(g.alpha("NextHint"), 0) << "no hand on a button that takes no press";
    untilAfter(g, "walk_off", 242);
    EXPECT_TRUE(g.usable("BtnNext"));
    // From then on a hand shows the way; where its fingertip points, the
    // finger finds the button, not the hand.
    const Object* hand = g.find("NextHint");
    ASSERT_NE(hand, nullptr);
    int onTheButton = 0;
    for (int frame = 0; frame < 60; ++frame) {
        g.frames(1);
        ASSERT_EQ(g.alpha("NextHint"), 255) << "frame " << frame;
        const Vec2 tip = hand->position().xy() + Vec2{-0.345f, 0.348f};
        const Object* pressed = g.engine().pickAt(g.engine().camera().canvasToScreen(tip, 1));
        EXPECT_NE(pressed, hand) << "frame " << frame;
        onTheButton += pressed == g.find("BtnNext");
    }
    EXPECT_GT(onTheButton, 10) << "the hand points at the button";
    EXPECT_LT(apart(g.find("Customer")->position(), RegisterScene::kGone), 1e-3f);
    g.seconds(2);
    t = g.trace();
    EXPECT_EQ(traceEvents(t, "walk_off").size(), 1u);
    EXPECT_EQ(countEvents(t, "sound", "Fanfare"), 1);
    EXPECT_EQ(countEvents(t, "particle", "BeltBurst"), 2) << "the belt's start and the walk off";
    // Pressed twice in half a second, each press asks for the dressing room.
    g.tapTogether({"BtnNext", "BtnNext"});
    g.seconds(0.6);
    EXPECT_EQ(sceneRequests(g.trace()), (std::vector<int>{9, 9}));
}

// --- Visits -------------------------------------------------------------------

// Left half way (the water mopped, one web brushed), the next visit counts
// from nothing and plays to its end.
TEST_F(Counter, AVisitLeftHalfWayLeavesTheNextOneToStartAfresh) {
    mop(5);
    g.settle();
    brush(kWeb, 5);
    g.settle();
    ASSERT_EQ(RegisterScene::c, 1);
    ASSERT_EQ(WebCleaner::count, 1);
    g.open("StitchingScene");
    ASSERT_EQ(g.engine().lastSceneError(), "");
    openCounter(3);
    EXPECT_EQ(RegisterScene::c, 0);
    EXPECT_EQ(WebCleaner::count, 0);
    EXPECT_EQ(WebCleaner::webs, "");
    EXPECT_FALSE(RegisterScene::coinsOut);
    // One web alone no longer ends the web task.
    brush(kWeb1, 5);
    g.settle();
    EXPECT_TRUE(g.find("Brush")->get<BrushDrag>());
    EXPECT_EQ(g.alpha("Indicator (5)"), 0);
    // The built-in player plays it on from here to the dressing room's request.
    playerFinishes(3);
}

// The built-in player asked again from wherever a child left off, a tool
// let go half way included, plays on to the dressing room's request with one
// payment and one handover.
struct LeftOff {
    const char* name;
    void (*play)(class CounterPlayOn&);
};

class CounterPlayOn : public Counter, public ::testing::WithParamInterface<LeftOff> {
  public:
    using Counter::clean;
    using Counter::g;
    using Counter::mop;
    using Counter::scan;
    // Cleaned, scanned and paid, the finger on the receipt.
    void payAndTakeTheReceipt() {
        clean();
        waitForCustomer();
        scan();
        g.seconds(3.4);
        payAtTill();
        g.settle();
        g.press("Receipt");
    }
};

TEST_P(CounterPlayOn, TheBuiltInPlayerPlaysOnToTheEnd) {
    GetParam().play(*this);
    playerFinishes(5);
    EXPECT_EQ(traceEvents(g.trace(), "coins_shown").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    FromWhereverItWasLeft, CounterPlayOn,
    ::testing::Values(LeftOff{"MopHeldOnTheWater", [](CounterPlayOn& c) { c.mop(2, false); }},
                      LeftOff{"ScannedOnTheBelt",
                              [](CounterPlayOn& c) {
                                  c.clean();
                                  c.g.seconds(0.6);
                                  c.scan();
                              }},
                      LeftOff{"PaidTheReceiptLetGoOnTheWay",
                              [](CounterPlayOn& c) {
                                  c.payAndTakeTheReceipt();
                                  c.g.dragTo({2.3f, 0.0f, 0}, 4);
                                  c.g.release();
                              }},
                      LeftOff{"CustomerWalkingOff",
                              [](CounterPlayOn& c) {
                                  c.payAndTakeTheReceipt();
                                  c.g.dragTo(RegisterScene::kAtCounter, 6);
                                  c.g.release();
                                  c.g.seconds(1.5);
                              }}),
    [](const ::testing::TestParamInfo<LeftOff>& info) { return std::string(info.param.name); });

}  // namespace
