// The decoration on its real scene, played with the finger: choices tapped
// in any order and again, the flower dropped on the dress and beside it,
// taken up again while it glides home, the next button pressed early, twice
// and before the flower has come to rest; and small scenes of their own
// where a foreign contact or a missing picture shows its effect plainly.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "AdTestSupport.h"
#include "TestGame.h"
#include "core/GameManager.h"
#include "core/PlayerChoices.h"
#include "platform/scene/Outline.h"
#include "scenes/clothlayout/LayoutSheet.h"
#include "scenes/decoration/DecorationPlay.h"
#include "scenes/decoration/DressDecoration.h"
#include "scenes/decoration/FlowerCollision.h"
#include "tools/FlowerDrag.h"

using namespace frock;

namespace {

std::string pictureOf(const Object* o) {
    return o && o->sprite && o->sprite->picture ? o->sprite->picture->name : "";
}

void expectNear(Vec3 got, Vec3 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

class Decoration : public ::testing::Test {
  protected:
    TestGame g;
    Object* dress = nullptr;
    Object* flower = nullptr;

    void SetUp() override { openWithCloth(0); }
    void openWithCloth(int cloth) {
        PlayerChoices::cloth = cloth;
        g.open("4.DecorationScene");
        ASSERT_EQ(g.engine().lastSceneError(), "");
        dress = g.find("Dress");
        flower = g.find("DressFlower");
        ASSERT_NE(dress, nullptr);
        ASSERT_NE(flower, nullptr);
        // Past the fade; the flower has met the dress it rests on.
        g.settle(1.3);
    }
    // A point of the dress, in its own frame, where the world has it.
    Vec3 onDress(Vec2 local) const {
        const Vec2 w = dress->toWorld(local);
        return {w.x, w.y, 0};
    }
    Vec3 local(Vec3 world) const {
        const Vec2 l = dress->toLocal(world.xy());
        return {l.x, l.y, 0};
    }
    // Takes the flower by its middle, drags it there and lets go.
    void dropFlowerAt(Vec3 world, int steps = 10) {
        g.press("DressFlower");
        g.dragTo(world, steps);
        g.release();
    }
};

TEST_F(Decoration, StartsWithTheDressOfTheChosenClothAndEveryDecorationOnIt) {
    EXPECT_FLOAT_EQ(g.engine().camera().aspect, 1.5f);
    EXPECT_TRUE(GameManager::showAds) << "an interstitial is due after the decoration";
    for (const auto& [name, picture] :
         {std::pair{"Dress", "dress_0"}, std::pair{"DressButton", "dress_button_0"},
          std::pair{"DressFlower", "dress_flower_0"}, std::pair{"DressLace", "dress_lace_0"}}) {
        EXPECT_EQ(pictureOf(g.find(name)), picture) << name;
        EXPECT_EQ(g.alpha(name), 255) << name;
    }
    expectNear(flower->localPosition(), FlowerDrag::localHome);
    EXPECT_TRUE(FlowerCollision::placing) << "at home the flower lies on its target";
    EXPECT_TRUE(g.usable("BtnNext")) << "there is nothing to finish first";
    // Each decoration lies on the dress, and the finger finds the flower.
    EXPECT_EQ(g.engine().pickAt(g.screenOf(flower->position())), flower);
    for (const char* name : {"DressButton", "DressFlower", "DressLace"})
        EXPECT_EQ(g.find(name)->parent(), dress) << name;
}

// The choices of an earlier visit are gone at the start, the flower's place
// is kept until this visit is left, and a cloth without a dress keeps the
// file's.
TEST(DecorationStart, ClothsChoicesAndTheFlowersPlaceFromEarlier) {
    const std::pair<int, const char*> cases[] = {{0, "dress_0"}, {1, "dress_1"}, {2, "dress_2"},
                                                 {3, "dress_3"}, {4, "dress_4"}, {5, "dress_0"},
                                                 {-1, "dress_0"}};
    for (const auto& [cloth, picture] : cases) {
        SCOPED_TRACE(cloth);
        TestGame g;
        PlayerChoices::cloth = cloth;
        PlayerChoices::button = 3;
        PlayerChoices::flower = 2;
        PlayerChoices::lace = 1;
        PlayerChoices::flowerPlace = {0.5f, -0.9f, 0};
        g.open("4.DecorationScene");
        ASSERT_EQ(g.engine().lastSceneError(), "");
        EXPECT_EQ(pictureOf(g.find("Dress")), picture);
        EXPECT_EQ(g.alpha("Dress"), 255);
        EXPECT_EQ(PlayerChoices::button, 0);
        EXPECT_EQ(PlayerChoices::flower, 0);
        EXPECT_EQ(PlayerChoices::lace, 0);
        expectNear(PlayerChoices::flowerPlace, {0.5f, -0.9f, 0});
    }
}

// Every choice button puts its own picture on the dress and records it; a
// later choice of a kind replaces the earlier one and leaves the other kinds.
TEST_F(Decoration, EachChoiceShowsItsPictureAndALaterOneReplacesIt) {
    struct Kind {
        const char* button;
        const char* onDress;
        const char* picture;
        int* chosen;
    };
    const Kind kinds[] = {{"ButtonChoice", "DressButton", "dress_button_", &PlayerChoices::button},
                          {"FlowerChoice", "DressFlower", "dress_flower_", &PlayerChoices::flower},
                          {"LaceChoice", "DressLace", "dress_lace_", &PlayerChoices::lace}};
    for (const Kind& k : kinds) {
        for (int i : {2, 3, 0, 1, 1, 3}) {
            SCOPED_TRACE(std::string(k.button) + " " + std::to_string(i));
            g.tap(std::string(k.button) + " " + std::to_string(i));
            EXPECT_EQ(pictureOf(g.find(k.onDress)), k.picture + std::to_string(i));
            EXPECT_EQ(g.alpha(k.onDress), 255);
            EXPECT_EQ(*k.chosen, i);
        }
    }
    EXPECT_EQ(pictureOf(g.find("DressButton")), "dress_button_3");
    EXPECT_EQ(pictureOf(g.find("DressFlower")), "dress_flower_3");
    EXPECT_EQ(pictureOf(g.find("DressLace")), "dress_lace_3");
}

// A child drops the flower all over the place: on the skirt it stays where it
// is let go, off the skirt (the bodice, beside the dress, far away) it glides
// back to its home on the dress over half a second.
TEST_F(Decoration, TheFlowerStaysOnTheSkirtAndGlidesHomeFromAnywhereElse) {
    struct Case {
        const char* where;
        Vec2 local;  // on the dress
        bool stays;
    };
    const Case cases[] = {
        {"skirt, left", {-0.6f, -0.7f}, true},  {"skirt, right", {0.55f, -0.45f}, true},
        {"by the hem", {0.1f, -1.25f}, true},   {"bodice", {0, 0.9f}, false},
        {"beside the dress", {2.4f, 0}, false}, {"over the hem corner", {-1.9f, -1.3f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        dropFlowerAt(onDress(c.local));
        g.seconds(0.2);
        if (!c.stays) {
            const Vec3 half = flower->localPosition();
            EXPECT_GT(
                std::hypot(half.x - FlowerDrag::localHome.x, half.y - FlowerDrag::localHome.y),
                0.02f)
                << "still on its way";
        }
        g.settle();
        expectNear(flower->localPosition(),
                   c.stays ? Vec3{c.local.x, c.local.y, 0} : FlowerDrag::localHome);
    }
}

// Where a child lets go of the flower in a 1200 x 800 window, by pixel from
// the top left: plainly on the skirt's right side it stays, as a little
// further left; past the skirt's edge it goes home.
TEST_F(Decoration, TheFlowerStaysWhereverTheSkirtShowsInTheWindow) {
    struct Case {
        Vec2 pixel;
        bool stays;
    };
    const Case cases[] = {{{540, 560}, true}, {{500, 560}, true},  {{560, 600}, true},
                          {{300, 600}, true}, {{640, 560}, false}, {{600, 420}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixel.x) + ", " + std::to_string(c.pixel.y));
        const float w = static_cast<float>(g.engine().camera().screenWidth());
        const float h = static_cast<float>(g.engine().camera().screenHeight());
        const Vec3 at =
            g.engine().camera().screenToWorld({c.pixel.x / 1200 * w, (1 - c.pixel.y / 800) * h});
        dropFlowerAt(at);
        g.settle();
        expectNear(flower->localPosition(), c.stays ? local(at) : FlowerDrag::localHome);
    }
}

// The dress picture of each cloth, as its pixels show it: wherever the skirt
// shows, below the sash, the flower let go there stays; a good way off the
// picture or up on the bodice it goes home. The flower's own width (its
// collider, about a tenth of a unit) blurs the outline between the two.
TEST(DecorationSkirt, TheSkirtTakesTheFlowerWhereverItShowsForEveryCloth) {
    constexpr float kBlur = 0.25f;  // picture units kept clear of the outline
    for (int cloth = 0; cloth < 5; ++cloth) {
        SCOPED_TRACE("cloth " + std::to_string(cloth));
        const std::string file =
            std::string(FROCK_TEST_ASSETS) + "/art/dress_" + std::to_string(cloth) + ".svg";
        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(picture, nullptr);
        // The picture spans 4 x 3 units of the dress's frame about its middle.
        const float perUnit = static_cast<float>(picture->w) / 4;
        const auto shows = [&](Vec2 local) {
            const int x = static_cast<int>((local.x + 2) * perUnit);
            const int y = static_cast<int>((1.5f - local.y) * perUnit);
            if (x < 0 || y < 0 || x >= picture->w || y >= picture->h) return false;
            const auto* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
            return row[x * 4 + 3] > 128;
        };
        const auto near = [&](Vec2 local, bool want) {
            for (float dx = -kBlur; dx <= kBlur; dx += kBlur / 4)
                for (float dy = -kBlur; dy <= kBlur; dy += kBlur / 4)
                    if (shows({local.x + dx, local.y + dy}) == want) return true;
            return false;
        };
        TestGame g;
        PlayerChoices::cloth = cloth;
        g.open("4.DecorationScene");
        g.settle(1.3);
        Object* dress = g.find("Dress");
        Object* flower = g.find("DressFlower");
        ASSERT_TRUE(dress && flower);
        constexpr float kSashBottom = 0.12f, kBodice = 0.55f;
        int onSkirt = 0, off = 0;
        for (float x = -1.9f; x <= 1.9f; x += 0.2f)
            for (float y = -1.45f; y <= 1.4f; y += 0.2f) {
                const Vec2 local{x, y};
                std::optional<bool> stays;
                if (shows(local) && y < kSashBottom) stays = true;
                if (!near(local, true) || (y > kBodice && shows(local) && !near(local, false)))
                    stays = false;
                if (!stays) continue;
                SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
                const Vec2 w = dress->toWorld(local);
                g.press("DressFlower");
                g.dragTo({w.x, w.y, 0}, 2);
                g.release();
                g.frames(6);
                const Vec3 at = flower->localPosition();
                const bool stayed = std::hypot(at.x - x, at.y - y) < 1e-3f;
                EXPECT_EQ(stayed, *stays);
                (*stays ? onSkirt : off) += 1;
                g.settle();
            }
        EXPECT_GT(onSkirt, 30);
        EXPECT_GT(off, 30);
        SDL_FreeSurface(picture);
    }
}

// Choosing another flower changes its picture, never its place.
TEST_F(Decoration, ANewFlowerTakesTheOldOnesPlace) {
    const Vec3 spot = onDress({0.5f, -0.8f});
    dropFlowerAt(spot);
    g.settle();
    g.tap("FlowerChoice 2");
    g.tap("FlowerChoice 1");
    g.settle();
    EXPECT_EQ(pictureOf(flower), "dress_flower_1");
    expectNear(flower->position(), spot);
}

// Let go below the hem, then caught again on its way home, on the skirt:
// let go there, it stays where it is, the old glide does not carry it home.
TEST_F(Decoration, TheFlowerCaughtOnItsWayHomeStaysWhereItIsLetGo) {
    dropFlowerAt(onDress({0, -1.75f}));
    g.seconds(0.1);
    g.press("DressFlower");
    g.dragTo(onDress({0.3f, -0.9f}), 3);
    g.release();
    const Vec3 letGo = flower->localPosition();
    EXPECT_TRUE(FlowerCollision::placing);
    EXPECT_GT(std::hypot(letGo.x - FlowerDrag::localHome.x, letGo.y - FlowerDrag::localHome.y),
              0.3f);
    g.settle();
    expectNear(flower->localPosition(), letGo);
}

// The next button at once, before anything is chosen: the burst and the
// chime, the first pictures and the flower's home for the dressing room,
// and the cash register two seconds later.
TEST_F(Decoration, NextBeforeAnyChoiceGoesOnWithTheFirstPictures) {
    g.tap("BtnNext");
    g.frames(1);
    const std::string t = g.trace();
    EXPECT_EQ(countEvents(t, "particle", "Burst"), 1);
    EXPECT_EQ(countEvents(t, "sound", "Chime"), 1);
    expectNear(PlayerChoices::flowerPlace, FlowerDrag::localHome);
    EXPECT_EQ(PlayerChoices::button, 0);
    EXPECT_EQ(PlayerChoices::flower, 0);
    EXPECT_EQ(PlayerChoices::lace, 0);
    g.seconds(1.8);
    EXPECT_TRUE(sceneRequests(g.trace()).empty()) << "two seconds first";
    g.seconds(0.3);
    EXPECT_EQ(sceneRequests(g.trace()), std::vector<int>{8});
}

// Decorated, then on: what the child made is what the dressing room gets.
TEST_F(Decoration, NextKeepsTheChoicesAndWhereTheFlowerWasLeft) {
    g.tap("LaceChoice 3");
    g.tap("ButtonChoice 1");
    g.tap("FlowerChoice 2");
    const Vec3 spot = onDress({-0.45f, -1.0f});
    dropFlowerAt(spot);
    g.settle();
    g.tap("BtnNext");
    g.seconds(2.1);  // the scene and its dress are gone
    EXPECT_EQ(PlayerChoices::button, 1);
    EXPECT_EQ(PlayerChoices::flower, 2);
    EXPECT_EQ(PlayerChoices::lace, 3);
    expectNear(PlayerChoices::flowerPlace, {-0.45f, -1.0f, 0});
    EXPECT_EQ(sceneRequests(g.trace()), std::vector<int>{8});
}

// Mashing the next button, one tap after another and two at once: one
// burst, one chime, one request for the cash register.
TEST_F(Decoration, NextPressedAgainAndAgainGoesOnOnce) {
    g.tap("BtnNext");
    EXPECT_FALSE(g.usable("BtnNext"));
    g.tap("BtnNext");
    g.seconds(0.5);
    g.tapTogether({"BtnNext", "BtnNext"});
    g.tap("BtnNext");
    g.seconds(2);
    const std::string t = g.trace();
    EXPECT_EQ(countEvents(t, "particle", "Burst"), 1);
    EXPECT_EQ(countEvents(t, "sound", "Chime"), 1);
    EXPECT_EQ(sceneRequests(t), std::vector<int>{8});
}

// Next pressed while the flower is still gliding home: the dressing room
// gets its home, where it comes to rest, not a point on the way.
TEST_F(Decoration, NextWhileTheFlowerGlidesHomeKeepsItsHome) {
    dropFlowerAt(onDress({2.5f, 0.8f}));
    g.seconds(0.1);
    g.tap("BtnNext");
    const Vec3 onTheWay = flower->localPosition();
    EXPECT_GT(
        std::hypot(onTheWay.x - FlowerDrag::localHome.x, onTheWay.y - FlowerDrag::localHome.y),
        0.05f);
    expectNear(PlayerChoices::flowerPlace, FlowerDrag::localHome);
    g.settle();
    expectNear(flower->localPosition(), FlowerDrag::localHome);
}

// In the two seconds before the scene goes, the flower no longer moves: the
// dressing room shows it where the child saw it last.
TEST_F(Decoration, TheFlowerCannotBeMovedOnceNextIsPressed) {
    const Vec3 spot = onDress({0.4f, -0.6f});
    dropFlowerAt(spot);
    g.settle();
    g.tap("BtnNext");
    dropFlowerAt(onDress({-0.5f, -1.0f}));
    g.settle();
    dropFlowerAt(onDress({2.5f, 0}));
    g.settle();
    expectNear(flower->position(), spot);
    expectNear(PlayerChoices::flowerPlace, local(spot));
    g.seconds(1.5);
    EXPECT_EQ(sceneRequests(g.trace()), std::vector<int>{8});
}

// The hint hand's fingertip, from the middle of its picture.
constexpr Vec2 kFingertip{-0.345f, 0.348f};

// From the start a hand shows the way: its fingertip on the flower, then
// carried across to a spot on the skirt clear of it, and again, and again.
TEST_F(Decoration, AHandShowsTheFlowerCarriedToTheSkirtFromTheStart) {
    const Object* hand = g.find("Indicator");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(g.alpha("Indicator"), 255);
    const Vec2 home = flower->position().xy();
    const Vec2 centre = dress->toWorld({0, -0.5f});
    const float radius = 0.95f * dress->scale().x;
    int carries = 0;  // returns to the flower after a visit to the skirt
    bool away = false;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        g.frames(1);
        const Vec2 tip = hand->position().xy() + kFingertip;
        const float fromFlower = std::hypot(tip.x - home.x, tip.y - home.y);
        const float fromCentre = std::hypot(tip.x - centre.x, tip.y - centre.y);
        if (fromFlower > 0.6f && fromCentre < 0.9f * radius) away = true;
        if (away && fromFlower < 0.05f) {
            ++carries;
            away = false;
        }
        ASSERT_EQ(g.alpha("Indicator"), 255) << "frame " << frame;
    }
    EXPECT_GE(carries, 2) << "the carry goes on, start to end";
}

// Hidden while the flower is held; back when the flower glides home (only
// tapped, dropped off the skirt); gone for good once the child has put it
// somewhere on the skirt, however it is moved afterwards.
TEST_F(Decoration, TheHandGoesWhileTheFlowerIsHeldAndForGoodOnceItIsOnTheSkirt) {
    struct Drop {
        const char* what;
        std::optional<Vec2> to;  // on the dress; none: only tapped
        double waitAfter;
        bool handAfter;
    };
    const Drop drops[] = {
        {"tapped where it lies", std::nullopt, 0.6, true},
        {"on the bodice", Vec2{0, 0.9f}, 0.6, true},
        {"beside the dress, caught on its way home", Vec2{2.4f, 0}, 0.1, true},
        {"caught, let go on the skirt", Vec2{-0.6f, -0.7f}, 0.6, false},
        {"beside the dress again", Vec2{2.4f, 0}, 0.6, false},
        {"tapped at home again", std::nullopt, 0.6, false},
        {"over the hem corner", Vec2{-1.9f, -1.3f}, 0.6, false},
    };
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.what);
        g.press("DressFlower");
        EXPECT_EQ(g.alpha("Indicator"), 0) << "taken up";
        if (d.to) g.dragTo(onDress(*d.to), 10);
        g.frames(20);
        EXPECT_EQ(g.alpha("Indicator"), 0) << "still held";
        g.release();
        EXPECT_EQ(g.alpha("Indicator"), d.handAfter ? 255 : 0) << "let go";
        g.seconds(d.waitAfter);
        EXPECT_EQ(g.alpha("Indicator"), d.handAfter ? 255 : 0) << "at rest";
    }
}

// A fingertip that wobbles as it taps leaves the flower where it was and the
// hand comes back; a move of the flower on the skirt, however short, is the
// child having found it and the hand stays away, whatever follows.
TEST(DecorationHand, AnyShortMoveOnTheSkirtPutsTheHandAwayForGood) {
    struct Case {
        const char* what;
        Vec2 move;  // of the finger, in the world
        bool handAfter;
    };
    const Case cases[] = {{"a wobbling tap", {0.012f, -0.01f}, true},
                          {"a nudge", {0.06f, -0.05f}, false},
                          {"a short pull down", {0, -0.09f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame g;
        g.open("4.DecorationScene");
        g.settle(1.3);
        Object* flower = g.find("DressFlower");
        ASSERT_NE(flower, nullptr);
        const Vec3 from = flower->position();
        g.press("DressFlower");
        g.dragTo(from + Vec3{c.move.x, c.move.y, 0}, 4);
        g.release();
        ASSERT_TRUE(FlowerCollision::placing) << "let go on the skirt";
        g.settle();
        EXPECT_EQ(g.alpha("Indicator"), c.handAfter ? 255 : 0);
        g.tap("DressFlower");
        g.settle();
        EXPECT_EQ(g.alpha("Indicator"), c.handAfter ? 255 : 0) << "tapped again";
    }
}

// Once the flower is put on the skirt a hand shows the next step, the next
// button: where its fingertip points the finger finds the button, never
// the hand; with next pressed it is gone.
TEST_F(Decoration, OnceTheFlowerIsPutAHandShowsTheNextButton) {
    const Object* hand = g.find("NextHint");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(g.alpha("NextHint"), 0) << "the flower's hand first";
    dropFlowerAt(onDress({2.4f, 0}));
    g.settle();
    EXPECT_EQ(g.alpha("NextHint"), 0) << "the flower went home";
    dropFlowerAt(onDress({0.5f, -0.8f}));
    EXPECT_EQ(g.alpha("Indicator"), 0);
    EXPECT_EQ(g.alpha("NextHint"), 255);
    int onTheButton = 0;
    for (int frame = 0; frame < 60; ++frame) {
        g.frames(1);
        ASSERT_EQ(g.alpha("NextHint"), 255) << "frame " << frame;
        // The hand is mirrored: it points up and to the right.
        const Vec2 tip = hand->position().xy() + Vec2{-kFingertip.x, kFingertip.y};
        const Object* pressed = g.engine().pickAt(g.engine().camera().canvasToScreen(tip, 1));
        EXPECT_NE(pressed, hand) << "frame " << frame;
        onTheButton += pressed == g.find("BtnNext");
    }
    EXPECT_GT(onTheButton, 10) << "the hand points at the button";
    g.tap("BtnNext");
    g.frames(1);
    EXPECT_EQ(g.alpha("NextHint"), 0);
}

// The hand has nothing a finger could press or the flower could meet: a
// press on the flower under the hand takes the flower, and the flower held
// on the skirt while the hand passes over it and leaves again stays where
// it is let go.
TEST_F(Decoration, TheHandNeitherTouchesTheFlowerNorTakesTheFinger) {
    const Object* hand = g.find("Indicator");
    ASSERT_NE(hand, nullptr);
    std::vector<Vec2> sweep;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        g.frames(1);
        sweep.push_back(hand->position().xy());
        ASSERT_EQ(g.engine().pickAt(g.screenOf(flower->position())), flower) << "frame " << frame;
    }
    const auto farthestFrom = [&](Vec2 p) {
        Vec2 best = p;
        for (const Vec2& q : sweep)
            if (std::hypot(q.x - p.x, q.y - p.y) > std::hypot(best.x - p.x, best.y - p.y)) best = q;
        return best;
    };
    const Vec2 end = farthestFrom(sweep.front());
    const Vec2 start = farthestFrom(end);
    const Vec3 across{(start.x + end.x) / 2, (start.y + end.y) / 2, 0};
    const Vec2 onSkirt = local(across).xy();
    ASSERT_LT(std::hypot(onSkirt.x, onSkirt.y + 0.5f), 0.8f) << "the hand sweeps the skirt";

    g.press("DressFlower");
    g.dragTo(across, 10);
    g.seconds(3);  // a whole carry over the flower and back
    g.release();
    g.settle();
    expectNear(flower->position(), across);
}

// The next button takes the hint away with the flower's drag, even while the
// flower is still gliding home, and nothing the finger does brings it back.
TEST_F(Decoration, TheHandIsGoneOnceNextIsPressed) {
    dropFlowerAt(onDress({2.4f, 0}));
    EXPECT_EQ(g.alpha("Indicator"), 255);
    g.seconds(0.1);
    g.tap("BtnNext");
    g.frames(1);
    EXPECT_EQ(g.alpha("Indicator"), 0);
    dropFlowerAt(onDress({2.4f, 0}));
    g.tap("DressFlower");
    g.seconds(1);
    EXPECT_EQ(g.alpha("Indicator"), 0);
}

// A small scene where the flower meets a pebble lying on its pad: the end of
// any contact, the pebble's too, sends the flower home on its next release,
// though it still lies on the pad, until it leaves the pad and comes back; a
// stone alone never lets it stay.
const char* kContactScene = R"({"objects": [
  {"name": "Pad", "position": [0, 0], "sprite": {"picture": "dot", "size": [2, 2]},
   "colliders": [{"type": "circle", "radius": 1}]},
  {"name": "Flower", "parent": "Pad", "position": [0.01, -0.18],
   "sprite": {"picture": "dot", "size": [0.3, 0.3], "order": 3},
   "colliders": [{"type": "circle", "radius": 0.1}],
   "behaviours": [{"class": "FlowerDrag"}, {"class": "FlowerCollision", "fields": {"game": "Pad"}}]},
  {"name": "Pebble", "position": [0.6, 0.3], "sprite": {"picture": "dot", "size": [0.3, 0.3]},
   "colliders": [{"type": "circle", "radius": 0.15}]},
  {"name": "Stone", "position": [2.5, 0], "sprite": {"picture": "dot", "size": [0.3, 0.3]},
   "colliders": [{"type": "circle", "radius": 0.3}]}]})";

class FlowerContacts : public ::testing::Test {
  protected:
    TestGame g{true};
    Object* flower = nullptr;

    void SetUp() override {
        g.writeScene("Contacts", kContactScene);
        g.open("Contacts");
        ASSERT_EQ(g.engine().lastSceneError(), "");
        flower = g.find("Flower");
        ASSERT_NE(flower, nullptr);
        g.frames(2);
    }
};

TEST_F(FlowerContacts, AnyContactEndingSendsTheFlowerHomeAndOnlyItsTargetLetsItStay) {
    struct Case {
        const char* what;
        std::vector<Vec3> path;  // where the finger takes the flower, in turn
        bool stays;
    };
    const Case cases[] = {
        {"across the pad", {{-0.5f, 0.4f, 0}}, true},
        {"over the pebble and off it, still on the pad",
         {{0.6f, 0.3f, 0}, {-0.4f, -0.3f, 0}},
         false},
        {"across the pad again, not having left it", {{-0.5f, 0.4f, 0}}, false},
        {"off the pad and back onto it", {{1.8f, 0, 0}, {-0.3f, -0.5f, 0}}, true},
        {"onto the pebble and let go there", {{0.6f, 0.3f, 0}}, true},
        {"off the pad onto the stone", {{2.5f, 0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.press("Flower");
        for (const Vec3& p : c.path) g.dragTo(p, 12);
        g.release();
        g.settle();
        const Vec3 want = c.stays ? c.path.back() : Vec3{0.01f, -0.18f, 0};
        EXPECT_NEAR(flower->position().x, want.x, 1e-3f);
        EXPECT_NEAR(flower->position().y, want.y, 1e-3f);
    }
}

// Indices with no picture (a scene with fewer pictures than buttons) change
// nothing, nor does a scene without its decoration objects break.
TEST(DecorationPictures, AChoiceWithoutAPictureDoesNothing) {
    TestGame g(true);
    g.writeFile("art/other.svg",
                "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 "
                "10'><rect width='10' height='10' fill='#00f'/></svg>");
    g.writeScene("Pictures", R"({"objects": [
      {"name": "Dress", "sprite": {"picture": "dot", "size": [2, 2]}},
      {"name": "Knob", "parent": "Dress", "sprite": {"picture": "dot", "size": [0.4, 0.4]}},
      {"name": "Canvas", "canvas": {"scale": 1}},
      {"name": "Two", "parent": "Canvas", "position": [3, 1],
       "button": {"size": [1, 1], "onClick": [{"object": "Deco", "call": "DressDecoration.PlaceButton", "arg": 1}]}},
      {"name": "Seven", "parent": "Canvas", "position": [3, -1],
       "button": {"size": [1, 1], "onClick": [{"object": "Deco", "call": "DressDecoration.PlaceButton", "arg": 7}]}},
      {"name": "Minus", "parent": "Canvas", "position": [-3, -1],
       "button": {"size": [1, 1], "onClick": [{"object": "Deco", "call": "DressDecoration.PlaceButton", "arg": -1}]}},
      {"name": "Bloom", "parent": "Canvas", "position": [-3, 1],
       "button": {"size": [1, 1], "onClick": [{"object": "Deco", "call": "DressDecoration.PlaceFlower", "arg": 1}]}},
      {"name": "Next", "parent": "Canvas", "position": [0, -2],
       "button": {"size": [1, 1], "onClick": [{"object": "Deco", "call": "DressDecoration.OpenNextScene"}]}},
      {"name": "Deco", "behaviours": [{"class": "DressDecoration", "fields": {
        "dressDecor": "Dress", "dbutton": "Knob", "button": ["dot", "other"], "Flower": ["dot", "other"]}}]}]})");
    g.open("Pictures");
    ASSERT_EQ(g.engine().lastSceneError(), "");
    g.tap("Two");
    EXPECT_EQ(pictureOf(g.find("Knob")), "other");
    EXPECT_EQ(PlayerChoices::button, 1);
    g.tap("Seven");
    g.tap("Minus");
    EXPECT_EQ(pictureOf(g.find("Knob")), "other");
    EXPECT_EQ(PlayerChoices::button, 1);
    // No flower object, no effect, no sound: the choice is still recorded,
    // and next still goes on, with the flower's place left as it was.
    PlayerChoices::flowerPlace = {0.3f, 0.2f, 0};
    g.tap("Bloom");
    EXPECT_EQ(PlayerChoices::flower, 1);
    g.tap("Next");
    g.seconds(2.1);
    EXPECT_EQ(sceneRequests(g.trace()), std::vector<int>{8});
    expectNear(PlayerChoices::flowerPlace, {0.3f, 0.2f, 0});
}

// The built-in player, from seeds of its own: its choices vary, each is one
// the scene offers, the flower lies on its target, and it asks for the cash
// register once.
TEST(DecorationPlayer, SeededChoicesAndAFlowerPlacedOnItsTarget) {
    Collider skirt;
    {
        TestGame g;
        g.open("4.DecorationScene");
        const Object* dress = g.find("Dress");
        ASSERT_NE(dress, nullptr);
        ASSERT_FALSE(dress->colliders.empty());
        skirt = *dress->colliders.front();
    }
    std::set<std::vector<int>> seen;
    int moved = 0;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        TestGame g;
        installOfflineAds(g);
        const std::string t = g.builtInPlayerFinishes(seed, "4.DecorationScene");
        EXPECT_EQ(sceneRequests(t), std::vector<int>{8});
        for (int chosen : {PlayerChoices::button, PlayerChoices::flower, PlayerChoices::lace}) {
            EXPECT_GE(chosen, 0);
            EXPECT_LT(chosen, 4);
        }
        const Vec3 x = PlayerChoices::flowerPlace;
        EXPECT_TRUE(insideOutline(skirt, x.xy())) << "on the skirt";
        moved += std::hypot(x.x - FlowerDrag::localHome.x, x.y - FlowerDrag::localHome.y) > 0.05f;
        seen.insert({PlayerChoices::button, PlayerChoices::flower, PlayerChoices::lace,
                     static_cast<int>(std::lround(x.x * 100)),
                     static_cast<int>(std::lround(x.y * 100))});
    }
    EXPECT_GT(seen.size(), 3u) << "the seeds choose differently";
    EXPECT_GE(moved, 4) << "the flower is carried about the skirt";
}

}  // namespace
