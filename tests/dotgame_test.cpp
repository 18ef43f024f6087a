// The dot game on its real scene, played with the finger: the pencil taken
// up and swept round the frock's dots slowly, fast and back and forth, let
// go mid-way and dropped anywhere, pressed under the popup, and the next
// button pressed before and after the picture is joined. A scratch scene
// shows what the tracer makes of things that are not dots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameBinary.h"
#include "HintHands.h"
#include "TestGame.h"
#include "core/GameManager.h"
#include "scenes/dotgame/DotGamePlay.h"
#include "scenes/dotgame/MiniGameDot.h"
#include "scenes/dotgame/OpenLevelToNext.h"
#include "tools/Drag.h"

using namespace frock;

namespace {

bool hasCircle(const Object& o) {
    return std::any_of(o.colliders.begin(), o.colliders.end(),
                       [](const auto& c) { return c->shape == ShapeKind::Circle; });
}

// Distance from p to the segment a-b.
float toSegment(Vec3 p, Vec3 a, Vec3 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

class DotGame : public ::testing::Test {
  protected:
    TestGame g;
    Object* tracer = nullptr;
    std::vector<Object*> dots;  // in the picture's order
    Vec3 tip;                   // from the tracer's position to its touching circle
    float reach = 0;            // tracer and dot radii: closer than this they touch

    void SetUp() override {
        g.open("7.1MiniGame2");
        ASSERT_EQ(g.engine().lastSceneError(), "");
        tracer = g.find("Tracer");
        ASSERT_NE(tracer, nullptr);
        g.world().forEach([&](const Object& o) {
            if (o.tag() == "Dot") dots.push_back(g.find(o.name()));
        });
        ASSERT_FALSE(dots.empty());
        const Collider* c = tracer->collider();
        ASSERT_TRUE(c && c->shape == ShapeKind::Circle);
        tip = {c->offset.x, c->offset.y, 0};
        reach = c->radius + dots[0]->collider()->radius;
    }

    int touched() const {
        return static_cast<int>(std::count_if(dots.begin(), dots.end(), [](const Object* d) {
            return d->sprite->picture && d->sprite->picture->name == "dotgame_dot_white";
        }));
    }
    int sounds(const std::string& object) {
        int n = 0;
        for (const auto& e : traceEvents(g.trace(), "sound")) n += e["object"] == object;
        return n;
    }
    bool burstPlaying() { return !g.find("DoneBurst")->particles->live.empty(); }
    // Where the finger must be, holding the pencil by its middle, for the
    // tip to lie on p.
    Vec3 fingerFor(Vec3 p) const { return p - tip; }
    void popupGone() { g.seconds(2.05); }
    // Takes the pencil by its middle and sweeps the tip over dots [from, to)
    // in the picture's order, `steps` frames from one to the next.
    void sweep(std::size_t from, std::size_t to, int steps = 6) {
        g.press("Tracer");
        for (std::size_t i = from; i < to; ++i) g.dragTo(fingerFor(dots[i]->position()), steps);
    }
};

TEST_F(DotGame, AFrockOfExactly75DotsTheTracerCanTellApart) {
    EXPECT_EQ(dots.size(), static_cast<std::size_t>(OpenLevelToNext::kDots));
    EXPECT_EQ(g.find("Dot"), nullptr) << "the template's model is no dot";
    const float tipAcross = 2 * tracer->collider()->radius;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        SCOPED_TRACE(dots[i]->name());
        ASSERT_EQ(dots[i]->colliders.size(), 1u);
        EXPECT_TRUE(hasCircle(*dots[i]));
        EXPECT_GE(2 * dots[i]->collider()->radius, 0.8f) << "big enough for a child's finger";
        // Only the beginning of a contact counts: a tip wider than the gap
        // would reach the next dot before it leaves this one.
        for (std::size_t j = i + 1; j < dots.size(); ++j) {
            const Vec3 a = dots[i]->position(), b = dots[j]->position();
            EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), tipAcross) << dots[j]->name();
        }
        // The pencil at rest touches nothing.
        const Vec3 d = dots[i]->position(), t = tracer->position() + tip;
        EXPECT_GT(std::hypot(d.x - t.x, d.y - t.y), reach);
        // Inside the view, clear of its outer edge.
        EXPECT_LT(std::fabs(d.x), 4.5f);
        EXPECT_LT(std::fabs(d.y), 2.9f);
    }
}

TEST_F(DotGame, StartsWithTheCounterAtNoughtTheInterstitialDueAndNextNotUsable) {
    EXPECT_EQ(MiniGameDot::stcounter, 0);
    EXPECT_TRUE(GameManager::showAds);
    EXPECT_FLOAT_EQ(g.engine().camera().aspect, 1.5f);
    EXPECT_FALSE(g.usable("BtnNext"));
    EXPECT_EQ(g.alpha("Popup"), 255);
    EXPECT_EQ(touched(), 0);
}

// Nothing here is text: the popup shows the way first, then a hand takes
// the pencil to the dots until the frock is joined, and then one points at
// the next button.
TEST_F(DotGame, AHandShowsEachStepOnceThePopupHasGone) {
    using Hands = std::set<std::string>;
    EXPECT_EQ(shownHands(g), Hands{}) << "the popup shows the way";
    popupGone();
    ASSERT_EQ(shownHands(g), Hands{"Indicator"});
    // From the pencil to where its tip meets a dot.
    EXPECT_LT(closestFingertip(g, "Indicator", tracer->position()), 0.5f) << "on the pencil";
    float nearestDot = 1e9f;
    for (const Object* d : dots)
        nearestDot =
            std::min(nearestDot, closestFingertip(g, "Indicator", fingerFor(d->position()), 1.4));
    EXPECT_LT(nearestDot, 0.3f) << "where the finger takes the tip onto a dot";
    sweep(0, dots.size());
    g.release();
    g.frames(2);
    ASSERT_TRUE(g.usable("BtnNext"));
    EXPECT_EQ(shownHands(g), Hands{"Indicator (1)"});
    EXPECT_LT(closestFingertip(g, "Indicator (1)", g.find("BtnNext")->position()), 0.6f);
    g.tap("BtnNext");
    EXPECT_EQ(shownHands(g), Hands{}) << "leaving";
}

TEST_F(DotGame, ThePopupGoesAfterTwoSecondsWhateverTheChildDoes) {
    // Mashing the pencil and the next button under the popup.
    for (int i = 0; i < 5; ++i) {
        g.press("Tracer");
        g.dragTo(fingerFor(dots[0]->position()), 4);
        g.release();
        g.tap("BtnNext");
        g.frames(10);
    }
    EXPECT_EQ(g.alpha("Popup"), 255);
    EXPECT_EQ(touched(), 0) << "the popup keeps the pencil out of reach";
    EXPECT_EQ(tracer->position().x, 0);
    g.seconds(0.6);  // the mashing took 1.5 s
    EXPECT_EQ(g.alpha("Popup"), 0);
    // Now the finger reaches the pencil; on its way up the tip meets the
    // bodice's dots too.
    g.press("Tracer");
    g.dragTo(fingerFor(dots[0]->position()), 6);
    EXPECT_EQ(dots[0]->sprite->picture->name, "dotgame_dot_white");
    EXPECT_GT(MiniGameDot::stcounter, 0);
    EXPECT_EQ(MiniGameDot::stcounter, touched());
}

TEST_F(DotGame, JoinedAllRoundTheFrockItBurstsCheersAndLeadsToTheCutting) {
    popupGone();
    // Most of the way round, then let go: the picture is not joined yet.
    sweep(0, 60);
    g.release();
    g.settle();
    EXPECT_LT(MiniGameDot::stcounter, OpenLevelToNext::kDots);
    EXPECT_EQ(MiniGameDot::stcounter, touched());
    g.tap("BtnNext");
    g.seconds(1);
    EXPECT_TRUE(traceEvents(g.trace(), "load_scene").empty());

    // On round the rest a frame at a time: up to 74 nothing happens; the
    // 75th completes in the frame after its contact.
    g.press("Tracer");
    bool completed = false;
    for (std::size_t i = 60; i < dots.size() && !completed; ++i) {
        const Vec3 from = tracer->position();  // held by its middle: the finger
        const Vec3 to = dots[i]->position() - tip;
        for (int k = 1; k <= 6 && !completed; ++k) {
            g.moveTo(from + (to - from) * (static_cast<float>(k) / 6));
            if (MiniGameDot::stcounter < OpenLevelToNext::kDots) {
                ASSERT_FALSE(g.usable("BtnNext")) << MiniGameDot::stcounter << " dots";
                ASSERT_FALSE(burstPlaying());
                continue;
            }
            EXPECT_FALSE(g.usable("BtnNext")) << "the check comes in the next frame";
            g.frames(1);
            completed = true;
        }
    }
    ASSERT_TRUE(completed);
    EXPECT_TRUE(g.usable("BtnNext"));
    EXPECT_TRUE(burstPlaying());
    EXPECT_EQ(sounds("Fanfare"), 1);
    EXPECT_EQ(sounds("Cheer"), 1);
    EXPECT_EQ(MiniGameDot::stcounter, 0) << "reset so the completion runs once";
    EXPECT_EQ(touched(), OpenLevelToNext::kDots);
    for (const Object* d : dots) EXPECT_FALSE(hasCircle(*d)) << d->name();

    // Round again and let go: nothing more counts, nothing plays again.
    g.dragTo(fingerFor(dots[10]->position()), 20);
    g.release();
    g.settle(3);
    EXPECT_EQ(MiniGameDot::stcounter, 0);
    EXPECT_EQ(sounds("Fanfare"), 1);
    EXPECT_EQ(sounds("Cheer"), 1);
    EXPECT_TRUE(traceEvents(g.trace(), "load_scene").empty());

    g.tap("BtnNext");
    g.seconds(0.45);
    EXPECT_TRUE(traceEvents(g.trace(), "load_scene").empty()) << "half a second first";
    g.seconds(0.1);
    const auto asked = traceEvents(g.trace(), "load_scene");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["number"], 5);
}

TEST_F(DotGame, ADotRubbedBackAndForthCountsOnceAndStaysWhite) {
    popupGone();
    g.press("Tracer");
    const Vec3 on = fingerFor(dots[20]->position());
    const Vec3 away = fingerFor({0, -0.6f, 0});  // inside the frock, away from every dot
    g.dragTo(on, 5);
    g.dragTo(away, 5);
    // The first trip also meets the dot's neighbours; after it nothing new.
    const int first = MiniGameDot::stcounter;
    EXPECT_GE(first, 1);
    EXPECT_EQ(first, touched());
    for (int i = 0; i < 4; ++i) {
        g.dragTo(on, 5);
        g.dragTo(away, 5);
    }
    g.release();
    g.settle();
    EXPECT_EQ(MiniGameDot::stcounter, first);
    EXPECT_EQ(touched(), first);
    EXPECT_EQ(dots[20]->sprite->picture->name, "dotgame_dot_white");
    EXPECT_FALSE(hasCircle(*dots[20]));
}

// A fast swipe: every dot the tip's path crosses counts, however few frames
// it takes, and only those.
TEST_F(DotGame, AFastSwipeAcrossTheHemCountsEveryDotItCrosses) {
    // The hem's corners, found as the lowest dots left and right.
    std::size_t left = 0, right = 0;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const Vec3 p = dots[i]->position();
        if (p.y < -2 && p.x < dots[left]->position().x) left = i;
        if (p.y < -2 && p.x > dots[right]->position().x) right = i;
    }
    for (int frames : {1, 2, 4}) {
        SCOPED_TRACE(std::to_string(frames) + " frames");
        TestGame fresh;
        fresh.open("7.1MiniGame2");
        fresh.seconds(2.05);
        const Vec3 a = fresh.find(dots[right]->name())->position();
        const Vec3 b = fresh.find(dots[left]->name())->position();
        fresh.press("Tracer");
        fresh.dragTo(fingerFor(a), 8);
        const int before = MiniGameDot::stcounter;
        EXPECT_GT(before, 0);
        fresh.dragTo(fingerFor(b), frames);
        fresh.frames(1);
        int crossed = 0;
        for (const Object* d : dots) {
            const Object* now = fresh.find(d->name());
            const bool near = toSegment(now->position(), a, b) < reach - 0.01f;
            const bool far = toSegment(now->position(), a, b) > reach + 0.01f;
            if (near) {
                ++crossed;
                EXPECT_FALSE(hasCircle(*now)) << d->name() << " was crossed";
            }
            if (far && toSegment(now->position(), tracer->position() + tip, a) > reach + 0.01f) {
                EXPECT_TRUE(hasCircle(*now)) << d->name() << " lies off the path";
            }
        }
        EXPECT_GE(crossed, 20) << "the hem's row";
        EXPECT_EQ(fresh.find(dots[left]->name())->collider(), nullptr);
    }
}

TEST_F(DotGame, APencilLetGoMidWayOrDroppedAnywhereGoesHome) {
    popupGone();
    const Vec3 home = Drag::home;
    for (Vec3 drop : {Vec3{4.4f, -2.9f, 0}, Vec3{-4.4f, 2.9f, 0}, Vec3{0.2f, 0.3f, 0}}) {
        g.press("Tracer");
        g.dragTo(drop, 8);
        g.release();
        g.settle();
        EXPECT_NEAR(tracer->position().x, home.x, 1e-3f);
        EXPECT_NEAR(tracer->position().y, home.y, 1e-3f);
    }
    // Let go on its way to a dot: the dots it met on the way and home count,
    // each once; the rest are still to do.
    const int before = MiniGameDot::stcounter;
    g.press("Tracer");
    g.dragTo(fingerFor(dots[43]->position()), 10);
    g.release();
    g.settle();
    EXPECT_GT(MiniGameDot::stcounter, before);
    EXPECT_EQ(MiniGameDot::stcounter, touched());
    EXPECT_FALSE(g.usable("BtnNext"));
    // And the picture can still be finished from there.
    sweep(0, dots.size());
    g.release();
    g.frames(2);
    EXPECT_EQ(touched(), OpenLevelToNext::kDots);
    EXPECT_TRUE(g.usable("BtnNext"));
}

// A scratch scene: the pencil, one dot, a circle that is no dot, and a popup
// with a collider and a pick box lying over the pencil.
class DotScratch : public ::testing::Test {
  protected:
    TestGame g{true};
    void SetUp() override {
        g.writeFile("art/white.svg",
                    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' "
                    "viewBox='0 0 100 100'><circle cx='50' cy='50' r='40' fill='#fff'/></svg>");
        g.writeScene("Dots", R"({"objects": [
          {"name": "Tracer", "position": [0, 0], "sprite": {"picture": "dot", "size": [0.5, 0.5], "order": 5},
           "colliders": [{"type": "circle", "radius": 0.1}],
           "behaviours": [{"class": "Drag"}, {"class": "MiniGameDot", "fields": {"whiteDot": "white"}}]},
          {"name": "Real", "tag": "Dot", "position": [2, 0], "sprite": {"picture": "dot", "size": [0.3, 0.3]},
           "colliders": [{"type": "circle", "radius": 0.4}]},
          {"name": "Spot", "tag": "Spot", "position": [-2, 0], "sprite": {"picture": "dot", "size": [0.3, 0.3]},
           "colliders": [{"type": "circle", "radius": 0.4}]},
          {"name": "Plain", "position": [0, 2], "sprite": {"picture": "dot", "size": [0.3, 0.3]},
           "colliders": [{"type": "circle", "radius": 0.4}]},
          {"name": "Popup", "position": [0, 0], "sprite": {"picture": "dot", "size": [2, 2], "order": 9},
           "colliders": [{"type": "box", "size": [2, 2]}], "pick": {"size": [2, 2]}},
          {"name": "Game", "behaviours": [{"class": "OpenLevelToNext", "fields": {"popup": "Popup"}}]}
        ]})");
        g.open("Dots");
        ASSERT_EQ(g.engine().lastSceneError(), "");
    }
};

TEST_F(DotScratch, OnlyDotsAreMarkedAndCounted) {
    g.seconds(2.05);
    g.press("Tracer");
    for (Vec3 p : {Vec3{-2, 0, 0}, Vec3{0, 2, 0}, Vec3{2, 0, 0}, Vec3{-2, 0, 0}, Vec3{2, 0, 0}})
        g.dragTo(p, 8);
    g.release();
    EXPECT_EQ(MiniGameDot::stcounter, 1);
    EXPECT_EQ(g.find("Real")->sprite->picture->name, "white");
    EXPECT_TRUE(g.find("Real")->colliders.empty());
    for (const char* other : {"Spot", "Plain"}) {
        EXPECT_EQ(g.find(other)->sprite->picture->name, "dot") << other;
        EXPECT_EQ(g.find(other)->colliders.size(), 1u) << other;
    }
}

TEST_F(DotScratch, ATransparentPopupTakesNeitherContactsNorPresses) {
    const Vec2 onTracer = g.screenOf({0, 0, 0});
    EXPECT_EQ(g.engine().pickAt(onTracer), g.find("Popup")) << "while it shows, it covers";
    g.seconds(2.05);
    const Object* popup = g.find("Popup");
    EXPECT_EQ(g.alpha("Popup"), 0);
    EXPECT_TRUE(popup->colliders.empty());
    EXPECT_TRUE(!popup->pick || !popup->pick->enabled);
    EXPECT_EQ(g.engine().pickAt(onTracer), g.find("Tracer"));
}

// The built-in player, asked from a half-played scene, plays on from there:
// it aims only at the dots still coloured, and its commands finish it.
TEST_F(DotGame, ThePlayerPlaysOnFromWhatItSees) {
    DotGameProgress fresh = dotGameProgress(g.engine());
    EXPECT_TRUE(fresh.popupShown);
    EXPECT_EQ(fresh.dotsLeft.size(), dots.size());
    EXPECT_NEAR(fresh.tip.x, tip.x, 1e-6f);

    popupGone();
    sweep(0, 30);
    g.release();
    g.settle();
    const DotGameProgress half = dotGameProgress(g.engine());
    EXPECT_FALSE(half.popupShown);
    EXPECT_EQ(static_cast<int>(half.dotsLeft.size()), OpenLevelToNext::kDots - touched());
    for (const Vec2 d : half.dotsLeft)
        for (const Object* o : dots)
            if (std::hypot(o->position().x - d.x, o->position().y - d.y) < 1e-4f) {
                EXPECT_TRUE(hasCircle(*o)) << o->name() << " is done already";
            }
    const std::string plan = scriptOf(dotGamePlay(half));
    EXPECT_EQ(plan.find("wait 2.1"), std::string::npos) << "no popup to wait for";
    std::size_t sweeps = 0;
    for (std::size_t at = plan.find("\ndrag "); at != std::string::npos;
         at = plan.find("\ndrag ", at + 1))
        ++sweeps;
    EXPECT_EQ(sweeps, half.dotsLeft.size()) << "one sweep to each dot still to do";

    DotGameProgress done;
    done.nextUsable = true;
    EXPECT_EQ(scriptOf(dotGamePlay(done)), "wait 0.3\ntap BtnNext\n");
}

// The game binary, driven by a script as a child plays: from the machine
// repair's Scene number to the cutting's, with the interstitial the dot game
// made due requested as the loading screen ends.
TEST(DotGameRun, AScriptedPlayAsksForTheCuttingWithOneInterstitial) {
    std::string play;
    {
        TestGame g;
        g.open("7.1MiniGame2");
        play = scriptOf(dotGamePlay(dotGameProgress(g.engine())));
    }
    GameBinary game;
    // The loading screen takes about 1.7 s; the next one fills in as long.
    const GameRun r =
        game.run({}, "goto 4\nwait 1.75\n" + play + "wait 0.3\nstate\nwait 3\nquit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& e : r.events("error"))
        EXPECT_EQ(e.dump().find("7.1MiniGame2"), std::string::npos) << e.dump();
    EXPECT_EQ(r.sceneNumbers(), (std::vector<int>{4, 5}));
    const auto names = r.sceneNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "7.1MiniGame2"), names.end());
    const auto states = r.events("state");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["values"]["MiniGameDot.stcounter"], 0);
    EXPECT_EQ(states[0]["values"]["GameManager.showAds"], true);
    // One interstitial, asked for by the loading screen that leads on to
    // the cutting (whether or not that scene is there to open).
    int interstitials = 0;
    bool afterLoad5 = false;
    for (const auto& e : r.trace) {
        if (!e.is_object()) continue;
        if (e.value("ev", "") == "load_scene" && e["number"] == 5) afterLoad5 = true;
        if (e.value("ev", "") == "ads" && e["op"] == "show_interstitial") {
            ++interstitials;
            EXPECT_TRUE(afterLoad5) << "asked for before the dot game was left";
        }
    }
    EXPECT_EQ(interstitials, 1);
}

}  // namespace
